// A small program on the toolkit, with a command for each thing that the transcripts try.
//
//     sampler [-i command-file] [-n new-file] [-t]         -t sets every test switch

#include <unistd.h>

#include <csignal>

#include "osif/process.h"
#include "osif/startup.h"
#include "ostools/commands/help.h"
#include "ostools/global/global_commands.h"
#include "ostools/io/arguments.h"

namespace {

using namespace ostools;

Console& console(Call& call) { return call.session.toolkit.console; }

// Shows how the parser classed what was typed: each parameter's kind number, then its text in
// brackets. It reads the parse, not call.args. The full stop is printed even when there are no
// parameters, so the transcript still shows that the command ran.
void echo(Call& call) {
  oslib::LineChannel& screen = console(call).screen_channel;
  for (const Parameter& parameter : to_parameter_row(call.parse))
    put_items(screen, {number_of(parameter.kind), '[', parameter.text, "] "});
  put_line(screen, ".");
}

// The loop relies on get_number moving past the argument it returns; "1 .. 2" typed over two lines
// prints "1 2".
void numbers(Call& call) {
  while (call.args.is_number()) put_int(console(call).output_channel, call.args.get_number(), 0);
  newline(console(call).output_channel);
}

void trim(Call& call) {
  const Trim trim = call.args.get_trim({1, 10});
  console(call).say({trim.low, trim.high});
}

void from(Call& call) {
  // The result is kept because the message tells whether a bracket was typed.
  const bool bracketed = call.args.skip(Kind::left_paren);
  call.args.skip(Kind::right_paren);  // There may be nothing between the two.
  const ContextImports place = call.args.get_context_imports("default");
  console(call).say({bracketed, " context=", place.context, " imports=", place.imports});
}

// The number typed selects the message. "Went on" appears only if call.error returns, so a
// transcript can tell the messages that let a command continue from those that stop it.
void raise_class(Call& call) {
  call.error(osif::direct_message(call.args.get_number()), {"Raised"});
  console(call).say({"Went on"});
}

// The command table gives MISREAD a string, so this asks for a kind of argument that the parse did
// not deliver.
void misread(Call& call) { call.args.get_number(); }

// No value comes back when the input ends in place of a reply, as after Ctrl-D at a terminal. That
// is an ordinary outcome here and the command finishes normally.
void ask(Call& call) {
  const std::optional<std::string> reply = console(call).read_reply("What? ");
  console(call).say({reply ? "You said " + *reply : "No reply"});
}

// Raises the interrupts before printing anything. std::raise returns after a handler has run, so
// they have all arrived by the time "Working" is printed, and check_user_interrupt is where the
// command acts on them. With a count of 0 both lines are printed.
void work_under_interrupts(Call& call) {
  for (int count = call.args.get_number(); count > 0; --count) std::raise(SIGINT);
  console(call).say({"Working"});
  call.session.toolkit.interrupts.check_user_interrupt(call.error);
  console(call).say({"Finished"});
}

void save(Call& call) {
  // The guard has to be a named object: a temporary would be destroyed at the end of this line,
  // before the work starts. As it is, it covers the interrupt check inside work_under_interrupts
  // too.
  const Undisturbed undisturbed(console(call));
  work_under_interrupts(call);
}

// The loop has no end of its own; it is left when check_user_interrupt throws. The check comes
// before each nap of 10 ms, so an interrupt that is already waiting is seen at once.
void wait_for_interrupt(Call& call) {
  constexpr useconds_t nap = 10'000;
  console(call).say({"Waiting"});
  for (;; usleep(nap)) call.session.toolkit.interrupts.check_user_interrupt(call.error);
}

// The signal is raised inside the procedure given to obey_trapping_faults, with call.error to
// report it. untrapped_fault raises its signal with no such wrapper.
void fault(Call& call) {
  obey_trapping_faults([](const osif::MessageProcedure&) { std::raise(SIGBUS); }, call.error);
}

void untrapped_fault(Call&) { std::raise(SIGTRAP); }

void detail(Call& call) {
  help_command(call.session, console(call).screen_channel, call.args.get_command_name(),
               /*detail=*/true, call.error);
}

void grammar(Call& call) {
  print_reader_grammar(console(call).screen_channel, call.session.readers);
}

// The action keeps the pointer, not a copy of the text, so the text must outlive the command
// tables. String literals do.
Action saying(const char* text) {
  return [text](Call& call) { console(call).say({text}); };
}

// This kind is numbered one above Kind::character. PAIRS uses it to reach the <pair> reader that
// readers() adds to the kernel's list, so this number and that list must be changed together.
constexpr Kind pair{number_of(Kind::character) + 1};

ReaderList readers() {
  ReaderList list = kernel_readers();
  add_readers(list, {{.name = "<pair>",
                      .reader = make_sequence({Kind::number, Kind::ampersand, Kind::number})}});
  return list;
}

CommandRow kind_commands() {
  // A number or a name must come first and a character last; the trim between them may be left
  // out. Echo then shows which alternative was matched.
  const Syntax mixed = make_sequence(
      {make_alternatives({Kind::number, Kind::name}), make_optional(Kind::trim), Kind::character});
  // clang-format off
  return {
    {"NAME",   "N", public_access, make_repeated(Kind::name),          echo, ""},
    {"STRING", "S", public_access, make_repeated(Kind::string),        echo, ""},
    {"QUOTED", "Q", public_access, Kind::quoted_string,                echo, ""},
    {"TEXT",   "",  public_access, make_optional(Kind::text),          echo, ""},
    {"FLAG",   "",  public_access, make_optional(Kind::on_off),        echo, ""},
    {"PAIRS",  "",  public_access, make_optional(make_repeated(pair)), echo, ""},
    {"MIXED",  "",  public_access, mixed,                              echo, ""},
  };
  // clang-format on
}

// Two levels, of which the inner cannot be left without an error if it is the sticky one.
CompoundCommand room(const CommandRow& global) {
  // The same row serves in the room and in the closet. The cellar is given no commands of its own,
  // so it has no ABORT to leave by.
  const CommandItem abort{"ABORT", "", public_access, no_parameters, no_action, "", result_exit};
  const Action stick = [](Call& call) { call.fail("The door sticks"); };
  const CommandRow local = {
      abort,
      make_compound({"CLOSET"}, "the closet", "Closet", {abort}, global, saying("Left the closet")),
      make_compound({"STICKY"}, "the cellar", "Cellar", {}, global, stick),
  };
  const std::vector<std::string> help = {"Enters the room.", "Mind the step."};
  return make_compound({"ROOM", "R", public_access, make_optional(Kind::name), echo, help},
                       "the room", "Room", local, global, saying("Left the room"));
}

CommandRow commands(const CommandRow& global) {
  // Each part is optional by itself, so from() must cope with the absence of any of them, down to
  // a bare FROM.
  const Syntax place =
      make_sequence({make_optional(Kind::left_paren), make_optional(Kind::context_name),
                     make_optional(Kind::imports_name), make_optional(Kind::right_paren)});
  // clang-format off
  return {
    {"NUMBERS",   "",  public_access,  make_repeated(Kind::number), numbers,   "Prints numbers."},
    {"TRIM",      "",  public_access,  Kind::trim,         trim,                  ""},
    {"FROM",      "",  public_access,  place,              from,                  ""},
    {"RAISE",     "",  hidden_access,  Kind::number,       raise_class,           ""},
    {"MISREAD",   "",  secret_access,  Kind::string,       misread,               ""},
    {"ASK",       "",  secret_access,  no_parameters,      ask,                   ""},
    {"INTERRUPT", "",  secret_access,  Kind::number,       work_under_interrupts, ""},
    {"SAVE",      "",  secret_access,  Kind::number,       save,                  ""},
    {"WAIT",      "",  secret_access,  no_parameters,      wait_for_interrupt,    ""},
    {"FAULT",     "",  secret_access,  no_parameters,      fault,                 ""},
    {"CRASH",     "",  secret_access,  no_parameters,      untrapped_fault,       ""},
    {"DETAIL",    "",  secret_access,  Kind::command_name, detail,                ""},
    {"GRAMMAR",   "",  secret_access,  no_parameters,      grammar,               ""},
    {"INSIDE",    "",  private_access, no_parameters,      saying("Inside"),      ""},
    {"NEVER",     "",  no_access,      no_parameters,      saying("Never"),       ""},
    {"TYPO",      "TY", public_access, no_parameters,      saying("Local"),       "Hides TY."},
    make_withdrawn_command("OLD", "", "new"),
    make_group("KIND", "K", public_access, kind_commands()),
    make_group("SET", "", public_access, {
      {"MOOD", "M", public_access, no_parameters, saying("Mood set"), ""},
    }),
    room(global),
  };
  // clang-format on
}

void take_arguments(Toolkit& toolkit) {
  std::string input, created;
  // Tells whether the argument was accepted. The options that take a file call next() for its
  // name; -t takes no value and must leave the following argument alone.
  const auto accept = [&](const std::string& argument, const NextArgument& next) {
    if (argument == "-i")
      return file_name_argument(toolkit.console, next(), "Input", ".iri", input,
                                Existence::must_exist);
    if (argument == "-n")
      return file_name_argument(toolkit.console, next(), "New", ".new", created,
                                Existence::must_not_exist);
    if (argument == "-t") toolkit.test_mode.set_test_mode(true);
    return argument == "-t";
  };
  read_arguments(toolkit.console, "Arguments: ", {[&] { input = created = ""; }, accept});
  // The file becomes input after all the arguments have been read, so commands from it cannot be
  // mistaken for arguments.
  if (!input.empty()) toolkit.input.push_input_file(input, osif::os_msgproc);
}

}  // namespace

// A ProgramExit thrown anywhere below first unwinds the locals of main, then reaches the handler,
// which turns it into the exit status. Falling off the end gives status 0.
int main(int argc, char** argv) try {
  osif::start_program(argc, argv);
  // The toolkit needs a prompt function and the session needs a toolkit, so the session starts
  // empty and is filled further down. The prompt function dereferences it, and must not be called
  // before then.
  std::optional<Session> session;
  Toolkit toolkit({.title = "Sampler", .version = "1.2", .date = "today", .trap_interrupts = true},
                  [&session] { return session->level().prompt; });
  // This comes before the arguments are read, so that -t has the last word.
  toolkit.test_mode.set_test_mode(suppress_times);
  if (argc > 1) take_arguments(toolkit);

  const auto print_issue = [&toolkit] { toolkit.console.say({program_banner(toolkit.details)}); };
  // The global commands are passed to commands() as well as to the top level, because room() hands
  // them on to its inner levels.
  const CommandRow global = make_global_commands(toolkit, {"SYSDIR", ".txt", print_issue});
  session.emplace(toolkit, make_compound({"TOP"}, "the hall", "Try", commands(global), global),
                  readers());
  // result_exit is what an ABORT row yields; other ways of leaving the top level print "Ended".
  const bool exited = session->obey_commands() == result_exit;
  toolkit.console.say({exited ? "Exited" : "Ended"});
} catch (const ProgramExit& exit) {
  return exit.status;
}
