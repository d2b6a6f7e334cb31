/*
 * Writes the module information and the C text, each only if it is given. Both are staged before
 * either is committed, and a failure on the way ends the run with the message that belongs to the
 * file concerned.
 */
#include "vantel/driver/output/output_files.h"

#include <utility>
#include <vector>

#include "osif/errors.h"
#include "osif/replace.h"
#include "vantel/driver/diagnostics.h"
#include "vantel/driver/modules/modinfo.h"

namespace vantel {
namespace {

struct OutputFile {
  std::string name;
  Message cannot_create;
  Message cannot_write;
  std::string name_in_write_error;

  // As an error procedure of the library.
  void operator()(const osif::MSGREF& message, const osif::MsgParams& params) const {
    if (message.number == static_cast<int>(osif::OsError::open_failed))
      fatal_message(cannot_create, {name});
    fatal_message(cannot_write, {name_in_write_error, osif::translate_msg(message, params).text});
  }
};

}  // namespace

void write_output_files(const Options& options, const std::optional<std::string>& modinfo,
                        const std::optional<std::string>& c_text, UniqueNames& names) {
  std::vector<std::pair<osif::StagedFile, OutputFile>> staged;
  const auto stage = [&](const OutputFile& file, const std::string& text) {
    // The source is compared before anything is staged under this name, so an output that would
    // replace it is refused.
    if (osif::same_file(file.name, options.source_file))
      fatal_message(file.cannot_create, {file.name});
    // The names and messages are copied beside the staged file, because the commit below needs
    // them after this call has ended.
    staged.emplace_back(osif::StagedFile(file.name, text, file), file);
  };

  using enum Message;
  const std::string base = options.base_name();
  const std::string modinfo_name = base + std::string(modinfo_extension);
  if (modinfo)
    stage({modinfo_name, cannot_create_modinfo, output_file_full, modinfo_name}, *modinfo);
  if (c_text)
    stage({options.output_name(".c"), cannot_create_c_file, c_file_write_error, base}, *c_text);

  // The seed is written back only once all staging has succeeded, and before the first commit.
  names.write_back_seed();
  for (auto& [content, file] : staged) content.commit(file);
}

}  // namespace vantel
