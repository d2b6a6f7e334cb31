#include "quarvel/driver/output_files.h"

#include <utility>
#include <vector>

#include "osif/errors.h"
#include "osif/lock.h"
#include "osif/replace.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/input/files.h"
#include "quarvel/driver/modules/modinfo.h"

namespace vantel {
namespace {

struct OutputFile {
  std::string name;
  Message cannot_create;
  Message cannot_write;
  std::string name_in_write_error;

  // As an error procedure of the library.
  void operator()(const osif::MessageRef& message, const osif::MsgParams& params) const {
    if (message.number == static_cast<int>(osif::OsError::open_failed))
      fatal_message(cannot_create, {name});
    fatal_message(cannot_write, {name_in_write_error, osif::translate_msg(message, params).text});
  }
};

// Module information is trusted by the users' next translations, and must have its C. A FIFO or a
// device at an output's name is refused, for writing to it could wait for ever, or put the C where
// no file keeps it.
constexpr osif::Staging durably{
    .durable = true, .links_within_directory = true, .ordinary_only = true};

// A file that already holds the text is left alone, and with it its time, so that make sees no
// change.
bool already_holds(const std::string& name, const std::string& text) {
  const osif::OsFile file = open_input(name);
  return file && read_text(file, text.size() + 1) == text;
}

}  // namespace

void write_output_files(const Options& options, const std::optional<std::string>& modinfo,
                        const std::optional<std::string>& c_text, UniqueNames& names) {
  if (!names.write_back_seed()) return;

  // Translations of one module take their turns from the first look at its files to the last
  // rename, so that the pair they leave is always one translation's. The lock is on the directory
  // of the module information, which the renames leave in place. It is taken only once the seed's
  // lock is given up, so that no two translations can each hold the lock that the other waits for.
  const osif::FileLock turn = modinfo ? osif::FileLock(".") : osif::FileLock();
  std::vector<std::pair<osif::StagedFile, OutputFile>> staged;
  const auto stage = [&](const OutputFile& file, const std::string& text) {
    if (osif::same_file(file.name, options.source_file))
      fatal_message(file.cannot_create, {file.name});
    if (already_holds(file.name, text)) return;
    staged.emplace_back(osif::StagedFile(file.name, text, file, durably), file);
  };

  using enum Message;
  const std::string base = options.base_name();
  const std::string modinfo_name = base + std::string(modinfo_extension);
  if (modinfo)
    stage({modinfo_name, cannot_create_modinfo, output_file_full, modinfo_name}, *modinfo);
  if (c_text)
    stage({options.output_name(".c"), cannot_create_c_file, c_file_write_error, base}, *c_text);

  for (auto& [content, file] : staged) content.place(file);
  for (auto& [content, file] : staged) content.settle(file);
}

}  // namespace vantel
