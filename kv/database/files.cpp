/*
 * Opens, creates, saves and closes the project's database, which is a main file and, if one is
 * named, a detached file for the modules. Opening records a baseline in the project's file state;
 * a later save compares the project with it to decide which parts to write. New text is first
 * staged on disk and then committed under its final name, and a file stamped differently from when
 * this session read it is not overwritten. Closing checks for that, makes the backups once and
 * then saves what has changed.
 */
#include "kv/database/files.h"

#include <utility>

#include "kv/database/levels.h"
#include "kv/database/reader.h"
#include "kv/database/writer.h"
#include "kv/failure.h"
#include "osif/names.h"
#include "osif/process.h"
#include "osif/replace.h"

namespace kv {
namespace {

constexpr const char* initialise_variable = "KV_INIT_FILE";

// In diagnose mode the second extension replaces the first when a file is written. The two kinds
// differ in both, so a main and a detached file of the same name stay apart.
struct FileKind {
  const char* extension;
  const char* diagnose_extension;
};
constexpr FileKind main_file{database_extension, ".tmp"};
constexpr FileKind detached_file{detached_extension, ".tmx"};

// Nothing counts as saved that a crash of the machine could take away.
constexpr osif::Staging durably{.durable = true};

// False means only that the file does not exist.
bool open_as_database(Project& project, const std::string& name, Origin origin) {
  const std::string path = file_path(name, database_extension);
  if (!file_exists(path)) return false;
  read_database_file(project, path, origin);
  // The baseline is taken after the reading, so that what the file itself brings in does not count
  // as a change in modification_state.
  project.files.detached_name_at_open = project.files.detached_name;
  project.files.module_count_at_save = project.modules.size();
  // The levels are worked out from these links, so they come first.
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
  // The name recorded is the reference $KV_INIT_FILE and not the value, which is read above only
  // to see whether there is one.
  const std::string name = std::string("$") + initialise_variable;
  const std::string symbol = next_initialise_symbol(project.files);
  if (!open_as_database(project, name, Origin::initialise_file)) {
    // The symbol taken above is given up along with the file that was not found.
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
  // A missing name matches only another missing one, and is never expanded to a path.
  if (a.empty() || b.empty()) return a == b;
  return osif::same_file(file_path(a, kind.extension), file_path(b, kind.extension));
}

// Resets what modification_state looks at, so it must run only when the project's own files hold
// the present state.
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
  // With no file there, nothing can be lost.
  if (!now) return;
  // Files are matched by identity and not by the spelling of the path, so one read under another
  // name is found too.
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
  // Taken from the staged file before the commit, to tell afterwards whether the final name leads
  // to that very file.
  const std::optional<FileStamp> ours =
      file.written() ? std::optional(file_stamp(*file.written())) : std::nullopt;
  const auto note_if_ours = [&] {
    if (!ours || file_stamp(path) != ours) return;
    // An entry for the same file under another spelling would keep its old stamp, and the next
    // save would then take this session's own work for that of another.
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

// Both files are safely on disk before either takes its place, and the main file goes last, so that
// it never names a detached file that is not there.
void replace_files(Project& project, const std::string& name, const std::string& detached_name,
                   Changes parts) {
  const std::string main_path = path_to_write(project, name, main_file);
  const std::string detached_path =
      detached_name.empty() ? "" : path_to_write(project, detached_name, detached_file);
  // Checked before anything is staged, as the second commit would otherwise replace the first.
  if (!detached_path.empty() && osif::same_file(main_path, detached_path))
    fail("The database file " + main_path + " cannot also be the detached file.");

  // Both stay empty unless their part is to be written, and an empty one is not committed. If
  // staging the second fails, neither has been committed.
  osif::StagedFile main, detached;
  if (parts.environment) refuse_if_overtaken(project.files, main_path);
  if (parts.modules && !detached_path.empty()) refuse_if_overtaken(project.files, detached_path);
  if (parts.environment) {
    project.console.say("Writing database file ", main_path);
    main = {main_path, main_file_text(project, detached_name), fail_on_error, durably};
  }
  if (parts.modules && !detached_path.empty()) {
    project.console.say("Saving detached modules in file ", detached_path);
    detached = {detached_path, detached_file_text(project), fail_on_error, durably};
  }
  if (detached) commit(project.files, detached, detached_path, &osif::StagedFile::commit);
  if (main) commit(project.files, main, main_path, &osif::StagedFile::commit);
}

void back_up(const Project& project, const std::string& name, const FileKind& kind) {
  const std::string path = file_path(name, kind.extension);
  project.console.say("Save file ", path, " in ", project.save_file(path));
}

}  // namespace

bool open_database(Project& project) {
  return open_as_database(project, project.files.database_name, Origin::environment);
}

void create_database(Project& project) {
  const std::string path = file_path(project.files.database_name, database_extension);
  project.console.say("Create database file ", path);
  // The initialise file is read into the project before the new file is staged, so a failure there
  // leaves no database file behind.
  const std::string text = new_file_text(open_initialise_file(project));
  osif::StagedFile file(path, text, fail_on_error, durably);
  commit(project.files, file, path, &osif::StagedFile::commit_new);
}

Changes modification_state(const Project& project) {
  const DatabaseFiles& files = project.files;
  // A new detached name touches both parts: the main file records the name, and the modules have
  // to go into the new file even if none was edited.
  const bool moved = files.detached_name != files.detached_name_at_open;
  Changes changes = project.symbols.changes;
  changes.environment |= moved || files.main_file_stale;
  // The count shows a deletion, which no module is left to carry a flag for: 5 modules at the last
  // save and 4 now is a change.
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
  DatabaseFiles& files = project.files;
  // Without a detached file the main file has to be written even if only modules changed. It is
  // also written when an earlier save left it naming a detached file other than the project's.
  parts.environment |= detached_name.empty() || files.main_file_diverted;
  replace_files(project, name, detached_name, parts);

  files.saved_once = true;
  // A diagnose file or a copy under another name leaves the project's own files as they were, so
  // its changes still count as unsaved.
  if (project.diagnose || !name_one_file(name, files.database_name, main_file)) return;
  // If the main file was written with another detached name, the project's own detached file may
  // still be out of date. The changes then stay marked, and the next save writes the main file
  // again.
  files.main_file_diverted = !name_one_file(detached_name, files.detached_name, detached_file);
  if (!files.main_file_diverted) mark_saved(project);
}

void write_changes(Project& project) {
  write_database(project, project.files.database_name, project.files.detached_name,
                 modification_state(project));
}

void close_database(Project& project) {
  const ostools::Undisturbed undisturbed(project.console.toolkit.console);
  DatabaseFiles& files = project.files;
  const Changes changes = modification_state(project);
  // An earlier save in this session is enough to go on, even with no change since.
  if (!files.saved_once && !changes.any()) return;

  const auto back_up_files = [&] {
    back_up(project, files.database_name, main_file);
    if (!files.detached_name.empty() && (files.saved_once || changes.modules))
      back_up(project, files.detached_name, detached_file);
  };
  // Trouble with a backup is only told to the user here, where fail_on_error is used for the
  // writing itself.
  const auto tidyup_handler = [&](const osif::MessageRef& message, const osif::MsgParams& params) {
    project.console.say("Tidyup :- ", translate_msg(message, params).text);
    project.console.say("Continue to exit.");
  };
  // Looked at before the backups, which would otherwise keep what another session has saved in
  // place of the old copy.
  refuse_if_overtaken(files, path_to_write(project, files.database_name, main_file));
  if (!files.detached_name.empty())
    refuse_if_overtaken(files, path_to_write(project, files.detached_name, detached_file));
  // The flag goes up before the attempt, so closing again after a failed save does not make the
  // backups a second time.
  if (!std::exchange(files.backed_up, true)) attempt(back_up_files, tidyup_handler);
  // The changes are worked out afresh, and if there are none, as after a complete save, nothing is
  // written.
  write_changes(project);
}

}  // namespace kv
