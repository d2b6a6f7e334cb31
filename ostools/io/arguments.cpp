#include "ostools/io/arguments.h"

#include <utility>
#include <vector>

#include "osif/names.h"
#include "osif/process.h"

namespace ostools {
namespace {

constexpr int max_attempts = 3;

bool accept_arguments(const std::vector<std::string>& args, const ArgumentReader& reader) {
  reader.start();
  std::size_t taken = 1;  // The program's name.
  const NextArgument next = [&] { return taken < args.size() ? args[taken++] : std::string(); };
  bool accepted = taken < args.size();
  while (accepted && taken < args.size()) accepted = reader.accept(next(), next);
  return reader.final_check(accepted) && accepted;
}

}  // namespace

void read_arguments(const Console& console, std::string_view prompt, const ArgumentReader& reader) {
  for (int attempt = 1; !accept_arguments(osif::get_args(), reader); ++attempt) {
    if (attempt == max_attempts || !console.is_interactive())
      return osif::os_msgproc(osif::direct_fatal, {"given up trying to read the arguments"});
    osif::prompt_args(prompt, osif::os_msgproc);
  }
}

bool file_name_argument(Console& console, std::string_view argument, std::string_view kind,
                        std::string_view default_name, std::string& result, Existence existence) {
  const auto refuse = [&console](oslib::Items reason) {
    put_items(console.error_channel, reason);
    newline(console.error_channel);
    return false;
  };
  if (argument.empty()) return refuse({kind, " file name argument expected"});
  if (!result.empty())
    return refuse({argument, " ? - ", kind, " file name has already been specified"});

  bool failed = false;
  const auto note_failure = [&failed](const osif::MessageRef& message, const osif::MsgParams&) {
    failed = failed || msg_to_stderr(message);
  };
  result = osif::expand_file_name(argument, default_name, note_failure).whole;
  if (failed) return refuse({"Error in ", kind, " file name"});

  const bool exists{osif::open_file(result, osif::read_access, osif::ignore_msg)};
  if (exists == (existence == Existence::must_exist)) return true;
  const std::string name = std::exchange(result, {});
  return exists ? refuse({name, " ? - ", kind, " file name already exists"})
                : refuse({"Could not open ", kind, " file ", name});
}

}  // namespace ostools
