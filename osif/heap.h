// The collected heap's tuning parameters, by keyword: "MAX HEAP SIZE", "MIN HEAP SIZE",
// "MIN SEGMENT SIZE", "HEAP INCREMENT", "POLICY" and "COLLECTION THRESHOLD".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "osif/messages.h"

namespace osif {

struct GcParam {
  std::string keyword;
  int value;
};

// Reports each refusal and goes on with the next setting.
void set_gc_params(const std::vector<GcParam>& settings, const MessageProcedure& error);

// The heap refuses with -1, so a parameter that has that value is reported too.
int get_gc_param(const std::string& keyword, const MessageProcedure& error);

// Put "THRESHOLD FUNCTION" aside and back. This heap has no such parameter, and says so to
// `os_msgproc`.
void save_gc_threshold();
void restore_gc_threshold();

// This heap offers neither statistics nor named diagnostics: the first tells `os_msgproc` so, the
// second does nothing, and the third is empty.
void gc_statistics(const std::function<void(std::string_view line)>& output);
void set_gc_diagnostics(int level);
std::vector<std::string> gc_diagnostic_names();

}  // namespace osif
