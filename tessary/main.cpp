// tessary [database] [-g node] [-i file]: opens a project's database, obeys commands, and saves.
//
// EXIT saves, and so does the end of the input, a hangup or a terminate signal; QUIT does not. The
// exit status is 0 unless a message or a signal has ended the program, a step of GO has failed and
// not been done again since, or the job of -g has been refused.

#include <functional>
#include <utility>

#include "osif/process.h"
#include "osif/startup.h"
#include "osif/text.h"
#include "ostools/commands/session.h"
#include "ostools/global/global_commands.h"
#include "ostools/io/arguments.h"
#include "tessary/commands/table.h"
#include "tessary/database/files.h"
#include "tessary/database/reader.h"
#include "tessary/engine/go.h"
#include "tessary/failure.h"
#include "tessary/version.h"

namespace kv {
namespace {

constexpr const char* prompt = "Kv";
constexpr int failure_status = 1;  // Of a build step, or of the job that -g hands on.
constexpr const char* description = "Tessary program";

ostools::ProgramDetails program_details(std::function<void()> at_end_of_input) {
  return {.title = "Tessary",
          .version = "31.10",
          .date = "31:08:94",
          .report_text =
              "Please make a copy of your database files and any other relavent files and report "
              "details",
          .trap_interrupts = true,
          .at_end_of_input = std::move(at_end_of_input)};
}

struct Arguments {
  std::string database_name;
  std::string node;
  std::string command_file;
};

bool read_argument(ostools::Console& console, const std::string& argument,
                   const ostools::NextArgument& next, Arguments& arguments) {
  if (argument == "-i")
    return file_name_argument(console, next(), "Input", ".kvi", arguments.command_file,
                              ostools::Existence::must_exist);
  if (argument == "-g") {
    arguments.node = next();
    return true;
  }
  const bool is_option = argument.starts_with('-');
  if (is_option || !arguments.database_name.empty()) {
    console.say({is_option ? "Unexpected option " : " Extra argument ", osif::in_quotes(argument)});
    return false;
  }
  arguments.database_name = argument;
  return true;
}

Arguments read_command_line(ostools::Console& console) {
  Arguments arguments;
  if (osif::get_args().size() > 1)
    read_arguments(console, "Give database file name ([-g node | -i filename]): ",
                   {.start = [&] { arguments = {}; },
                    .accept =
                        [&](const std::string& argument, const ostools::NextArgument& next) {
                          return read_argument(console, argument, next, arguments);
                        }});
  return arguments;
}

class Manager {
 public:
  void run() {
    attempt([&] { manage(); }, osif::os_msgproc);
  }

 private:
  void manage() {
    const Arguments arguments = read_command_line(toolkit_.console);
    if (!arguments.database_name.empty()) project_.files.database_name = arguments.database_name;
    if (!arguments.command_file.empty())
      toolkit_.input.push_input_file(arguments.command_file, osif::os_msgproc);
    console_.say("              Welcome to Tessary version ", kv_version_number, oslib::newline);

    ostools::Session session(toolkit_, outermost_compound());
    if (!open_or_create()) return toolkit_.end_if_signalled();
    const bool job_refused =
        !arguments.node.empty() &&
        !go_confirm(project_, arguments.node, toolkit_.console.is_interactive());
    discarding_ = arguments.node.empty() && !obey_until_exit(session);
    if (!discarding_ && !project_.files.closed) close_database(project_);
    toolkit_.end_if_signalled();
    if (job_refused || project_.build_failed()) throw ostools::ProgramExit{failure_status};
  }

  ostools::CompoundCommand outermost_compound() {
    return ostools::make_compound(
        {.name = "KV_OUTER", .help = description, .result = ostools::result_exit}, description,
        prompt, build_command_table(project_),
        make_global_commands(toolkit_, {"KV_SYSDIR", database_extension}));
  }

  bool open_or_create() {
    if (open_database(project_)) return true;
    const std::string question =
        "No KV database named " + project_.files.database_name + ". Do you wish to create one";
    if (!console_.query(question, Default::no)) return false;
    create_database(project_);
    return true;
  }

  // False if the user leaves without saving.
  bool obey_until_exit(ostools::Session& session) {
    while (session.obey_commands() != ostools::result_exit)
      if (project_.diagnose || !modification_state(project_).any() ||
          console_.query("Database has been modified, do you realy wish to quit", Default::none))
        return false;
    return true;
  }

  // What EXIT would do, for the work of a session whose input has run out, unless the user has
  // chosen to leave it unsaved.
  void save_at_end_of_input() {
    if (!project_.files.closed && !discarding_)
      attempt([&] { close_database(project_); }, osif::os_msgproc);
  }

  std::string bell_prompt() {
    const bool ring =
        std::exchange(project_.ring_bell, false) && toolkit_.console.output_at_terminal();
    return std::string(ring ? "\a\a\a" : "") + prompt;
  }

  ostools::Toolkit toolkit_{program_details([this] { save_at_end_of_input(); }),
                            [this] { return bell_prompt(); }};
  Dialogue console_{toolkit_};
  Project project_{console_};
  bool discarding_ = false;  // The user has chosen to quit without saving.
};

}  // namespace
}  // namespace kv

int main(int argc, char** argv) try {
  osif::start_program(argc, argv);
  osif::register_components(
      {"kv_version", "kv_basics", "unixcomplink", "kv_oscommands", "kv_actions", "tessary"});
  kv::Manager().run();
  return 0;
} catch (const ostools::ProgramExit& exit) {
  return exit.status;
}
