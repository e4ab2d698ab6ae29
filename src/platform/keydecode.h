// Turning the bytes a terminal sends for keystrokes into PC key words.
//
// Plain bytes are characters (UTF-8 turned into the PC character set),
// escape sequences are the function, cursor and editing keys in the forms
// xterm, tmux/screen and the Linux console send them, plus any strings the
// terminal's own description names. Esc followed at once by a key is Alt
// with that key; Alt+1 ... Alt+9, Alt+0 give F1 ... F10.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct DecodedKey {
  enum Kind : uint8_t {
    key,        // `word` is a keystroke; `used` bytes make it up
    none,       // `used` bytes make up something that is no PC key (dropped)
    need_more,  // the bytes so far begin a longer sequence: wait for more
  };
  Kind kind = none;
  uint16_t word = 0;  // a typed character the PC's set lacks: its nearest form's
                      // character, or the stand-in key of a form of several
  size_t used = 0;
};

// A key as the terminal description (terminfo) names its string.
struct TerminfoKey {
  const char *capname;
  uint16_t word;
};
// The terminfo key strings worth asking for, with their key words.
std::span<const TerminfoKey> terminfo_keys();

// The longest escape sequence waited for; a longer one is dropped as garbage.
inline constexpr size_t max_key_sequence = 32;

class KeyDecoder {
 public:
  // A terminal's own string for a key. Only escape sequences (Esc and at
  // least one more byte, at most max_key_sequence) are taken; plain
  // characters always stand for themselves.
  void add_sequence(std::string_view bytes, uint16_t word);

  // The keystroke at the front of `in`. `more_may_follow` says that further
  // bytes of the same keystroke may still arrive (the Esc delay has not run
  // out); without it the answer is never need_more and always uses at least
  // one byte of a non-empty `in`.
  DecodedKey decode(std::string_view in, bool more_may_follow) const;

 private:
  DecodedKey decode_escape(std::string_view in, bool more) const;

  struct Sequence {
    std::string bytes;
    uint16_t word;
  };
  std::vector<Sequence> sequences_;
};
