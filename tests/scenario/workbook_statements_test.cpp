// The workbook's statement views read back from their screens as a lender
// adds them up: every total is the sum of its rows as shown, within a dollar
// a row, in every month and year column (a cost, stock bought or principal
// repaid in parentheses, "Less accumulated depreciation", the cash at the
// start), for the sample, a what-if of it and generated financial plans; and
// the status line's figure is the one shown under the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "bakery_plan.h"
#include "finance/companion.h"
#include "finance_generated.h"
#include "statement_footing.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLowerHeadingRow = 3, kFirstLineRow = 5, kLastLineRow = 20, kStatusRow = 22;

// A screen row a character a cell: a frame (or any character beyond ASCII) as '|'.
std::string cells(const Snapshot &s, int row) {
  std::string out;
  for (int col = 0; col < 80; ++col) {
    std::string c = s.ch(col, row);
    out += c.size() == 1 ? c[0] : '|';
  }
  return out;
}

std::string trimmed(std::string t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '|')) t.pop_back();
  size_t first = t.find_first_not_of(" |");
  return first == std::string::npos ? "" : t.substr(first);
}

// One view as it was shown: its columns by heading in order ("2027-04", the
// year "2027-04 to 2028-03") and each row's figure under each.
struct ViewOnScreen {
  std::vector<std::string> columns, titles;
  std::map<std::string, std::map<std::string, std::string>> figures;
  int described = 0;  // status lines held against the figure under the cursor
  bool narrowed = false;  // a figure too wide for its column, as "1.24M"

  // The rows as text, a line each: the title, then its figures column by column.
  std::string text() const {
    std::string out;
    for (const std::string &t : titles) {
      out += t;
      for (const std::string &c : columns) {
        auto f = figures.at(t).find(c);
        out += " " + (f == figures.at(t).end() ? std::string("?") : f->second);
      }
      out += "\n";
    }
    return out;
  }
};

// Whole dollars, halves away from zero, as the views round.
int64_t whole(int64_t cents) { return (cents < 0 ? -1 : 1) * ((std::llabs(cents) + 50) / 100) * 100; }

void read_snapshot(const Snapshot &s, ViewOnScreen &v) {
  static const std::regex heading(R"(\d{4}-\d\d to \d{4}-\d\d|\d{4}-\d\d)");
  std::string lower = cells(s, kLowerHeadingRow);
  std::vector<std::pair<std::string, size_t>> shown;  // a column's heading and its last cell
  for (auto it = std::sregex_iterator(lower.begin(), lower.end(), heading); it != std::sregex_iterator(); ++it) {
    shown.emplace_back(it->str(), static_cast<size_t>(it->position() + it->length() - 1));
    if (std::find(v.columns.begin(), v.columns.end(), it->str()) == v.columns.end()) v.columns.push_back(it->str());
  }
  ASSERT_FALSE(shown.empty()) << screen_of(s);
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    std::string line = cells(s, row);
    std::string title = trimmed(line.substr(1, line.find("  ", 2) - 1));
    if (title.empty()) continue;
    if (std::find(v.titles.begin(), v.titles.end(), title) == v.titles.end()) v.titles.push_back(title);
    for (const auto &[column, last] : shown) {
      std::string upto = trimmed(line.substr(0, last + 1));
      std::string figure = upto.substr(upto.rfind(' ') + 1);
      v.narrowed = v.narrowed || figure.find_first_of("KMBT") != std::string::npos;
      v.figures[title][column] = figure;
    }
  }
  // " Change in inventory, 2027-04: (86,775.40)": the figure shown there, rounded.
  std::string status = trimmed(s.row(kStatusRow));
  size_t colon = status.rfind(": ");
  ASSERT_NE(colon, std::string::npos) << status;
  std::string words = status.substr(0, colon), value = status.substr(colon + 2);
  if (words.ends_with("...")) return;  // words shortened for a wide figure
  std::string title = words.substr(0, words.find(", "));
  size_t open = words.find('(');
  std::string column = open != std::string::npos ? words.substr(open + 1, words.size() - open - 2)
                                                 : words.substr(words.size() - 7);
  ASSERT_TRUE(v.figures.count(title) && v.figures[title].count(column)) << status << "\n" << screen_of(s);
  int64_t exact = 0, figure = 0;
  ASSERT_TRUE(printed_figure(value, exact)) << status;
  if (!printed_figure(v.figures[title][column], figure)) return;  // narrowed
  EXPECT_EQ(whole(exact), figure) << status << " beside " << v.figures[title][column];
  ++v.described;
}

// The keys that open a view with `open` and move the cursor down and right,
// a line and a column at a time, a snapshot at each step: every column
// scrolls into view and every line's figure is described once.
std::string walk(const std::string &open, int steps) {
  std::string keys = open + "{Snap}";
  for (int i = 1; i < steps; ++i) keys += "{Right}{Down}{Snap}";
  return keys + "{Esc}";
}

struct View {
  const char *open;  // the menu letter
  int steps;         // the larger of its lines and its columns
};
// Profit and loss by month (13 columns) and by year (3), cash flow and
// balance sheet (15 each).
const View kViews[] = {{"i", 13}, {"j", 11}, {"k", 15}, {"l", 15}};

// The statements a run of the views shows, read back; each view's snapshots
// follow one another in `snaps` from `next`.
ViewOnScreen read_view(const std::vector<Snapshot> &snaps, size_t &next, int steps) {
  ViewOnScreen v;
  for (int i = 0; i < steps; ++i) read_snapshot(snaps.at(next++), v);
  return v;
}

// Every screen of the run within the 80 columns and rows 0-23.
void expect_within_the_page(const std::vector<Snapshot> &snaps) {
  for (const Snapshot &s : snaps) EXPECT_EQ(trimmed(s.row(24)), "") << screen_of(s);
}

// The four views of the financial plan in `dir`, footed; false when a
// figure was too wide for its column (nothing to add up). With `what_if`,
// the views of its first what-if, opened from the Scenarios sheet.
bool views_foot(const fs::path &dir, const std::string &plan, bool what_if = false) {
  std::string keys;
  for (const View &v : kViews)
    keys += what_if ? walk("u{End}{Enter}" + std::string(v.open), v.steps) + "{Esc}" : walk(v.open, v.steps);
  RunResult r = run_planwork(keys + "{Esc}", {"finance", plan}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  if (r.status != 0) return false;
  expect_within_the_page(r.snaps);
  size_t next = 0;
  std::string text;
  bool narrowed = false;
  for (const View &view : kViews) {
    if (what_if) { EXPECT_TRUE(r.snaps.at(next).contains("WHAT IF '")) << screen_of(r.snaps.at(next)); }
    ViewOnScreen v = read_view(r.snaps, next, view.steps);
    EXPECT_GE(v.described, view.steps / 2) << v.text();
    narrowed = narrowed || v.narrowed;
    text += v.text();
  }
  if (narrowed) return false;
  expect_statements_foot(text, {{"profit and loss", 13 + 3}, {"cash flow", 15}, {"balance sheet", 15}});
  return true;
}

}  // namespace

TEST(WorkbookStatements, TheSamplesViewsFootAsShown) {
  TempDir dir;
  fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT", dir / "SAMPLE.TXT");
  fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN", dir / "SAMPLE.FIN");
  EXPECT_TRUE(views_foot(dir.path, "SAMPLE.TXT"));
  // A what-if's statements, shown from the Scenarios sheet, foot the same way.
  EXPECT_TRUE(views_foot(dir.path, "SAMPLE.TXT", true));
}

// Financial plans of every shape the file allows, at a small business's
// size: the views add up as shown in every column.
TEST(WorkbookStatements, GeneratedViewsFootAsShown) {
  std::mt19937 rng(2727);
  int footed = 0;
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempDir dir;
    write_modest_plan(rng, dir.path);
    if (views_foot(dir.path, "GEN.TXT")) ++footed;
  }
  EXPECT_GE(footed, 3);
}
