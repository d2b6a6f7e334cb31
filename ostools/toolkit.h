// The toolkit: everything that a program with a command language needs around its commands.
//
//     try {
//       Toolkit toolkit({"Title", "1.0", "date"}, [] { return "Prompt"; });
//       Session session(toolkit, make_compound(head, "Title", "Prompt", own_commands,
//                                              make_global_commands(toolkit, {"SYSDIR", ".ext"})));
//       session.obey_commands();
//     } catch (const ProgramExit& exit) {
//       return exit.status;
//     }
//
// While a toolkit lives, the current error procedure, `osif::os_msgproc`, is its own: during
// `obey_commands` one that abandons the command, and otherwise `toolkit_msgproc`.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "osif/messages.h"
#include "osif/signals.h"
#include "ostools/basics/scoped_value.h"
#include "ostools/basics/test_mode.h"
#include "ostools/io/console.h"
#include "ostools/io/input_stack.h"
#include "ostools/io/interrupts.h"
#include "ostools/reading/scanner.h"
#include "ostools/variables.h"

namespace ostools {

struct ProgramDetails {
  std::string title = "ANON";
  std::string version;
  std::string date;
  std::string remark;
  std::string report_text = "Please report";  // Follows a system error.
  bool trap_interrupts = false;

  // When the input has ended for good, and that has been reported, this may still save the user's
  // work before the program ends. Whatever it reports is printed, and ends nothing. A program that
  // gives it is also ended so by a hangup or a terminate signal (see `Toolkit`).
  std::function<void()> at_end_of_input;
};

std::string program_banner(const ProgramDetails& details);

// Thrown, once the message has been printed, to end the program. For `main` to catch.
struct ProgramExit {
  int status;
};
constexpr int system_error_status = -1;

class Toolkit {
 public:
  Toolkit(ProgramDetails program, Prompt prompt, const Streams& streams = {});
  ~Toolkit();

  // Prints a notice and returns. Prints an error of any kind and ends the program, after
  // `at_end_of_input` if the error is that the input has ended.
  void toolkit_msgproc(const osif::MessageRef& message, const osif::MsgParams& params);

  // A hangup or a terminate signal, when the program has `at_end_of_input`, ends the input for
  // good at the first point where nothing is half done: at once if the program is waiting for its
  // user, and otherwise when the command ends, an operation with check points stopping at the next
  // of them as after an interrupt. The program then ends as at the end of the input, but with the
  // status by which a shell tells the signal. A second such signal ends it at once. The session
  // calls this between commands, and a program may call it where it has finished with the input.
  void end_if_signalled();

  const ProgramDetails details;
  TestMode test_mode;
  Console console;
  Scanner scanner;
  InputStack input;
  Interrupts interrupts;
  Variables variables;
  bool os_debug = false;      // For the program to consult.
  bool debug_reader = false;  // The reading of parameters is traced.

 private:
  void ending_signal_msgproc(osif::Signal signal);
  void save_at_end_of_input();

  ScopedValue<osif::MessageProcedure> current_msgproc_;
  std::optional<osif::Signal> ending_signal_;
};

}  // namespace ostools
