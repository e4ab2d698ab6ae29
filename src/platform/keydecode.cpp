// The key decoder: terminal input bytes to PC key words.
#include "platform/keydecode.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

// Turns the bytes at the front of a terminal's input into one PC key word at a time.
// KeyDecoder::decode chooses by the first byte: Esc goes to decode_escape, bytes from 0x80 to
// decode_utf8, the rest to plain_byte. decode_escape tries the strings given to add_sequence, then
// the built-in CSI and SS3 tables, then Alt with a character. A result is a key, nothing (bytes to
// drop) or a request for more input, which is made only while `more` is true. Decoding keeps no
// state, so an unfinished sequence must be passed again from its start with the new bytes added.
constexpr uint8_t kEsc = 0x1B;

struct ByteKey {
  uint8_t byte;
  uint16_t word;
};
struct NumberKey {
  int number;
  uint16_t word;
};
struct WordPair {
  uint16_t from, to;
};

// Control bytes whose PC key is not Ctrl+letter (keys.h covers those).
constexpr ByteKey kControlKeys[] = {
    {0x00, key::ctrl_at},  // Ctrl+@ / Ctrl+Space
    {0x1C, key::ctrl_backslash},
    {0x1D, key::ctrl_right_bracket},
    {0x1E, key::ctrl_caret},
    {0x1F, key::ctrl_underscore},
};

// Final bytes of CSI sequences (Esc [ ... final).
constexpr ByteKey kCsiFinal[] = {
    {'A', key::up},   {'B', key::down}, {'C', key::right}, {'D', key::left},
    {'H', key::home}, {'F', key::end},  {'P', key::f(1)},  {'Q', key::f(2)},
    {'R', key::f(3)}, {'S', key::f(4)}, {'Z', key::shift_tab},
    {'a', key::up},   {'b', key::down}, {'c', key::right}, {'d', key::left},  // rxvt Shift+arrows
};

// Numbers of Esc [ n ~ (vt220 style; 7 and 8 are rxvt's Home and End).
constexpr NumberKey kCsiTilde[] = {
    {1, key::home},    {2, key::ins},     {3, key::del},     {4, key::end},     {5, key::pgup},
    {6, key::pgdn},    {7, key::home},    {8, key::end},     {11, key::f(1)},   {12, key::f(2)},
    {13, key::f(3)},   {14, key::f(4)},   {15, key::f(5)},   {17, key::f(6)},   {18, key::f(7)},
    {19, key::f(8)},   {20, key::f(9)},   {21, key::f(10)},
};

// Linux console F1-F5: Esc [ [ A ... Esc [ [ E.
constexpr ByteKey kLinuxConsoleF[] = {
    {'A', key::f(1)}, {'B', key::f(2)}, {'C', key::f(3)}, {'D', key::f(4)}, {'E', key::f(5)},
};

// Final bytes of SS3 sequences (Esc O final): application cursor keys,
// F1-F4 and the numeric keypad in application mode.
constexpr ByteKey kSs3Final[] = {
    {'A', key::up},   {'B', key::down},   {'C', key::right}, {'D', key::left},
    {'H', key::home}, {'F', key::end},    {'P', key::f(1)},  {'Q', key::f(2)},
    {'R', key::f(3)}, {'S', key::f(4)},   {'M', key::enter}, {'a', key::up},
    {'b', key::down}, {'c', key::ctrl_right}, {'d', key::ctrl_left},  // rxvt Ctrl+arrows
    // the keypad's characters
    {'j', key_word_for_char('*')}, {'k', key_word_for_char('+')}, {'l', key_word_for_char(',')},
    {'m', key_word_for_char('-')}, {'n', key_word_for_char('.')}, {'o', key_word_for_char('/')},
    {'X', key_word_for_char('=')}, {'p', key_word_for_char('0')}, {'q', key_word_for_char('1')},
    {'r', key_word_for_char('2')}, {'s', key_word_for_char('3')}, {'t', key_word_for_char('4')},
    {'u', key_word_for_char('5')}, {'v', key_word_for_char('6')}, {'w', key_word_for_char('7')},
    {'x', key_word_for_char('8')}, {'y', key_word_for_char('9')},
};

// Keys that the PC keyboard gives a word of their own with Ctrl held.
constexpr WordPair kCtrlWords[] = {
    {key::left, key::ctrl_left}, {key::right, key::ctrl_right}, {key::home, key::ctrl_home},
    {key::end, key::ctrl_end},   {key::pgup, key::ctrl_pgup},   {key::pgdn, key::ctrl_pgdn},
};

// Alt with a key that has a PC Alt word other than its scan code alone.
constexpr ByteKey kAltWords[] = {
    {'1', key::f(1)}, {'2', key::f(2)}, {'3', key::f(3)}, {'4', key::f(4)}, {'5', key::f(5)},
    {'6', key::f(6)}, {'7', key::f(7)}, {'8', key::f(8)}, {'9', key::f(9)}, {'0', key::f(10)},
    {'-', key::alt_minus}, {'=', key::alt_equals},
};

// Terminfo capability names with the key each stands for. Several names may share a word, as khome
// and ka1 do; the byte strings themselves differ by terminal and go in through add_sequence.
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kf1", key::f(1)}, {"kf2", key::f(2)}, {"kf3", key::f(3)}, {"kf4", key::f(4)},
    {"kf5", key::f(5)}, {"kf6", key::f(6)}, {"kf7", key::f(7)}, {"kf8", key::f(8)},
    {"kf9", key::f(9)}, {"kf10", key::f(10)}, {"kcuu1", key::up}, {"kcud1", key::down},
    {"kcub1", key::left}, {"kcuf1", key::right}, {"khome", key::home}, {"kend", key::end},
    {"kpp", key::pgup}, {"knp", key::pgdn}, {"kich1", key::ins}, {"kdch1", key::del},
    {"kcbt", key::shift_tab}, {"ka1", key::home}, {"ka3", key::pgup}, {"kc1", key::end},
    {"kc3", key::pgdn}, {"kent", key::enter},
};

const ByteKey *find_in(std::span<const ByteKey> table, uint8_t b) {
  for (const auto &e : table)
    if (e.byte == b) return &e;
  return nullptr;
}

DecodedKey key_of(uint16_t word, size_t used) { return {DecodedKey::key, word, used}; }
DecodedKey none_of(size_t used) { return {DecodedKey::none, 0, used}; }
// Uses no bytes: the input stays as it is until more has come.
const DecodedKey kNeedMore{DecodedKey::need_more, 0, 0};

// The range from f1 to f10 also takes in words that carry a character, so the character part must
// be 0.
bool is_fkey(uint16_t word) { return key::char_of(word) == 0 && word >= key::f1 && word <= key::f10; }

// Shift = 1, Alt = 2, Ctrl = 4, as xterm counts them (its parameter is 1 + these).
uint16_t with_modifiers(uint16_t word, int mods) {
  // A function key has one word per modifier, so with several held Alt wins over Ctrl and Ctrl
  // over Shift: mods 5 (Shift+Ctrl) on F3 gives ctrl_f(3).
  if (is_fkey(word)) {
    int n = key::scan_of(word) - key::scan_of(key::f1) + 1;
    if (mods & 2) return key::alt_f(n);
    if (mods & 4) return key::ctrl_f(n);
    if (mods & 1) return key::shift_f(n);
    return word;
  }
  // Other keys change only for Ctrl without Alt, and only if kCtrlWords lists them; Shift+Left
  // stays left.
  if ((mods & 4) && !(mods & 2))
    for (const auto &p : kCtrlWords)
      if (p.from == word) return p.to;
  return word;
}

uint16_t alt_of(uint16_t word) {
  uint8_t ch = key::char_of(word);
  // Alt with a letter is the letter's scan code with no character, the same for both cases.
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return key::word(key::scan_of(word), 0);
  if (const ByteKey *a = find_in(kAltWords, ch)) return a->word;
  return word;  // no Alt word of its own: the key itself
}

uint16_t plain_byte(uint8_t b) {
  if (const ByteKey *c = find_in(kControlKeys, b)) return c->word;
  return key_word_for_char(b);
}

DecodedKey decode_utf8(std::string_view in, bool more) {
  auto b0 = static_cast<uint8_t>(in[0]);
  // C0, C1 and F5 upward start no valid UTF-8, and 80 to BF only continue it; such a byte is
  // dropped alone.
  size_t len = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
  if (len == 0) return none_of(1);
  size_t have = std::min(len, in.size());
  // What has arrived is checked before waiting for the rest, so a broken sequence is given up at
  // once. Only its lead byte goes: after E2 41, the 41 is still decoded as A.
  for (size_t i = 1; i < have; ++i)
    if ((static_cast<uint8_t>(in[i]) & 0xC0) != 0x80) return none_of(1);
  if (have < len) return more ? kNeedMore : none_of(have);
  std::string_view s = in.substr(0, len);
  char32_t cp = cp437::next_utf8(s);
  // next_utf8 looks at bit patterns only, so overlong forms, surrogates and values past U+10FFFF
  // are caught here: E0 80 80 decodes to 0 and is dropped. Two-byte forms need no test, since C2
  // is the lowest lead let in.
  bool valid = !(len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) &&
               !(len == 4 && (cp < 0x10000 || cp > 0x10FFFF));
  if (!valid) return none_of(len);
  // For a code from 0x80 up the word is the byte itself: U+00E9 gives 0x0082.
  if (auto code = cp437::from_unicode(cp); code && *code >= 0x80) return key_of(*code, len);
  if (cp < 0xA0 && cp != 0x85) return none_of(len);  // C1 controls: no character
  if (std::optional<int> n = cp437::stand_in_number(cp)) return key_of(key::stand_in(*n), len);  // "EUR": one key
  // Forms of several characters were taken by the line above, so the first byte is the whole form:
  // U+2014 is typed as the - key.
  return key_of(key_word_for_char(static_cast<uint8_t>(cp437::nearest_form(cp).front())), len);
}

// Parameters of a CSI or SS3 sequence: the numbers before the final byte.
struct Params {
  int first = 0, second = 0, count = 0;
  bool private_marker = false;
};

// "1;5" gives first 1, second 5, count 2, and an empty string gives count 0. Parameters past the
// second are counted but their values are not kept.
Params parse_params(std::string_view p) {
  Params r;
  if (!p.empty() && (p[0] == '<' || p[0] == '=' || p[0] == '>' || p[0] == '?')) r.private_marker = true;
  int value = 0, index = 0;
  bool digits = false;
  auto store = [&] {
    if (index == 0) r.first = value;
    if (index == 1) r.second = value;
    r.count = index + 1;
  };
  for (char c : p) {
    if (c >= '0' && c <= '9') {
      // Digits stop counting once the value reaches 10000, so it never exceeds 99999 and a long
      // run of them cannot overflow.
      if (value < 10000) value = value * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      store();
      ++index;
      value = 0;
      digits = false;
    }
  }
  // The last number has no semicolon after it and is stored here; a trailing semicolon counts as
  // one more parameter of 0.
  if (digits || index > 0) store();
  return r;
}

// xterm's modifier parameter (2 = Shift ... 8 = Shift+Alt+Ctrl) as bits.
int modifier_bits(int param) { return param >= 2 && param <= 16 ? (param - 1) & 7 : 0; }

DecodedKey csi_key(uint8_t final, const Params &p, size_t used) {
  if (p.private_marker) return none_of(used);
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // With ~ the modifier is the second parameter, while rxvt tells it by the final byte: Esc [ 11
    // ; 2 ~ is Shift+F1, and Esc [ 5 ^ is Ctrl+PgUp.
    int mods = final == '$' ? 1 : final == '^' ? 4 : final == '@' ? 5 : modifier_bits(p.second);
    for (const auto &t : kCsiTilde)
      if (t.number == p.first) return key_of(with_modifiers(t.word, mods), used);
    return none_of(used);
  }
  if (const ByteKey *f = find_in(kCsiFinal, final)) {
    // A lone parameter above 1 is taken as the modifier too, so Esc [ 1 ; 5 C and Esc [ 5 C both
    // give ctrl_right.
    int mods = modifier_bits(p.count >= 2 ? p.second : p.first > 1 ? p.first : 0);
    return key_of(with_modifiers(f->word, mods), used);
  }
  return none_of(used);
}

// Esc [ ...: parameters 30h-3Fh, intermediates 20h-2Fh, a final 40h-7Eh
// (rxvt also ends modified keys with '$').
DecodedKey decode_csi(std::string_view in, bool more) {
  if (in.size() == 2) return more ? kNeedMore : key_of(alt_of(key_word_for_char('[')), 2);
  // Must come before the general scan, which would take this second [ for a final byte and leave
  // the letter behind as a key.
  if (in[2] == '[') {  // Linux console
    if (in.size() == 3) return more ? kNeedMore : none_of(3);
    auto c = static_cast<uint8_t>(in[3]);
    if (const ByteKey *f = find_in(kLinuxConsoleF, c)) return key_of(f->word, 4);
    return none_of(c >= 0x40 && c <= 0x7E ? 4 : 3);
  }
  size_t i = 2;
  while (i < in.size() && static_cast<uint8_t>(in[i]) >= 0x30 && static_cast<uint8_t>(in[i]) <= 0x3F) ++i;
  size_t params_end = i;
  // $ lies in the intermediate range but ends rxvt's Shift keys, so the scan stops at it.
  while (i < in.size() && in[i] != '$' && static_cast<uint8_t>(in[i]) >= 0x20 && static_cast<uint8_t>(in[i]) <= 0x2F)
    ++i;
  // At max_key_sequence bytes without a final byte the wait ends and everything scanned is
  // dropped.
  if (i == in.size()) return more && i < max_key_sequence ? kNeedMore : none_of(i);
  auto final = static_cast<uint8_t>(in[i]);
  // The offending byte itself is kept: from Esc [ 1 Esc [ A three bytes go, and the up arrow is
  // read next.
  if (final != '$' && (final < 0x40 || final > 0x7E)) return none_of(i);  // broken off: drop what came
  if (params_end != i && final != '$') return none_of(i + 1);               // intermediates: no key of ours
  return csi_key(final, parse_params(in.substr(2, params_end - 2)), i + 1);
}

// Esc O [modifier] final.
DecodedKey decode_ss3(std::string_view in, bool more) {
  if (in.size() == 2) return more ? kNeedMore : key_of(alt_of(key_word_for_char('O')), 2);
  size_t i = 2;
  while (i < in.size() && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';')) ++i;
  if (i == in.size()) return more && i < max_key_sequence ? kNeedMore : none_of(i);
  auto final = static_cast<uint8_t>(in[i]);
  if (const ByteKey *f = find_in(kSs3Final, final)) {
    Params p = parse_params(in.substr(2, i - 2));
    int mods = modifier_bits(p.count >= 2 ? p.second : p.first);
    return key_of(with_modifiers(f->word, mods), i + 1);
  }
  // No SS3 sequence goes on this way, so it was Alt+O, and the third byte is left for the next
  // call.
  if (i == 2 && (final < 0x40 || final > 0x7E)) return key_of(alt_of(key_word_for_char('O')), 2);
  return none_of(final >= 0x40 && final <= 0x7E ? i + 1 : i);
}

}  // namespace

std::span<const TerminfoKey> terminfo_keys() { return kTerminfoKeys; }

void KeyDecoder::add_sequence(std::string_view bytes, uint16_t word) {
  // Only decode_escape consults these strings, so one without a leading Esc would never match, and
  // a bare Esc would take over the Esc key. Such strings are ignored without notice.
  if (bytes.size() < 2 || bytes.size() > max_key_sequence || static_cast<uint8_t>(bytes[0]) != kEsc) return;
  for (auto &s : sequences_)
    if (s.bytes == bytes) {
      // The latest word for a string wins, and no string is stored twice.
      s.word = word;
      return;
    }
  sequences_.push_back({std::string(bytes), word});
}

DecodedKey KeyDecoder::decode(std::string_view in, bool more) const {
  if (in.empty()) return more ? kNeedMore : none_of(0);
  auto b = static_cast<uint8_t>(in[0]);
  if (b == kEsc) return decode_escape(in, more);
  if (b >= 0x80) return decode_utf8(in, more);
  return key_of(plain_byte(b), 1);
}

DecodedKey KeyDecoder::decode_escape(std::string_view in, bool more) const {
  // The terminal's own strings first, the longest that matches.
  const Sequence *best = nullptr;
  bool longer_possible = false;
  for (const auto &s : sequences_) {
    if (in.size() >= s.bytes.size()) {
      if (in.substr(0, s.bytes.size()) == s.bytes && (!best || s.bytes.size() > best->bytes.size())) best = &s;
    } else if (std::string_view(s.bytes).substr(0, in.size()) == in) {
      longer_possible = true;
    }
  }
  // Waits even when a shorter string already matches, so that the longer one can win. Once `more`
  // is false, the best match so far is taken.
  if (more && longer_possible) return kNeedMore;
  if (best) return key_of(best->word, best->bytes.size());

  // A lone Esc may be the key or the start of a sequence; it counts as the key only when nothing
  // more is to come.
  if (in.size() == 1) return more ? kNeedMore : key_of(key::esc, 1);
  if (in[1] == '[') return decode_csi(in, more);
  if (in[1] == 'O') return decode_ss3(in, more);
  if (static_cast<uint8_t>(in[1]) == kEsc) {
    // Esc before a cursor or function key's sequence (rxvt's Alt); otherwise
    // Esc pressed twice, the first of them now.
    if (in.size() == 2) return more ? kNeedMore : key_of(key::esc, 1);
    if (in[2] != '[' && in[2] != 'O') return key_of(key::esc, 1);
    DecodedKey rest = decode_escape(in.substr(1), more);
    if (rest.kind == DecodedKey::need_more) return rest;
    // Two bytes or fewer mean a bare Esc [ or Esc O was read as Alt with a character, not a cursor
    // or function key. One Esc is then given and the rest left; a real sequence such as Esc Esc [
    // A gives up with 4 bytes used.
    if (rest.kind != DecodedKey::key || rest.used <= 2) return key_of(key::esc, 1);
    return key_of(rest.word, rest.used + 1);
  }
  // Esc and a character: Alt with that key.
  DecodedKey rest = decode(in.substr(1), more);
  // The character after Esc may be UTF-8 that is still incomplete; the Esc then waits with it.
  if (rest.kind == DecodedKey::need_more) return rest;
  // The Esc goes together with the bytes that made no character, so it does not turn up as a key
  // press.
  if (rest.kind == DecodedKey::none) return none_of(rest.used + 1);
  return key_of(alt_of(rest.word), rest.used + 1);
}
