// "Write A New Business Plan": the whole interview typed into the real
// program and its plan file compared byte for byte with one built from the
// file layout, and each step driven in-process.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "entry/field_editor.h"
#include "entry/interview.h"
#include "entry/narrative_entry.h"
#include "entry/team_profit_funds.h"
#include "entry/text_display.h"
#include "plan/plan_record.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// ---- What the user types, and what it leaves in the plan file ----

struct Member {
  std::string name, functions, ownership;
};
// Pairs the digits typed with the text the plan file should hold: "50000" is stored as " 50,000",
// right-aligned in seven characters. A loss puts a minus sign in front of those seven, so "-500"
// becomes "-    500".
struct Money {
  std::string typed, stored;  // stored: the money text, without a sign for funds
};
struct Source {
  std::string source;
  Money amount;
};
struct Item {
  std::string quantity, item, price;
  // The number that `price` should parse to. Equipment prices are stored as four-byte floats, not
  // as text, so both forms are spelled out.
  float value;
  // False for an entry answered with N at its confirmation. Its keys are still typed, but it is
  // left out of the count and the next entry takes over its slot and its row.
  bool confirmed = true;
};
struct Job {
  // A non-empty refused_wage is typed first and must be turned down by the program; `wage` then
  // answers the same question again.
  std::string description, refused_wage, wage, number;
  bool confirmed = true;
};
struct AdvisorTyped {
  std::string key;  // the menu keys
  // The specialization is never typed: `key` picks it from a menu, and this is the text expected
  // in the file.
  std::string specialization, name, title, company;
};

// One description with two readers: interview_keys() turns it into keystrokes and apply() into the
// bytes of the saved file. A field added here has to reach both, or the comparison fails.
struct Interview {
  std::string name;
  std::string structure_key;  // "1" to "3"
  std::string state, partner;
  std::string narratives[9];  // steps 2-8, 10, 13
  std::vector<Member> team;
  Money profits[3];
  std::vector<Source> funds;
  Money total;
  std::vector<Item> equipment;
  std::vector<Job> jobs;
  std::vector<AdvisorTyped> advisors;
};

// The first page of a list takes rows 8 to 20, each further page rows 6 to 20:
// before the entry that would go on row 21 a key turns the page.
struct Pager {
  // The row for the next entry. Callers move it on after a confirmed entry, so a rejected one is
  // retyped on the same row. With 13 entries confirmed it has gone from 8 to 21, and the 14th
  // needs a page turn first.
  int row = 8;
  std::string next() {
    if (row != 21) return "";
    row = 6;
    return "x";
  }
};

// The structure key acts without Enter. Choices 1 and 2 ask for the state, and 2 asks for the
// managing partner as well; keys for a question that is not asked would land in the mission text.
std::string company_keys(const Interview &v) {
  std::string s = v.name + "{Enter}" + v.structure_key;
  if (v.structure_key == "1" || v.structure_key == "2") s += v.state + "{Enter}";
  if (v.structure_key == "2") s += v.partner + "{Enter}";
  return s;
}
std::string narrative_keys(const std::string &text) { return text + "{F10}"; }
// The Y or N after each member answers whether another follows, so the last one gets N.
std::string team_keys(const std::vector<Member> &team) {
  std::string s;
  for (size_t i = 0; i < team.size(); ++i)
    s += team[i].name + "{Enter}" + team[i].functions + "{Enter}" + team[i].ownership + "{Enter}" +
         (i + 1 < team.size() ? "Y" : "N");
  return s;
}
// The closing "x" is the key that leaves the finished screen.
std::string profit_keys(const Money (&p)[3]) {
  return p[0].typed + "{Enter}" + p[1].typed + "{Enter}" + p[2].typed + "{Enter}x";
}
std::string funds_keys(const std::vector<Source> &funds, const Money &total) {
  std::string s;
  for (size_t i = 0; i < funds.size(); ++i)
    s += funds[i].source + "{Enter}" + funds[i].amount.typed + "{Enter}" + (i + 1 < funds.size() ? "Y" : "N");
  return s + total.typed + "{Enter}x";
}
// Adding a bool counts 0 or 1. The program asks how many entries will be kept, so kFirst, with 15
// equipment entries of which one is rejected, answers 14.
int confirmed_count(const auto &list) {
  int n = 0;
  for (const auto &e : list) n += e.confirmed;
  return n;
}
std::string equipment_keys(const std::vector<Item> &items) {
  std::string s = std::to_string(confirmed_count(items)) + "{Enter}";
  Pager page;
  for (const Item &e : items) {
    s += page.next() + e.quantity + "{Enter}" + e.item + "{Enter}" + e.price + "{Enter}" + (e.confirmed ? "Y" : "N");
    page.row += e.confirmed;
  }
  return s;
}
// After a refused wage, "x" dismisses the message and the wage alone is asked again; the
// description stands.
std::string jobs_keys(const std::vector<Job> &jobs) {
  std::string s = std::to_string(confirmed_count(jobs)) + "{Enter}";
  Pager page;
  for (const Job &j : jobs) {
    s += page.next() + j.description + "{Enter}";
    if (!j.refused_wage.empty()) s += j.refused_wage + "{Enter}x";
    s += j.wage + "{Enter}" + j.number + "{Enter}" + (j.confirmed ? "Y" : "N");
    page.row += j.confirmed;
  }
  return s;
}
std::string advisors_keys(const std::vector<AdvisorTyped> &advisors) {
  std::string s = std::to_string(advisors.size()) + "{Enter}";
  for (const AdvisorTyped &a : advisors) s += a.key + a.name + "{Enter}" + a.title + "{Enter}" + a.company + "{Enter}";
  return s;
}

// The sixteen steps, from the company to the advisors.
std::string interview_keys(const Interview &v) {
  // The order must follow the program's steps, because the script is one stream and a misplaced
  // part would answer the wrong question. Narrative 7 comes between team and profits, and
  // narrative 8 between funds and equipment.
  std::string s = company_keys(v);
  for (int i = 0; i < 7; ++i) s += narrative_keys(v.narratives[i]);
  s += team_keys(v.team) + narrative_keys(v.narratives[7]) + profit_keys(v.profits) + funds_keys(v.funds, v.total) +
       narrative_keys(v.narratives[8]) + equipment_keys(v.equipment) + jobs_keys(v.jobs) + advisors_keys(v.advisors);
  return s;
}

// ---- The plan file, written from its layout ----

void put(std::string &img, size_t off, const std::string &text) { img.replace(off, text.size() + 1, text + '\0'); }
// For text that fills its field to the last byte: no terminator is written, since it would land in
// whatever follows.
void put_full(std::string &img, size_t off, const std::string &text) { img.replace(off, text.size(), text); }
// Low byte first: 1200 is 0x04B0 and becomes B0 04.
void put16(std::string &img, size_t off, int v) {
  img[off] = static_cast<char>(v & 0xFF);
  img[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Copies the float's bytes as they lie in memory, so the expected image has the byte order of the
// machine running the test.
void put_float(std::string &img, size_t off, float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  img.replace(off, 4, b, 4);
}

// What an interview writes into the image, field by field.
void apply(std::string &img, const Interview &v) {
  put(img, 0, v.name);
  int structure = v.structure_key[0] - '0';
  put16(img, 40, structure);
  if (structure == 1 || structure == 2) put(img, 42, v.state);
  if (structure == 2) put(img, 54, v.partner);
  // Each narrative takes 700 bytes, and the gaps hold the other blocks: 4279 + 700 = 4979 starts
  // the team, six slots of 53 bytes reach 5297, and 5297 + 700 = 5997 starts the profits.
  const size_t narrative_at[9] = {79, 779, 1479, 2179, 2879, 3579, 4279, 5297, 6230};
  for (int i = 0; i < 9; ++i) put(img, narrative_at[i], v.narratives[i]);

  // All six slots get blanks first, because the program leaves blanks, not zeros, in unused slots.
  // A slot is 25 bytes of name, 25 of functions and 3 of ownership.
  for (int k = 0; k < 6; ++k) {
    put(img, 4979 + k * 53, "   ");
    put(img, 4979 + k * 53 + 25, "  ");
    put(img, 4979 + k * 53 + 50, "  ");
  }
  for (size_t k = 0; k < v.team.size(); ++k) {
    size_t at = 4979 + k * 53;
    put(img, at, v.team[k].name);
    put(img, at + 25, v.team[k].functions);
    // "100" fills the three bytes. For the third member they are 5135 to 5137, and a terminator
    // would fall on 5138, the first byte of the fourth slot's name, wiping out a blank expected
    // there.
    if (v.team[k].ownership.size() == 3) put_full(img, at + 50, v.team[k].ownership);
    else put(img, at + 50, v.team[k].ownership);
  }
  // Nine bytes a year: a sign, seven characters of amount and the terminator at most.
  for (int y = 0; y < 3; ++y) put(img, 5997 + y * 9, v.profits[y].stored);
  // Four slots of 49 bytes, 40 for the source and 9 for the amount, blanked like the team before
  // the used ones are filled.
  for (int k = 0; k < 4; ++k) {
    put(img, 6024 + k * 49, "   ");
    put(img, 6024 + k * 49 + 40, "  ");
  }
  for (size_t k = 0; k < v.funds.size(); ++k) {
    put(img, 6024 + k * 49, v.funds[k].source);
    put(img, 6024 + k * 49 + 40, v.funds[k].amount.stored);
  }
  put(img, 6220, v.total.stored);

  size_t i = 0;
  for (const Item &e : v.equipment) {  // a corrected item is written, then written over
    size_t at = 6930 + i * 42;
    put16(img, at, std::stoi(e.quantity));
    // Overwriting leaves the tail of a longer rejected name: "Item number 5" and its terminator
    // cover 14 bytes of "Wrong item name here", so "e here" stays behind the terminator. The
    // program's file holds the same, hence the replay of rejected entries.
    put(img, at + 2, e.item);
    put_float(img, at + 38, e.value);
    i += e.confirmed;
  }
  // A zero quantity ends the equipment list. With 14 items kept, the mark goes to 6930 + 14 * 42 =
  // 7518.
  put16(img, 6930 + i * 42, 0);
  size_t j = 0;
  for (const Job &e : v.jobs) {
    size_t at = 11130 + j * 34;
    put(img, at, e.description);
    put16(img, at + 30, std::stoi(e.wage));
    put16(img, at + 32, std::stoi(e.number));
    j += e.confirmed;
  }
  // The job list is ended by a zero wage, 30 bytes into the slot after the last job.
  put16(img, 11130 + j * 34 + 30, 0);
  // Advisors have no end mark; their number is stored after the 20 slots of 105 bytes, at 11980 +
  // 2100 = 14080.
  put16(img, 14080, static_cast<int>(v.advisors.size()));
  for (size_t a = 0; a < v.advisors.size(); ++a) {
    size_t at = 11980 + a * 105;
    const AdvisorTyped &t = v.advisors[a];
    // "Information Services" is exactly 20 characters, the whole field, and the name starts on the
    // very next byte.
    if (t.specialization.size() == 20) put_full(img, at, t.specialization);
    else put(img, at, t.specialization);
    put(img, at + 20, t.name);
    put(img, at + 45, t.title);
    put(img, at + 65, t.company);
  }
}

// Fourteen kept items are one more than the first page's 13 rows, so the list must turn a page.
// The rejected entry before item 5 checks that a correction uses up neither a slot nor a row.
std::vector<Item> fourteen_items() {
  std::vector<Item> items;
  for (int i = 1; i <= 13; ++i) {
    if (i == 5) items.push_back({"2", "Wrong item name here", "9.99", 9.99f, false});
    // Prices ending in .25 are exact in binary, so the stored bytes do not depend on how the
    // program rounds.
    items.push_back({std::to_string(i), "Item number " + std::to_string(i), std::to_string(i) + ".25", i + 0.25f});
  }
  items.push_back({"99", "Forklift truck, electric", "1234.5", 1234.5f});
  return items;
}

// Gathers the edge cases in one plan: a state but no partner, an ownership that fills its field, a
// loss, a wage refused once, a page turn and a specialization of full length.
const Interview kFirst = {
    "Acme Widgets Incorporated",
    "1",
    "Ohio",
    "",
    {"to build the best widgets in the county.", "we make blue widgets for farms.",
     "to sell at every fair in the state.", "nobody else makes blue widgets.",
     "farmers within fifty miles.", "large, as farms need widgets.", "two small shops sell red widgets.",
     "to grow by ten percent a year.", "a barn of 2000 square feet."},
    {{"John Smith", "President", "50"}, {"Mary Jones", "Sales", "30"}, {"Bob Brown", "Engineer", "100"}},
    {{"1000", "  1,000"}, {"-500", "-    500"}, {"123456", "123,456"}},
    {{"Bank Loan", {"50000", " 50,000"}}, {"Owner Investment", {"10000", " 10,000"}}},
    {"60000", " 60,000"},
    fourteen_items(),
    {{"Clerk", "", "1200", "2"}, {"Manager", "12a", "2500", "1"}, {"Driver", "", "1800", "3"}},
    {{"a", "Accounting", "Jane Doe", "CPA", "Doe and Partners"},
     {"o", "Information Services", "Tom Lee", "Consultant", "Data Systems Inc"}}};

// Shorter than kFirst in every list, without a state and without advisors, so that anything left
// over from the first interview would show up in the second file.
const Interview kSecond = {
    "Second Company",
    "3",
    "",
    "",
    {"m2", "md2", "mk2", "u2", "p2", "pot2", "c2", "o2", "f2"},
    {{"Ann", "Owner", "1"}},
    {{"5", "      5"}, {"6", "      6"}, {"7", "      7"}},
    {{"Savings", {"800", "    800"}}},
    {"800", "    800"},
    {{"1", "Desk", "50", 50.0f}, {"2", "Chair", "20", 20.0f}},
    {{"Helper", "", "900", "1"}},
    {}};

std::string save_keys(const std::string &name) { return "Y" + name + "{Enter}Y"; }

// The first byte that differs and the bytes from there, for a readable failure.
std::string first_difference(const std::string &got, const std::string &want) {
  // Sizes are compared first, which keeps the index of the loop below valid in both strings. An
  // empty result means the two are equal.
  if (got.size() != want.size()) return "size " + std::to_string(got.size());
  auto show = [](const std::string &s, size_t i) {
    std::string out;
    // Bytes outside printable ASCII appear as a backslash and their decimal value. The mask keeps
    // a negative char from printing as a negative number: 0xFF shows as \255.
    for (char c : s.substr(i, 24)) out += c >= 32 && c < 127 ? std::string(1, c) : "\\" + std::to_string(c & 0xFF);
    return out;
  };
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i]) return "offset " + std::to_string(i) + ": " + show(got, i) + " for " + show(want, i);
  return "";
}

// Both interviews run in one process, since leftovers in the plan held in memory can only appear
// when a second interview follows a first.
TEST(InterviewScenario, TwoInterviewsSavedByteForByte) {
  TempDir dir;
  std::string keys = to_menu + "1" + interview_keys(kFirst) + save_keys("PLAN1") + "1" + interview_keys(kSecond) +
                     save_keys("PLAN2") + "8x";
  RunResult r = run_planwork(keys, {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;

  std::string want(14174, '\0');
  apply(want, kFirst);
  std::string got = read_file(dir / "PLAN1.TXT");
  EXPECT_EQ(first_difference(got, want), "");
  // The second interview starts from an empty plan: nothing of the first
  // (its state, the equipment after the end mark, the advisors) stays.
  want.assign(14174, '\0');
  apply(want, kSecond);
  got = read_file(dir / "PLAN2.TXT");
  EXPECT_EQ(first_difference(got, want), "");
  // Names two likely leftovers directly: "Ohio" with its terminator would fill these five bytes,
  // and "Accounting" the ten bytes checked next.
  EXPECT_EQ(got.substr(42, 5), std::string(5, '\0'));
  EXPECT_EQ(got.substr(11980, 10), std::string(10, '\0'));
}

TEST(InterviewScenario, WhatTheScreenShowsIsWhatIsStored) {
  TempDir dir;
  // Keys without a character and no role in the field store nothing and
  // echo nothing; Left still rubs out.
  std::string keys = to_menu + "1Ac{F10}{Right}{Del}mx{Left}e{Home}{Enter}3" +
                     "abc def{Right}ghi{Up}{PgDn}{Ins}{F9} jkl{Snap}{F10}" + short_interview_rest.substr(6) +
                     "YPLAN{Enter}Y8x";
  RunResult r = run_planwork(keys, {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 2u);  // in the mission, and the final one
  // The text has 14 characters; the 15th cell must be blank, which shows that no ignored key left
  // a mark behind it.
  EXPECT_EQ(r.snaps[0].text(6, 3, 15), "abc defghi jkl ");
  // The mission starts in column 6, so after 14 characters the cursor stands in column 20.
  EXPECT_EQ(r.snaps[0].cursor_col, 20);
  std::string got = read_file(dir / "PLAN.TXT");
  // An assertion, because the checks below read at fixed offsets and would run past the end of a
  // missing or short file.
  ASSERT_EQ(got.size(), 14174u);
  EXPECT_EQ(field_text(got.data(), 40), "Acme");
  EXPECT_EQ(field_text(got.data() + offsetof(PlanRecord, mission), 700), "abc defghi jkl");
}

TEST(InterviewScenario, ANewPlanCarriesNothingOfTheOneBefore) {
  TempDir dir;
  const std::string interview = "1Acme Tools{Enter}3" + short_interview_rest + "YNEW{Enter}Y8x";
  RunResult fresh = run_planwork(to_menu + interview, {}, dir.path);
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  std::string alone = read_file(dir / "NEW.TXT");
  // Without this, two runs that both saved nothing would compare as equal.
  ASSERT_EQ(alone.size(), 14174u);
  // The sample plan (its table of contents, state, lists) opened first.
  fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT", dir / "SAMPLE.TXT");
  // Removed so that the comparison can only see what the second run saves.
  fs::remove(dir / "NEW.TXT");
  RunResult after = run_planwork(to_menu + "2SAMPLE{Enter}yR" + interview, {}, dir.path);
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(first_difference(read_file(dir / "NEW.TXT"), alone), "");
}

TEST(InterviewScenario, DecliningTheSaveWritesNoFile) {
  TempDir dir;
  RunResult r = run_planwork(to_menu + "1" + interview_keys(kFirst) + "N8x", {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_empty(dir.path));
}

// ---- Steps driven in-process ----

class InterviewSteps : public ::testing::Test {
 protected:
  // Kept as a member so that snapshots can still be read after run() returns; each run() replaces
  // it with a new harness.
  std::optional<ScriptHarness> h;
  // The steps work on global state that outlives a test, so all of it is reset here. Tests that
  // run several cases call this again themselves, since the framework calls it just once per test.
  void SetUp() override {
    std::memset(&plan, 0, sizeof plan);
    line_mode = LineMode::block;
    hint_mode = HintMode::standard;
    quiet_mode = false;
    rewrite_mode = keep_screen = 0;
    funds_started = 0;
    std::memset(work_text, 0, sizeof work_text);
  }
  // Runs `step` on the keys; every key must be used and no more asked for.
  template <typename Step>
  void run(const std::string &keys, Step step) {
    h.emplace(keys);
    // A failed assertion here leaves run() but not the calling test, which goes on with its own
    // checks.
    ASSERT_NO_THROW(step());
    EXPECT_EQ(h->sp->keys_left(), 0u);
  }
  // at() throws when the snapshot was never taken, which fails the test instead of reading out of
  // range.
  Snapshot snap(size_t i) { return parse_dump(h->sp->snapshots().at(i)).at(0); }
};

std::string text_of(const char *field, size_t size) { return std::string(field_text(field, size)); }
// Needs a real array, as sizeof on a pointer would give the pointer's size. Where fields are
// reached through pointers, call text_of() with the length.
#define TEXT(f) text_of(f, sizeof(f))
// The cells where `text` should stand.
std::string at(const Snapshot &s, int col, int row, const std::string &text) {
  return s.text(col, row, static_cast<int>(text.size()));
}

TEST_F(InterviewSteps, EscInCompetitionEndsTheInterview) {
  store_text(plan.competition, "old competition");
  std::string keys = company_keys(kFirst);
  // Six narratives bring the interview to the competition text, where ESC then comes in the middle
  // of typing.
  for (int i = 0; i < 6; ++i) keys += narrative_keys(kFirst.narratives[i]);
  run(keys + "two shops{Esc}", new_plan_interview);
  const char *fields[] = {plan.mission, plan.mission_detail, plan.marketing_plans, plan.uniqueness,
                          plan.primary_market, plan.market_potential};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(text_of(fields[i], 700), kFirst.narratives[i]);
  EXPECT_EQ(TEXT(plan.competition), "");  // the new plan started empty, and the ESC stored nothing
  EXPECT_EQ(TEXT(plan.business_name), kFirst.name);
  EXPECT_EQ(line_mode, LineMode::block);
}

TEST_F(InterviewSteps, CompanyStructureChoices) {
  struct Case {
    std::string menu_keys;
    int structure;
    std::string state, partner;
    bool goes_on;
  } cases[] = {
      // The new plan starts empty: what is not asked stays empty.
      {"1Utah{Enter}", 1, "Utah", "", true},
      {"2Texas{Enter}Pat Partner{Enter}", 2, "Texas", "Pat Partner", true},
      {"3", 3, "", "", true},
      {"4", 0, "", "", false},
      {"{Down}{Down}{Down}{Down}{Enter}", 0, "", "", true},  // a blank row
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.menu_keys);
    // Clears the previous case; the old values set next must then be removed by the new plan
    // itself, not by the fixture.
    SetUp();
    plan.structure = 2;
    store_text(plan.state, "OldState");
    store_text(plan.managing_partner, "Old Partner");
    // When the interview goes on, ESC in the mission ends it.
    run("Co{Enter}" + c.menu_keys + (c.goes_on ? "x{Esc}" : ""), new_plan_interview);
    EXPECT_EQ(plan.structure, c.structure);
    EXPECT_EQ(TEXT(plan.state), c.state);
    EXPECT_EQ(TEXT(plan.managing_partner), c.partner);
    EXPECT_EQ(TEXT(plan.business_name), "Co");
  }
}

TEST_F(InterviewSteps, BusinessNameTakesThirtyEightCharacters) {
  // The structure number sits at offset 40, right behind the name field, which takes 38 typed
  // characters.
  std::string name(38, 'N');
  // The 39th key ends the field; were it left over, "3" would choose a
  // structure and the interview would ask for more.
  run(name + "3" + "4", new_plan_interview);
  EXPECT_EQ(TEXT(plan.business_name), name);
  EXPECT_EQ(plan.structure, 0);
}

TEST_F(InterviewSteps, TeamEndsOnNoOrAfterTheSixthMember) {
  run(team_keys({{"John", "Boss", "100"}}), team_step);
  EXPECT_EQ(TEXT(plan.team[0].name), "John");
  EXPECT_EQ(std::string(plan.team[0].ownership, 3), "100");  // all three bytes, no terminator
  // The next byte belongs to another member's name, so reading the field must stop at its size.
  EXPECT_EQ(field_text(plan.team[0].ownership), "100");
  for (int k = 1; k < 6; ++k) {
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and leave the terminator unchecked.
    EXPECT_EQ(std::string(plan.team[k].name, 4), std::string("   \0", 4));
    EXPECT_EQ(std::string(plan.team[k].functions, 3), std::string("  \0", 3));
    EXPECT_EQ(std::string(plan.team[k].ownership, 3), std::string("  \0", 3));
  }
  SetUp();
  std::vector<Member> six;
  for (int k = 0; k < 6; ++k) six.push_back({"M" + std::to_string(k), "F", "1"});
  std::string keys = team_keys(six);
  keys.back() = 'Y';  // yes after the sixth: the step still ends
  run(keys, team_step);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(TEXT(plan.team[k].name), "M" + std::to_string(k));
}

TEST_F(InterviewSteps, LossInTheFirstYear) {
  run("-1234{Enter}500{Enter}7{Enter}{Snap}x", profit_step);
  EXPECT_EQ(std::string(plan.profit[0], 9), std::string("-  1,234\0", 9));
  EXPECT_EQ(TEXT(plan.profit[1]), "    500");
  EXPECT_EQ(TEXT(plan.profit[2]), "      7");
  Snapshot s = snap(0);
  // The screen gives the sign a column of its own, 39, followed by seven for the amount; a profit
  // leaves that column blank.
  EXPECT_EQ(s.text(39, 7, 8), "-  1,234");
  EXPECT_EQ(s.text(39, 9, 8), "     500");
  EXPECT_EQ(s.text(39, 11, 8), "       7");
}

// The Y after the fourth source must not open a fifth, so the next keys are the total. 9999 is not
// the sum of the amounts, which shows that the program takes the total as typed.
TEST_F(InterviewSteps, FundsEndAfterTheFourthSourceAndTheTotalIsTyped) {
  std::string keys;
  const char *amounts[] = {"-1234", "2", "30", "400"};
  for (int k = 0; k < 4; ++k) keys += "Source " + std::to_string(k) + "{Enter}" + amounts[k] + "{Enter}Y";
  run(keys + "9999{Enter}{Snap}x", funds_step);
  EXPECT_EQ(TEXT(plan.funds[0].amount), "  1,234");  // stored without the sign
  EXPECT_EQ(TEXT(plan.funds[3].source), "Source 3");
  EXPECT_EQ(TEXT(plan.funds[3].amount), "    400");
  EXPECT_EQ(TEXT(plan.total_funding), "  9,999");
  Snapshot s = snap(0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.text(8, 4 + 2 * k, 8), "Source " + std::to_string(k));
  EXPECT_EQ(s.text(52, 4, 8), "-  1,234");
  EXPECT_EQ(s.text(52, 6, 8), "       2");
  EXPECT_EQ(s.text(30, 20, 14), "Total Funding:");
  EXPECT_EQ(s.text(53, 20, 7), "  9,999");
  EXPECT_EQ(funds_started, 0);
}

TEST_F(InterviewSteps, EquipmentPricesAndTheSecondPage) {
  // Non-zero values in the two slots after the list: the end mark must clear the first and leave
  // the second alone.
  plan.equipment[14].quantity = 5;
  plan.equipment[15].quantity = 6;
  std::vector<Item> items = fourteen_items();
  items.erase(items.begin() + 4);  // the corrected one
  // Puts the longest price on the first page and item 1, with the shortest, alone on the second,
  // so that the alignment of both can be checked.
  std::swap(items[0], items[13]);  // 1234.5 first
  std::string keys = equipment_keys(items);
  // Snapshots at the first item's confirmation and at the fourteenth's.
  keys.insert(keys.find("{Enter}Y") + 7, "{Snap}");
  // Goes in before the final Y, while the fourteenth item still waits for its confirmation.
  keys.insert(keys.size() - 1, "{Snap}");
  run(keys, equipment_step);
  Snapshot first = snap(0);
  EXPECT_EQ(first.text(1, 6, 8), "Quantity");
  // Numbers are right-aligned: "99" starts in column 6 and "1" in column 7, while both prices end
  // in column 61.
  EXPECT_EQ(first.text(6, 8, 2), "99");
  EXPECT_EQ(first.text(55, 8, 7), "1234.50");
  EXPECT_EQ(first.text(25, 10, 29), "Item Entered Correctly? (Y/N)");
  Snapshot last = snap(1);
  EXPECT_EQ(last.text(20, 2, 39), "Types Or Items Of Equipment - Continued");
  EXPECT_EQ(last.text(50, 4, 12), "Price Each $");
  EXPECT_EQ(last.text(7, 6, 1), "1");
  EXPECT_EQ(last.text(58, 6, 4), "1.25");
  EXPECT_FLOAT_EQ(plan.equipment[0].unit_price, 1234.5f);
  EXPECT_EQ(plan.equipment[13].quantity, 1);
  EXPECT_EQ(plan.equipment[14].quantity, 0);  // the end mark
  EXPECT_EQ(plan.equipment[15].quantity, 6);
}

// A count of zero or less enters nothing but must still write the list's end. The marks point into
// the global plan, which SetUp() clears in place, and are then set to 7 so that the zero has to
// come from the step.
TEST_F(InterviewSteps, CountsThatTakeNothing) {
  struct Case {
    bool (*step)();
    std::string keys;
    int16_t *mark;  // the list's end mark, or the advisor count
  } cases[] = {{equipment_step, "-5{Enter}", &plan.equipment[0].quantity},
               {jobs_step, "0{Enter}", &plan.jobs[0].monthly_wage},
               {advisors_step, "0{Enter}", &plan.advisor_count}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    *c.mark = 7;
    run(c.keys, c.step);
    EXPECT_EQ(*c.mark, 0);
    EXPECT_EQ(line_mode, LineMode::block);
    EXPECT_EQ(hint_mode, HintMode::standard);
  }
}

TEST_F(InterviewSteps, JobCountAboveTheSlotsAndAWageWithALetter) {
  // Makes the end mark visible: after two jobs this wage must have been overwritten with zero.
  plan.jobs[2].monthly_wage = 77;
  // 26 is one above the 25 slots and is asked again after the message. "12a" is refused in the
  // same way, and neither refusal uses up a job.
  run("26{Enter}{Snap}x2{Enter}" + std::string("Clerk{Enter}12a{Enter}{Snap}x1200{Enter}2{Enter}Y") +
          "Cook{Enter}900{Enter}1{Enter}Y",
      jobs_step);
  EXPECT_TRUE(snap(0).contains("The List Holds At Most 25 Job Descriptions - Press Enter"));
  EXPECT_EQ(at(snap(1), 12, 22, "You Must Enter All Digits For Monthly Wage - Press Enter"),
            "You Must Enter All Digits For Monthly Wage - Press Enter");
  EXPECT_EQ(TEXT(plan.jobs[0].description), "Clerk");
  EXPECT_EQ(plan.jobs[0].monthly_wage, 1200);
  EXPECT_EQ(plan.jobs[1].number_required, 1);
  EXPECT_EQ(plan.jobs[2].monthly_wage, 0);  // the end mark
  EXPECT_EQ(jobs_in_use(), 2);
}

// A stand-in that ends a full field ends it whole: no letter of it answers
// the next question (here the next advisor's field of specialization).
TEST_F(InterviewSteps, AStandInAtAFullFieldAnswersNothingAfterIt) {
  // Fills the company field, so the sign that follows finds no room. One Down from the first menu
  // entry then has to give "Legal"; a stray letter would have chosen something else.
  const std::string company(38, 'c');
  run("2{Enter}{Enter}Tom{Enter}Boss{Enter}" + company + "\u2122{Down}{Enter}Ann{Enter}Chief{Enter}Co{Enter}",
      advisors_step);
  EXPECT_EQ(plan.advisor_count, 2);
  EXPECT_EQ(TEXT(plan.advisors[0].company), company);
  EXPECT_EQ(field_text(plan.advisors[1].specialization), "Legal");
  EXPECT_EQ(TEXT(plan.advisors[1].name), "Ann");
  EXPECT_EQ(TEXT(plan.advisors[1].company), "Co");
}

TEST_F(InterviewSteps, AdvisorCountAboveTheSlotsAndTheBlankMenuRows) {
  // With one advisor entered, the second slot must keep this letter.
  plan.advisors[1].specialization[0] = 'Q';
  // 21 is refused; Up reaches the blank row, Up again the blank item: neither
  // closes the menu; "o" chooses Information Services.
  run("21{Enter}{Snap}x1{Enter}{Up}{Enter}{Up}{Enter}o{Snap}Tom{Enter}Boss{Enter}Data Inc{Enter}", advisors_step);
  EXPECT_TRUE(snap(0).contains("The List Holds At Most 20 Advisors - Press Enter"));
  EXPECT_EQ(at(snap(1), 5, 20, "Advisor Number 1 From The Field Of Information Services"),
            "Advisor Number 1 From The Field Of Information Services");
  EXPECT_EQ(plan.advisor_count, 1);
  // Reads the 20 bytes without looking for a terminator, since this text leaves no room for one.
  EXPECT_EQ(std::string(plan.advisors[0].specialization, 20), "Information Services");
  EXPECT_EQ(field_text(plan.advisors[0].specialization), "Information Services");
  EXPECT_EQ(TEXT(plan.advisors[0].name), "Tom");
  EXPECT_EQ(TEXT(plan.advisors[0].company), "Data Inc");
  EXPECT_EQ(plan.advisors[1].specialization[0], 'Q');
}

}  // namespace

namespace {

// The rewrite takes a member on row 15 and its sources from row 16 with the
// same routines.
TEST_F(InterviewSteps, SharedRoutinesInRewriteMode) {
  // F1 shows the help screen and "x" leaves it; the space bar and Enter are
  // passed over before the first character.
  h.emplace("{F1}x{Space}{Enter}Jo{Enter}Chief{Enter}{Snap}25{Enter}Loan{Enter}-77{Enter}");
  // One script feeds two routines with state set up between them, so the harness is used directly
  // here instead of through run().
  rewrite_mode = 1;
  line_mode = LineMode::single;
  entry_screen = 23;
  help_screen = 24;
  // The member goes on the row after this one, and the routine leaves text_row at 15.
  text_row = 14;
  team_member_entry();
  EXPECT_EQ(TEXT(member_name), "Jo");
  EXPECT_EQ(TEXT(member_functions), "Chief");
  EXPECT_EQ(TEXT(member_ownership), "25");
  EXPECT_EQ(text_row, 15);

  entry_screen = 29;
  help_screen = 30;
  text_row = 11;
  hint_mode = HintMode::none;
  old_text[0] = '\0';
  fund_source_entry();
  EXPECT_EQ(TEXT(source_name), "Loan");
  EXPECT_EQ(TEXT(source_amount), "     77");
  // Set by the first source and still on afterwards, while the whole funds_step() ends with it at
  // 0.
  EXPECT_EQ(funds_started, 1);
  // The script takes its only snapshot while the ownership is being asked for; the funds are read
  // from the page as it stands at the end.
  Snapshot team = snap(0), funds = current_page();
  EXPECT_EQ(team.text(8, 15, 2), "Jo");
  EXPECT_EQ(team.text(30, 15, 5), "Chief");
  EXPECT_EQ(team.cursor_col, 60);
  EXPECT_EQ(funds.text(7, 15, 21), "Enter new data lines:");
  EXPECT_EQ(funds.text(7, 16, 4), "Loan");
  // As in the interview, the sign is shown on the screen but dropped from the stored amount.
  EXPECT_EQ(funds.text(52, 16, 8), "-     77");
}

}  // namespace
