// The start-up: the title screens, the title sequence and its tones, the wait; the farewell screen.
#include "platform/platform.h"
#include "screen/speaker.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screen_names.h"
#include "screenfile/screenfile.h"
#include "shell/shell.h"

namespace {

constexpr char kTitleWord[] = "PROFITABILITY";
// C6 to B6, rounded to whole hertz.
constexpr uint16_t kTitleTones[12] = {1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976};

}  // namespace

void startup_screens() {
  show_cursor(0);
  open_screen_file("TABLES");
  show_screen(1, 1, last_screen);
  title_sequence();
  open_screen_file("REZIVIV");
  show_screen(1, 1, screen::startup);
  startup_wait();
}

void title_sequence() {
  for (int i = 0; i < 13; ++i) {
    move_cursor(1, 4 + i);
    con_putc(kTitleWord[i]);
  }
  move_cursor(1, 17);
  con_write("KESTRAVON PLANWORK\n");
  for (int i = 0; i < 12; ++i) {
    move_cursor(3 + i, 15 - i);
    con_putc('$');
    tone(kTitleTones[i], 4);
  }
}

void startup_wait() {
  if (wait_ticks_for_key(300)) read_key_word();  // 300 ticks, or until a key, used up
}

void farewell_screen() {
  show_screen(1, 1, screen::farewell);
  wait_key();
}
