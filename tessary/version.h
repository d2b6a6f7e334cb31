// The manager's own version texts, in the form that its version modules keep for other programs.
#pragma once

namespace kv {

constexpr const char* kv_version_date = " 9 Dec 1994 16:27";
constexpr const char* kv_version_msg = "Correct remove module bug";
constexpr const char* kv_version_number = "58";

}  // namespace kv
