// The page: the screen colour pair, the full-page clear and the menu backdrop.
#include "screen/page.h"

#include "screen/colours.h"
#include "screen/video.h"
#include "screenfile/screen_names.h"
#include "screenfile/screenfile.h"

int16_t screen_fg = 0, screen_bg = 0;

void choose_colours() {
  video_init();
  if (video.monochrome) {
    screen_fg = mono_page_fg;
    screen_bg = mono_page_bg;
  } else {
    screen_fg = page_fg;
    screen_bg = page_bg;
  }
}

void clear_page() { clear_screen(screen_fg, screen_bg); }

void menu_backdrop() { show_screen(1, 1, screen::menu_backdrop); }
