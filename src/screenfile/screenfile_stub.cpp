#include "screenfile/screenfile.h"

// Not built yet: no screens are loaded.
ScreenFile screen_file;
std::string program_dir;
int open_screen_file(std::string_view) { return sf_not_found; }
int show_screen(int, int, int) { return sf_none_loaded; }
