// The text display: text shown from the text position with word wrap and
// paging, as the entry and rewrite screens and the plan's screens show it.
#include "entry/text_display.h"

#include <algorithm>

#include "entry/narrative_entry.h"
#include "entry/text_format.h"
#include "platform/pc.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

int16_t text_row = 0, text_col = 0;
int16_t rewrite_start_row = 0, rewrite_start_col = 0;

namespace {

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void text_show(char *text) {
  if (rewrite_mode == 1) {
    text_col = rewrite_start_col;
    text_row = rewrite_start_row;
  }
  sentence_caps(text);
  for (const char *p = text; *p; ++p) {
    if (text_row >= 22) {
      con_at(27, 23, "Press 'Enter' To Continue");
      wait_key();
      text_row = 2;
      clear_page();
    }
    if (text_col > 67 && is_space(static_cast<unsigned char>(*p))) {
      ++text_row;
      text_col = 1;
    }
    // A word that runs past the row's last column goes on counting, so the
    // line breaks and what follows the text fall where they always do; its
    // characters go on in the next rows' cells, as in the PC's screen
    // memory, as far as the page reaches.
    int cell = text_row * pc::columns + text_col;
    if (text_row >= 0 && text_col >= 0 && cell < pc::columns * pc::rows)
      pc::cell_char(cell % pc::columns, cell / pc::columns) = static_cast<uint8_t>(*p);
    ++text_col;
    int at = std::min(text_row * pc::columns + text_col, pc::columns * pc::rows - 1);
    move_cursor(at % pc::columns, at / pc::columns);
  }
}
