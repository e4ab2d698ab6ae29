/*
 * Turns terminal bytes into the PC's 16-bit key words, scan code in the high byte and character in
 * the low one, and checks the results. The decoder gets the bytes held so far and a flag saying
 * whether more may follow, and answers with a kind, a word and the count of bytes used. The caller
 * removes those bytes and asks again; on need_more it keeps them, then retries with the flag false
 * once the wait is over. Added sequences stay in the decoder object, so each test makes its own.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keydecode.h"
#include "platform/keys.h"
#include "platform/script_platform.h"

namespace {

// Every key of the bytes, as if nothing more is coming.
std::vector<uint16_t> decode_all(const KeyDecoder &d, std::string in) {
  // Decodes until the string is empty, taking off what each call used. A result that is neither a
  // key nor need_more still uses up its bytes but adds no word, so dropped garbage shows as an
  // empty list.
  std::vector<uint16_t> keys;
  while (!in.empty()) {
    DecodedKey k = d.decode(in, false);
    EXPECT_NE(k.kind, DecodedKey::need_more);
    EXPECT_GE(k.used, 1u);
    // EXPECT lets the test run on after a failure, so without this break a call that used nothing
    // would repeat for ever.
    if (k.used == 0) break;
    if (k.kind == DecodedKey::key) keys.push_back(k.word);
    in.erase(0, std::min(k.used, in.size()));
  }
  return keys;
}

struct Case {
  const char *bytes;
  uint16_t word;
};

// One keystroke each, in the forms xterm, tmux/screen, rxvt and the Linux console send.
const Case kKeys[] = {
    {"\r", key::enter},         {"\n", key::enter},          {"\x1b", key::esc},
    {"\x08", key::backspace},   {"\x7f", key::backspace},    {"\t", key::tab},
    {" ", key::space},          {"`", key::backquote},       {"~", key::tilde},
    {"a", 0x1E61},              {"A", 0x1E41},               {"1", 0x0231},
    {"z", 0x2C7A},              {"{", 0x1A7B},               {"\x03", 0x2E03},  // Ctrl+C
    {"\x01", 0x1E01},           {"\x1a", 0x2C1A},            {"\xc3\xa9", 0x0082},  // é
    {"\xc3\x87", 0x0080},       {"\xe2\x95\x94", 0x00C9},    {"\xc2\xa0", 0x00FF},
    {"\x1bOP", key::f(1)},      {"\x1b[11~", key::f(1)},     {"\x1b[[A", key::f(1)},
    {"\x1bOQ", key::f(2)},      {"\x1b[12~", key::f(2)},     {"\x1b[[B", key::f(2)},
    {"\x1bOR", key::f(3)},      {"\x1b[13~", key::f(3)},     {"\x1b[[C", key::f(3)},
    {"\x1bOS", key::f(4)},      {"\x1b[14~", key::f(4)},     {"\x1b[[D", key::f(4)},
    {"\x1b[15~", key::f(5)},    {"\x1b[[E", key::f(5)},      {"\x1b[17~", key::f(6)},
    {"\x1b[18~", key::f(7)},    {"\x1b[19~", key::f(8)},     {"\x1b[20~", key::f(9)},
    {"\x1b[21~", key::f(10)},   {"\x1b[A", key::up},         {"\x1bOA", key::up},
    {"\x1b[B", key::down},      {"\x1bOB", key::down},       {"\x1b[C", key::right},
    {"\x1bOC", key::right},     {"\x1b[D", key::left},       {"\x1bOD", key::left},
    {"\x1b[H", key::home},      {"\x1bOH", key::home},       {"\x1b[1~", key::home},
    {"\x1b[7~", key::home},     {"\x1b[F", key::end},        {"\x1bOF", key::end},
    {"\x1b[4~", key::end},      {"\x1b[8~", key::end},       {"\x1b[5~", key::pgup},
    {"\x1b[6~", key::pgdn},     {"\x1b[2~", key::ins},       {"\x1b[3~", key::del},
    {"\x1bOM", key::enter},     {"\x1b[Z", 0x0F00},          // Shift+Tab
    // Alt+digit is a function key; Alt+letter the letter's scan code.
    {"\x1b" "1", key::f(1)},    {"\x1b" "2", key::f(2)},     {"\x1b" "3", key::f(3)},
    {"\x1b" "4", key::f(4)},    {"\x1b" "5", key::f(5)},     {"\x1b" "6", key::f(6)},
    {"\x1b" "7", key::f(7)},    {"\x1b" "8", key::f(8)},     {"\x1b" "9", key::f(9)},
    {"\x1b" "0", key::f(10)},   {"\x1bx", 0x2D00},           {"\x1bX", 0x2D00},
    {"\x1bO", 0x1800},          // Alt+O, nothing after it
    // Modifiers: ignored, or the PC's own word where it has one.
    {"\x1b[1;5A", key::up},     {"\x1b[1;2B", key::down},    {"\x1b[1;5D", 0x7300},
    {"\x1b[1;5C", 0x7400},      {"\x1b[5;5~", 0x8400},       {"\x1b[1;2P", 0x5400},
    {"\x1bO2P", 0x5400},        {"\x1b[15;5~", 0x6200},      {"\x1b[21;3~", 0x7100},
    {"\x1b[3;2~", key::del},    {"\x1b[2$", key::ins},       {"\x1b\x1b[A", key::up},
};

TEST(KeyDecode, EveryKeyForm) {
  KeyDecoder d;
  for (const Case &c : kKeys) {
    std::string in = c.bytes;
    DecodedKey k = d.decode(in, false);
    EXPECT_EQ(k.kind, DecodedKey::key) << testing::PrintToString(in);
    EXPECT_EQ(k.word, c.word) << testing::PrintToString(in);
    EXPECT_EQ(k.used, in.size()) << testing::PrintToString(in);
  }
}

TEST(KeyDecode, EveryPrintableCharacterHasItsScanCode) {
  KeyDecoder d;
  for (int ch = 0x20; ch < 0x7F; ++ch) {
    std::string in(1, static_cast<char>(ch));
    // Even with more bytes possible a printable character is complete, so it must come back at
    // once. 0x7F is outside the loop because it is Backspace.
    DecodedKey k = d.decode(in, true);
    ASSERT_EQ(k.kind, DecodedKey::key);
    EXPECT_EQ(k.word, key_word_for_char(static_cast<uint8_t>(ch)));
    EXPECT_NE(k.word >> 8, 0) << ch;
  }
}

TEST(KeyDecode, KeysFollowingEachOther) {
  KeyDecoder d;
  EXPECT_EQ(decode_all(d, "\x1b[Aab\x1bOP\r"),
            (std::vector<uint16_t>{key::up, 0x1E61, 0x3062, key::f(1), key::enter}));
  EXPECT_EQ(decode_all(d, "\x1b\x1b"), (std::vector<uint16_t>{key::esc, key::esc}));
  EXPECT_EQ(decode_all(d, "\x1b[A\x1b"), (std::vector<uint16_t>{key::up, key::esc}));
  // An Esc before another Esc is a key by itself unless a whole sequence follows: here the second
  // Esc joins the a as Alt+A, 0x1E00, while \x1b\x1b[A in the table is one Up. The literal is
  // split because a is a hex digit and would be read into the escape.
  EXPECT_EQ(decode_all(d, "\x1b\x1b" "a"), (std::vector<uint16_t>{key::esc, 0x1E00}));
  EXPECT_EQ(decode_all(d, "\x1b\x1bO"), (std::vector<uint16_t>{key::esc, 0x1800}));
}

TEST(KeyDecode, AFloodOfEscIsOneEscEach) {
  KeyDecoder d;
  std::string flood(100000, '\x1b');
  DecodedKey k = d.decode(flood, true);  // no waiting for the rest of a flood
  EXPECT_EQ(k.kind, DecodedKey::key);
  // A single Esc with more possible gives need_more, but in a long run the first is settled at
  // once and uses only its own byte.
  EXPECT_EQ(k.used, 1u);
  EXPECT_EQ(decode_all(d, flood).size(), flood.size());
}

TEST(KeyDecode, BeginningsOfSequencesWaitForMore) {
  KeyDecoder d;
  // Each piece begins a longer form: 0xC3 opens a two-byte UTF-8 character, \xe2\x95 lacks its
  // third byte, and \x1b\xc3 is Alt with half a character. Settling too early would let the rest
  // arrive as typed text.
  for (const char *partial : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1b[1;5", "\x1b[15", "\x1bO", "\x1bO2",
                              "\x1b[[", "\xc3", "\xe2\x95", "\x1b\xc3"}) {
    DecodedKey k = d.decode(partial, true);
    EXPECT_EQ(k.kind, DecodedKey::need_more) << testing::PrintToString(std::string(partial));
  }
  // When nothing more came in time: a lone Esc is Esc, cut-off sequences give nothing.
  EXPECT_EQ(decode_all(d, "\x1b"), (std::vector<uint16_t>{key::esc}));
  EXPECT_EQ(decode_all(d, "\x1b[1;5"), (std::vector<uint16_t>{}));
  EXPECT_EQ(decode_all(d, "\xe2\x95"), (std::vector<uint16_t>{}));
}

TEST(KeyDecode, GarbageIsDroppedAndWhatFollowsStillCounts) {
  KeyDecoder d;
  EXPECT_EQ(decode_all(d, "\x1b[?1;2c"), (std::vector<uint16_t>{}));  // a terminal's report
  // 0x80 is a continuation byte with no lead, 0xFF does not occur in UTF-8, and \xc0\xaf is an
  // overlong spelling of the slash, which must not be accepted as one. That leaves q.
  EXPECT_EQ(decode_all(d, "\x80\xff\xc0\xafq"), (std::vector<uint16_t>{0x1071}));
  EXPECT_EQ(decode_all(d, "\x1b[99~x"), (std::vector<uint16_t>{0x2D78}));
  // A control byte cuts the sequence short: the sequence is dropped, but the byte itself is kept
  // and counts as Ctrl+A.
  EXPECT_EQ(decode_all(d, "\x1b[1;2\x01"), (std::vector<uint16_t>{0x1E01}));
  EXPECT_EQ(decode_all(d, "\xe2\x82\xac"), (std::vector<uint16_t>{key::stand_in(*cp437::stand_in_number(0x20AC))}));  // "EUR"
  EXPECT_EQ(decode_all(d, "\xed\xa0\x80" "b"), (std::vector<uint16_t>{0x3062}));  // a surrogate
  std::string runaway = "\x1b[" + std::string(60, '1') + "~";
  EXPECT_EQ(decode_all(d, runaway), (std::vector<uint16_t>{}));
}

TEST(KeyDecode, TerminalOwnStringsComeFirst) {
  KeyDecoder d;
  d.add_sequence("\x1b[24~", key::f(10));
  d.add_sequence("q", key::f(9));  // plain characters always stand for themselves
  EXPECT_EQ(d.decode("\x1b[24", true).kind, DecodedKey::need_more);
  DecodedKey k = d.decode("\x1b[24~", false);
  EXPECT_EQ(k.word, key::f(10));
  EXPECT_EQ(k.used, 5u);
  EXPECT_EQ(d.decode("q", false).word, 0x1071);
  bool has_f1 = false;
  for (const TerminfoKey &t : terminfo_keys()) has_f1 |= std::string(t.capname) == "kf1" && t.word == key::f(1);
  EXPECT_TRUE(has_f1);
}

TEST(KeyDecode, AnyBytesDecodeWithoutFault) {
  KeyDecoder d;
  d.add_sequence("\x1b[24~", key::f(10));
  // About three bytes in four come from this set of sequence parts and UTF-8 pieces, so the input
  // often nearly forms a valid key. The fixed seed makes a failure repeatable.
  const std::string alphabet = "\x1b[O;~0123456789AZaz$^@?\x7f\x08\r\xc3\xa9\xe2\x95\x80\xff\xf0\x9f";
  std::mt19937 rng(437);
  for (int round = 0; round < 20000; ++round) {
    std::string in;
    size_t len = 1 + rng() % 40;
    for (size_t i = 0; i < len; ++i)
      in += rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() & 0xFF);
    bool more = rng() % 2;
    while (!in.empty()) {
      DecodedKey k = d.decode(in, more);
      if (k.kind == DecodedKey::need_more) {
        // need_more is allowed only while more may come. The same bytes are then tried again with
        // the flag false, which stays false for the round, so a second need_more fails the test
        // instead of looping.
        ASSERT_TRUE(more);
        more = false;
        continue;
      }
      ASSERT_GE(k.used, 1u);
      ASSERT_LE(k.used, in.size());
      in.erase(0, k.used);
    }
  }
}

}  // namespace

// Typed characters the PC's set lacks: their nearest form, from the
// terminal's bytes and from a key script alike, each one keystroke, a form
// of several characters ("EUR") a stand-in key.
TEST(KeyDecode, CharactersThePcLacksTypeTheirNearestForm) {
  const struct {
    const char *typed;  // UTF-8
    const char *stored;  // the PC's bytes
  } cases[] = {
      {"\u2014", "-"},      {"\u2013", "-"},       {"\u201cso\u201d", "\"so\""}, {"it\u2019s", "it's"},
      {"\u20ac5", "EUR5"},  {"\u2026", "..."},     {"\u2122", "TM"},             {"\u00a9", "(C)"},
      {"\u0152", "OE"},     {"\u00c0\u00e3", "Aa"}, {"\u0141\u00f3d\u017a", "L\xA2" "dz"},
      {"\u00e9", "\x82"},   {"\u00a0", "\xFF"},    {"\u4e2d", "?"},
  };
  auto text_of = [](uint16_t word) {
    std::string_view form = key::stand_in_form(word);
    return form.empty() ? std::string(1, static_cast<char>(key::char_of(word))) : std::string(form);
  };
  KeyDecoder d;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    std::string want = c.stored, from_terminal;
    std::string in = c.typed;
    size_t keystrokes = 0;
    for (std::string_view rest = in; !rest.empty(); cp437::next_utf8(rest)) ++keystrokes;
    size_t keys = 0;
    while (!in.empty()) {
      DecodedKey k = d.decode(in, false);
      ASSERT_GE(k.used, 1u);
      if (k.kind == DecodedKey::key) from_terminal += text_of(k.word), ++keys;
      in.erase(0, k.used);
    }
    EXPECT_EQ(from_terminal, want);
    EXPECT_EQ(keys, keystrokes);
    ScriptPlatform script(c.typed);
    std::string from_script;
    // Reads one key per typed character; keys_left at zero then shows that the script did not
    // split a form such as EUR into three keys.
    for (size_t i = 0; i < keystrokes; ++i) from_script += text_of(script.read_key());
    EXPECT_EQ(from_script, want);
    EXPECT_EQ(script.keys_left(), 0u);
  }
}
