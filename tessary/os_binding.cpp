/*
 * Runs commands, looks at files and copies them through osif. Where an error must stop the work,
 * the call is given fail_on_error, which throws a Failure. Where a file may simply be missing, it
 * is given ignore_msg, and the answer is false or empty.
 */
#include "tessary/os_binding.h"

#include <unistd.h>

#include "osif/names.h"
#include "osif/process.h"
#include "osif/replace.h"
#include "tessary/console.h"
#include "tessary/failure.h"

namespace kv {
namespace {

constexpr mode_t file_permissions = 07777;

}  // namespace

bool os_obey(const std::string& command) {
  return osif::execute_command(command, fail_on_error) == 0;
}

bool os_offline_job(const Dialogue& console) {
  console.say("Offline jobs not yet implemented.");
  return false;
}

bool file_exists(const std::string& name) {
  const auto details = osif::get_file_details(name, osif::ignore_msg);
  // The access call tests the rights of the real user, not the effective one.
  return details && !S_ISDIR(details->st_mode) && access(name.c_str(), R_OK) == 0;
}

FileStamp file_stamp(const osif::FileDetails& details) {
  constexpr std::intmax_t nanoseconds = 1'000'000'000;
  return {.device = details.st_dev,
          .inode = details.st_ino,
          .size = details.st_size,
          .modified = details.st_mtim.tv_sec * nanoseconds + details.st_mtim.tv_nsec};
}

std::optional<FileStamp> file_stamp(const std::string& name) {
  const auto details = osif::get_file_details(name, osif::ignore_msg);
  if (!details) return std::nullopt;
  return file_stamp(*details);
}

std::string backup_name(const std::string& name) {
  constexpr std::size_t third_letter = 3;
  osif::FileNameParts parts = osif::split_file_name(name);
  // The extension includes its dot, so index 3 is the third letter: x.kvi gives x.kvo, x.c gives
  // x.co, and x.foo gives x.fooo.
  if (parts.extension.size() > third_letter && parts.extension[third_letter] != 'o')
    parts.extension[third_letter] = 'o';
  else
    parts.extension += 'o';
  return parts.directory + parts.name + parts.extension;
}

std::string backup_command(const std::string& name) {
  return "command.com /c copy " + name + " " + backup_pattern + " >nul";
}

void os_copy_file(const std::string& source, const std::string& target) {
  // The source is read and examined before the target is replaced, so a Failure from either leaves
  // the target as it was.
  const std::string content = osif::read_file(source, fail_on_error).value();
  const auto details = osif::get_file_details(source, fail_on_error);
  osif::replace_file(target, content, fail_on_error,
                     {.permissions = details->st_mode & file_permissions, .durable = true});
}

}  // namespace kv
