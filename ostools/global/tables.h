// The global commands are declared by subject, each table beside its actions. Several tables have
// members for the same group; merging the tables brings those together.
#pragma once

#include <string>
#include <utility>

#include "ostools/commands/session.h"
#include "ostools/global/global_commands.h"

namespace ostools {

CommandRow input_output_commands();
CommandRow session_commands(const std::string& title);
CommandRow variable_commands(const std::string& title);
CommandRow host_commands(const std::string& title, const GlobalSettings& settings);
CommandRow record_commands(const std::string& title, const GlobalSettings& settings);
CommandRow private_commands(const TestMode& test_mode);

void define_global_variables(Toolkit& toolkit, const GlobalSettings& settings);
void append_usage_record(const Toolkit& toolkit, const GlobalSettings& settings);

constexpr const char* edit_variable = "edit";

inline GroupCommand dont_group(CommandRow members) {
  return make_group("DONT", "D", public_access, std::move(members));
}
inline GroupCommand dont_show_group(CommandRow members) {
  return make_group("SHOW", "S", public_access, std::move(members));
}
inline GroupCommand print_group(CommandRow members) {
  return make_group("PRINT", "P", public_access, std::move(members));
}
inline GroupCommand set_group(CommandRow members) {
  return make_group("SET", "S", hidden_access, std::move(members));
}
inline GroupCommand show_group(CommandRow members) {
  return make_group("SHOW", "S", hidden_access, std::move(members));
}

inline Toolkit& toolkit_of(const Call& call) { return call.session.toolkit; }
inline Console& console_of(const Call& call) { return toolkit_of(call).console; }

inline int number_or_zero(Call& call) { return call.args.is_number() ? call.args.get_number() : 0; }
inline std::string text_or_empty(Call& call) {
  return call.args.is_text() ? call.args.get_text() : "";
}

}  // namespace ostools
