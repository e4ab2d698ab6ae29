// The key-script platform: the page in memory, keys from a script, a virtual clock, snapshots.
#include "platform/script_platform.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "platform/sound.h"

// Runs the program from a script instead of a terminal. The constructor parses the whole text into
// key, wait and snapshot events, which read_key and the waiting calls consume in order through
// next_. Time is the counter clock_, which moves only when the program waits. An armed wait holds
// back what follows it; when its tick comes, release_after_wait puts one key into buffer_, which
// read_key empties before looking at the events again. When the events run out, a last snapshot is
// taken and ScriptExhausted unwinds the program.
Platform *platform = nullptr;

namespace {

std::string lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

ScriptPlatform::ScriptPlatform(const std::string &script, bool mono) : mono_(mono) {
  std::string_view in = script;
  int line = 1, col = 1;
  auto where = [&](int l, int c) { return "line " + std::to_string(l) + ", column " + std::to_string(c); };
  while (!in.empty()) {
    char c = in.front();
    // Line ends type nothing, so a script may be broken over lines; Enter has to be named, as in
    // {Enter}.
    if (c == '\n') {
      in.remove_prefix(1);
      ++line;
      col = 1;
      continue;
    }
    if (c == '\r') {
      in.remove_prefix(1);
      continue;
    }
    if (c == '{') {
      // A doubled brace types one '{'; this test must come before the search for '}', which would
      // take it for a directive.
      if (in.size() >= 2 && in[1] == '{') {
        events_.push_back({Event::Key, key_word_for_char('{')});
        in.remove_prefix(2);
        col += 2;
        continue;
      }
      size_t close = in.find('}');
      if (close == std::string_view::npos) throw ScriptError("unclosed '{' at " + where(line, col));
      std::string body(in.substr(1, close - 1));
      std::string name = trim(body);
      std::string lname = lower(name);
      // The opening brace's position is kept because the loop below moves line and col past the
      // directive, which may span lines, and errors should name where it starts.
      int l0 = line, c0 = col;
      for (char ch : in.substr(0, close + 1)) {
        if (ch == '\n') ++line, col = 1;
        else ++col;
      }
      in.remove_prefix(close + 1);
      // {# ...} is a comment and ends at the first '}'.
      if (!name.empty() && name[0] == '#') continue;
      if (lname == "snap") {
        events_.push_back({Event::Snap});
      } else if (lname.rfind("wait", 0) == 0 && lname.size() > 4 && std::isspace(static_cast<unsigned char>(lname[4]))) {
        std::string num = trim(lname.substr(4));
        char *end = nullptr;
        unsigned long n = std::strtoul(num.c_str(), &end, 10);
        // strtoul stops at the first character it can't use, so "{Wait 5x}" leaves *end at 'x' and
        // is refused, as is a count above 0xFFFFFF.
        if (num.empty() || *end != '\0' || n > 0xFFFFFFu)
          throw ScriptError("bad {" + name + "} at " + where(l0, c0));
        events_.push_back({Event::Wait, 0, static_cast<uint32_t>(n)});
      } else if (lname.rfind("key", 0) == 0 && lname.size() > 3 && std::isspace(static_cast<unsigned char>(lname[3]))) {
        std::string hex = trim(lname.substr(3));
        char *end = nullptr;
        unsigned long w = std::strtoul(hex.c_str(), &end, 16);
        // The word is given in full: {Key 3B00} is the same key as {F1}, while {Key 3B} is too
        // short.
        if (hex.size() != 4 || *end != '\0') throw ScriptError("bad {" + name + "} at " + where(l0, c0));
        events_.push_back({Event::Key, static_cast<uint16_t>(w)});
      } else if (auto w = key_word_for_name(name)) {
        events_.push_back({Event::Key, *w});
      } else {
        throw ScriptError("unknown key name {" + name + "} at " + where(l0, c0));
      }
      continue;
    }
    // next_utf8 takes the character off the front of `in`, which is what moves the loop on.
    char32_t cp = cp437::next_utf8(in);
    ++col;
    if (cp < 0x80) {
      events_.push_back({Event::Key, key_word_for_char(static_cast<uint8_t>(cp))});
    } else if (auto b = cp437::from_unicode(cp)) {
      events_.push_back({Event::Key, *b});
    } else if (std::optional<int> n = cp437::stand_in_number(cp)) {  // "EUR": one keystroke, as on the terminal
      events_.push_back({Event::Key, key::stand_in(*n)});
    } else {  // typed as its nearest form, as on the terminal
      events_.push_back({Event::Key, key_word_for_char(static_cast<uint8_t>(cp437::nearest_form(cp).front()))});
    }
  }
  arm();  // a wait at the very start counts from tick 0
}

size_t ScriptPlatform::keys_left() const {
  // A key released by a wait has left the events for buffer_, so adding the two counts none twice.
  size_t n = buffer_.size();
  for (size_t i = next_; i < events_.size(); ++i)
    if (events_[i].kind == Event::Key) ++n;
  return n;
}

uint16_t ScriptPlatform::read_key() {
  for (;;) {
    if (!buffer_.empty()) {
      uint16_t k = buffer_.front();
      buffer_.pop_front();
      return k;
    }
    if (waiting_) {  // blocked for a key: the rest of the wait passes at once
      // {Wait 0} leaves wait_until_ equal to clock_, and then the clock stays where it is.
      if (clock_ < wait_until_) clock_ = wait_until_;
      release_after_wait();
      continue;
    }
    if (next_ >= events_.size()) {
      finish();
      // The callback runs after the final snapshot and before the throw, while the program's state
      // is still whole.
      if (keys_out_) keys_out_();
      throw ScriptExhausted{};
    }
    const Event &e = events_[next_];
    if (e.kind == Event::Wait) {
      arm();
      continue;
    }
    ++next_;
    if (e.kind == Event::Snap) {
      snap();
      continue;
    }
    // A wait after this key counts from the tick at which the key is read: in "a{Wait 5}b" with
    // 'a' read at tick 10, 'b' comes at tick 15.
    arm();
    return e.key;
  }
}

void ScriptPlatform::arm() {
  // One wait runs at a time; a second one stays in the events until release_after_wait arms it.
  if (waiting_ || next_ >= events_.size() || events_[next_].kind != Event::Wait) return;
  waiting_ = true;
  wait_until_ = clock_ + events_[next_].ticks;
  ++next_;
}

// The wait is over: what follows it happens at this tick. Snapshots are
// taken, one key is typed, and a further wait starts counting.
void ScriptPlatform::release_after_wait() {
  // Must be cleared before arm() is called below, since arm() does nothing while a wait is
  // running.
  waiting_ = false;
  while (next_ < events_.size()) {
    const Event &e = events_[next_];
    if (e.kind == Event::Snap) {
      snap();
      ++next_;
    } else if (e.kind == Event::Key) {
      // Only the first key after a wait is put in the buffer. With "{Wait 5}ab", key_waiting turns
      // true for 'a' at tick 5, but 'b' is handed out only when read_key asks for it.
      buffer_.push_back(e.key);
      ++next_;
      arm();
      return;
    } else {
      arm();
      return;
    }
  }
}

void ScriptPlatform::wait_tick_change(uint32_t from) {
  // The clock steps only if it still shows `from`; a caller with an older tick returns without
  // time passing.
  if (clock_ == from) ++clock_;
  // Tested even when the clock did not step, so a {Wait 0} is released at the next call.
  if (waiting_ && clock_ >= wait_until_) release_after_wait();
}

void ScriptPlatform::speaker_on(uint16_t divisor) {
  if (sounding_) {
    // The same divisor again continues the running tone; a new one ends that tone at this tick and
    // starts another record. sounding_ implies tones_ is not empty, so back() is valid.
    if (tones_.back().divisor == divisor) return;
    tones_.back().off_tick = clock_;
  }
  tones_.push_back({divisor, clock_, clock_});
  sounding_ = true;
  if (sound_) sound_->on(divisor);
}

void ScriptPlatform::speaker_off() {
  if (!sounding_) return;
  tones_.back().off_tick = clock_;
  sounding_ = false;
  if (sound_) sound_->off();
}

void ScriptPlatform::snap() {
  snapshots_.push_back(snapshot_text());
  if (dump_) {
    errno = 0;
    // Flushing each snapshot makes a failed write show up here, at the snapshot it belongs to.
    bool written = std::fputs(snapshots_.back().c_str(), dump_) >= 0 && std::fflush(dump_) == 0;
    // The first failure is kept. EIO fills in when errno was left at 0, because a dump_error_ of 0
    // means success.
    if (!written && dump_error_ == 0) dump_error_ = errno ? errno : EIO;
  }
}

void ScriptPlatform::finish() {
  if (finished_) return;
  finished_ = true;
  snap();
  if (sound_) sound_->finish();
}

std::string snapshot_text() {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "screen\n";
  for (int r = 0; r < pc::rows; ++r) {
    for (int c = 0; c < pc::columns; ++c) cp437::append_utf8(out, cp437::to_unicode(pc::cell_char(c, r)));
    out += '\n';
  }
  out += "attributes\n";
  for (int r = 0; r < pc::rows; ++r) {
    for (int c = 0; c < pc::columns; ++c) {
      uint8_t a = pc::cell_attr(c, r);
      // High half first, two digits a cell: attribute 0x1F is written "1F", so a row is 160
      // digits.
      out += hex[a >> 4];
      out += hex[a & 15];
    }
    out += '\n';
  }
  out += "cursor " + std::to_string(pc::cursor_col) + " " + std::to_string(pc::cursor_row) +
         (pc::cursor_hidden() ? " hidden\n" : " shown\n");
  return out;
}
