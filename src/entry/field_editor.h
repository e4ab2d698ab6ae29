// The field editor and the console's line input, and the flags that steer
// them. Callers set the flags for their entry with EntryModes, which puts
// them back to rest when the entry is over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keys.h"

// How a field ends: a text block ends with F10 (Enter starts a new line),
// a single line with Enter.
enum class LineMode : int16_t { block = 0, single = 1 };
// What the editor writes on the hint row 23: the standard hint, 35 blanks at
// column 24, or nothing.
enum class HintMode : int16_t { standard = 0, blank = 1, none = 3 };

extern LineMode line_mode;
extern HintMode hint_mode;
extern bool quiet_mode;          // no ESC hint and no counters
// 1 at a plan-name prompt: F2 (or Alt+2) ends a single-line field or the
// line input there (FieldEnd::list_asked), so the prompt can list the plans.
extern int16_t plan_list_key;

// How an entry ended: finished (Enter, F10, or full), abandoned with ESC or
// back-quote, or ended by F2 at a plan-name prompt.
enum class FieldEnd : uint8_t { finished, abandoned, list_asked };
// What the field editor took: the characters typed (in the caller's
// buffer) and how the entry ended.
struct FieldTyped {
  std::string_view text;
  FieldEnd end = FieldEnd::finished;
  bool abandoned() const { return end == FieldEnd::abandoned; }
};

// Sets the entry flags it is given for one scope and puts those back to rest
// (block, standard, not quiet) on every way out of it.
class EntryModes {
 public:
  explicit EntryModes(LineMode line, std::optional<HintMode> hint = std::nullopt,
                      std::optional<bool> quiet = std::nullopt);
  ~EntryModes();
  EntryModes(const EntryModes &) = delete;
  EntryModes &operator=(const EntryModes &) = delete;

 private:
  bool hint_set_, quiet_set_;
};

inline constexpr size_t text_block_size = 700;
extern char entry_buffer[700];  // the long field of long_line_entry and the narratives

// Reads one field of `size` bytes at the cursor into `buffer`: at most
// size - 2 characters and a terminator. Abandoned (ESC or back-quote), the
// buffer holds the characters typed without a terminator.
FieldTyped field_editor(char *buffer, int size);
// field_editor(entry_buffer, 700) at the cursor.
FieldTyped long_line_entry();
// Takes a single-line field with the field editor (`size` bytes: at most
// size - 2 characters) at (col, row) and stores it in `field`, never past its
// `field_bytes`. On ESC returns false and the field keeps what it held.
bool take_field(int col, int row, char *field, size_t field_bytes, int size);
template <size_t N>
bool take_field(int col, int row, char (&field)[N], int size) {
  return take_field(col, row, field, N, size);
}
// The console's line input: echo at the cursor, Backspace edits, Enter ends
// (or F2 at a plan-name prompt); stores at most `max` characters and a
// terminator (buffer holds max + 1).
FieldEnd line_input(char *buffer, size_t max);
// A path typed on one row at the cursor: the echo runs to the row's last
// column, and a longer text scrolls there, its start shown as a "«" in the
// first cell. Backspace and Left rub out, Enter ends. Esc (or back-quote)
// abandons the entry when `esc_abandons` (false returned), otherwise starts
// the line over. Stores at most `max` characters
// and a terminator (buffer holds max + 1).
bool path_input(char *buffer, size_t max, bool esc_abandons);
// True for the keys that abandon an entry: ESC and the back-quote key.
// They abandon it as its first key too, so no escape character ever
// lands in a plan.
inline bool key_abandons(uint16_t key) { return key::scan_of(key) == scan::esc || key::scan_of(key) == scan::backquote; }
// True for "Y" or "y".
inline bool is_yes(int ch) { return ch == 'Y' || ch == 'y'; }
// The decimal number at the start of a text, as the C library reads it
// (blanks and a sign allowed, 0 when there is none).
long text_to_number(const char *text);
