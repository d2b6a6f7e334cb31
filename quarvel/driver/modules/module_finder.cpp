/*
 * Turns a name into module details in up to two steps. A module's own name leads straight to a
 * file along the module path; another kind of name goes to the library first, and the keeper that
 * it gives is then read whole from the library path. The library reads files through a callback
 * into the same reader, but only as far as the specstring.
 */
#include "quarvel/driver/modules/module_finder.h"

#include <utility>

#include "quarvel/driver/input/files.h"

namespace vantel {
namespace {

ModuleDetails missing_module(const std::string& name) { return {.heading = {.name = name}}; }

}  // namespace

ModuleFinder::ModuleFinder(const Options& options, ConfigInfo& config, const RunStreams& console,
                           Diagnostics& diagnostics)
    : options_(options),
      config_(config),
      diagnostics_(diagnostics),
      trace_("modules", options, console),
      library_(options, console, diagnostics,
               [this](const std::string& module, const osif::OsFile& file) {
                 // The callback holds `this`, so the finder must stay where it was constructed.
                 return read_modinfo(module, file, ModinfoExtent::up_to_specstring);
               }) {}

ModuleDetails ModuleFinder::give_module_details(const std::string& name, SoughtName kind) {
  if (kind == SoughtName::module) return get_modinfo(name, options_.module_path);
  const std::optional<std::string> keeper = library_.library_lookup(name, kind);
  return keeper ? get_modinfo(*keeper, options_.library_path) : missing_module(name);
}

ModuleDetails ModuleFinder::get_modinfo(const std::string& name, const SearchPath& path) {
  if (name == message_text(Message::word_default_context))
    fatal_message(Message::context_must_be_void);

  // The name is cut before the extension is added: at a length of 8, "LONGMODNAME" gives
  // "LONGMODN.m". Names alike up to the cut share one file.
  const std::string file_name = name.substr(0, options_.file_name_length).append(modinfo_extension);
  trace_(trace_of::steps, "get modinfo(" + file_name + ")");
  const osif::OsFile file = open_along_path(path, file_name, Message::invalid_keep_list);
  if (!file) return missing_module(name);
  // The latest file goes to the front.
  config_.modinfo_files.insert(config_.modinfo_files.begin(), file.name);
  return read_modinfo(name, file, ModinfoExtent::whole);
}

ModuleDetails ModuleFinder::read_modinfo(const std::string& name, const osif::OsFile& file,
                                         ModinfoExtent extent) {
  const std::optional<std::string> text = read_text(file);
  if (!text) fatal_message(Message::invalid_keep_list);
  if (std::optional<ModuleDetails> module = parse_modinfo(*text, extent, trace_))
    return std::move(*module);
  // A file of another version is reported, but then counts as not found.
  diagnostics_.error_message(Message::invalid_previous_modinfo, {name, file.name});
  return missing_module(name);
}

}  // namespace vantel
