// The PC underneath: the page of cells, the cursor and the display state.
#include "platform/pc.h"

#include <cstring>

namespace pc {

uint8_t page[page_bytes];
int cursor_col = 0;
int cursor_row = 0;
uint8_t cursor_start = 6;
uint8_t cursor_end = 7;
bool blink_enabled = true;
uint8_t border_color = 0;
int video_mode = 3;

void reset() {
  for (int i = 0; i < columns * rows; ++i) {
    page[i * 2] = ' ';
    page[i * 2 + 1] = 0x07;
  }
  cursor_col = cursor_row = 0;
  cursor_start = 6;
  cursor_end = 7;
  blink_enabled = true;
  border_color = 0;
}

}  // namespace pc
