// Runs tessary in this process, on the small project of the transcripts.
#pragma once

#include <initializer_list>
#include <string_view>

namespace fuzz {

// Leaves the project alone in the scratch directory, with its commands in "commands.kvi". Then the
// pieces of `input` between form feeds replace the files named, as far as there are pieces.
void lay_out_project(std::string_view input, std::initializer_list<const char*> files);

// Types the commands to tessary. It is a fault if that ends in a system error, if a command ends
// the session, or if the database that it saves cannot be opened again.
void run_manager();

}  // namespace fuzz
