// The running program and what surrounds it: its arguments, its environment, the clocks, and the
// programs it starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "osif/messages.h"

namespace osif {

// Substitutes $NAME (an undefined one vanishes), splits the line at blanks, finds the program on
// PATH and waits for it. No shell takes part, so there is no quoting. Gives the exit status,
// 128 + the signal that killed the program, or -1 with errno set if it could not be started.
int run_command_line(std::string_view line);

// The same, but an empty command starts COMSPEC, else /bin/sh, and a failure to start is reported.
int execute_command(std::string_view command, const MessageProcedure& error);

// The program's name, then its arguments.
const std::vector<std::string>& get_args();

// Asks for a line and makes its words the arguments.
const std::vector<std::string>& prompt_args(std::string_view prompt, const MessageProcedure& error);

// "" if the variable is not set.
std::string get_env(const std::string& name);

std::string user_name();
std::string current_directory();

// Seconds since 1970.
std::int64_t time_now();

// Local time, as in "Wed Feb 23 09:18:24 2000".
std::string date_text(std::int64_t seconds);

// Processor time of this program and its children, in clock ticks and in hundredths of a second.
std::int64_t cpu_ticks();
std::int64_t cpu_time();

}  // namespace osif
