// The variables that every program has, and the global commands that set and print them.

#include "ostools/global/tables.h"

namespace ostools {
namespace {

constexpr const char* showtime_variable = "showtime";

void set_variable(Call& call) {
  const std::string name = call.args.get_name();
  toolkit_of(call).variables.set_variable(name, text_or_empty(call), call.error);
}

void print_variables(Call& call) {
  do {
    toolkit_of(call).variables.print_variable(
        console_of(call).screen_channel, call.args.empty() ? "" : call.args.get_name(), call.error);
  } while (!call.args.empty());
}

void show_time(Call& call) {
  toolkit_of(call).variables.set_variable(showtime_variable, on_value, call.error);
}

void dont_show_time(Call& call) {
  toolkit_of(call).variables.set_variable(showtime_variable, off_value, call.error);
}

}  // namespace

void define_global_variables(Toolkit& toolkit, const GlobalSettings& settings) {
  Variables& variables = toolkit.variables;
  variables.define_variable(edit_variable, "edit", VariableKind::text, report_variable);
  variables.define_variable(
      showtime_variable, std::string(off_value), VariableKind::on_off,
      [&toolkit](const VariableDefinition& variable, bool, const osif::MessageProcedure&) {
        toolkit.input.show_time = variable.value == on_value;
      });
  variables.define_variable(settings.sysdir_variable, settings.sysdir_variable,
                            VariableKind::environment, no_change_action);
}

CommandRow variable_commands(const std::string& title) {
  const Syntax name_and_value = make_sequence({Kind::name, make_optional(Kind::text)});
  const Syntax any_names = make_optional(make_repeated(Kind::name));
  const std::string purpose = title +
                              " variables are used to define operating system commands and certain "
                              "working environment parameters within " +
                              title + ".";
  // clang-format off
  return {
    set_group({
      {"VARIABLE", "V", public_access, name_and_value, set_variable,
       "Set the " + title + " variable to the new value specified.  " + purpose},
    }),
    print_group({
      {"VARIABLE", "V", public_access, any_names, print_variables,
       "Print the values of the " + title + " variables, or all " + title + " variables if none "
       "are specified.  " + purpose},
    }),
    show_group({
      {"TIME", "T", public_access, no_parameters, show_time,
       "Displays the time-of-day and CPU-time with the " + title + " prompt."},
    }),
    dont_group({dont_show_group({
      {"TIME", "T", public_access, no_parameters, dont_show_time,
       "Stops including the time-of-day and CPU-time used with the " + title + " prompt."},
    })}),
  };
  // clang-format on
}

}  // namespace ostools
