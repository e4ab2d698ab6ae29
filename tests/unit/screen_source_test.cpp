/*
 * Checks the text form of screen pictures in both directions: source text is parsed into a
 * ScreenPicture and written back, pictures are encoded to records and decoded again, and whole
 * directories are built into a screen file and dumped. The tests share one fixture in two forms,
 * the text kSource and the same picture set up by hand, and many error cases are kSource with one
 * piece replaced. Refused input is compared by the text of the ScreenSourceError it raises. Tests
 * that need files write them below a TempDir of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "screenfile/screen_record.h"
#include "screenfile/screen_source.h"
#include "screenfile/screenfile.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A small source in canonical form.
const std::string kSource =
    "kind 2\n"
    "mode 3\n"
    "width 6\n"
    "height 2\n"
    "modeselect 29\n"
    "border 04\n"
    "row 3\n"
    "col 12\n"
    "legend\n"
    "a 1E\n"
    "b 70\n"
    "chars\n"
    "|Ab ␀═x|\n"
    "|╔|☺ é␀|\n"
    "attrs\n"
    "|aab.ab|\n"
    "|......|\n";

// Holds what kSource must parse to, cell by cell in row order. In the source, ␀ in a chars line
// and '.' in an attrs line both stand for the byte 0, and the attrs letters go through the legend,
// so a is 1Eh and b is 70h. The mode is not set here, so the comparison with the source's "mode 3"
// holds only while ScreenPicture itself starts out with mode 3.
ScreenPicture source_picture() {
  ScreenPicture p;
  p.kind = 2;
  p.width = 6;
  p.height = 2;
  p.mode_select = 0x29;
  p.border = 4;
  p.row = 3;
  p.col = 12;
  // The second row starts C9h, '|', 01h: a bar inside the text is an ordinary character, since
  // only the outer two bars delimit the line.
  p.chars = {'A', 'b', ' ', 0, 0xCD, 'x', 0xC9, '|', 0x01, ' ', 0x82, 0};
  p.attrs = {0x1E, 0x1E, 0x70, 0, 0x1E, 0x70, 0, 0, 0, 0, 0, 0};
  return p;
}

// Uses EXPECT throughout, so one difference does not hide the others. A field added to
// ScreenPicture has to be added here too, or the round-trip tests will not notice when it is lost.
void expect_same(const ScreenPicture &a, const ScreenPicture &b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.mode_select, b.mode_select);
  EXPECT_EQ(a.border, b.border);
  EXPECT_EQ(a.row, b.row);
  EXPECT_EQ(a.col, b.col);
  EXPECT_EQ(a.chars, b.chars);
  EXPECT_EQ(a.attrs, b.attrs);
}

void write_dir(const fs::path &dir, const std::vector<std::pair<std::string, std::string>> &files) {
  fs::create_directories(dir);
  for (const auto &[name, text] : files) write_file(dir / name, text);
}

// Turns a refusal into text that can be compared. An exception of another type is not caught and
// fails the test; when nothing is thrown, the marker returned matches none of the expected
// messages, so a missing error fails as well.
std::string error_of(const std::function<void()> &f) {
  try {
    f();
  } catch (const ScreenSourceError &e) {
    return e.what();
  }
  return "(no error)";
}

// Fewest bytes for a plane by trying every split: the yardstick for the encoder.
size_t brute_force_cost(const Bytes &v) {
  // best[i] is the fewest bytes for the first i values, with the last run covering j to i. A
  // literal costs its 2-byte run word plus the values, a repeat costs 3 whatever its length. For
  // "aaaab" a repeat of 4 and a literal of 1 give 3 + 3 = 6, against 7 for a single literal.
  std::vector<size_t> best(v.size() + 1, SIZE_MAX);
  best[0] = 0;
  for (size_t i = 1; i <= v.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      bool same = std::all_of(v.begin() + static_cast<long>(j), v.begin() + static_cast<long>(i),
                              [&](uint8_t b) { return b == v[j]; });
      // SIZE_MAX only takes the repeat out of the choice when the values differ. The literal's
      // cost is finite, so the sum cannot wrap.
      best[i] = std::min(best[i], best[j] + std::min(2 + (i - j), same ? size_t{3} : SIZE_MAX));
    }
  return best[v.size()];
}

}  // namespace

TEST(ScreenSource, ParsesTheSource) {
  ScreenPicture expect = source_picture();
  expect_same(parse_screen_source(kSource, "x.scr"), expect);
}

// Goes round twice, first through the picture alone and then through a built screen file on disk.
TEST(ScreenSource, CanonicalSourceSurvivesTheRoundTrip) {
  EXPECT_EQ(write_screen_source(parse_screen_source(kSource, "x.scr")), kSource);
  TempDir tmp;
  write_dir(tmp / "src", {{"01-first.scr", kSource}, {"02-second.scr", kSource}});
  Bytes built = build_screen_dir(tmp / "src");
  // No notes means that the dump found nothing to remark on, such as a record in another encoding
  // than the compiler's.
  EXPECT_TRUE(dump_screen_file(built, tmp / "out").empty());
  EXPECT_EQ(read_file(tmp / "out" / "01-screen.scr"), kSource);
  EXPECT_EQ(read_file(tmp / "out" / "02-screen.scr"), kSource);
  // The dump cannot give back the names first and second, only the numbers. Those fix the order,
  // so building the dump gives the same bytes.
  EXPECT_EQ(build_screen_dir(tmp / "out"), built);
}

TEST(ScreenSource, EveryByteAndManyAttributesRoundTrip) {
  ScreenPicture pic;
  std::mt19937 rng(7);
  // 2000 cells fill the default size of 80 by 25, which the header shows below as 160 bytes a row,
  // two for each cell.
  pic.chars.resize(2000);
  pic.attrs.resize(2000);
  for (size_t i = 0; i < 2000; ++i) {
    pic.chars[i] = static_cast<uint8_t>(i < 256 ? i : rng() % 4);  // every byte, then long runs
    // Cells 0 to 61 take the attributes 1 to 62 once each, which uses up the legend letters. The
    // value 0 is written as '.' and needs none.
    pic.attrs[i] = static_cast<uint8_t>(i < 62 ? i + 1 : i < 700 ? rng() % 63 : 0x1E);  // 62 attributes and 0
  }
  std::string text = write_screen_source(pic);
  ScreenPicture back = parse_screen_source(text, "all.scr");
  expect_same(back, pic);
  EXPECT_EQ(write_screen_source(back), text);
  Bytes rec = encode_screen(pic);
  expect_same(decode_screen(rec.data(), rec.size(), 1), pic);
  ScreenHeader h = read_screen_header(rec.data());
  EXPECT_EQ(h.width_bytes, 160);
  EXPECT_EQ(h.height, 25);
  EXPECT_EQ(h.length, rec.size());
  pic.attrs[1999] = 0xFF;  // a 63rd attribute has no letter
  EXPECT_NE(error_of([&] { write_screen_source(pic); }).find("62 attributes"), std::string::npos);
}

TEST(ScreenSource, LooserSourcesReadTheSame) {
  // keys in any order, defaults left out, comments, blank lines, CRLF,
  // blanks after the closing bar, legend letters in any order
  const std::string loose =
      "# a comment\r\n"
      "col 12\r\n"
      "\r\n"
      "border 4\r\n"
      "kind 2\r\n"
      "width 6\r\n"
      "height 2\r\n"
      "modeselect 29\r\n"
      "row 3\r\n"
      "legend\r\n"
      "# colours\r\n"
      "x 70\r\n"
      "q 1e\r\n"
      "chars\r\n"
      "|Ab ␀═x|  \r\n"
      "|╔|☺ é␀|\r\n"
      "attrs\r\n"
      "|qqx.qx|\r\n"
      "|......|\r\n"
      "\r\n";
  ScreenPicture pic = parse_screen_source(loose, "loose.scr");
  expect_same(pic, source_picture());
  // The letters x and q were the loose source's own choice. The writer hands out letters itself,
  // so the text comes back with a and b.
  EXPECT_EQ(write_screen_source(pic), kSource);
  // Only the size and the two planes are given. There is no legend, as '.' needs no letter.
  ScreenPicture defaults = parse_screen_source("width 1\nheight 1\nchars\n| |\nattrs\n|.|\n", "d.scr");
  EXPECT_EQ(defaults.kind, 1);
  EXPECT_EQ(defaults.mode, 3);
  EXPECT_EQ(defaults.mode_select, 0x09);
  EXPECT_EQ(defaults.border, 0);
}

TEST(ScreenSource, ErrorsNameTheFileAndLine) {
  // Replaces the first match only, and the text looked for must occur in kSource: without a match,
  // replace gets npos as its position and throws std::out_of_range.
  auto with = [](std::string from, const std::string &to) {
    std::string s = kSource;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // A message gives the file, the line and, for a single bad character, the column. Columns count
  // from 1 with the opening bar included, so the z of "|aaz.ab|" is at 4. The width is counted in
  // characters, not UTF-8 bytes: "|Ab ␀x|" holds 5.
  struct Case {
    std::string text, message;
  } cases[] = {
      {with("width 6", "width 81"), "bad.scr:3: 'width' takes a number from 1 to 80, not '81'"},
      {with("width 6", "width 0"), "bad.scr:3: 'width' takes a number from 1 to 80"},
      {with("|Ab ␀═x|", "|Ab ␀x|"), "bad.scr:13: 5 characters between the bars; the width is 6"},
      {with("|Ab ␀═x|", "Ab ␀═x"), "bad.scr:13: a chars line is its text between two '|' bars"},
      {with("|aab.ab|", "|aaz.ab|"), "bad.scr:16:4: 'z' is not a letter of the legend"},
      {with("|Ab ␀═x|", "|Ab €═x|"), "bad.scr:13:5: '€' is not in the PC character set"},
      {with("modeselect 29", "modeselect 2G"), "bad.scr:5: 'modeselect' takes a two-digit hex value"},
      {with("mode 3", "mode 16"), "bad.scr:2: 'mode' takes a number from 0 to 15"},
      // Values far too long are refused, not summed past what a number holds.
      {with("modeselect 29", "modeselect " + std::string(40, 'f')), "bad.scr:5: 'modeselect' takes a two-digit hex value"},
      {with("row 3", "row " + std::string(40, '9')), "bad.scr:7: 'row' takes a number from 0 to 255"},
      {with("row 3", "rows 3"), "bad.scr:7: unknown header key 'rows'"},
      {with("col 12", "kind 1"), "bad.scr:8: 'kind' given twice"},
      {with("b 70", "a 70"), "bad.scr:11: legend letter 'a' given twice"},
      {with("b 70", "+ 70"), "bad.scr:11: '+' is not a legend letter"},
      {with("legend\n", ""), "bad.scr:9: legend letters come after the \"legend\" line"},
      {with("attrs\n", ""), "bad.scr:15: an \"attrs\" line must follow the 2 chars lines"},
      {with("|......|\n", ""), "bad.scr:16: the file ends before all attrs lines"},
      {with("|......|\n", "|......|\nmore\n"), "bad.scr:18: text after the attrs lines"},
      {"kind 1\n", "bad.scr:1: no \"chars\" line"},
  };
  for (const auto &c : cases) {
    std::string got = error_of([&] { parse_screen_source(c.text, "bad.scr"); });
    // Only the start is compared, so an expected message may leave off its tail, as the "width 0"
    // case does.
    EXPECT_EQ(got.substr(0, c.message.size()), c.message);
  }
}

// Numbers are compared by value and not as text, so 1-again.scr collides with 01-a.scr.
TEST(ScreenSource, DirectoryNumbersRunFromOneWithoutGaps) {
  TempDir tmp;
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;
  } cases[] = {
      {{{"01-a.scr", kSource}, {"03-c.scr", kSource}}, "screen 2 is missing"},
      {{{"02-b.scr", kSource}}, "screen 1 is missing"},
      {{{"01-a.scr", kSource}, {"1-again.scr", kSource}}, "screen 1 is also"},
      {{{"01-a.scr", kSource}, {"title.scr", kSource}}, "a screen source is named NN-name.scr"},
      {{{"01-a.scr", kSource}, {"02-b.scr", "width 90\n"}}, "02-b.scr:1: 'width' takes"},
  };
  int n = 0;
  for (const auto &c : cases) {
    // Each case gets a directory of its own, because sources left over from one case would count
    // as screens of the next.
    fs::path dir = tmp / std::to_string(n++);
    write_dir(dir, c.files);
    std::string got = error_of([&] { build_screen_dir(dir); });
    EXPECT_NE(got.find(c.message), std::string::npos) << got;
  }
  // other files are left alone; no sources make an empty screen file
  fs::path only_notes = tmp / "notes";
  write_dir(only_notes, {{"README.txt", "notes"}});
  // The four bytes are two zero words: the count of screens and the size of the data that follows
  // the index.
  EXPECT_EQ(build_screen_dir(only_notes), (Bytes{0, 0, 0, 0}));
}

// The directory gives the name of the .BUF file, and the part after the number gives the constant,
// with '-' turned into '_'. The name spare stands in both directories, so it appears only in a
// comment line that lists its places.
TEST(ScreenSource, NamesComeFromTheFileNames) {
  TempDir tmp;
  write_dir(tmp / "ONE", {{"01-title.scr", kSource}, {"02-spare.scr", kSource}, {"3-profit-help.scr", kSource}});
  write_dir(tmp / "TWO", {{"01-spare.scr", kSource}, {"02-team_2.scr", kSource}});
  std::string header = screen_names_header({tmp / "ONE", tmp / "TWO"});
  for (const char *line : {"inline constexpr int title = 1;\n", "inline constexpr int profit_help = 3;\n",
                           "inline constexpr int team_2 = 2;\n", "//   spare: ONE 2 TWO 1\n", "namespace screen {"})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
  EXPECT_EQ(header.find("int spare"), std::string::npos) << header;  // a shared name names no screen
  EXPECT_LT(header.find("// ONE.BUF"), header.find("// TWO.BUF"));

  // An upper-case letter, a leading digit and a dot are each refused in a name. The last case
  // shows that a gap in the numbers is refused here as it is when building.
  struct Case {
    const char *file;
    const char *message;
  } refused[] = {
      {"01-Title.scr", "'Title' cannot name a screen"},
      {"01-2nd.scr", "'2nd' cannot name a screen"},
      {"01-a.b.scr", "'a.b' cannot name a screen"},
      {"02-b.scr", "screen 1 is missing"},
  };
  int n = 0;
  for (const Case &c : refused) {
    fs::path dir = tmp / ("bad" + std::to_string(n++));
    write_dir(dir, {{c.file, kSource}});
    std::string got = error_of([&] { screen_names_header({dir}); });
    EXPECT_NE(got.find(c.message), std::string::npos) << got;
  }
}

TEST(ScreenSource, EncodingTakesTheFewestBytes) {
  ScreenPicture blank;
  blank.chars.assign(2000, ' ');
  blank.attrs.assign(2000, 0x1E);
  Bytes rec = encode_screen(blank);
  // A 15-byte header, then one 3-byte repeat run for each plane, however many cells the run
  // covers.
  EXPECT_EQ(rec.size(), 15u + 3 + 3);
  EXPECT_EQ(read_screen_header(rec.data()).records, 2);

  std::mt19937 rng(3);
  // t % 3 sets the alphabet to one, two or three letters, so the lines range from one long run to
  // mixtures where a short repeat hardly pays. At most 24 cells keep trying every split cheap.
  for (int t = 0; t < 300; ++t) {
    ScreenPicture pic;
    pic.width = 1 + static_cast<int>(rng() % 24);
    pic.height = 1;
    pic.chars.resize(pic.width);
    for (auto &b : pic.chars) b = static_cast<uint8_t>('a' + rng() % (1 + t % 3));
    pic.attrs.assign(pic.width, 0);
    Bytes r = encode_screen(pic);
    // The attribute plane is all 0 and still takes one 3-byte repeat, hence 15 + 3 before the cost
    // of the characters.
    ASSERT_EQ(r.size(), 15 + 3 + brute_force_cost(pic.chars)) << t;
    expect_same(decode_screen(r.data(), r.size(), 1), pic);
  }
}

// Run words are little-endian: the bytes 02h 40h make 4002h, where 4000h marks the attribute
// plane, 8000h would mark a literal, and the low bits hold the length, here 2.
TEST(ScreenSource, DumpReadsFilesOfOtherEncodings) {
  // An attribute run after the character runs: the screen draws it into the
  // character plane from the first cell again, and the dump keeps what shows.
  Bytes rec = {1, 3, 4, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0,
               0x02, 0x40, 0x1E,      // attributes: repeat 2 of 1Eh
               0x02, 0x80, 'a', 'b',  // characters: literal "ab"
               0x01, 0x40, 'z'};      // attribute bit again: "z" over the first character
  // Three index words come before the record: count 1, offset 0 and data size 25, which fits in a
  // low byte. The length field in the record's own header stays 0, and the dump is still expected
  // to read it.
  Bytes file(6 + rec.size(), 0);
  file[0] = 1;
  file[4] = static_cast<uint8_t>(rec.size());
  std::copy(rec.begin(), rec.end(), file.begin() + 6);
  TempDir tmp;
  std::vector<std::string> notes = dump_screen_file(file, tmp / "out");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("screen 1 is not in the compiler's encoding"), std::string::npos);
  ScreenPicture pic = parse_screen_source(read_file(tmp / "out" / "01-screen.scr"), "01-screen.scr");
  EXPECT_EQ(pic.width, 2);
  EXPECT_EQ(pic.height, 1);
  EXPECT_EQ(pic.chars, (Bytes{'z', 'b'}));
  EXPECT_EQ(pic.attrs, (Bytes{0x1E, 0x1E}));
  EXPECT_NE(error_of([&] { dump_screen_file(file, tmp / "out"); }).find("already holds screen sources"),
            std::string::npos);
  EXPECT_NE(error_of([&] { dump_screen_file(Bytes{1, 0}, tmp / "other"); }).find("ends before"), std::string::npos);
}
