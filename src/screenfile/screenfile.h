// Screen files: pre-drawn text screens, loaded one file at a time and drawn
// by number onto the page.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Status words.
inline constexpr int sf_ok = 0;
inline constexpr int sf_not_found = 2;
inline constexpr int sf_no_memory = 8;
inline constexpr int sf_bad_number = 9;
inline constexpr int sf_short_file = 11;
inline constexpr int sf_empty_name = 14;
inline constexpr int sf_none_loaded = 16;

// The loaded screen set.
struct ScreenFile {
  uint16_t count = 0;              // screens loaded
  std::vector<uint16_t> index;     // count + 1 offsets into data; the last is data's size
  std::vector<uint8_t> data;       // the screen records
  uint8_t clip_top = 0, clip_left = 0, clip_bottom = 24, clip_right = 79;
};
extern ScreenFile screen_file;

// Makes the named file (".BUF" added) the current screen set. 0 on success.
int open_screen_file(std::string_view name);
// Draws screen `number` (1 = first, 0 = the last, which is then dropped) with
// its top-left cell at 1-based (row, column). 0 on success.
int show_screen(int row, int column, int number);

// Where screen files are looked for, in order: the present directory, each
// PATH directory, beside the program, the installed share directory.
// `program_dir` is set by main from the program's own path.
extern std::string program_dir;
