// What a program puts on record: its usage, its users' reports and its own configuration.

#include <functional>

#include "osif/process.h"
#include "osif/startup.h"
#include "ostools/basics/dates.h"
#include "ostools/global/tables.h"

namespace ostools {
namespace {

using oslib::column_or_blank;
using oslib::Columns;

// Who is running which program, and when, to the minute: the start of a line of either log.
std::string log_entry(const ProgramDetails& program) {
  constexpr Columns user_column = 36, version_column = 54;
  std::string now = date_time_str(osif::time_now());
  now.erase(now.rfind(':'));
  return oslib::items_to_string({now, "  ", program.title, column_or_blank(user_column), " [",
                                 osif::user_name(), ']', column_or_blank(version_column),
                                 program.date, "  ", program.version});
}

bool append_line(osif::OsFile file, const std::string& line, const osif::MessageProcedure& error) {
  return file && write_through(file, line + oslib::newline_char, error) == osif::io_done &&
         osif::close_file(file, error) == osif::io_done;
}

void send_report(const std::string& sysdir_variable, Call& call) {
  constexpr Columns message_column = 80;
  const Toolkit& toolkit = toolkit_of(call);
  osif::OsFile file;
  if (!toolkit.variables.variable_undefined(sysdir_variable))
    file = osif::open_file(toolkit.variables.get_variable(sysdir_variable) + "report.log",
                           osif::append_access, osif::ignore_msg);
  if (!file) return call.fail("REPORT facility not available");

  const std::string line =
      oslib::items_to_string({log_entry(toolkit.details), column_or_blank(message_column),
                              "Message:  \"", call.args.get_text(), '"'});
  if (append_line(std::move(file), line, call.error)) console_of(call).say({"REPORT sent"});
}

void record(Call& call) {
  const std::string name = call.args.get_filename(".log").whole;
  const std::string line = time_stamp(toolkit_of(call).test_mode) + call.args.get_text();
  if (append_line(osif::open_file(name, osif::append_access, call.error), line, call.error))
    console_of(call).say({line});
}

// A module's line loses the maker's tag, and has its name and revision set in columns.
void print_config_line(oslib::LineChannel& channel, std::string_view line) {
  constexpr std::string_view maker_tag = "QUOR ";
  constexpr Columns revision_column = 20, revision_width = 8;
  if (line == maker_tag || !line.starts_with(maker_tag)) return put_line(channel, line);

  line.remove_prefix(maker_tag.size());
  const std::string_view name = line.substr(0, line.find(' '));
  line.remove_prefix(name.size());
  const std::string_view revision = line.substr(0, line.find(' ', 1));
  line.remove_prefix(revision.size());
  put_items(channel, {name, column_or_blank(revision_column),
                      oslib::left_in_width(revision, revision_width), line, oslib::newline});
}

void print_configuration(Call& call) {
  oslib::LineChannel& channel = console_of(call).output_channel;
  put_items(channel, {"Module configuration information:", oslib::newlines(2)});
  osif::for_each_module_line(std::bind_front(print_config_line, std::ref(channel)));
}

}  // namespace

void append_usage_record(const Toolkit& toolkit, const GlobalSettings& settings) {
  const std::string name = toolkit.variables.get_variable(settings.sysdir_variable) + "usage.log";
  append_line(osif::open_file(name, osif::append_access, osif::ignore_msg),
              log_entry(toolkit.details), osif::ignore_msg);
}

CommandRow record_commands(const std::string& title, const GlobalSettings& settings) {
  const Syntax file_and_text = make_sequence({Kind::filename, Kind::text});
  const Action report = std::bind_front(send_report, settings.sysdir_variable);
  const Action print_issue = [print = settings.print_issue](Call&) { print(); };
  // clang-format off
  return {
    {"REPORT", "", hidden_access, Kind::text,    report,
     "Passes the rest of the line as a message to a central log file.  This command is designed "
     "for reporting bugs, comments, suggestions and general insults."},
    {"RECORD", "", hidden_access, file_and_text, record,
     "Records the current time and a message (<text>) in <filename>.  This command is designed to "
     "be called a number of times during a large run to allow the user to monitor progress by "
     "reading <filename> at intervals."},
    print_group({
      {"CONFIGURATION", "CONFIG", hidden_access, no_parameters, print_configuration,
       "Displays the configuration details of all the software modules used to build the current "
       "version of " + title},
      {"ISSUE",         "IS",     public_access, no_parameters, print_issue,
       "Displays the configuration details of the current version of " + title},
    }),
  };
  // clang-format on
}

}  // namespace ostools
