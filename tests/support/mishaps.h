// Failing disks and sudden death: runs a command again and again, and each time a different one of
// its writes, syncs, closes and renames goes wrong; or one of its reads.
#pragma once

#include <functional>
#include <string>

#include "tests/support/sandbox.h"

namespace test {

struct Mishap {
  // "write", "fwrite", "fsync", "fsync of a directory", "close", "fclose", "rename" or "link";
  // or "fread", which read the file short.
  std::string call;
  bool killed;  // The program died in that call. Otherwise the call failed.
  Outcome outcome;

  // What a crash of the machine could have lost: a file that took a name before it was synced, or
  // a directory that was not synced after it got a new name. Empty if nothing.
  std::string unsynced;
};

using MishapCheck = std::function<void(const Sandbox& after, const Mishap&)>;

// Each run is made in a fresh copy of `before`, with the times of its files, which `check` then
// examines. `command` is one program with its arguments, and perhaps variables in front. Gives the
// number of calls there were.
int for_each_mishap(const Sandbox& before, const std::string& command, const MishapCheck& check,
                    std::string_view input = {});

// The same, but the disk stays bad from the call that goes wrong on, for as long as the file
// `stuck`, which the caller has made in `before`, is there: the command can make it well again.
int for_each_stuck_disk(const Sandbox& before, const std::string& command, const std::string& stuck,
                        const MishapCheck& check, std::string_view input = {});

// The same, but no call goes wrong. Each in turn waits while the shell command `rival` runs in the
// same directory, until it ends or, if it is still waiting for something, for a moment. By the time
// `check` is called the rival has ended.
int for_each_rival(const Sandbox& before, const std::string& command, const std::string& rival,
                   const MishapCheck& check, std::string_view input = {});

// The same, but each time a different one of the command's reads of a file comes back short, as
// from a file that has lost its end.
int for_each_short_read(const Sandbox& before, const std::string& command, const MishapCheck& check,
                        std::string_view input = {});

// The same, but the program is sent the signal just before each call in turn, which then goes on.
int for_each_signal(const Sandbox& before, const std::string& command, int signal,
                    const MishapCheck& check, std::string_view input = {});

}  // namespace test
