// Keeps the tools inside a scratch directory, whatever their input tells them to do. The fuzzers'
// copies of the tools call the stand-ins listed in confinement.symbols, for which every file
// elsewhere is forbidden and no program ever starts.
#pragma once

namespace fuzz {

// Makes the scratch directory and moves into it. It goes when the process ends.
void enter_scratch_directory();

// Command files can call one another for ever, as any program can. So a run is given only so many
// files to open, and this begins the count again.
void renew_file_allowance();

// Whether a tool has opened a file to overwrite it in place since then.
bool file_was_overwritten();

// While this is on, the user types Ctrl-C whenever the tool has computed for a while.
void interrupt_long_commands(bool on);

}  // namespace fuzz
