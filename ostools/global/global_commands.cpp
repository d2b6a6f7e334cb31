#include "ostools/global/global_commands.h"

#include "ostools/global/tables.h"

namespace ostools {

CommandRow make_global_commands(Toolkit& toolkit, const GlobalSettings& settings) {
  define_global_variables(toolkit, settings);
  append_usage_record(toolkit, settings);

  const std::string& title = toolkit.details.title;
  CommandRow commands = input_output_commands();
  merge_into(commands, session_commands(title));
  merge_into(commands, variable_commands(title));
  merge_into(commands, host_commands(title, settings));
  merge_into(commands, record_commands(title, settings));
  merge_into(commands, private_commands(toolkit.test_mode));
  return commands;
}

}  // namespace ostools
