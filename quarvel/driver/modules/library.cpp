/*
 * Answers which module keeps a name, from tables built once out of the module information files.
 * The first library_lookup lists the directory, has reader_ parse the files that open, and sorts
 * the names in their specs into three tables by kind; later calls only search these. In each table
 * last_entry gives the index in entries of the latest entry of a name.
 */
#include "quarvel/driver/modules/library.h"

#include <algorithm>

#include "quarvel/driver/input/files.h"
#include "quarvel/driver/modules/modinfo.h"
#include "quarvel/driver/modules/spec_outline.h"

namespace vantel {
namespace {

// An empty name ends the directory. A file named by the extension alone is left out, since its
// module name would be empty. Sorting makes the module that wins a name independent of the order
// in which the directory gives its files.
std::vector<std::string> modinfo_files_in(const osif::OsDirectory& directory) {
  std::vector<std::string> names;
  for (std::string name; !(name = osif::read_dir(directory, osif::ignore_msg)).empty();)
    if (name.ends_with(modinfo_extension) && name != modinfo_extension) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// Nothing for an entry that declares nothing. A spec holds bold words in lower case.
std::optional<SoughtName> kind_of_name(const SpecEntry& entry) {
  switch (entry.kind) {
    case SpecKind::identifier:
    case SpecKind::biop_value: return SoughtName::identifier;
    case SpecKind::modename: return SoughtName::bold_word;
    case SpecKind::operator_:
    case SpecKind::biop:
      // The first character decides: a bold word starts with a lower-case letter, while a symbol
      // such as + does not.
      return entry.name[0] >= 'a' && entry.name[0] <= 'z' ? SoughtName::bold_word
                                                          : SoughtName::compound_operator;
    case SpecKind::proc:
    case SpecKind::proc_with_parameters:
    case SpecKind::union_:
    case SpecKind::struct_:
    case SpecKind::istruct:
    case SpecKind::vector:
    case SpecKind::row:
    case SpecKind::straight: break;
  }
  return std::nullopt;
}

}  // namespace

Library::Library(const Options& options, const RunStreams& console, Diagnostics& diagnostics,
                 Reader reader)
    : path_(options.library_path),
      diagnostics_(diagnostics),
      trace_("liblookup", options, console),
      reader_(std::move(reader)) {}

std::optional<std::string> Library::library_lookup(const std::string& name, SoughtName kind) {
  if (path_.empty()) return std::nullopt;
  // The flag is set before the scan, so one that fails is not tried again. path_ is then empty,
  // and later calls end at the test above.
  if (!std::exchange(scanned_, true)) scan_library();

  trace_(trace_of::steps, "looking up " + name);
  const Table& table = table_of(kind);
  const auto found = table.last_entry.find(name);
  if (found == table.last_entry.end()) {
    trace_(trace_of::steps, name + " not found");
    return std::nullopt;
  }
  const std::string& module = table.entries[found->second].module;
  trace_(trace_of::steps, name + " found in " + module);
  return module;
}

// Only the first directory is listed, though add_lib_module opens the files along the whole path.
void Library::scan_library() {
  const osif::OsDirectory directory = osif::open_dir(path_.front(), osif::ignore_msg);
  if (!directory) {
    diagnostics_.warning_message(Message::cannot_open_library, {path_.front()});
    path_.clear();
    return;
  }
  trace_(trace_of::steps, "Initialising library lookup");
  for (const std::string& file_name : modinfo_files_in(directory)) add_lib_module(file_name);
  if (trace_.shows(trace_of::tables))
    for (const Table* table : {&id_table_, &compound_table_, &bold_table_}) print_lib_table(*table);
}

void Library::add_lib_module(const std::string& file_name) {
  trace_(trace_of::entries, "add_lib_module(" + file_name + ")");
  const std::string module = file_name.substr(0, file_name.size() - modinfo_extension.size());
  const osif::OsFile file = open_along_path(path_, file_name);
  if (!file || module.size() > max_name_length)
    return diagnostics_.warning_message(Message::cannot_read_library_module, {file_name});

  const ModuleDetails details = reader_(module, file);
  // A module without exactly one spec adds no names.
  if (details.specs.size() == 1) process_spec(details.specs.front().encoded, module);
}

void Library::process_spec(const SpecBytes& spec, const std::string& module) {
  trace_(trace_of::tables, "process spec(" + module + ")");
  for (const SpecEntry& entry : spec_outline(spec)) {
    const std::optional<SoughtName> kind = kind_of_name(entry);
    if (!kind) continue;
    Table& table = table_of(*kind);
    // The size before push_back is the index of the new entry. If entries 0 and 5 have the same
    // name, last_entry gives 5, while both stay in entries for the trace.
    table.last_entry[entry.name] = table.entries.size();
    table.entries.push_back({entry.name, module});
  }
}

void Library::print_lib_table(const Table& table) const {
  trace_(trace_of::tables, std::string(table.title) + " table is:");
  // Backwards, so that of equal names the one that a lookup finds comes first.
  for (auto entry = table.entries.rbegin(); entry != table.entries.rend(); ++entry)
    trace_(trace_of::tables, entry->name + " --> " + entry->module);
}

Library::Table& Library::table_of(SoughtName kind) {
  if (kind == SoughtName::identifier) return id_table_;
  return kind == SoughtName::bold_word ? bold_table_ : compound_table_;
}

}  // namespace vantel
