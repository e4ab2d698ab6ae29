/*
 * Drives the program's table of contents menus with scripted keys and checks both the screens
 * shown and the plan file left behind. A test makes a plan with chosen subjects included, PlanDir
 * writes it to a temporary directory, and the run opens it by name with kOpen. Snapshots taken at
 * {Snap} are checked by row and column, then the file is read back and compared with the bytes
 * first written. The key scripts depend on the order of the questions and on how many subjects are
 * included, since a long review or listing takes a second screen and one more {Enter}.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "plan/plan_record.h"
#include "support.h"

namespace {

const std::string kOpen = "ACME{Enter}y";  // the plan's name, then the present directory accepted
const std::string kSave = "ACME{Enter}y";
const std::string kExit = "8x";
// Everything before this offset belongs to the rest of the plan, and saving the table must leave
// those bytes as they were.
constexpr size_t kContentsOffset = offsetof(PlanRecord, contents);

// A plan whose every byte before the table of contents carries data, with
// the given subjects included (subject, page) and the others never asked.
PlanRecord sample_plan(const std::vector<std::pair<int, int>> &included) {
  PlanRecord p;
  auto *bytes = reinterpret_cast<unsigned char *>(&p);
  // The pattern runs 3, 10, 17 and so on and repeats only after 256 bytes, so a byte that is
  // cleared or shifted shows in a comparison.
  for (size_t i = 0; i < sizeof p; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  // Zero bytes stand for a subject that was never asked, as distinct from the "N" of one answered
  // No.
  std::memset(p.contents, 0, sizeof p.contents);
  for (auto [subject, page] : included) {
    // Two bytes are copied, the letter and its terminator.
    std::memcpy(p.contents[subject].included, "Y", 2);
    p.contents[subject].page = static_cast<int16_t>(page);
  }
  return p;
}

std::string bytes_of(const PlanRecord &p) { return std::string(reinterpret_cast<const char *>(&p), sizeof p); }

// Keeps the plan's bytes as first written beside the directory holding the file, so a test can
// tell whether a run changed it. The directory must be declared first, as the file is written into
// it on construction.
struct PlanDir {
  TempDir dir;
  std::string written;
  explicit PlanDir(const PlanRecord &p) : written(bytes_of(p)) { write_file(dir / "ACME.TXT", written); }
  std::string bytes() const { return read_file(dir / "ACME.TXT"); }
  PlanRecord plan() const {
    PlanRecord p{};
    std::string b = bytes();
    // The smaller size is copied, so a short file leaves the rest of the record zero and a long
    // one cannot run past it.
    std::memcpy(&p, b.data(), std::min(b.size(), sizeof p));
    return p;
  }
  RunResult run(const std::string &keys) const { return run_planwork(to_menu + keys, {}, dir.path); }
};

// The length is bounded by 2, so a field without a terminator is not read beyond its end.
std::string included_of(const ContentsEntry &e) { return std::string(e.included, strnlen(e.included, 2)); }

// Row 12 of a subject's question screen holds its name, centred in the box.
bool asks_subject(const Snapshot &s, int subject) {
  // Both parts are needed: the name alone also stands in review and listing rows.
  return s.row(12).find(ContentsSubjects[subject]) != std::string::npos && s.contains("Included (Y/N)");
}

// Answers Yes and types the page, so yes_page(12) sends "y12{Enter}".
std::string yes_page(int page) { return "y" + std::to_string(page) + "{Enter}"; }
std::string repeat(const std::string &keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// A review or listing row: the subject's name at column 10, its page at 70.
void expect_row(const Snapshot &s, int row, int subject, int page) {
  std::string pg = std::to_string(page), name = ContentsSubjects[subject];
  EXPECT_EQ(s.text(10, row, static_cast<int>(name.size())), name) << "row " << row;
  // The space after the number is compared too, so that an expected page 1 does not match a 12 on
  // the screen.
  EXPECT_EQ(s.text(70, row, static_cast<int>(pg.size()) + 1), pg + " ") << "row " << row;
}
// A listing row with its item number at column 5.
void expect_listed(const Snapshot &s, int row, int item, int subject, int page) {
  std::string num = std::to_string(item);
  // The trailing space keeps item 1 from matching item 10 and above.
  EXPECT_EQ(s.text(5, row, static_cast<int>(num.size()) + 1), num + " ") << "row " << row;
  expect_row(s, row, subject, page);
}

}  // namespace

TEST(ContentsBuild, AllIncludedReviewsOnTwoScreensAndSavesOnlyTheTable) {
  PlanDir pd(sample_plan({}));
  std::string keys = "71" + kOpen;
  for (int i = 0; i < contents_slots; ++i) keys += yes_page(i + 1);
  // The {Enter} goes on to the second review screen, "n" declines to reenter, and "y" with kSave
  // stores the table. The literals are split only to keep the answers apart.
  keys += "{Snap}{Enter}{Snap}n" "y" + kSave + "{Snap}" + kExit;
  RunResult r = pd.run(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);

  const Snapshot &first = r.snaps[0], &second = r.snaps[1];
  EXPECT_NE(first.row(0).find("Table Of Contents"), std::string::npos);
  EXPECT_EQ(first.text(15, 1, 7), "Subject");
  EXPECT_EQ(first.text(67, 1, 11), "Page Number");
  // The first screen holds 16 subjects, on rows 4 to 19.
  for (int i = 0; i < 16; ++i) expect_row(first, 4 + i, i, i + 1);
  EXPECT_NE(first.row(23).find("Examine The Above For Accuracy - Press Enter To Continue"), std::string::npos);
  // The rest start again at row 4: subject 16 is there and subject 22, the last, on row 10. Row 11
  // must therefore be blank.
  for (int i = 16; i < contents_slots; ++i) expect_row(second, 4 + i - 16, i, i + 1);
  EXPECT_EQ(second.text(10, 11, 20), std::string(20, ' '));
  EXPECT_NE(second.row(23).find("Do You Wish To Reenter The Table Of Contents (Y/N) "), std::string::npos);
  EXPECT_TRUE(r.snaps[2].contains(" BUSINESS PLAN MENU "));

  std::string saved = pd.bytes();
  ASSERT_EQ(saved.size(), plan_image_size);
  // The bytes before the table must match those written at the start, although the whole record is
  // saved.
  EXPECT_EQ(saved.compare(0, kContentsOffset, pd.written, 0, kContentsOffset), 0);
  PlanRecord p = pd.plan();
  for (int i = 0; i < contents_slots; ++i) {
    EXPECT_EQ(included_of(p.contents[i]), "Y");
    EXPECT_EQ(p.contents[i].page, i + 1);
  }
}

TEST(ContentsBuild, AnswersKeysAndPages) {
  // Subjects 1 and 2 start out included with pages, so that answering No to them has something to
  // clear.
  PlanDir pd(sample_plan({{1, 5}, {2, 9}}));
  std::string keys = "71" + kOpen +
                     "q5{F1}{Enter}{Snap}"    // not an answer: still the first subject
                     "Y0{Enter}{Snap}7{Enter}"  // page 0 is asked again
                     "nN" + yes_page(12) + repeat("n", 19) + "{Snap}n" "y" + kSave + kExit;
  RunResult r = pd.run(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_TRUE(asks_subject(r.snaps[0], 0));
  // The page is not asked for until Yes has been answered.
  EXPECT_FALSE(r.snaps[0].contains("Page Number"));
  EXPECT_TRUE(r.snaps[1].contains("Enter Page Number Of The Above Subject"));
  EXPECT_TRUE(r.snaps[1].row(12).find("Business Purpose") != std::string::npos);
  EXPECT_TRUE(r.snaps[1].contains("Page Number"));

  const Snapshot &review = r.snaps[2];
  // The review closes up over the subjects left out: subject 3 comes on row 5, right under subject
  // 0.
  expect_row(review, 4, 0, 7);
  expect_row(review, 5, 3, 12);
  EXPECT_EQ(review.text(10, 6, 10), std::string(10, ' '));

  PlanRecord p = pd.plan();
  EXPECT_EQ(included_of(p.contents[0]), "Y");
  EXPECT_EQ(p.contents[0].page, 7);
  // One was answered "n" and the other "N"; both are stored as a capital "N", and their old pages
  // 5 and 9 are gone.
  for (int i : {1, 2}) {
    EXPECT_EQ(included_of(p.contents[i]), "N");
    EXPECT_EQ(p.contents[i].page, 0);
  }
  EXPECT_EQ(included_of(p.contents[3]), "Y");
  EXPECT_EQ(p.contents[3].page, 12);
  for (int i = 4; i < contents_slots; ++i) EXPECT_EQ(included_of(p.contents[i]), "N") << i;
}

TEST(ContentsBuild, EscInAPageEndsWithoutReviewOrSave) {
  PlanDir pd(sample_plan({{4, 2}}));
  // Two subjects are declined and the third accepted, then Esc is pressed where its page is asked.
  RunResult r = pd.run("71" + kOpen + "nny{Esc}{Snap}" + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps[0].contains(" BUSINESS PLAN MENU "));
  EXPECT_EQ(pd.bytes(), pd.written);
}

TEST(ContentsBuild, ReenterAsksEverySubjectAgain) {
  PlanDir pd(sample_plan({{0, 1}}));
  // All 23 subjects are answered No, so the review fits one screen and the "y" to reenter follows
  // without an {Enter}. The last "nn" declines another round and then the saving.
  RunResult r = pd.run("71" + kOpen + repeat("n", 23) + "y{Snap}" + yes_page(3) + repeat("n", 22) + "nn" + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(asks_subject(r.snaps[0], 0));
  EXPECT_EQ(pd.bytes(), pd.written);  // the save question was answered No
}

TEST(ContentsBuild, AddAsksOnlyTheMissingSubjectsAgainOnReenter) {
  std::vector<std::pair<int, int>> all;
  for (int i = 0; i < contents_slots; ++i)
    if (i != 3 && i != 7) all.push_back({i, 1});
  // With 3 and 7 left out, 21 subjects are included. Adding subject 3 makes 22, more than the 16
  // of one review screen, hence the {Enter} in the script before the reenter question.
  PlanDir pd(sample_plan(all));
  // Add asks Competition and Source Of Funding; on Reenter only Source Of Funding.
  RunResult r = pd.run("74" + kOpen + "3{Snap}" + yes_page(4) + "{Snap}n" "{Enter}y{Snap}" + yes_page(9) +
                       "{Enter}n" "y" + kSave + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_TRUE(asks_subject(r.snaps[0], 3));
  EXPECT_TRUE(asks_subject(r.snaps[1], 7));
  EXPECT_TRUE(asks_subject(r.snaps[2], 7));
  PlanRecord p = pd.plan();
  // The page typed in the first round is kept, although subject 3 was not asked again in the
  // second.
  EXPECT_EQ(p.contents[3].page, 4);
  EXPECT_EQ(included_of(p.contents[7]), "Y");
  EXPECT_EQ(p.contents[7].page, 9);
}

TEST(ContentsBuild, InstructionsComeFromTablesThenTheBackdropFromRezivivAgain) {
  TempDir dir;
  RunResult r = run_planwork(to_menu + "75{Snap}a{Snap}b{Snap}" + kExit, {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_TRUE(shows_screen(r.snaps[0], "TABLES", 2));
  EXPECT_TRUE(shows_screen(r.snaps[1], "TABLES", 1));
  EXPECT_TRUE(r.snaps[2].contains(" BUSINESS PLAN MENU "));
  EXPECT_TRUE(shows_screen(r.snaps[2], "REZIVIV", 7, &main_menu_window));
}

TEST(ContentsShow, ListsIncludedSubjectsWithItemNumbers) {
  // The gaps between these subjects show that items are numbered by their place in the list:
  // subjects 4, 9 and 17 become items 1, 2 and 3.
  PlanDir pd(sample_plan({{4, 3}, {9, 8}, {17, 12}}));
  RunResult r = pd.run("73" + kOpen + "{Snap}{Enter}{Snap}" + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  const Snapshot &s = r.snaps[0];
  EXPECT_EQ(s.text(31, 1, 17), "Table Of Contents");
  EXPECT_EQ(s.text(1, 2, 8), "Item No.");
  EXPECT_EQ(s.text(68, 2, 4), "Page");
  expect_listed(s, 5, 1, 4, 3);
  expect_listed(s, 6, 2, 9, 8);
  expect_listed(s, 7, 3, 17, 12);
  EXPECT_EQ(s.text(5, 8, 30), std::string(30, ' '));
  EXPECT_EQ(s.text(27, 23, 25), "Press 'Enter' To Continue");
  EXPECT_TRUE(r.snaps[1].contains(" BUSINESS PLAN MENU "));
  // Listing only reads the plan, so the file must be the same to the byte.
  EXPECT_EQ(pd.bytes(), pd.written);
}

TEST(ContentsShow, LongListContinuesOnANewScreen) {
  std::vector<std::pair<int, int>> all;
  // Pages start at 30 so that none equals its item number, and a mix-up of the two columns would
  // show.
  for (int i = 0; i < contents_slots; ++i) all.push_back({i, 30 + i});
  PlanDir pd(sample_plan(all));
  RunResult r = pd.run("73" + kOpen + "{Snap}{Enter}{Snap}{Enter}" + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  // The first screen takes 15 items from row 5. The second begins one row higher, so item 16 is on
  // row 4, and the numbering runs on.
  for (int i = 0; i < 15; ++i) expect_listed(r.snaps[0], 5 + i, i + 1, i, 30 + i);
  for (int i = 15; i < contents_slots; ++i) expect_listed(r.snaps[1], 4 + i - 15, i + 1, i, 30 + i);
  EXPECT_EQ(r.snaps[1].text(1, 2, 8), "Item No.");
}

TEST(ContentsShow, EmptyTableShowsOnlyTheHeadings) {
  PlanRecord p = sample_plan({});
  // The lower-case letter marks a deleted entry, whose page is still in the record; the listing
  // must go by the letter and not by the page.
  std::memcpy(p.contents[2].included, "n", 2);  // deleted: not listed
  p.contents[2].page = 6;
  PlanDir pd(p);
  RunResult r = pd.run("73" + kOpen + "{Snap}{Enter}{Snap}" + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  const Snapshot &s = r.snaps[0];
  EXPECT_EQ(s.text(31, 1, 17), "Table Of Contents");
  EXPECT_EQ(s.text(15, 2, 7), "Subject");
  // Rows 3 to 22 must be blank across all 80 columns, between the headings and the prompt.
  for (int row = 3; row < 23; ++row) EXPECT_EQ(s.row(row), std::string(80, ' ')) << "row " << row;
  EXPECT_EQ(s.text(27, 23, 25), "Press 'Enter' To Continue");
  EXPECT_TRUE(r.snaps[1].contains(" BUSINESS PLAN MENU "));
}

TEST(ContentsChange, ModifyResolvesTheItemAgainstTheListShown) {
  PlanDir pd(sample_plan({{4, 3}, {9, 8}, {17, 12}}));
  // Item 2 is subject 9, whose page 8 appears in the prompt. Its new page 15 is declined, then
  // item 3, subject 17, is given page 20 and confirmed; the second "y" is for saving.
  std::string keys = "74" + kOpen + "1{Enter}" +
                     "2{Enter}{Snap}15{Enter}{Snap}n"  // declined: listed and asked again
                     "3{Enter}20{Enter}y" "y" + kSave + kExit;
  RunResult r = pd.run(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  std::string prompt = "Change page number 8 for Item No 2 to ";
  EXPECT_EQ(r.snaps[0].text(5, 12, static_cast<int>(prompt.size())), prompt);
  std::string name = ContentsSubjects[9], confirm = "new page number is 15 ";
  EXPECT_EQ(r.snaps[1].text(20, 12, static_cast<int>(name.size())), name);
  // The name starts at column 20 and two columns separate it from this text, so the text begins at
  // the name's length + 22.
  EXPECT_EQ(r.snaps[1].text(static_cast<int>(name.size()) + 22, 12, static_cast<int>(confirm.size())), confirm);
  EXPECT_NE(r.snaps[1].row(14).find("Correct ? (Y/N) "), std::string::npos);
  PlanRecord p = pd.plan();
  EXPECT_EQ(p.contents[4].page, 3);
  // The declined 15 left no trace, even though the table was saved afterwards.
  EXPECT_EQ(p.contents[9].page, 8);
  EXPECT_EQ(p.contents[17].page, 20);
  EXPECT_EQ(pd.bytes().compare(0, kContentsOffset, pd.written, 0, kContentsOffset), 0);
}

TEST(ContentsChange, ModifyStoresAPageOfZeroAsTyped) {
  PlanDir pd(sample_plan({{4, 3}, {9, 8}}));
  // A 0 is taken here at once, whereas building the table asks again for a page of 0.
  RunResult r = pd.run("74" + kOpen + "1{Enter}" "2{Enter}0{Enter}y" "y" + kSave + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  PlanRecord p = pd.plan();
  // A page of 0 does not take the subject out of the table.
  EXPECT_EQ(included_of(p.contents[9]), "Y");
  EXPECT_EQ(p.contents[9].page, 0);
  EXPECT_EQ(p.contents[4].page, 3);
}

TEST(ContentsChange, ItemNumbersNotOnTheListAreAskedAgain) {
  PlanDir pd(sample_plan({{4, 3}, {9, 8}, {17, 12}}));
  // The list has three items, so 0, 4, -1 and 99 are all off it. Each "k" dismisses the message,
  // after which an item is asked for again; the valid change at the end is confirmed but its
  // saving declined.
  std::string keys = "74" + kOpen + "1{Enter}" "0{Enter}{Snap}k" "4{Enter}{Snap}k" "-1{Enter}{Snap}k" "99{Enter}k" +
                     "1{Enter}5{Enter}y" "n" + kExit;
  RunResult r = pd.run(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  int numbers[] = {0, 4, -1};
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(r.snaps[i].row(23).find("There Is No Item No. " + std::to_string(numbers[i]) +
                                      " In The List - Press Any Key To Continue"),
              std::string::npos)
        << r.snaps[i].row(23);
  EXPECT_EQ(pd.bytes(), pd.written);  // the change was not saved
}

TEST(ContentsChange, DeleteStoresLowerCaseNAndTheNumberingClosesUp) {
  PlanDir pd(sample_plan({{4, 3}, {9, 8}, {17, 12}}));
  // Deleting needs only one "y" before kSave, while the change of page further down has one to
  // confirm and another to save.
  std::string keys = "74" + kOpen + "2{Enter}1{Enter}y" + kSave +  // delete item 1
                     "73" + kOpen + "{Snap}{Enter}" +                  // list again
                     "74" + kOpen + "1{Enter}1{Enter}6{Enter}y" "y" + kSave + kExit;
  RunResult r = pd.run(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  const Snapshot &s = r.snaps[0];
  // With subject 4 gone, subject 9 moves up from item 2 to item 1, and the next change has to go
  // by this new numbering.
  expect_listed(s, 5, 1, 9, 8);
  expect_listed(s, 6, 2, 17, 12);
  EXPECT_EQ(s.text(5, 7, 30), std::string(30, ' '));
  PlanRecord p = pd.plan();
  // Deleting changes only the letter; the page 3 stays in the record.
  EXPECT_EQ(included_of(p.contents[4]), "n");
  EXPECT_EQ(p.contents[4].page, 3);
  EXPECT_EQ(p.contents[9].page, 6);  // item 1 of the new numbering
  EXPECT_EQ(p.contents[17].page, 12);
}

TEST(ContentsChange, DeclinedDeleteChangesAndSavesNothing) {
  PlanDir pd(sample_plan({{4, 3}, {9, 8}}));
  // Declining leads straight back to the menu with no question about saving.
  RunResult r = pd.run("74" + kOpen + "2{Enter}2{Enter}n{Snap}" + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps[0].contains(" BUSINESS PLAN MENU "));
  EXPECT_EQ(pd.bytes(), pd.written);
}

TEST(ContentsChange, AddAsksADeletedSubjectAgain) {
  std::vector<std::pair<int, int>> all;
  for (int i = 0; i < contents_slots; ++i) all.push_back({i, 1});
  PlanRecord p = sample_plan(all);
  // Only this subject is not included, so Add must ask it and no other: a deleted entry counts as
  // missing just like one never asked.
  std::memcpy(p.contents[5].included, "n", 2);  // deleted earlier
  PlanDir pd(p);
  // With subject 5 back all 23 are included, so the review needs an {Enter} for its second screen.
  // The "nn" then declines to reenter and to save.
  RunResult r = pd.run("74" + kOpen + "3{Snap}" + yes_page(44) + "{Snap}{Enter}nn" + kExit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(asks_subject(r.snaps[0], 5));
  EXPECT_NE(r.snaps[1].row(23).find("Examine The Above"), std::string::npos);
  EXPECT_EQ(pd.bytes(), pd.written);  // saving was declined
}
