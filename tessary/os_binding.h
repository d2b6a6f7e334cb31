// What the manager takes from the system it runs on: defaults, running a command, and backups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "osif/files.h"

namespace kv {

struct Dialogue;

struct OsBinding {
  const char* system_name;
  const char* star_characters;
  const char* edit_command;
  const char* executable_directory;
  const char* heap_size;
};

// The edit command that stands for "no editor".
constexpr const char* show_only = "show";

// File names keep their case here, and need no conversion for commands.
constexpr OsBinding os_binding{"UNIX", "259", show_only, "./bin/", "2000000"};

// Whether the command ran and gave status 0.
bool os_obey(const std::string& command);

// There is no other machine to hand a job to, and the user is told so. False if it was refused.
bool os_offline_job(const Dialogue& console);

// Whether the name is that of a file that can be read.
bool file_exists(const std::string& name);

// What changes whenever a file is written: a replacement is another file, and a write in place
// changes the time or the size.
struct FileStamp {
  std::uintmax_t device;
  std::uintmax_t inode;
  std::intmax_t size;
  std::intmax_t modified;  // In nanoseconds.

  bool operator==(const FileStamp&) const = default;
};

FileStamp file_stamp(const osif::FileDetails& details);

// None if there is no such file.
std::optional<FileStamp> file_stamp(const std::string& name);

// A backup lies beside its file, with "o" as the third letter of the extension, or after an
// extension that is shorter or has it there already.
constexpr const char* backup_pattern = "*.??o";
std::string backup_name(const std::string& name);

// How diagnose mode shows the making of a backup. It is never run.
std::string backup_command(const std::string& name);

// The copy has the permissions of the file, and is on the disk when this returns.
void os_copy_file(const std::string& source, const std::string& target);

}  // namespace kv
