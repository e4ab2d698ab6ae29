// The terminal writer: the page drawn onto the terminal as the bytes that change it.
#include "platform/term_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/cp437.h"

namespace {

// DOS colour number (low three bits) to the ANSI colour of the same hue.
constexpr uint8_t kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kHidden = 0, kShown = 1;
constexpr int kBlockCursor = 1, kUnderlineCursor = 3;  // DECSCUSR, blinking as the PC's
// Cells of the current style rewritten rather than skipped with a cursor move.
constexpr int kMaxRewrite = 4;
// A clear is weighed when this many rows changed, and made when it leaves
// this many cells fewer to write than the plain update.
constexpr int kClearRows = 4;
constexpr int kClearWorth = 40;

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
    blank_glyph_[c] = glyphs_[c] == " ";
    for (int blink = 0; blink < 2; ++blink) styles_[blink][c] = cell_style(code, blink != 0, opts_.mono);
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
  // A monochrome adapter: black on black shows nothing, a light grey
  // background is the inverse attribute (reverse video, so a highlight bar
  // stands out), blue on black is underlined, bit 3 is intensity. The dark
  // colours 1-6 show black there, as the monochrome colour table has them.
  if ((attr & 0x77) == 0x00) {
    s.invisible = true;
    s.blink = false;
    return s;
  }
  s.reverse = (attr & 0x70) == 0x70;
  s.underline = (attr & 0x77) == 0x01;
  s.bold = (attr & 0x08) != 0;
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
  if (st_.style_known && s == st_.style) return;
  std::string full = style_sgr(s);
  std::string diff;
  auto add = [&](int code) {
    diff += diff.empty() ? "\x1b[" : ";";
    diff += std::to_string(code);
  };
  if (st_.style_known) {
    if (s.bold != st_.style.bold) add(s.bold ? 1 : 22);
    if (s.underline != st_.style.underline) add(s.underline ? 4 : 24);
    if (s.blink != st_.style.blink) add(s.blink ? 5 : 25);
    if (s.reverse != st_.style.reverse) add(s.reverse ? 7 : 27);
    if (s.fg != st_.style.fg) add(s.fg);
    if (s.bg != st_.style.bg) add(s.bg);
    diff += 'm';
  }
  out += st_.style_known && diff.size() <= full.size() ? diff : full;
  st_.style = s;
  st_.style_known = true;
}

// A control sequence with a count that 1 may leave out: ESC [ n F.
static std::string counted(int n, char final) {
  char buf[16] = "\x1b[";
  char *end = n == 1 ? buf + 2 : std::to_chars(buf + 2, buf + sizeof buf - 1, n).ptr;
  *end++ = final;
  return std::string(buf, end);
}

bool TermWriter::blank(const uint8_t *cell, bool blink) const {
  return blank_glyph_[cell[0]] || style_of(cell[1], blink).invisible;
}

bool TermWriter::looks_shown(const TermFrame &f, int i) const {
  const uint8_t *want = f.page + i * 2, *have = st_.shown + i * 2;
  if (want[0] == have[0] && want[1] == have[1]) return true;
  const CellStyle &a = style_of(want[1], f.blink), &b = style_of(have[1], f.blink);
  bool a_blank = a.invisible || blank_glyph_[want[0]], b_blank = b.invisible || blank_glyph_[have[0]];
  if (a_blank != b_blank) return false;
  if (!a_blank) return want[0] == have[0] && a == b;  // neither is invisible
  // A blank shows only its background, an underline, or in reverse video its foreground.
  return a.bg == b.bg && a.underline == b.underline && a.reverse == b.reverse && (!a.reverse || a.fg == b.fg);
}

bool TermWriter::erases_as(const CellStyle &s) const {
  return !s.underline && !s.reverse && (opts_.erase_in_colour || s.bg == 0);
}

std::string TermWriter::horizontal_move(int from, int col, int row, const TermFrame &f) const {
  if (col == from) return {};
  std::string best = counted(col + 1, 'G');
  auto take = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (col < from) {
    int back = from - col;
    if (back <= 3) take(std::string(static_cast<size_t>(back), '\b'));
    take(counted(back, 'D'));
    take("\r" + horizontal_move(0, col, row, f));
    return best;
  }
  int gap = col - from;
  take(counted(gap, 'C'));
  if (st_.style_known && gap <= kMaxRewrite) {  // the cells between may be cheaper to write again
    std::string again;
    for (int c = from; c < col; ++c) {
      const uint8_t *cell = f.page + (row * pc::columns + c) * 2;
      CellStyle s = style_of(cell[1], f.blink);
      bool invisible = s.invisible;
      s.invisible = false;
      if (!(s == st_.style)) return best;
      again += invisible ? std::string(" ") : glyphs_[cell[0]];
    }
    take(again);
  }
  return best;
}

void TermWriter::move_to(int col, int row, const TermFrame &f, std::string &out) {
  if (st_.at_row == row && st_.at_col == col) return;
  std::string best = cursor_position(col, row);
  if (st_.at_row >= 0 && st_.at_col >= 0) {
    auto take = [&](std::string s) {
      if (s.size() < best.size()) best = std::move(s);
    };
    if (row == st_.at_row) {
      take(horizontal_move(st_.at_col, col, row, f));
    } else {
      std::string vertical = row > st_.at_row ? counted(row - st_.at_row, 'B') : counted(st_.at_row - row, 'A');
      take(vertical + horizontal_move(st_.at_col, col, row, f));
      take(vertical + "\r" + horizontal_move(0, col, row, f));
    }
  }
  out += best;
  st_.at_col = col;
  st_.at_row = row;
}

void TermWriter::put_cell(int col, int row, const TermFrame &f, std::string &out) {
  int i = (row * pc::columns + col) * 2;
  uint8_t ch = f.page[i], attr = f.page[i + 1];
  move_to(col, row, f, out);
  CellStyle s = style_of(attr, f.blink);
  set_style(s, out);
  out += s.invisible ? std::string(" ") : glyphs_[ch];
  st_.shown[i] = ch;
  st_.shown[i + 1] = attr;
  if (++st_.at_col >= pc::columns) st_.at_col = st_.at_row = -1;  // wrap pending, or past the page: not relied on
}

bool TermWriter::clear_for(const TermFrame &f, bool all, std::string &out) {
  const int cells = pc::columns * f.rows;  // the rows the terminal shows
  int blanks[256] = {};
  for (int i = 0; i < cells; ++i)
    if (blank(f.page + i * 2, f.blink)) ++blanks[f.page[i * 2 + 1]];
  int commonest = 0;
  for (int a = 1; a < 256; ++a)
    if (blanks[a] > blanks[commonest]) commonest = a;
  CellStyle style = style_of(static_cast<uint8_t>(commonest), f.blink);
  style.invisible = false;
  if (blanks[commonest] == 0 || !erases_as(style)) return false;
  // What a clear leaves to write, against what the plain update writes.
  uint8_t cleared[pc::page_bytes];
  for (int i = 0; i < pc::columns * pc::rows; ++i) {
    cleared[i * 2] = ' ';
    cleared[i * 2 + 1] = static_cast<uint8_t>(commonest);
  }
  int after_clear = 0, changed = 0;
  std::swap_ranges(cleared, cleared + pc::page_bytes, st_.shown);
  for (int i = 0; i < cells; ++i) after_clear += !looks_shown(f, i);
  std::swap_ranges(cleared, cleared + pc::page_bytes, st_.shown);
  if (!all) {
    for (int i = 0; i < cells; ++i) changed += !looks_shown(f, i);
    if (changed <= after_clear + kClearWorth) return false;
  }
  set_style(style, out);
  out += "\x1b[H\x1b[2J";
  st_.at_col = st_.at_row = 0;
  std::memcpy(st_.shown, cleared, sizeof st_.shown);
  return true;
}

void TermWriter::update_row(int row, const TermFrame &f, bool all, bool blink_changed, std::string &out, int skip_from,
                            int skip_to) {
  for (int col = 0; col < pc::columns; ++col) {
    if (col >= skip_from && col < skip_to) continue;
    int i = row * pc::columns + col;
    const uint8_t *cell = f.page + i * 2;
    bool rewrite = blink_changed && ((cell[1] | st_.shown[i * 2 + 1]) & 0x80);
    if (!all && !rewrite && looks_shown(f, i)) {
      // The terminal shows it already: kept as shown, so the next update
      // finds the row unchanged and does not look at it again.
      std::memcpy(st_.shown + i * 2, cell, 2);
      continue;
    }
    CellStyle s = style_of(cell[1], f.blink);
    bool is_blank = s.invisible || blank_glyph_[cell[0]];
    s.invisible = false;
    if (is_blank && erases_as(s)) {
      // The blanks from here on that look like this one, and how many need writing.
      int end = col, need = 0;
      for (; end < pc::columns && !(end >= skip_from && end < skip_to); ++end) {
        const uint8_t *c = f.page + (row * pc::columns + end) * 2;
        CellStyle t = style_of(c[1], f.blink);
        if (!(t.invisible || blank_glyph_[c[0]])) break;
        if (t.bg != s.bg || (t.underline && !t.invisible) || (t.reverse && !t.invisible)) break;
        need += all || !looks_shown(f, row * pc::columns + end);
      }
      std::string erase = end == pc::columns ? std::string("\x1b[K")
                          : opts_.erase_chars ? counted(end - col, 'X')
                                              : std::string();
      // An erase that stops short leaves the cursor where it was: count a move on.
      size_t cost = erase.size() + (end == pc::columns ? 0 : 4);
      if (!erase.empty() && static_cast<size_t>(need) > cost) {
        move_to(col, row, f, out);
        set_style(s, out);
        out += erase;
        for (int c = col; c < end; ++c) {
          st_.shown[(row * pc::columns + c) * 2] = ' ';
          st_.shown[(row * pc::columns + c) * 2 + 1] = cell[1];
        }
        col = end - 1;
        continue;
      }
    }
    if (opts_.repeat_char) {
      int end = col + 1;
      while (end < pc::columns && !(end >= skip_from && end < skip_to) &&
             std::memcmp(f.page + (row * pc::columns + end) * 2, cell, 2) == 0)
        ++end;
      // Up to the last of them that needs writing.
      while (end > col + 1 && !all && looks_shown(f, row * pc::columns + end - 1)) --end;
      int more = end - col - 1;
      std::string rep = counted(more, 'b');
      const std::string &glyph = s.invisible || is_blank ? glyphs_[' '] : glyphs_[cell[0]];
      if (more > 0 && rep.size() < static_cast<size_t>(more) * glyph.size()) {
        put_cell(col, row, f, out);
        out += rep;
        for (int c = col + 1; c < end; ++c) std::memcpy(st_.shown + (row * pc::columns + c) * 2, cell, 2);
        if (st_.at_col >= 0) st_.at_col += more;
        if (st_.at_col >= pc::columns) st_.at_col = st_.at_row = -1;
        col = end - 1;
        continue;
      }
    }
    put_cell(col, row, f, out);
  }
}

void TermWriter::update(const TermFrame &f, std::string &out) {
  // The cursor shown where it was: the change at it and the change away from
  // it (a typed character and a counter, say) may be cheaper written with the
  // cursor saved and restored than with moves there and back.
  bool excursion = opts_.save_cursor && st_.valid && st_.cursor_visible == kShown && st_.style_known &&
                   st_.at_col >= 0 && f.blink == st_.shown_blink;
  if (!excursion) return draw(f, false, out);
  State before = st_;
  std::string plain;
  draw(f, false, plain);
  State after_plain = st_;
  st_ = before;
  std::string saved;
  draw(f, true, saved);
  if (saved.size() < plain.size()) {
    out += saved;
    return;
  }
  st_ = after_plain;
  out += plain;
}

void TermWriter::draw(const TermFrame &f, bool excursion, std::string &out) {
  bool visible = !f.cursor_hidden && pc::on_page(f.cursor_col, f.cursor_row) && f.cursor_row < f.rows;
  if (!visible && st_.cursor_visible != kHidden) {
    out += "\x1b[?25l";
    st_.cursor_visible = kHidden;
  }
  bool all = !st_.valid;
  bool blink_changed = !all && f.blink != st_.shown_blink;
  constexpr int row_bytes = pc::columns * 2;
  if (all) {
    st_.style_known = false;
    st_.at_col = st_.at_row = -1;
  }
  // A page that changed in many cells may be cheaper cleared and drawn anew.
  int changed_rows = 0;
  for (int row = 0; row < f.rows; ++row)
    changed_rows += std::memcmp(f.page + row * row_bytes, st_.shown + row * row_bytes, row_bytes) != 0;
  if (!excursion && (all || changed_rows >= kClearRows)) {
    if (clear_for(f, all, out)) {
      all = false;
    } else if (all) {
      out += "\x1b[0m\x1b[2J";
      st_.style_known = false;
    }
  }
  // With an excursion: the run of changed cells at the cursor is written last.
  int at_row = st_.at_row, at_col = st_.at_col, run_end = at_col;
  CellStyle at_style = st_.style;
  if (excursion) {
    while (run_end < pc::columns && !looks_shown(f, at_row * pc::columns + run_end)) ++run_end;
    out += "\x1b" "7";
  }
  for (int row = 0; row < f.rows; ++row) {
    if (!all && !blink_changed && std::memcmp(f.page + row * row_bytes, st_.shown + row * row_bytes, row_bytes) == 0)
      continue;
    if (excursion && row == at_row) update_row(row, f, all, blink_changed, out, at_col, run_end);
    else update_row(row, f, all, blink_changed, out);
  }
  if (excursion) {
    out += "\x1b" "8";  // back where the cursor was, in the colours it had
    st_.at_col = at_col;
    st_.at_row = at_row;
    st_.style = at_style;
    for (int col = at_col; col < run_end; ++col) put_cell(col, at_row, f, out);
  }
  st_.valid = true;
  st_.shown_blink = f.blink;
  if (!visible) return;
  move_to(f.cursor_col, f.cursor_row, f, out);
  int shape = cursor_shape_of(f.cursor_start, f.cursor_end);
  if (opts_.cursor_shapes && shape != st_.cursor_shape) {
    out += "\x1b[" + std::to_string(shape) + " q";
    st_.cursor_shape = shape;
  }
  if (st_.cursor_visible != kShown) {
    out += "\x1b[?25h";
    st_.cursor_visible = kShown;
  }
}

void TermWriter::invalidate() {
  st_.valid = false;
  st_.style_known = false;
  st_.at_col = st_.at_row = -1;
  st_.cursor_visible = -1;
  st_.cursor_shape = -1;
}
