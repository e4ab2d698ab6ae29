// CP437 and Unicode: the code page's characters both ways.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/keys.h"

namespace cp437 {
namespace {

// Converts between CP437 bytes, Unicode code points and UTF-8, with fallbacks for characters the
// page lacks. kToUnicode serves both directions: to_unicode indexes it, and from_unicode searches
// a map built from it on first use. nearest_form tries from_unicode first, then the list of near
// forms, then the letter tables; page_text feeds it the code points that next_utf8 takes off a
// string. Near forms of several characters are also numbered, and stand_in_number and
// stand_in_form share that numbering.
constexpr std::array<char32_t, 256> kToUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// Printable ASCII is itself, which to_utf8 relies on.
static_assert([] {
  // to_utf8 and page_text copy bytes 0x20 to 0x7E without looking them up, so a changed entry in
  // that range would make them disagree with to_unicode.
  for (int i = 0x20; i < 0x7F; ++i)
    if (kToUnicode[i] != static_cast<char32_t>(i)) return false;
  return true;
}());


// Printable ASCII stands for itself; box drawing becomes - | +, blocks #.
constexpr std::string_view kAscii =
    " ?????????????????\?!???????????? !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~?CueaaaaceeeiiiAAE??ooouuyOU?????aiounNao???11???###|++++++|+++++++++-++++++++-+++++++++++++#####????????????????????????????n2# ";
// ascii_fallback indexes with any byte and no check, so there must be one character per code. The
// last four answer 0xFC to 0xFF: n, 2, # and a space.
static_assert(kAscii.size() == 256);

const std::unordered_map<char32_t, uint8_t> &reverse_table() {
  static const auto table = [] {
    std::unordered_map<char32_t, uint8_t> m;
    // Counting down lets the lowest code win should a code point be listed twice. Code 0 stays out
    // because it shares U+0020 with code 0x20.
    for (int i = 255; i >= 1; --i) m[kToUnicode[i]] = static_cast<uint8_t>(i);
    return m;
  }();
  return table;
}

}  // namespace

char32_t to_unicode(uint8_t code) { return kToUnicode[code]; }

std::optional<uint8_t> from_unicode(char32_t cp) {
  // ASCII is answered before the map, so control characters keep their own numbers: U+0001 and
  // U+263A both give byte 1.
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  if (cp == 0xA0) return 0xFF;  // no-break space
  const auto &m = reverse_table();
  auto it = m.find(cp);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

namespace {

struct Near {
  char32_t cp;
  const char *form;
};
// Punctuation and signs of today's keyboards and word processors.
constexpr Near kNearForms[] = {
    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},
    {0x2212, "-"},   {0x00AD, "-"},   {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},
    {0x2032, "'"},   {0x00B4, "'"},   {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""},
    {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},   {0x2026, "..."}, {0x20AC, "EUR"}, {0x2122, "TM"},
    {0x00A9, "(C)"}, {0x00AE, "(R)"}, {0x00D7, "x"},   {0x2044, "/"},   {0x00A6, "|"},
    {0x00B8, ","},   {0x00A8, "\""}, {0x00AF, "-"},   {0x00B3, "3"},   {0x00B9, "1"},   {0x00BE, "3/4"},
    {0x0152, "OE"},  {0x0153, "oe"},  {0x00D8, "O"},   {0x00F8, "o"},   {0x00DE, "Th"},
    {0x00FE, "th"},  {0x00D0, "D"},   {0x00F0, "d"},   {0x0141, "L"},   {0x0142, "l"},   {0x0110, "D"},
    {0x0111, "d"},   {0x2002, " "},   {0x2003, " "},   {0x2009, " "},   {0x202F, " "},   {0x2007, " "},
};
// Latin-1 and Latin Extended-A letters: the letter without its mark.
constexpr std::string_view kLatin1Letters =  // U+00C0 to U+00FF
    "AAAAAAACEEEEIIII" "DNOOOOOxOUUUUYTs" "aaaaaaaceeeeiiii" "dnooooo/ouuuuyty";
// One character per code point, so a missing one would shift all that follow. U+010D, for example,
// is at offset 13, which holds c.
constexpr std::string_view kLatinExtendedA =  // U+0100 to U+017F
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

}  // namespace

std::string nearest_form(char32_t cp) {
  if (auto b = from_unicode(cp)) return std::string(1, static_cast<char>(*b));
  // The list is searched before the letter tables and so overrides them: U+00DE gives Th, although
  // kLatin1Letters has a T in its place.
  for (const Near &n : kNearForms)
    if (n.cp == cp) return n.form;
  if (cp >= 0xC0 && cp <= 0xFF) return std::string(1, kLatin1Letters[cp - 0xC0]);
  if (cp >= 0x100 && cp < 0x100 + kLatinExtendedA.size()) return std::string(1, kLatinExtendedA[cp - 0x100]);
  return "?";
}

namespace {

// The nearest forms of several characters, in the order of kNearForms.
constexpr auto kStandIns = [] {
  // Pointers to the longer forms fill the front and the rest stay null, so the first null ends the
  // list. U+2026 gets number 0, U+20AC 1 and U+2122 2; a longer form added ahead of them in
  // kNearForms would shift these numbers.
  std::array<const Near *, std::size(kNearForms)> out{};
  size_t n = 0;
  for (const Near &near : kNearForms)
    if (near.form[0] && near.form[1]) out[n++] = &near;
  return out;
}();

// The stand-in keys' scan codes number them.
static_assert(std::count_if(kStandIns.begin(), kStandIns.end(), [](const Near *n) { return n != nullptr; }) <=
              key::stand_ins_most);

}  // namespace

std::optional<int> stand_in_number(char32_t cp) {
  for (size_t i = 0; i < kStandIns.size() && kStandIns[i]; ++i)
    if (kStandIns[i]->cp == cp) return static_cast<int>(i);
  return std::nullopt;
}

std::string_view stand_in_form(int number) {
  // The sign is tested before the cast, which would turn a negative number into a huge index.
  if (number < 0 || static_cast<size_t>(number) >= kStandIns.size() || !kStandIns[number]) return {};
  return kStandIns[number]->form;
}

std::string page_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    auto b = static_cast<unsigned char>(utf8[0]);
    if (b >= 0x20 && b < 0x7F) {  // printable ASCII is itself
      out += utf8[0];
      utf8.remove_prefix(1);
      continue;
    }
    char32_t cp = next_utf8(utf8);  // a byte that is not UTF-8 is U+FFFD, whose nearest form is "?"
    // from_unicode hands control characters back as bytes, so they become ? before nearest_form
    // can see them. Bytes below 0x20 can still come out, but then they stand for glyphs: U+263A
    // gives byte 1.
    out += cp < 0x20 || cp == 0x7F ? std::string("?") : nearest_form(cp);
  }
  return out;
}

// The lead byte tells the length, and each byte after it carries six bits. U+2502 takes the
// three-byte branch and becomes E2 94 82.
void append_utf8(std::string &out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t run = 0;  // printable ASCII is itself: each run of it goes in whole
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) continue;
    // Flushes the ASCII gathered since the last converted byte. For the bytes 41 01 42, A is
    // appended at i = 1, then the UTF-8 of U+263A, and run moves to 2.
    out.append(bytes, run, i - run);
    append_utf8(out, to_unicode(c));
    run = i + 1;
  }
  // The run still open at the end, B in that example. When the last byte was converted, run equals
  // the size and this appends nothing.
  out.append(bytes, run, bytes.size() - run);
  return out;
}

char32_t next_utf8(std::string_view &in) {
  // The same value as a decoded U+0000, so a caller that must tell them apart tests for empty
  // input first, as page_text does.
  if (in.empty()) return 0;
  auto b0 = static_cast<unsigned char>(in[0]);
  // The high bits of the lead byte give the length: 110 two bytes, 1110 three, 11110 four. A
  // continuation byte with no lead before it gets 0.
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || in.size() < static_cast<size_t>(len)) {
    in.remove_prefix(1);
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(in[i]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is dropped, so the byte that broke the sequence is read afresh: E2 41
      // gives U+FFFD and then A.
      in.remove_prefix(1);
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  in.remove_prefix(len);
  return cp;
}

char ascii_fallback(uint8_t code) { return kAscii[code]; }

}  // namespace cp437
