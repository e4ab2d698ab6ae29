#include "platform/term_writer.h"

#include <cstring>

#include "platform/cp437.h"

namespace {

// DOS colour number (low three bits) to the ANSI colour of the same hue.
constexpr uint8_t kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kHidden = 0, kShown = 1;
constexpr int kBlockCursor = 1, kUnderlineCursor = 3;  // DECSCUSR, blinking as the PC's
// Cells of the current style rewritten rather than skipped with a cursor move.
constexpr int kMaxRewrite = 4;

std::string cursor_position(int col, int row) {
  if (col == 0 && row == 0) return "\x1b[H";
  std::string s = "\x1b[" + std::to_string(row + 1);
  if (col != 0) s += ";" + std::to_string(col + 1);
  return s + "H";
}

int cursor_shape_of(uint8_t start, uint8_t end) {
  start &= 0x1F;
  end &= 0x1F;
  return start > end || end - start >= 3 ? kBlockCursor : kUnderlineCursor;
}

}  // namespace

TermFrame current_frame() {
  return {pc::page, pc::cursor_col, pc::cursor_row, pc::cursor_hidden(), pc::cursor_start, pc::cursor_end,
          pc::blink_enabled};
}

TermWriter::TermWriter(const TermWriterOptions &opts) : opts_(opts) {
  for (int c = 0; c < 256; ++c) {
    auto code = static_cast<uint8_t>(c);
    if (opts_.utf8) cp437::append_utf8(glyphs_[c], cp437::to_unicode(code));
    else glyphs_[c] = std::string(1, cp437::ascii_fallback(code));
  }
}

CellStyle cell_style(uint8_t attr, bool blink, bool mono) {
  CellStyle s;
  bool bit7 = (attr & 0x80) != 0;
  s.blink = bit7 && blink;
  if (!mono) {
    s.fg = static_cast<uint8_t>(((attr & 0x08) ? 90 : 30) + kAnsiOfDos[attr & 7]);
    s.bg = static_cast<uint8_t>((bit7 && !blink ? 100 : 40) + kAnsiOfDos[(attr >> 4) & 7]);
    return s;
  }
  // A monochrome adapter: black on black shows nothing, black on light grey
  // is reverse video, blue on black is underlined, bit 3 is intensity.
  if ((attr & 0x77) == 0x00) {
    s.invisible = true;
    s.blink = false;
  } else if ((attr & 0x77) == 0x70) {
    s.reverse = true;
  } else {
    s.underline = (attr & 0x77) == 0x01;
    s.bold = (attr & 0x08) != 0;
  }
  return s;
}

std::string style_sgr(const CellStyle &s) {
  std::string out = "\x1b[0";
  auto add = [&](bool on, int code) {
    if (on) out += ";" + std::to_string(code);
  };
  add(s.bold, 1);
  add(s.underline, 4);
  add(s.blink, 5);
  add(s.reverse, 7);
  add(s.fg != 0, s.fg);
  add(s.bg != 0, s.bg);
  return out + "m";
}

std::string attribute_sgr(uint8_t attr, bool blink, bool mono) { return style_sgr(cell_style(attr, blink, mono)); }

void TermWriter::set_style(CellStyle s, std::string &out) {
  s.invisible = false;
  if (style_known_ && s == style_) return;
  std::string full = style_sgr(s);
  std::string diff;
  auto add = [&](int code) {
    diff += diff.empty() ? "\x1b[" : ";";
    diff += std::to_string(code);
  };
  if (style_known_) {
    if (s.bold != style_.bold) add(s.bold ? 1 : 22);
    if (s.underline != style_.underline) add(s.underline ? 4 : 24);
    if (s.blink != style_.blink) add(s.blink ? 5 : 25);
    if (s.reverse != style_.reverse) add(s.reverse ? 7 : 27);
    if (s.fg != style_.fg) add(s.fg);
    if (s.bg != style_.bg) add(s.bg);
    diff += 'm';
  }
  out += style_known_ && diff.size() <= full.size() ? diff : full;
  style_ = s;
  style_known_ = true;
}

void TermWriter::move_to(int col, int row, const TermFrame &f, std::string &out) {
  if (at_row_ == row && at_col_ == col) return;
  std::string jump = cursor_position(col, row);
  if (at_row_ == row && at_col_ >= 0 && col > at_col_) {
    int gap = col - at_col_;
    std::string forward = gap == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(gap) + "C";
    if (forward.size() < jump.size()) jump = forward;
    if (style_known_ && gap <= kMaxRewrite) {  // the cells between may be cheaper to write again
      std::string again;
      bool same = true;
      for (int c = at_col_; c < col && same; ++c) {
        const uint8_t *cell = f.page + (row * pc::columns + c) * 2;
        CellStyle s = cell_style(cell[1], f.blink, opts_.mono);
        bool blank = s.invisible;
        s.invisible = false;
        same = s == style_;
        again += blank ? std::string(" ") : glyphs_[cell[0]];
      }
      if (same && again.size() <= jump.size()) jump = again;
    }
  }
  out += jump;
  at_col_ = col;
  at_row_ = row;
}

void TermWriter::put_cell(int col, int row, const TermFrame &f, std::string &out) {
  int i = (row * pc::columns + col) * 2;
  uint8_t ch = f.page[i], attr = f.page[i + 1];
  move_to(col, row, f, out);
  CellStyle s = cell_style(attr, f.blink, opts_.mono);
  set_style(s, out);
  out += s.invisible ? std::string(" ") : glyphs_[ch];
  shown_[i] = ch;
  shown_[i + 1] = attr;
  if (++at_col_ >= pc::columns) at_col_ = at_row_ = -1;  // wrap pending, or past the page: not relied on
}

void TermWriter::update(const TermFrame &f, std::string &out) {
  bool visible = !f.cursor_hidden && pc::on_page(f.cursor_col, f.cursor_row);
  if (!visible && cursor_visible_ != kHidden) {
    out += "\x1b[?25l";
    cursor_visible_ = kHidden;
  }
  bool all = !valid_;
  if (all) {
    out += "\x1b[0m\x1b[2J";
    style_known_ = false;
    at_col_ = at_row_ = -1;
  }
  bool blink_changed = !all && f.blink != shown_blink_;
  constexpr int row_bytes = pc::columns * 2;
  for (int row = 0; row < pc::rows; ++row) {
    if (!all && !blink_changed && std::memcmp(f.page + row * row_bytes, shown_ + row * row_bytes, row_bytes) == 0)
      continue;
    for (int col = 0; col < pc::columns; ++col) {
      int i = (row * pc::columns + col) * 2;
      uint8_t attr = f.page[i + 1];
      if (!all && f.page[i] == shown_[i] && attr == shown_[i + 1] && !(blink_changed && (attr & 0x80))) continue;
      put_cell(col, row, f, out);
    }
  }
  valid_ = true;
  shown_blink_ = f.blink;
  if (!visible) return;
  move_to(f.cursor_col, f.cursor_row, f, out);
  int shape = cursor_shape_of(f.cursor_start, f.cursor_end);
  if (opts_.cursor_shapes && shape != cursor_shape_) {
    out += "\x1b[" + std::to_string(shape) + " q";
    cursor_shape_ = shape;
  }
  if (cursor_visible_ != kShown) {
    out += "\x1b[?25h";
    cursor_visible_ = kShown;
  }
}

void TermWriter::invalidate() {
  valid_ = false;
  style_known_ = false;
  at_col_ = at_row_ = -1;
  cursor_visible_ = -1;
  cursor_shape_ = -1;
}
