#include "tessary/engine/install.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "osif/names.h"
#include "tessary/database/levels.h"
#include "tessary/engine/heading_scanner.h"
#include "tessary/engine/lists.h"
#include "tessary/engine/sources.h"
#include "tessary/failure.h"

namespace kv {
namespace {

using Kind = HeadingSymbol::Kind;

// How far one command has got with the modules, by their numbers. No module is in two of these.
struct Progress {
  std::set<int> named;   // In a USE list, and not yet looked for.
  std::set<int> sought;  // Looked for, and not yet read.
  std::set<int> read;
};

// The name without its directory, as a module records it.
std::string source_file_name(const std::string& path) {
  const osif::FileNameParts parts = osif::split_file_name(path);
  return parts.extension == "." ? parts.name : parts.name + parts.extension;
}

bool stars_compatible(StarPair a, StarPair b) {
  return !a.conditional() || !b.conditional() || a.character != b.character || a.kind == b.kind;
}

// Something said both with and without a star character holds always. False if the two conditions
// are about different characters.
bool merge_stars(StarPair& first, StarPair second) {
  if (first.character != second.character) return false;
  if (first.kind != second.kind) first = {};
  return true;
}

// Reads one source. The caller has begun a line, so every message starts by ending it.
class Analyser {
 public:
  Analyser(Project& project, Progress& progress, const std::string& path)
      : modules_(project.modules),
        console_(project.console),
        progress_(progress),
        source_(source_file_name(path)),
        scanner_(path) {}

  void analyse_source() {
    try {
      while (read_heading_part()) continue;
    } catch (const EndOfSource&) {
      report("End of file");
    }
    if (!failed_ && !heading_kind_) report("No algol heading");
    if (!failed_) list_variants();
  }

 private:
  // These tell whether the heading goes on.
  bool read_heading_part() {
    const HeadingSymbol symbol = scanner_.read_heading_symbol();
    if (symbol.kind == Kind::program || symbol.kind == Kind::decs) return read_variant(symbol.kind);
    if (!heading_kind_) return false;
    if (symbol.kind == Kind::use) select_variant_uses(read_use_list());
    return symbol.kind == Kind::context || symbol.kind == Kind::void_;
  }

  bool read_variant(Kind kind) {
    if (heading_kind_ && heading_kind_ != kind)
      return report("All versions must be of the same type");
    heading_kind_ = kind;
    const HeadingSymbol name = scanner_.read_heading_symbol();
    if (name.kind != Kind::identifier) return report("Module name expected");
    return enter_heading_module(name.text, name.star, kind == Kind::decs);
  }

  bool enter_heading_module(const std::string& name, StarPair star, bool decs) {
    const bool known = modules_.find_module(name);
    ModuleRecord& module = modules_.find_or_add(name);
    if (entered_.contains(&module))
      return merge_stars(module.star, star) || report("Conflict of stars for module name");
    if (progress_.read.contains(module.number)) {
      console_.put(oslib::newline, "     Module ", name, " already read,");
      return false;
    }
    if (known && module.decs && !decs) return report("Module " + name + " must be DECS");

    // A program may become a DECS module, which nothing links.
    if (decs && !module.decs) remove_from_link_list(module);
    module.decs = decs;
    module.source = source_;
    module.star = star;
    module.changed = true;
    module.uses.clear();
    progress_.named.erase(module.number);
    progress_.sought.erase(module.number);
    progress_.read.insert(module.number);
    entered_.insert(&module);
    variants_.push_back(&module);
    return true;
  }

  // On a starred line the list may start again after any word, as with a USE for each variant.
  Links read_use_list() {
    Links uses;
    std::unordered_map<ModuleRecord*, std::size_t> places;
    for (HeadingSymbol before{Kind::comma};; before = scanner_.read_heading_symbol()) {
      const HeadingSymbol name = scanner_.read_heading_symbol();
      const bool expected = before.kind == Kind::comma;
      if (expected && name.kind != Kind::identifier) report("Used module name expected");
      if (name.kind != Kind::identifier || !(expected || before.star.conditional())) return uses;

      const auto [place, is_new] = places.emplace(&used_module(name), uses.size());
      if (is_new)
        uses.push_back({place->first, name.star});
      else if (!merge_stars(uses[place->second].star, name.star))
        report("Conflict of stars in use list");
    }
  }

  ModuleRecord& used_module(const HeadingSymbol& name) {
    const bool known = modules_.find_module(name.text);
    ModuleRecord& module = modules_.find_or_add(name.text);
    if (!known) module.star = name.star;
    if (!progress_.read.contains(module.number) && !progress_.sought.contains(module.number))
      progress_.named.insert(module.number);
    return module;
  }

  void select_variant_uses(const Links& uses) {
    for (ModuleRecord* variant : variants_)
      std::copy_if(
          uses.begin(), uses.end(), std::back_inserter(variant->uses),
          [&](const ModuleLink& use) { return stars_compatible(use.star, variant->star); });
  }

  void list_variants() const {
    console_.say();
    if (variants_.empty()) return;
    console_.put(variants_.size() == 1 ? "     Module" : "     Modules");
    for (const ModuleRecord* variant : variants_)
      console_.put(variant == variants_.front() ? "" : ",", " ", variant->name);
    console_.say(" analysed");
  }

  bool report(const std::string& message) {
    console_.say(oslib::newline, "Read module:- ", message);
    failed_ = true;
    return false;
  }

  ModuleList& modules_;
  const Dialogue& console_;
  Progress& progress_;
  const std::string source_;
  HeadingScanner scanner_;
  std::optional<Kind> heading_kind_;
  std::vector<ModuleRecord*> variants_;
  std::unordered_set<const ModuleRecord*> entered_;
  bool failed_ = false;
};

// False if no source is found.
bool analyse_module(Project& project, Progress& progress, const std::string& name) {
  ModuleRecord* const module = project.modules.find_module(name);
  const std::optional<std::string> path =
      module ? find_source(project.symbols, *module) : find_source_by_name(project.symbols, name);
  if (!path) return false;
  project.console.put("File ", *path);
  Analyser(project, progress, *path).analyse_source();
  return true;
}

// Goes round the module list until no module is left that has only been named.
void install_used_modules(Project& project, Progress& progress) {
  for (int number = 0; !progress.named.empty();) {
    const auto next = progress.named.upper_bound(number);
    number = next == progress.named.end() ? *progress.named.begin() : *next;
    progress.sought.insert(progress.named.extract(number));
    analyse_module(project, progress, project.modules.numbered(number).name);
  }
  if (progress.sought.empty()) return;
  project.console.say("Warning:- the following modules are used but not installed.");
  for (const int number : progress.sought) {
    const ModuleRecord& module = project.modules.numbered(number);
    project.console.say("    ", module.name,
                        module.star.conditional() ? "   {" + module.star.text() + "}" : "");
  }
}

void read_headings(Project& project, const Names& names, Reach reach) {
  Progress progress;
  for (const std::string& name : names)
    if (!analyse_module(project, progress, name)) project.console.say(file_not_found(name));
  if (reach == Reach::with_used_modules) install_used_modules(project, progress);
}

void relink(Project& project) {
  project.modules.build_used_by();
  level_analysis(project, NewCycle::fails);
}

}  // namespace

void introduce_module(Project& project, const Names& names, Reach reach) {
  const ostools::Undisturbed until_relinked(project.console.toolkit.console);
  try {
    read_headings(project, names, reach);
  } catch (const Failure&) {
    relink(project);  // The headings that were read stay in the database.
    throw;
  }
  relink(project);
}

}  // namespace kv
