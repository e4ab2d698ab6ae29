// The page on a terminal: turns the 80x25 cells (character, attribute) and
// the cursor into the bytes a terminal needs, sending only what changed
// since the last update. No terminal is needed to use it: it only makes text.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc.h"

// What the terminal is to show.
struct TermFrame {
  const uint8_t *page;  // pc::page_bytes bytes: character, attribute per cell
  int cursor_col, cursor_row;
  bool cursor_hidden;
  uint8_t cursor_start, cursor_end;  // scan lines: tall is a block, short an underline
  bool blink;                        // attribute bit 7 blinks; otherwise it brightens the background
  int rows = pc::rows;               // the rows the terminal shows, from `page` on; the cursor's row counts from it
};
// The PC's page, cursor and blink switch as they are now (pc.h).
TermFrame current_frame();

// What the terminal takes, decided once from its description (terminfo).
struct TermWriterOptions {
  bool mono = false;           // show attributes as a monochrome adapter does: no colours
  bool utf8 = true;            // characters as UTF-8; otherwise ASCII stand-ins
  bool cursor_shapes = true;   // the terminal takes DECSCUSR (block / underline cursor)
  bool erase_in_colour = false;  // bce: erasing (EL, ECH, ED) fills with the current background
  bool erase_chars = false;      // ech: ECH erases characters from the cursor on
  bool repeat_char = false;      // rep: REP repeats the character just written
  bool save_cursor = false;      // sc, rc: DECSC and DECRC save and restore the cursor and its colours
};

// How a cell of an attribute looks on the terminal.
struct CellStyle {
  uint8_t fg = 0, bg = 0;  // SGR colour codes (30-37, 90-97; 40-47, 100-107); 0 in monochrome
  bool bold = false, underline = false, reverse = false, blink = false;
  bool invisible = false;  // shown as a blank in the plain style
  bool operator==(const CellStyle &) const = default;
};
// DOS colours as ANSI ones (8-15 as the bright ones), bit 7 as blink or a
// bright background by the blink switch; in monochrome as the adapter shows
// them: intensity, underline, reverse video, blink, or nothing at all.
CellStyle cell_style(uint8_t attr, bool blink, bool mono);
// The SGR sequence that sets a style from the terminal's defaults.
std::string style_sgr(const CellStyle &s);
// style_sgr(cell_style(...)).
std::string attribute_sgr(uint8_t attr, bool blink, bool mono);

class TermWriter {
 public:
  explicit TermWriter(const TermWriterOptions &opts);

  // Appends to `out` what brings the terminal from the last frame written
  // to `f`: the changed cells, the cursor's place, visibility and shape.
  void update(const TermFrame &f, std::string &out);
  // What the terminal shows is unknown (start, resize, resume): the next
  // update clears it and writes every cell.
  void invalidate();

 private:
  void set_style(CellStyle s, std::string &out);
  void move_to(int col, int row, const TermFrame &f, std::string &out);
  std::string horizontal_move(int from, int col, int row, const TermFrame &f) const;
  void put_cell(int col, int row, const TermFrame &f, std::string &out);
  // True when the terminal shows cell i of `f` as it shows cell i of shown_.
  bool looks_shown(const TermFrame &f, int i) const;
  bool blank(const uint8_t *cell, bool blink) const;
  // True when erasing in style s leaves exactly what a blank cell of s shows.
  bool erases_as(const CellStyle &s) const;
  // Clears the terminal in the style of the page's commonest blank when that
  // is cheaper than writing the cells that changed.
  bool clear_for(const TermFrame &f, bool all, std::string &out);
  // Writes the changed cells of one row, erasing and repeating where shorter,
  // leaving out the cells [skip_from, skip_to).
  void update_row(int row, const TermFrame &f, bool all, bool blink_changed, std::string &out, int skip_from = 0,
                  int skip_to = 0);
  // The whole of update; with `excursion`, the cells away from the cursor are
  // written between a save and a restore of the cursor (DECSC, DECRC), and the
  // run at the cursor after it.
  void draw(const TermFrame &f, bool excursion, std::string &out);

  // cell_style of an attribute, looked up: [blink][attr].
  const CellStyle &style_of(uint8_t attr, bool blink) const { return styles_[blink][attr]; }

  TermWriterOptions opts_;
  CellStyle styles_[2][256];
  std::string glyphs_[256];
  bool blank_glyph_[256] = {};  // the glyph is a space
  // What the terminal shows and where it stands: copied whole to weigh two
  // ways of writing a frame.
  struct State {
    uint8_t shown[pc::page_bytes] = {};
    bool valid = false;
    bool shown_blink = true;
    int at_col = -1, at_row = -1;  // the terminal's cursor; -1 = not known
    CellStyle style;               // the terminal's current SGR state
    bool style_known = false;
    int cursor_visible = -1;  // -1 = not known
    int cursor_shape = -1;
  } st_;
};
