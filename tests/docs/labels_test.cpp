// The build labels each test with the folders of the tree whose change it can see, and
// docs/maintaining.md has a table from each folder to the suites whose tests carry its label. These
// tests hold that table against the labels, which the build writes to tests/labels as it declares
// the suites: one suite a line, with its labels after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Suites = std::set<std::string>;
using Reach = std::map<std::string, Suites>;  // The suites that each label reaches.

// The folders whose change can reach every test, and so have no label.
const std::set<std::string> everywhere = {"cmake", "scripts", "tests"};

Reach labels_of_the_build(const std::string& record) {
  Reach reach;
  std::istringstream lines(record);
  for (std::string line; getline(lines, line);) {
    std::istringstream words(line);
    std::string suite;
    words >> suite;
    for (std::string label; words >> label;) reach[label].insert(suite);
  }
  return reach;
}

std::string cell_text(std::string cell) {
  const auto first = cell.find_first_not_of(" `");
  const auto last = cell.find_last_not_of(" `");
  return first == cell.npos ? "" : cell.substr(first, last - first + 1);
}

// The rows of the document's table whose heading begins "| a change in": the folder of each row,
// without its closing '/', and the suites after it, named in backquotes.
Reach rows_of_the_table(const std::string& document) {
  Reach rows;
  std::istringstream lines(document);
  bool inside = false;
  for (std::string line; getline(lines, line);) {
    if (line.starts_with("| a change in")) {
      inside = true;
    } else if (inside && !line.starts_with("|")) {
      break;
    } else if (inside && !line.starts_with("| -")) {
      const auto second = line.find('|', 1);
      std::string folder = cell_text(line.substr(1, second - 1));
      if (folder.ends_with('/')) folder.pop_back();
      Suites& suites = rows[folder];
      static const std::regex quoted("`([^`]+)`");
      const std::string rest = line.substr(second);
      for (std::sregex_iterator name(rest.begin(), rest.end(), quoted), end; name != end; ++name)
        suites.insert((*name)[1]);
    }
  }
  return rows;
}

std::string listed(const Suites& suites) {
  std::string text;
  for (const std::string& suite : suites) text += (text.empty() ? "" : ", ") + suite;
  return text.empty() ? "none" : text;
}

// One line for each folder where the table and the labels differ.
std::vector<std::string> differences(const Reach& table, const Reach& build) {
  std::vector<std::string> found;
  Suites folders;
  for (const auto& [folder, _] : table) folders.insert(folder);
  for (const auto& [folder, _] : build) folders.insert(folder);
  for (const std::string& folder : folders) {
    const auto row = table.find(folder);
    const auto label = build.find(folder);
    if (row == table.end())
      found.push_back(folder + " is a label but has no row");
    else if (label == build.end())
      found.push_back(folder + " has a row but labels no test");
    else if (row->second != label->second)
      found.push_back(folder + ": the table names " + listed(row->second) + ", the build labels " +
                      listed(label->second));
  }
  return found;
}

Reach labels() { return labels_of_the_build(test::read_file(KIT_TEST_LABELS)); }

Reach table() {
  return rows_of_the_table(test::read_file(test::source_dir() / "docs/maintaining.md"));
}

TEST(Labels, TheTableOfTheMaintainersPageNamesTheSuitesThatEachLabelReaches) {
  EXPECT_EQ(differences(table(), labels()), std::vector<std::string>());
}

TEST(Labels, ADifferenceOfTheTableAndTheLabelsIsReported) {
  const Reach build = labels_of_the_build("docs docs osif\nosif a68library osif\n");
  EXPECT_EQ(build,
            (Reach{{"a68library", {"osif"}}, {"docs", {"docs"}}, {"osif", {"docs", "osif"}}}));
  const Reach rows = rows_of_the_table(
      "Prose.\n\n"
      "| a change in | reaches the tests of |\n"
      "| --- | --- |\n"
      "| `osif/` | `osif` |\n"
      "| `docs/` | `docs` |\n"
      "| `bench/` | `programs` |\n"
      "\n| other | table |\n");
  EXPECT_EQ(differences(rows, build),
            (std::vector<std::string>{"a68library is a label but has no row",
                                      "bench has a row but labels no test",
                                      "osif: the table names osif, the build labels docs, osif"}));
}

// ctest -L takes a regular expression, which must find only the label it names.
TEST(Labels, EachLabelSelectsOnlyItself) {
  const Reach all = labels();
  for (const auto& [label, _] : all)
    for (const auto& [other, _] : all)
      EXPECT_TRUE(label == other || !std::regex_search(other, std::regex(label)))
          << "ctest -L " << label << " also selects " << other;
}

// Each row is a folder or file of the tree, and each folder at the top of the tree has a row, or
// rows for what lies inside it, or can reach every test.
TEST(Labels, TheTableCoversTheTree) {
  const Reach rows = table();
  for (const auto& [folder, _] : rows)
    EXPECT_TRUE(fs::exists(test::source_dir() / folder)) << folder << " is not in the tree";
  const fs::path build = *test::kit_dir().lexically_relative(test::source_dir()).begin();
  for (const auto& entry : fs::directory_iterator(test::source_dir())) {
    const std::string name = entry.path().filename();
    if (!entry.is_directory() || name.starts_with('.') || everywhere.contains(name) ||
        name == build)
      continue;
    const bool covered = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
      return row.first == name || row.first.starts_with(name + "/");
    });
    EXPECT_TRUE(covered) << name << "/ has no row";
  }
}

}  // namespace
