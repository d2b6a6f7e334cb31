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
#include <string>

#include "osif/messages.h"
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
  // work before the program ends. Whatever it reports is printed, and ends nothing.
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

  // Prints a notice and returns. Prints an error of any kind and ends the program, after
  // `at_end_of_input` if the error is that the input has ended.
  void toolkit_msgproc(const osif::MessageRef& message, const osif::MsgParams& params);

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
  ScopedValue<osif::MessageProcedure> current_msgproc_;
};

}  // namespace ostools
