// The global commands about the command language itself: help, syntax checking and leaving.

#include "ostools/commands/help.h"
#include "ostools/commands/listings.h"
#include "ostools/global/tables.h"

namespace ostools {
namespace {

using oslib::LineChannel;
using oslib::newline;

void help(Call& call) {
  do {
    help_command(call.session, console_of(call).screen_channel,
                 call.args.empty() ? "" : call.args.get_command_name(), /*detail=*/false,
                 call.error);
  } while (!call.args.empty());
}

void help_help(const Session& session, const Command&, LineChannel& channel) {
  newline(channel);
  put_line(channel,
           "With no argument, help displays two lists of the commands available in the selected " +
               session.level().title +
               " environment; those in the first list are available only in the selected "
               "environment and those in the second list are available throughout " +
               session.toolkit.details.title +
               ".  Commands which start with the same first word, group commands, are listed as "
               "\"<firstword>...\".  With a command name as an argument, help displays information "
               "about the command.  With a group command name as argument, help displays a list of "
               "the appropriate group commands.");
}

void show_readers(Call& call) {
  list_readers(call.session, console_of(call).screen_channel, "", /*with_help=*/false, call.error);
}

void help_syntax(Call& call) {
  const auto describe = [&call](std::string_view name) {
    list_readers(call.session, console_of(call).screen_channel, name, /*with_help=*/true,
                 call.error);
  };
  const std::vector<std::string> names = call.args.get_strings();
  if (names.empty()) {
    show_readers(call);
  } else if (names.front() == "full") {
    describe("");
    if (names.size() > 1) call.fail("Extra parameter found");
  } else {
    for (const std::string& name : names) describe(name);
  }
}

void hidden(Call& call) {
  console_of(call).say({call.args.set_flag(call.session.permissions.show_hidden, "Hidden")});
}

void secret(Call& call) {
  console_of(call).say({call.args.set_flag(call.session.permissions.show_secret, "Secret")});
}

void start_checking(Call& call, bool with_parameters) {
  if (call.session.checking_syntax())
    return call.fail("Command line syntax checking already active");
  call.session.start_syntax_check();
  if (with_parameters) call.session.monitor_parameters = true;
  console_of(call).say({std::string("Command line syntax checking started") +
                        (with_parameters ? " with display of input parameters" : "") +
                        R"( - use "dontchecksyntax" ("dcs") to stop)"});
}

void check_syntax(Call& call) { start_checking(call, /*with_parameters=*/false); }
void show_parameters(Call& call) { start_checking(call, /*with_parameters=*/true); }

void dont_check_syntax(Call& call) {
  if (!call.session.checking_syntax()) return;
  call.session.stop_syntax_check();
  call.session.monitor_parameters = false;
  console_of(call).say({"Syntax checking finished"});
}

void monitor(Call& call) {
  call.session.monitor_parameters = true;
  console_of(call).say({"Parameter monitoring enabled"});
}

void dont_monitor(Call& call) {
  call.session.monitor_parameters = false;
  console_of(call).say({"Parameter monitoring disabled"});
}

// The commands that leave a level differ only in how their help names that.
Command leaving(std::string name, AccessLevel access, std::string_view verb,
                std::string_view ending = " session and returns to the calling environment") {
  const auto help = [=](const Session& session, const Command&, LineChannel& channel) {
    put_items(channel, {verb, " the current ", session.level().title, ending, newline});
  };
  return {.name = std::move(name), .access = access, .help = help, .result = result_leave};
}

}  // namespace

CommandRow session_commands(const std::string& title) {
  const Syntax any_commands = make_optional(make_repeated(Kind::command_name));
  const Syntax any_strings = make_optional(make_repeated(Kind::string));
  const Syntax on_off = make_optional(Kind::on_off);
  const std::string reveal_help = "Enables help of test and withdrawn facilities";
  // clang-format off
  return {
    {"HELP",        "H",  public_access,         any_commands,  help,   help_help},
    {"HIDDEN",      "",   hidden_access,         on_off,        hidden, reveal_help},
    {"SECRET",      "",   secret_private_access, on_off,        secret, reveal_help},
    {"HELPSYNTAX",  "HS", hidden_access,         any_strings,   help_syntax,
     "Provides a brief description of the syntactic units that form the parameters to " + title +
     " commands.  When no parameter is given, a summary of the available readers is given.  Give "
     "\"full\" as a parameter to obtain a detailed list."},
    {"CHECKSYNTAX", "CS", public_access,         no_parameters, check_syntax,
     "Enables command line syntax checking.  You must use \"dontchecksyntax\" (\"dcs\") to stop "
     "syntax checking.  Any syntax errors will be reported and checking will continue.  Command "
     "input files will be opened and closed as normal and \"help\" will continue to function."},
    {"MONITORCOMMANDPARAMETERS", "MCP", hidden_access, no_parameters, monitor,
     "Monitors parameters given to commands by displaying them before the command is obeyed "
     "indicating which readers were used."},
    leaving("EXIT",   public_access, "Exits from"),
    leaving("FINISH", hidden_access, "Finishes"),
    leaving("QUIT",   public_access, "Aborts"),
    leaving("RETURN", hidden_access, "Returns from", " session to the calling environment"),
    dont_group({
      {"CHECKSYNTAX",              "CS",  public_access, no_parameters, dont_check_syntax,
       "Disables command line syntax checking"},
      {"MONITORCOMMANDPARAMETERS", "MCP", hidden_access, no_parameters, dont_monitor,
       "Stops the monitoring of parameters given to commands"},
    }),
    show_group({
      {"COMMANDPARAMETERS", "CP", hidden_access, no_parameters, show_parameters,
       "As \"checksyntax\" but also displays a list of the parameters specified by the user.  Use "
       "\"dontchecksyntax\" (\"dcs\") to revert to normal interpretation."},
      {"READERS",           "R",  hidden_access, no_parameters, show_readers,
       "Displays a list of the different sorts of basic command parameters used"},
    }),
  };
  // clang-format on
}

}  // namespace ostools
