#include "tessary/database/files.h"

#include <algorithm>
#include <vector>

#include "osif/lock.h"
#include "osif/names.h"
#include "osif/process.h"
#include "osif/replace.h"
#include "tessary/database/levels.h"
#include "tessary/database/reader.h"
#include "tessary/database/writer.h"
#include "tessary/failure.h"

namespace kv {
namespace {

constexpr const char* initialise_variable = "KV_INIT_FILE";

struct FileKind {
  const char* extension;
  const char* diagnose_extension;
};
constexpr FileKind main_file{database_extension, ".tmp"};
constexpr FileKind detached_file{detached_extension, ".tmx"};

// Nothing counts as saved that a crash of the machine could take away.
constexpr osif::Staging durably{.durable = true};

bool open_as_database(Project& project, const std::string& name, Origin origin) {
  const std::string path = file_path(name, database_extension);
  if (!file_exists(path)) return false;
  read_database_file(project, path, origin);
  project.files.detached_name_at_open = project.files.detached_name;
  project.files.module_count_at_save = project.modules.size();
  project.modules.build_used_by();
  level_analysis(project, NewCycle::warns);
  return true;
}

// Gives the name to record for the initialise file, or "" if there is none. Without one there are
// no templates and no directories, so the user hears of it at once.
std::string open_initialise_file(Project& project) {
  const std::string value = osif::get_env(initialise_variable);
  const char* lacking = "No initialise file: ";
  if (value.empty()) {
    project.console.say(lacking, initialise_variable, " is not set.");
    return "";
  }
  const std::string name = std::string("$") + initialise_variable;
  const std::string symbol = next_initialise_symbol(project.files);
  if (!open_as_database(project, name, Origin::initialise_file)) {
    --project.files.initialise_count;
    project.console.say(lacking, initialise_variable, " names ",
                        file_path(name, database_extension), ", which is not found.");
    return "";
  }
  project.symbols.define_local(symbol, name);
  return name;
}

std::string path_to_write(const Project& project, const std::string& name, const FileKind& kind) {
  const osif::FileNameParts parts = osif::expand_file_name(name, kind.extension, fail_on_error);
  return project.diagnose ? parts.directory + parts.name + kind.diagnose_extension : parts.whole;
}

bool name_one_file(const std::string& a, const std::string& b, const FileKind& kind) {
  if (a.empty() || b.empty()) return a == b;
  return osif::same_file(file_path(a, kind.extension), file_path(b, kind.extension));
}

void mark_saved(Project& project) {
  DatabaseFiles& files = project.files;
  files.detached_name_at_open = files.detached_name;
  files.module_count_at_save = project.modules.size();
  files.main_file_stale = false;
  project.symbols.changes = {};
  for (ModuleRecord* module : project.modules) {
    module->changed = false;
    module->attributes.mark_saved();
  }
}

// What another session has saved in a file since this one read it is not to be lost.
void refuse_if_overtaken(const DatabaseFiles& files, const std::string& path) {
  const std::optional<FileStamp> now = file_stamp(path);
  if (!now) return;
  for (const auto& [read, stamp] : files.as_read)
    if (stamp != *now && osif::same_file(read, path))
      fail("Database file " + path +
           " has been written by another session since it was read: use SAVE to keep this"
           " session's work in another file.");
}

// Once the name leads to this session's file, that is what a later save looks for, even if the
// commit has failed after that.
void commit(DatabaseFiles& files, osif::StagedFile& file, const std::string& path,
            osif::IoStatus (osif::StagedFile::*how)(const osif::MessageProcedure&)) {
  const std::optional<FileStamp> ours =
      file.written() ? std::optional(file_stamp(*file.written())) : std::nullopt;
  const auto note_if_ours = [&] {
    if (!ours || file_stamp(path) != ours) return;
    std::erase_if(files.as_read,
                  [&](const auto& read) { return osif::same_file(read.first, path); });
    files.as_read[path] = *ours;
  };
  try {
    (file.*how)(fail_on_error);
  } catch (const Failure&) {
    note_if_ours();
    throw;
  }
  note_if_ours();
}

// Where a save of the database under these names writes. `detached` is empty if the modules stay
// in the main file.
struct SavePaths {
  std::string main;
  std::string detached;
};

SavePaths save_paths(const Project& project, const std::string& name,
                     const std::string& detached_name) {
  SavePaths paths{
      path_to_write(project, name, main_file),
      detached_name.empty() ? "" : path_to_write(project, detached_name, detached_file)};
  if (!paths.detached.empty() && osif::same_file(paths.main, paths.detached))
    fail("The database file " + paths.main + " cannot also be the detached file.");
  return paths;
}

// Sessions that save into one database take turns, from the look at what another has saved to the
// rename that puts this one's file in its place: otherwise both could look before either renames,
// and the later rename would drop the other's work unseen. The directories are locked in the order
// of their names, so that two saves that need two of them cannot each hold one and wait for the
// other.
class SaveTurn {
 public:
  explicit SaveTurn(const SavePaths& paths) {
    std::vector<std::string> directories{osif::lock_for_file(paths.main)};
    if (!paths.detached.empty()) directories.push_back(osif::lock_for_file(paths.detached));
    std::sort(directories.begin(), directories.end());
    directories.erase(std::unique(directories.begin(), directories.end()), directories.end());
    for (const std::string& directory : directories) locks_.emplace_back(directory);
  }

 private:
  std::vector<osif::FileLock> locks_;
};

// Both files are safely on disk before either takes its place, and the main file goes last, so that
// it never names a detached file that is not there. The caller has its turn.
void replace_files(Project& project, const std::string& detached_name, const SavePaths& paths,
                   Changes parts) {
  const bool detached = parts.modules && !paths.detached.empty();
  if (parts.environment) refuse_if_overtaken(project.files, paths.main);
  if (detached) refuse_if_overtaken(project.files, paths.detached);

  osif::StagedFile staged_main, staged_detached;
  if (parts.environment) {
    project.console.say("Writing database file ", paths.main);
    staged_main = {paths.main, main_file_text(project, detached_name), fail_on_error, durably};
  }
  if (detached) {
    project.console.say("Saving detached modules in file ", paths.detached);
    staged_detached = {paths.detached, detached_file_text(project), fail_on_error, durably};
  }
  if (staged_detached)
    commit(project.files, staged_detached, paths.detached, &osif::StagedFile::commit);
  if (staged_main) commit(project.files, staged_main, paths.main, &osif::StagedFile::commit);
}

// `write_database` once the save has its turn.
void write_in_turn(Project& project, const std::string& name, const std::string& detached_name,
                   const SavePaths& paths, Changes parts) {
  DatabaseFiles& files = project.files;
  parts.environment |= detached_name.empty() || files.main_file_diverted;
  replace_files(project, detached_name, paths, parts);

  files.saved_once = true;
  if (project.diagnose || !name_one_file(name, files.database_name, main_file)) return;
  files.main_file_diverted = !name_one_file(detached_name, files.detached_name, detached_file);
  if (!files.main_file_diverted) mark_saved(project);
}

// Before EXIT replaces a file it keeps the file as its backup, once: a backup that an EXIT has made
// is not made again after that EXIT fails, for the file in place may by then be what it wrote, but
// one that could not be made is tried again. A backup that fails is told, and does not stop the
// save.
void back_up(Project& project, const std::string& name, const FileKind& kind) {
  const std::string path = file_path(name, kind.extension);
  if (project.files.backed_up.contains(path)) return;
  const auto tidyup_handler = [&](const osif::MessageRef& message, const osif::MsgParams& params) {
    project.console.say("Tidyup :- ", translate_msg(message, params).text);
    project.console.say("Continue to exit.");
  };
  attempt(
      [&] {
        project.console.say("Save file ", path, " in ", project.save_file(path));
        project.files.backed_up.insert(path);
      },
      tidyup_handler);
}

}  // namespace

bool open_database(Project& project) {
  return open_as_database(project, project.files.database_name, Origin::environment);
}

void create_database(Project& project) {
  const std::string path = file_path(project.files.database_name, database_extension);
  project.console.say("Create database file ", path);
  const std::string text = new_file_text(open_initialise_file(project));
  osif::StagedFile file(path, text, fail_on_error, durably);
  commit(project.files, file, path, &osif::StagedFile::commit_new);
}

Changes modification_state(const Project& project) {
  const DatabaseFiles& files = project.files;
  const bool moved = files.detached_name != files.detached_name_at_open;
  Changes changes = project.symbols.changes;
  changes.environment |= moved || files.main_file_stale;
  changes.modules |= moved || project.modules.size() != files.module_count_at_save;
  for (const ModuleRecord* module : project.modules) {
    changes.environment |= module->attributes.changed();
    changes.modules |= module->changed;
  }
  return changes;
}

void write_database(Project& project, const std::string& name, const std::string& detached_name,
                    Changes parts) {
  if (!parts.any()) return;
  const ostools::Undisturbed undisturbed(project.console.toolkit.console);
  const SavePaths paths = save_paths(project, name, detached_name);
  const SaveTurn turn(paths);
  write_in_turn(project, name, detached_name, paths, parts);
}

void write_changes(Project& project) {
  write_database(project, project.files.database_name, project.files.detached_name,
                 modification_state(project));
}

void close_database(Project& project) {
  const ostools::Undisturbed undisturbed(project.console.toolkit.console);
  DatabaseFiles& files = project.files;
  const Changes changes = modification_state(project);
  if (!files.saved_once && !changes.any()) return;

  // Looked at before the backups, which would otherwise keep what another session has saved in
  // place of the old copy.
  const SavePaths paths = save_paths(project, files.database_name, files.detached_name);
  const SaveTurn turn(paths);
  refuse_if_overtaken(files, paths.main);
  if (!paths.detached.empty()) refuse_if_overtaken(files, paths.detached);
  back_up(project, files.database_name, main_file);
  if (!files.detached_name.empty() && (files.saved_once || changes.modules))
    back_up(project, files.detached_name, detached_file);
  if (changes.any())
    write_in_turn(project, files.database_name, files.detached_name, paths, changes);
}

}  // namespace kv
