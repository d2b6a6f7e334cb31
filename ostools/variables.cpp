/*
 * Keeps the list of named variables and carries out the commands that set and print them. Each
 * lookup searches from the front, where new definitions go, so the newest definition of a name
 * wins. Setting a variable stores the value first and then calls its `on_change`, which therefore
 * sees the new value. Messages go to the procedure that the caller passes, except during a
 * definition, when errors go to the current `osif::os_msgproc`.
 */
#include "ostools/variables.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "osif/process.h"
#include "osif/text.h"
#include "oslib/put.h"

namespace ostools {
namespace {

using osif::in_quotes;

auto named(std::string_view name) {
  return [name](const VariableDefinition& variable) { return variable.name == name; };
}

// Accepts any mixture of capitals and returns exactly `on_value` or `off_value`, so that other
// code can compare with those. The empty text gives OFF only when the current value is exactly
// "ON", and ON otherwise. Any other word gives nothing.
std::optional<std::string_view> switch_value(std::string_view text, std::string_view current) {
  const std::string word = osif::lower_case(text);
  if (word == "on" || word == "true" || word == "t") return on_value;
  if (word == "off" || word == "false" || word == "f") return off_value;
  if (word.empty()) return current == on_value ? off_value : on_value;
  return std::nullopt;
}

}  // namespace

void report_variable(const VariableDefinition& variable, bool unchanged,
                     const osif::MessageProcedure& report) {
  const char* const verb = unchanged ? " remains " : " has been changed to ";
  report(osif::direct_out_warning,
         {"Variable " + variable.name + verb + in_quotes(variable.value)});
}

void no_change_action(const VariableDefinition&, bool, const osif::MessageProcedure&) {}

void Variables::define_variable(std::string name, std::string text, VariableKind kind,
                                OnChange on_change) {
  // Must come before `text` is moved into the new entry below.
  std::string value = kind == VariableKind::environment ? osif::get_env(text) : text;
  const VariableDefinition& variable = *variables_.insert(
      variables_.begin(),
      {std::move(name), std::move(text), std::move(value), kind, std::move(on_change)});
  // The reference points into the vector, so an `on_change` must not define a variable: the
  // insertion would move the entry whose procedure is running.
  variable.on_change(variable, false,
                     [](const osif::MessageRef& message, const osif::MsgParams& params) {
                       if (msg_to_stderr(message)) osif::os_msgproc(message, params);
                     });
}

std::string Variables::get_variable(std::string_view name) const {
  const auto variable = std::find_if(variables_.begin(), variables_.end(), named(name));
  if (variable == variables_.end()) return std::string(unknown_value);
  // Asked again at each call and not stored, so a variable that enters the environment later is
  // still found.
  if (variable->kind == VariableKind::environment && variable->value == unknown_value)
    return osif::get_env(variable->initial_text);
  return variable->value;
}

bool Variables::variable_undefined(std::string_view name) const {
  const std::string value = get_variable(name);
  return value.empty() || value == unknown_value;
}

void Variables::set_variable(const std::string& name, std::string_view text,
                             const osif::MessageProcedure& error) {
  const auto variable = std::find_if(variables_.begin(), variables_.end(), named(name));
  if (variable == variables_.end())
    return error(osif::direct_error, {"variable " + in_quotes(name) + " is not known"});

  const std::optional<std::string_view> value =
      variable->kind == VariableKind::on_off ? switch_value(text, variable->value) : text;
  if (!value)
    return error(osif::direct_error, {"variable " + name + " can only be set to ON or OFF"});

  // Compared before the assignment, as afterwards the two would always be equal. Setting a switch
  // that is ON to "t" counts as unchanged.
  const bool unchanged = *value == variable->value;
  variable->value = *value;
  // An error reported from here does not undo the setting.
  variable->on_change(*variable, unchanged, error);
}

void Variables::print_variable(oslib::LineChannel& channel, std::string_view name,
                               const osif::MessageProcedure& error) const {
  const auto print = [&](std::string_view name) {
    const std::string value = get_variable(name);
    if (value == unknown_value)
      error(osif::direct_error, {in_quotes(name) + " is not an IRKO variable"});
    else if (value.empty())
      put_items(channel, {"Variable ", name, " is undefined", oslib::newline});
    else
      put_items(channel, {"Variable ", name, " is set to \"", value, '"', oslib::newline});
  };
  if (!name.empty()) return print(name);
  for (const VariableDefinition& variable : variables_) print(variable.name);
}

}  // namespace ostools
