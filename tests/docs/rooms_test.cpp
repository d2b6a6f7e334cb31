// The rooms of the kit and the arrows between them are drawn once, in docs/architecture.md, and so
// are the folders inside each room that has them. These tests read the arrows from those drawings
// and hold every include of the tree against them.
//
// A room is a folder (or, like quarvel/main.cpp, a file) named from the top of the tree. An arrow
// means "may include", and it is read as the link dependencies are: a room may include itself and
// every room that its arrows reach, one after another. A header is named from the top of the tree,
// from the including file's folder, or, for the run-time's published headers, as under include/.
//
// A room may hold rooms of its own, in a drawing of their own whose arrows join rooms that lie side
// by side in it. A header drawn as a room holds, as its source, the files of the same name beside
// it. An include is held to the arrows between the two rooms, one around each file, that lie side
// by side: so a room's folders may include what the room may, and the room's own files, in none of
// its folders, may include all of them, but no folder may include those.
//
// What a file uses, it may also find defined where it does not look: a header below may declare a
// function that a file above defines. So the objects that the build made are held to the same
// arrows, each symbol that one uses against the file of the object that defines it.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Rooms = std::set<std::string>;
using Arrows = std::map<std::string, Rooms>;  // Each room and those its arrows point to.

// The names that the run-time's headers are published under in the kit's include/vantel/, by which
// they name each other, and translated programs name them: "Asupport.h", "Asupport".
Rooms published_names() {
  Rooms names;
  for (const auto& entry : fs::directory_iterator(test::kit_dir() / "include/vantel"))
    if (const fs::path name = entry.path().filename();
        exists(test::source_dir() / "a68library" / name))
      names.insert(name);
  return names;
}

struct Drawing {
  std::vector<std::string> lines;

  char at(std::size_t line, std::size_t column) const {
    return column < lines[line].size() ? lines[line][column] : ' ';
  }

  bool arrow_at(std::size_t line, std::size_t column) const {
    return at(line, column) == '-' && at(line, column + 1) == '>';
  }

  // The room whose name ends just before `column`, after any blanks and dashes.
  std::string room_before(std::size_t line, std::size_t column) const {
    const std::string& text = lines[line];
    std::size_t end = text.find_last_not_of(" -", column == 0 ? 0 : column - 1);
    if (column == 0 || end == text.npos) throw std::runtime_error("an arrow from nowhere: " + text);
    std::size_t start = text.find_last_of(' ', end);
    start = start == text.npos ? 0 : start + 1;
    return room_name(text.substr(start, end + 1 - start));
  }

  std::string room_after(std::size_t line, std::size_t column) const {
    std::istringstream rest(lines[line].substr(column));
    std::string word;
    rest >> word;
    if (word.empty()) throw std::runtime_error("an arrow to nowhere: " + lines[line]);
    return room_name(word);
  }

  // The rooms an arrow that begins at this column leaves. An arrow that begins a line leaves the
  // rooms of the arrow drawn above it; one that leaves a '+' leaves every room that joins that '+'.
  Rooms sources(std::size_t line, std::size_t column) const {
    const std::size_t before = lines[line].find_last_not_of(' ', column == 0 ? 0 : column - 1);
    if (column == 0 || before == std::string::npos) {
      for (std::size_t above = line; above-- > 0;)
        if (arrow_at(above, column)) return sources(above, column);
      throw std::runtime_error("an arrow from nowhere: " + lines[line]);
    }
    if (lines[line][before] != '+') return {room_before(line, column)};
    Rooms joined;
    for (std::size_t other = 0; other < lines.size(); ++other)
      if (at(other, before) == '+') joined.insert(room_before(other, before));
    return joined;
  }

  static std::string room_name(std::string word) {
    if (word.find_first_of("/.") == word.npos) throw std::runtime_error("no room: " + word);
    if (word.ends_with('/')) word.pop_back();
    return word;
  }
};

// The fenced blocks of the document that draw arrows between rooms, without the remarks in
// brackets: each of those begins with the name of a room.
std::vector<Drawing> drawings_in(const std::string& document) {
  std::istringstream in(document);
  std::vector<Drawing> drawings;
  Drawing block;
  bool inside = false;
  const auto draws_rooms = [&block] {
    const auto first = std::find_if(block.lines.begin(), block.lines.end(),
                                    [](const std::string& l) { return !l.empty(); });
    return first != block.lines.end() && first->find_first_not_of(' ') == 0 &&
           first->substr(0, first->find(' ')).find_first_of("/.") != std::string::npos &&
           std::any_of(block.lines.begin(), block.lines.end(),
                       [](const std::string& l) { return l.find("->") != l.npos; });
  };
  for (std::string line; getline(in, line);) {
    if (line.starts_with("```")) {
      if (inside && draws_rooms()) drawings.push_back(block);
      inside = !inside;
      block.lines.clear();
    } else if (inside) {
      block.lines.push_back(line.substr(0, line.find('(')));
    }
  }
  if (drawings.empty()) throw std::runtime_error("the document draws no arrows");
  return drawings;
}

Arrows arrows_in(const std::string& document) {
  Arrows arrows;
  for (const Drawing& drawing : drawings_in(document)) {
    for (std::size_t line = 0; line < drawing.lines.size(); ++line) {
      const std::string& text = drawing.lines[line];
      std::istringstream words(text);
      for (std::string word; words >> word;)
        if (word.find_first_of("-+") == word.npos) arrows[Drawing::room_name(word)];
      for (std::size_t arrow = text.find("->"); arrow != text.npos;
           arrow = text.find("->", arrow + 2))
        for (const std::string& source : drawing.sources(line, arrow))
          arrows[source].insert(drawing.room_after(line, arrow + 2));
    }
  }
  return arrows;
}

Arrows kit_arrows() {
  return arrows_in(test::read_file(test::source_dir() / "docs/architecture.md"));
}

// The room itself and every room its arrows reach.
Rooms visible_from(const Arrows& arrows, const std::string& room) {
  Rooms seen;
  std::vector<std::string> waiting = {room};
  while (!waiting.empty()) {
    const std::string next = waiting.back();
    waiting.pop_back();
    if (!seen.insert(next).second) continue;
    if (const auto found = arrows.find(next); found != arrows.end())
      waiting.insert(waiting.end(), found->second.begin(), found->second.end());
  }
  return seen;
}

// Whether the room holds the path: the room itself, what lies in its folder, or, for a header, the
// files beside it of the same name.
bool holds(const std::string& room, const std::string& path) {
  if (path == room || path.starts_with(room + "/")) return true;
  const fs::path header(room), file(path);
  return header.extension() == ".h" && file.has_extension() &&
         file.parent_path() == header.parent_path() && file.stem() == header.stem();
}

// "" if the path, named from the top of the tree, is in no room.
std::string room_of(const Arrows& arrows, const std::string& path) {
  std::string best;
  for (const auto& [room, _] : arrows)
    if (holds(room, path) && room.size() > best.size()) best = room;
  return best;
}

// The rooms that hold this one, the outermost first, and then the room itself.
std::vector<std::string> rooms_around(const Arrows& arrows, std::string room) {
  std::vector<std::string> around;
  for (; !room.empty(); room = room_of(arrows, fs::path(room).parent_path().generic_string()))
    around.insert(around.begin(), room);
  return around;
}

// The two rooms that an include from one room into another must cross: those side by side where
// the rooms around each part. Nothing if the rooms are one, or the include goes from a room into
// one inside it.
std::optional<std::pair<std::string, std::string>> crossing(const Arrows& arrows,
                                                            const std::string& from,
                                                            const std::string& to) {
  const std::vector<std::string> around_from = rooms_around(arrows, from);
  const std::vector<std::string> around_to = rooms_around(arrows, to);
  std::size_t level = 0;
  while (level < around_from.size() && level < around_to.size() &&
         around_from[level] == around_to[level])
    ++level;
  if (level == around_from.size()) return std::nullopt;
  if (level < around_to.size()) return std::pair(around_from[level], around_to[level]);
  // Into the room's own files, from one of its folders; or into no room at all.
  return std::pair(around_from[level], level == 0 ? std::string() : around_to[level - 1]);
}

class IncludeCheck {
 public:
  IncludeCheck(fs::path tree, Arrows arrows)
      : tree_(std::move(tree)), arrows_(std::move(arrows)), published_(published_names()) {}

  // One line for each include that names no file, or a file of a room that this room may not see,
  // and for each file of a room's folder that lies in none of the folders drawn inside the room.
  std::vector<std::string> faults() const {
    std::set<fs::path> files;
    for (const auto& [room, _] : arrows_) {
      const fs::path top = tree_ / room;
      if (fs::is_regular_file(top)) files.insert(top);
      if (fs::is_directory(top))
        for (const auto& entry : fs::recursive_directory_iterator(top))
          if (is_source(entry.path())) files.insert(entry.path());
    }
    std::vector<std::string> found;
    for (const fs::path& file : files) {
      const std::string room = room_of(arrows_, named(file));
      if (file.parent_path() != tree_ / room && has_rooms_inside(room))
        found.push_back(named(file) + ": in no folder drawn inside room " + room);
      check_file(room, file, found);
    }
    return found;
  }

 private:
  static bool is_source(const fs::path& file) {
    const std::string extension = file.extension();
    return extension == ".h" || extension == ".cpp" || extension == ".c";
  }

  std::string named(const fs::path& file) const {
    return file.lexically_normal().lexically_relative(tree_).generic_string();
  }

  void check_file(const std::string& room, const fs::path& file,
                  std::vector<std::string>& found) const {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::istringstream text(test::read_file(file));
    int number = 0;
    for (std::string line; getline(text, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string name = match[1];
      const std::string where = named(file) + ":" + std::to_string(number) + ": ";
      const std::optional<std::string> target = room_named(file, name);
      if (!target)
        found.push_back(where + name + " is no file of the kit");
      else if (const auto crossed = crossing(arrows_, room, *target);
               crossed && !visible_from(arrows_, crossed->first).contains(crossed->second))
        found.push_back(where + "room " + crossed->first + " may not include " + name + " (room " +
                        (crossed->second.empty() ? "none" : crossed->second) + ")");
    }
  }

  bool has_rooms_inside(const std::string& room) const {
    return std::any_of(arrows_.begin(), arrows_.end(), [&](const auto& other) {
      return other.first != room && other.first.starts_with(room + "/");
    });
  }

  // The room of the file that an include names; nothing if it names no file.
  std::optional<std::string> room_named(const fs::path& file, const std::string& name) const {
    if (const fs::path beside = file.parent_path() / name; fs::is_regular_file(beside))
      return room_of(arrows_, named(beside));
    if (fs::is_regular_file(tree_ / name)) return room_of(arrows_, name);
    const std::string first = fs::path(name).begin()->string();
    if (published_.contains(first) && fs::is_regular_file(tree_ / "a68library" / name))
      return "a68library";
    return std::nullopt;
  }

  fs::path tree_;
  Arrows arrows_;
  Rooms published_;
};

// What an object file of the build uses that another defines, as the linker sees it. The build
// compiles FOLDER/PATH, a source of a target of FOLDER's CMakeLists.txt, into
// FOLDER/CMakeFiles/TARGET.dir/PATH.o below the build's folder, so each object names its source and
// so its room. A use is held to the arrows as an include from the user's room into the definer's
// would be: a function that a header declares below, but a file above defines, is a call up.
class LinkCheck {
 public:
  LinkCheck(fs::path tree, fs::path build, Arrows arrows)
      : tree_(std::move(tree)), build_(std::move(build)), arrows_(std::move(arrows)) {}

  // One line for each symbol that a source of a room uses, where every object that defines it lies
  // in a room that the user's may not see; or one that says the build holds no object of a room.
  std::vector<std::string> faults() const {
    const std::map<fs::path, std::string> sources = objects();
    if (sources.empty()) return {"no object of a room in " + build_.string()};
    std::map<std::string, std::vector<std::string>> definers;  // By symbol, the rooms' sources.
    std::vector<std::pair<std::string, std::string>> uses;     // Each source and a symbol.
    for (const Symbol& symbol : symbols(sources)) {
      const std::string& source = sources.at(symbol.object);
      if (defines(symbol.type))
        definers[symbol.name].push_back(source);
      else if (symbol.type == 'U')
        uses.emplace_back(source, symbol.name);
    }
    std::set<std::string> found;
    for (const auto& [user, name] : uses) {
      const auto defined = definers.find(name);
      if (defined == definers.end()) continue;  // From the system's libraries.
      const std::string room = room_of(arrows_, user);
      std::optional<std::string> fault;
      for (const std::string& definer : defined->second) {
        const auto crossed = crossing(arrows_, room, room_of(arrows_, definer));
        if (!crossed || visible_from(arrows_, crossed->first).contains(crossed->second)) {
          fault.reset();
          break;
        }
        if (!fault)
          fault = user + ": room " + crossed->first + " may not use " + demangled(name) + " of " +
                  definer + " (room " + (crossed->second.empty() ? "none" : crossed->second) + ")";
      }
      if (fault) found.insert(*fault);
    }
    return {found.begin(), found.end()};
  }

 private:
  struct Symbol {
    fs::path object;
    std::string name;
    char type;  // As nm gives it.
  };

  // A definition that the linker takes from this object alone. Weak ones come from headers, in
  // every object that uses them, and an include already answers for those.
  static bool defines(char type) {
    return std::string_view("ABCDGRSTi").find(type) != std::string_view::npos;
  }

  // Each object of the build, by its source named from the top of the tree. An object whose source
  // is gone was left by an earlier build, and another build's folder inside this one is not looked
  // into.
  std::map<fs::path, std::string> objects() const {
    std::map<fs::path, std::string> sources;
    for (auto entry = fs::recursive_directory_iterator(build_);
         entry != fs::recursive_directory_iterator(); ++entry) {
      if (entry->is_directory() && entry->path() != build_ &&
          fs::exists(entry->path() / "CMakeCache.txt")) {
        entry.disable_recursion_pending();
        continue;
      }
      if (!entry->is_regular_file() || entry->path().extension() != ".o") continue;
      const fs::path object = entry->path().lexically_relative(build_);
      fs::path folder, path;
      bool in_target = false, past_target = false;
      for (const fs::path& part : object) {
        if (past_target)
          path /= part;
        else if (in_target)
          past_target = part.extension() == ".dir";
        else if (part == "CMakeFiles")
          in_target = true;
        else
          folder /= part;
      }
      const fs::path source = (folder / path).replace_extension();
      if (past_target && fs::is_regular_file(tree_ / source) &&
          !room_of(arrows_, source.generic_string()).empty())
        sources.emplace(entry->path(), source.generic_string());
    }
    return sources;
  }

  std::vector<Symbol> symbols(const std::map<fs::path, std::string>& sources) const {
    test::Sandbox work;
    std::string list;
    for (const auto& [object, _] : sources) list += object.string() + "\n";
    work.write("objects", list);
    // -A: each line begins with its object and ": ", -P: then the symbol, its type and more.
    const test::Outcome listed = work.run("xargs -d '\\n' nm -A -P -g <objects");
    if (listed.status != 0) throw std::runtime_error("nm failed: " + listed.err);
    std::vector<Symbol> found;
    std::istringstream lines(listed.out);
    for (std::string line; getline(lines, line);) {
      const std::size_t colon = line.rfind(": ");
      if (colon == line.npos) continue;
      std::istringstream rest(line.substr(colon + 2));
      Symbol symbol{line.substr(0, colon), "", ' '};
      rest >> symbol.name >> symbol.type;
      found.push_back(std::move(symbol));
    }
    return found;
  }

  // A name of C++ as it was written, with std::string for short; a name of C as it is.
  static std::string demangled(const std::string& name) {
    if (!name.starts_with("_Z")) return name;
    int status = 0;
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    const std::string written = status == 0 ? text : name;
    std::free(text);
    static const std::regex string(
        R"(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> ?>)");
    return std::regex_replace(written, string, "std::string");
  }

  fs::path tree_;
  fs::path build_;
  Arrows arrows_;
};

TEST(Rooms, TheArrowsAreReadFromTheDrawingAndFollowedToTheirEnds) {
  const Arrows arrows = kit_arrows();
  struct Case {
    std::string room;
    Rooms sees;
    Rooms does_not_see;
  };
  const Case cases[] = {
      {"worvel", {"worvel"}, {"osif", "a68library", "tessary"}},
      {"tessary", {"ostools", "oslib", "osif", "a68library"}, {"quarvel/driver", "worvel"}},
      {"osif", {"a68library"}, {"oslib", "quarvel/driver"}},
      {"quarvel/frontend",
       {"quarvel/driver", "osif", "a68library"},
       {"quarvel/codegen", "tessary", "ostools", "quarvel/main.cpp"}},
      {"quarvel/codegen", {"quarvel/driver", "osif"}, {"quarvel/frontend", "oslib"}},
      {"quarvel/main.cpp",
       {"quarvel/frontend", "quarvel/codegen", "quarvel/driver", "osif", "a68library"},
       {"tessary", "ostools"}},
      {"quarvel/frontend/lexis",
       {"quarvel/frontend/operators", "quarvel/frontend/state", "quarvel/frontend/reporting"},
       {"quarvel/frontend/parser", "quarvel/frontend/syntax"}},
      {"quarvel/codegen/clauses",
       {"quarvel/codegen/operators", "quarvel/codegen/emitter.h", "quarvel/codegen/c_text.h"},
       {"quarvel/codegen"}},
      {"quarvel/codegen/tracking",
       {"quarvel/codegen/values", "quarvel/codegen/emitter.h", "quarvel/codegen/state"},
       {"quarvel/codegen/operators", "quarvel/codegen/declarations", "quarvel/codegen/clauses"}},
      {"quarvel/codegen/state",
       {"quarvel/codegen/c_text.h"},
       {"quarvel/codegen/emitter.h", "quarvel/codegen/values"}},
      {"quarvel/driver/records",
       {"quarvel/driver/diagnostics.h", "quarvel/driver/messages.h"},
       {"quarvel/driver/output", "quarvel/driver/options"}},
      {"tessary/database", {"tessary/os_binding.h", "tessary/failure.h"}, {"tessary/engine"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    ASSERT_TRUE(arrows.contains(c.room));
    const Rooms seen = visible_from(arrows, c.room);
    for (const std::string& room : c.sees) EXPECT_TRUE(seen.contains(room)) << room;
    for (const std::string& room : c.does_not_see) EXPECT_FALSE(seen.contains(room)) << room;
  }
}

TEST(Rooms, TheDrawingJoinsArrowsAndContinuesThemOnTheNextLine) {
  const Arrows arrows = arrows_in(
      "Prose with a -> that is no drawing.\n"
      "```text\n"
      "top.cpp -> left/  -+\n"
      "        -> right/ -+-> bottom/ -> base/\n"
      "alone/               (draws -> nothing)\n"
      "```\n");
  const Arrows expected = {
      {"top.cpp", {"left", "right"}}, {"left", {"bottom"}}, {"right", {"bottom"}},
      {"bottom", {"base"}},           {"base", {}},         {"alone", {}}};
  EXPECT_EQ(arrows, expected);
}

TEST(Rooms, AnIncludeAgainstTheArrowsOrOfNoFileIsReported) {
  test::Sandbox tree;
  const std::pair<std::string, std::string> files[] = {
      {"tessary/project.h", ""},
      {"quarvel/codegen/emitter.h", "#include \"quarvel/driver/options.h\"\n"},
      {"quarvel/driver/options.h", "#include \"osif/files.h\"\n#include \"Asupport/chain.h\"\n"},
      {"quarvel/frontend/lexis/lexer.h", ""},
      {"quarvel/frontend/lexis/lexer.cpp",
       "#include \"quarvel/frontend/lexis/lexer.h\"\n"
       "#include \"lexer.h\"\n"
       "#include <vector>\n"
       "#include \"quarvel/driver/options.h\"\n"
       "#include \"tessary/project.h\"\n"
       "  #  include \"quarvel/codegen/emitter.h\"\n"
       "#include \"../../codegen/emitter.h\"\n"
       "#include \"values.h\"\n"
       "#include \"quarvel/driver/gone.h\"\n"},
      {"quarvel/codegen/emitter.cpp", "#include \"quarvel/frontend/lexis/lexer.h\"\n"},
      {"osif/files.h", "#include \"a68library/heap/segment.h\"\n"},
      {"osif/osif.h", "#include \"Asupport/chain.h\"\n#include \"heap/segment.h\"\n"},
      {"a68library/Asupport/chain.h", "#include \"values.h\"\n"},
      {"a68library/Asupport/values.h", ""},
      {"a68library/heap/segment.h", "#include \"osif/files.h\"\n"},
      {"tests/lexer_test.cpp", "#include \"tessary/project.h\"\n#include \"nowhere.h\"\n"},
  };
  for (const auto& [name, text] : files) tree.write(name, text);

  const std::vector<std::string> expected = {
      "a68library/heap/segment.h:1: room a68library may not include osif/files.h (room osif)",
      "osif/osif.h:2: heap/segment.h is no file of the kit",
      "quarvel/codegen/emitter.cpp:1: room quarvel/codegen may not include "
      "quarvel/frontend/lexis/lexer.h (room quarvel/frontend)",
      "quarvel/frontend/lexis/lexer.cpp:5: room quarvel/frontend may not include tessary/project.h "
      "(room tessary)",
      "quarvel/frontend/lexis/lexer.cpp:6: room quarvel/frontend may not include "
      "quarvel/codegen/emitter.h (room quarvel/codegen)",
      "quarvel/frontend/lexis/lexer.cpp:7: room quarvel/frontend may not include "
      "../../codegen/emitter.h (room quarvel/codegen)",
      "quarvel/frontend/lexis/lexer.cpp:8: values.h is no file of the kit",
      "quarvel/frontend/lexis/lexer.cpp:9: quarvel/driver/gone.h is no file of the kit",
  };
  std::vector<std::string> found = IncludeCheck(tree.path(), kit_arrows()).faults();
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

TEST(Rooms, AnIncludeAgainstTheArrowsInsideARoomIsReported) {
  const Arrows arrows = arrows_in(
      "```text\n"
      "top/main.cpp -> top/lib/ -> base/\n"
      "```\n"
      "A room's folders, and a header of its own that has a folder's rank:\n"
      "```text\n"
      "top/lib/upper/ -> top/lib/lower.h -> top/lib/lower/\n"
      "```\n");
  test::Sandbox tree;
  const std::pair<std::string, std::string> files[] = {
      {"top/main.cpp", "#include \"top/lib/upper/a.h\"\n"},
      {"top/lib/lib.h", ""},
      {"top/lib/lib.cpp", "#include \"top/lib/lib.h\"\n#include \"top/lib/upper/a.h\"\n"},
      {"top/lib/upper/a.h",
       "#include \"top/lib/lower.h\"\n#include \"../lower/b.h\"\n#include \"base/x.h\"\n"},
      {"top/lib/lower.h", "#include \"top/lib/lower/b.h\"\n"},
      {"top/lib/lower.cpp", "#include \"top/lib/lower.h\"\n#include \"top/lib/upper/a.h\"\n"},
      {"top/lib/lower/b.h", "#include \"top/lib/lower.h\"\n"},
      {"top/lib/lower/b.cpp", "#include \"b.h\"\n#include \"top/lib/lib.h\"\n"},
      {"top/lib/stray/c.h", ""},
      {"base/x.h", "#include \"top/lib/lower/b.h\"\n"},
  };
  for (const auto& [name, text] : files) tree.write(name, text);

  const std::vector<std::string> expected = {
      "base/x.h:1: room base may not include top/lib/lower/b.h (room top/lib)",
      "top/lib/lower.cpp:2: room top/lib/lower.h may not include top/lib/upper/a.h "
      "(room top/lib/upper)",
      "top/lib/lower/b.cpp:2: room top/lib/lower may not include top/lib/lib.h (room top/lib)",
      "top/lib/lower/b.h:1: room top/lib/lower may not include top/lib/lower.h "
      "(room top/lib/lower.h)",
      "top/lib/stray/c.h: in no folder drawn inside room top/lib",
  };
  std::vector<std::string> found = IncludeCheck(tree.path(), arrows).faults();
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

TEST(Rooms, AUseAgainstTheArrowsOfWhatAnotherObjectDefinesIsReported) {
  const Arrows arrows = arrows_in(
      "```text\n"
      "top/lib/ -> base/\n"
      "top/lib/upper/ -> top/lib/lower.h -> top/lib/lower/\n"
      "```\n");
  test::Sandbox tree;
  // Each source, and the object that the build made of it. The headers are left out: the includes
  // are not what is checked here.
  const std::pair<std::string, std::string> files[] = {
      {"top/lib/upper/a.c", "int low(void);\nint up(void) { return low(); }\n"},
      {"top/lib/lower.c",
       "int up(void);\nint low(void) { return 1; }\nint lower(void) { return up(); }\n"},
      {"top/lib/lower/b.c",
       "#include <string.h>\nextern int shared;\nint up(void);\n"
       "int b(const char* s) { return up() + (int)strlen(s) + shared; }\n"},
      {"base/x.c", "int b(const char*);\nint shared = 1;\nint x(void) { return b(\"\"); }\n"},
  };
  const std::string compiler = test::c_compilers().front();
  std::string build;
  for (const auto& [name, text] : files) {
    tree.write(name, text);
    const fs::path source(name), folder = *source.begin();
    const fs::path object =
        "build" / folder / "CMakeFiles/lib.dir" / source.lexically_relative(folder).concat(".o");
    build += "mkdir -p " + object.parent_path().string() + " && " + compiler + " -c " + name +
             " -o " + object.string() + " && ";
  }
  // What an earlier build left of a source that is gone.
  build +=
      "cp build/top/CMakeFiles/lib.dir/lib/lower/b.c.o "
      "build/top/CMakeFiles/lib.dir/lib/lower/gone.c.o";
  const test::Outcome built = tree.run(build);
  ASSERT_EQ(built.status, 0) << built.err;

  const std::vector<std::string> expected = {
      "base/x.c: room base may not use b of top/lib/lower/b.c (room top/lib)",
      "top/lib/lower.c: room top/lib/lower.h may not use up of top/lib/upper/a.c "
      "(room top/lib/upper)",
      "top/lib/lower/b.c: room top/lib/lower may not use up of top/lib/upper/a.c "
      "(room top/lib/upper)",
  };
  EXPECT_EQ(LinkCheck(tree.path(), tree.path() / "build", arrows).faults(), expected);
}

TEST(Rooms, EachRoomOfTheDrawingIsInTheTreeAndIncludesOnlyWhatItMaySee) {
  const Arrows arrows = kit_arrows();
  for (const auto& [room, _] : arrows)
    EXPECT_TRUE(fs::exists(test::source_dir() / room)) << room << " is drawn but not in the tree";
  EXPECT_EQ(IncludeCheck(test::source_dir(), arrows).faults(), std::vector<std::string>());
}

TEST(Rooms, EachObjectOfTheBuildUsesOnlyWhatItsRoomMaySee) {
  EXPECT_EQ(LinkCheck(test::source_dir(), test::kit_dir(), kit_arrows()).faults(),
            std::vector<std::string>());
}

// The build gives each room, and each program, an include path of its own: rooms/WHAT/include,
// where WHAT is the room's folder or the program's main.cpp, holds links to the folders it sees.
TEST(Rooms, EachIncludePathHoldsOnlyWhatItsRoomMaySee) {
  const Arrows arrows = kit_arrows();
  const fs::path views = test::kit_dir() / "rooms";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(views)) {
    if (entry.is_symlink() || !entry.is_directory() || entry.path().filename() != "include")
      continue;
    const std::string sources = entry.path().parent_path().lexically_relative(views);
    const std::string room = room_of(arrows, sources);
    ASSERT_FALSE(room.empty()) << sources << " is in no room";
    const Rooms may_see = visible_from(arrows, room);
    for (const auto& link : fs::recursive_directory_iterator(entry.path())) {
      if (!link.is_symlink()) continue;
      const std::string folder =
          fs::read_symlink(link).lexically_relative(test::source_dir()).generic_string();
      EXPECT_TRUE(may_see.contains(room_of(arrows, folder)))
          << "the include path of " << sources << " holds " << folder;
    }
    ++checked;
  }
  EXPECT_GE(checked, 1);
}

}  // namespace
