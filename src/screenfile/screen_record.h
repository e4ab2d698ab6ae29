// One screen record of a screen file: its 15-byte header and the walk over
// its run records. Shared by the loader, the drawing of a screen and the
// screen compiler, so that all three read a record the same way.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

inline constexpr size_t screen_header_size = 15;
inline constexpr uint16_t run_literal_bit = 0x8000;
inline constexpr uint16_t run_attr_bit = 0x4000;
inline constexpr uint16_t run_length_mask = 0x3FFF;
inline constexpr int max_run_length = 0x3FFF;
inline constexpr int max_screen_mode = 15;

struct ScreenHeader {
  uint8_t kind = 1;          // 1 = a full-screen picture, others a rectangle
  uint8_t mode = 3;          // the video mode the picture was made in
  uint16_t width_bytes = 160;
  uint16_t height = 25;
  uint8_t mode_select = 0x09;  // bit 5 set = blinking, clear = bright backgrounds
  uint8_t reserved = 0;
  uint16_t records = 0;      // run records that follow the header
  uint16_t length = 0;       // whole record, header included
  uint8_t border = 0;        // 0 = leave the border alone
  uint8_t row = 0, col = 0;  // where the picture was taken from
};

inline uint16_t get_word(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void put_word(uint8_t *p, uint16_t w) {
  p[0] = static_cast<uint8_t>(w & 0xFF);
  p[1] = static_cast<uint8_t>(w >> 8);
}

// The header at the front of a record of at least screen_header_size bytes.
inline ScreenHeader read_screen_header(const uint8_t *p) {
  ScreenHeader h;
  h.kind = p[0];
  h.mode = p[1];
  h.width_bytes = get_word(p + 2);
  h.height = get_word(p + 4);
  h.mode_select = p[6];
  h.reserved = p[7];
  h.records = get_word(p + 8);
  h.length = get_word(p + 10);
  h.border = p[12];
  h.row = p[13];
  h.col = p[14];
  return h;
}

inline void write_screen_header(const ScreenHeader &h, uint8_t *p) {
  p[0] = h.kind;
  p[1] = h.mode;
  put_word(p + 2, h.width_bytes);
  put_word(p + 4, h.height);
  p[6] = h.mode_select;
  p[7] = h.reserved;
  put_word(p + 8, h.records);
  put_word(p + 10, h.length);
  p[12] = h.border;
  p[13] = h.row;
  p[14] = h.col;
}

// Why a record cannot be shown, or nullptr when it is sound: the header
// fits, the mode is a real one, a row holds at least one cell, there is at
// least one run record, and every run has a length and lies inside the record.
inline const char *screen_record_fault(const uint8_t *p, size_t size) {
  if (size < screen_header_size) return "the record is shorter than its header";
  ScreenHeader h = read_screen_header(p);
  if (h.mode > max_screen_mode) return "the video mode is above 15";
  if (h.width_bytes < 2) return "the width is less than one cell";
  if (h.records == 0) return "the record has no runs";
  size_t at = screen_header_size;
  for (unsigned i = 0; i < h.records; ++i) {
    if (size - at < 2) return "a run record runs past the end of the record";
    uint16_t w = get_word(p + at);
    at += 2;
    size_t len = w & run_length_mask;
    if (len == 0) return "a run has length 0";
    size_t bytes = (w & run_literal_bit) ? len : 1;
    if (size - at < bytes) return "a run record runs past the end of the record";
    at += bytes;
  }
  return nullptr;
}

// The rectangle of cells a walk may write, inclusive, 0-based.
struct CellWindow {
  int top, left, bottom, right;
};

// Walks the run records of a record, laying the picture out from the origin
// (col0, row0) with width_bytes / 2 cells a row, and calls
// put(attr_plane, col, row, byte) for every non-zero byte that falls inside
// `win`. A run whose plane differs from the current one switches to the
// character plane and starts again from the first cell. Stops at the first
// run that does not fit in the record, so any bytes are safe to walk.
template <class Put>
void walk_screen_runs(const uint8_t *p, size_t size, int col0, int row0, CellWindow win, Put &&put) {
  if (size < screen_header_size) return;
  ScreenHeader h = read_screen_header(p);
  const long long width = h.width_bytes / 2;
  if (width < 1) return;
  bool attr_plane = true;
  long long r = row0, c = col0, left = width;
  // Moves the position n cells on, row by row.
  auto advance = [&](long long n) {
    if (n < left) {
      c += n;
      left -= n;
      return;
    }
    n -= left;
    r += 1 + n / width;
    c = col0 + n % width;
    left = width - n % width;
  };
  size_t at = screen_header_size;
  for (unsigned i = 0; i < h.records; ++i) {
    if (size - at < 2) return;
    uint16_t w = get_word(p + at);
    at += 2;
    bool literal = (w & run_literal_bit) != 0;
    long long len = w & run_length_mask;
    if (size - at < static_cast<size_t>(literal ? len : 1)) return;
    const uint8_t *bytes = p + at;
    at += literal ? static_cast<size_t>(len) : 1;
    if (((w & run_attr_bit) != 0) != attr_plane) {
      attr_plane = false;
      r = row0;
      c = col0;
      left = width;
    }
    if (!literal && bytes[0] == 0) {  // transparent throughout
      advance(len);
      continue;
    }
    while (len > 0) {
      if (r > win.bottom) {  // below the window: nothing more of this run shows
        advance(len);
        break;
      }
      if (r < win.top) {  // above the window: skip to its first row
        long long skip = left + (win.top - r - 1) * width;
        if (skip >= len) {
          advance(len);
          break;
        }
        if (literal) bytes += skip;
        len -= skip;
        advance(skip);
        continue;
      }
      long long seg = std::min(len, left);
      long long a = std::max<long long>(c, win.left), b = std::min<long long>(c + seg - 1, win.right);
      for (long long x = a; x <= b; ++x) {
        uint8_t v = literal ? bytes[x - c] : bytes[0];
        if (v != 0) put(attr_plane, static_cast<int>(x), static_cast<int>(r), v);
      }
      if (literal) bytes += seg;
      len -= seg;
      advance(seg);
    }
  }
}
