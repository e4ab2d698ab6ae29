// The page: the screen colour pair, the full-page clear and the menu backdrop.
#include "screen/page.h"

#include "screen/video.h"
#include "screenfile/screen_names.h"
#include "screenfile/screenfile.h"

int16_t screen_fg = 0, screen_bg = 0;

void choose_colours() {
  video_init();
  if (video.monochrome) {
    screen_fg = 15;
    screen_bg = 0;
  } else {
    screen_fg = 14;
    screen_bg = 1;
  }
}

void clear_page() { clear_screen(screen_fg, screen_bg); }

void menu_backdrop() { show_screen(1, 1, screen::menu_backdrop); }
