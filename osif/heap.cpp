/*
 * Passes parameters to the heap through Agc_param, whose request string joins "SET " or "GET " to
 * the keyword, and reports refusals as operation_failed. The threshold pair is built on the same
 * two functions and shares one saved value.
 */
#include "osif/heap.h"

#include "a68library/Asupport/heap.h"
#include "osif/errors.h"

namespace osif {
namespace {

constexpr int refused = -1;
constexpr const char* threshold_function = "THRESHOLD FUNCTION";

// There is one slot, so a second save overwrites the first and pairs of save and restore cannot be
// nested.
int saved_threshold = 0;

}  // namespace

void set_gc_params(const std::vector<GcParam>& settings, const MessageProcedure& error) {
  // A setting counts as accepted only if Agc_param returns the very value that was asked for.
  for (const GcParam& setting : settings)
    if (Agc_param(("SET " + setting.keyword).c_str(), setting.value) != setting.value)
      raise_os_error(OsError::operation_failed, {"set_gc_params", setting.keyword}, error);
}

int get_gc_param(const std::string& keyword, const MessageProcedure& error) {
  const int value = Agc_param(("GET " + keyword).c_str(), 0);
  if (value == refused) raise_os_error(OsError::operation_failed, {"get_gc_param", keyword}, error);
  return value;
}

void save_gc_threshold() {
  saved_threshold = get_gc_param(threshold_function, os_msgproc);
  set_gc_params({{threshold_function, 1}}, os_msgproc);
}

void restore_gc_threshold() { set_gc_params({{threshold_function, saved_threshold}}, os_msgproc); }

void gc_statistics(const std::function<void(std::string_view)>&) {
  raise_os_error(OsError::not_implemented, {"gc_statistics"}, os_msgproc);
}

void set_gc_diagnostics(int) {}

std::vector<std::string> gc_diagnostic_names() { return {}; }

}  // namespace osif
