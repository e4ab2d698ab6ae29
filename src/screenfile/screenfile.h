// Screen files: pre-drawn text screens, loaded one file at a time and drawn
// by number onto the page.
//
// A screen file is little-endian 16-bit words: the screen count N (at most
// 511), N + 1 index words (the offset of each screen record counted from the
// first byte after the index, then the total size of the screen data), then
// the screen data (at most 65,535 bytes). Each record is a 15-byte header
// (screen_record.h) and its run records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Status words.
inline constexpr int sf_ok = 0;
inline constexpr int sf_not_found = 2;        // no such file anywhere it is looked for
inline constexpr int sf_path_not_found = 3;   // a directory on the way does not exist
inline constexpr int sf_too_many_open = 4;    // no file handle left
inline constexpr int sf_access_denied = 5;    // the file may not be read
inline constexpr int sf_no_memory = 8;        // no memory for the screens
inline constexpr int sf_bad_number = 9;       // screen number above the screen count
inline constexpr int sf_short_file = 11;      // the file ends before its index or data is complete
inline constexpr int sf_bad_file = 13;        // malformed: a count, offset, header or run out of bounds
inline constexpr int sf_empty_name = 14;      // empty file name
inline constexpr int sf_name_too_long = 15;   // file name with its extension over 79 characters
inline constexpr int sf_none_loaded = 16;     // screen 0 asked for while nothing is loaded
inline constexpr int sf_read_fault = 30;      // the file could not be read

inline constexpr int max_screens = 511;
inline constexpr size_t max_screen_data = 65535;
inline constexpr size_t max_file_name = 79;

// The loaded screen set.
struct ScreenFile {
  uint16_t count = 0;              // screens loaded
  std::vector<uint16_t> index;     // count + 1 offsets into data; the last is data's size
  std::vector<uint8_t> data;       // the screen records
  uint8_t clip_top = 0, clip_left = 0, clip_bottom = 24, clip_right = 79;
  // Why the last open_screen_file failed, naming the file ("Screen file
  // REZIVIV.BUF is damaged: ..."); empty after one that succeeded. The next
  // show_screen writes it on the page where it draws, once: the same
  // problem again is not said again.
  std::string problem;
  bool problem_said = false;
};
extern ScreenFile screen_file;

// Makes the named file (".BUF" added) the current screen set. 0 on success.
// A file that is not found leaves the screens loaded before; a file that is
// found but ends early (11), is malformed (13) or cannot be read (30)
// leaves nothing loaded.
int open_screen_file(std::string_view name);
// The same from the bytes of a whole screen file in memory.
int load_screen_file(const uint8_t *bytes, size_t size);
// Checks the bytes of a whole screen file and, when they are sound, puts its
// screens into `out` (the clip window is left alone). Returns the status
// load_screen_file would; `out` is unchanged on failure.
int parse_screen_file(const uint8_t *bytes, size_t size, ScreenFile &out);
// Draws screen `number` (1 = first, last_screen = the last, which is then
// dropped) with its top-left cell at 1-based (row, column). 0 on success.
// A problem of the last open not yet said is written on that row, from
// that column, whether the screen could be drawn or not.
// The screens' names are in screenfile/screen_names.h.
int show_screen(int row, int column, int number);
inline constexpr int last_screen = 0;

// Where screen files are looked for, in order: the present directory, each
// PATH directory, beside the program, share/planwork beside the program's
// directory (../share/planwork), the installed share directory.
// `program_dir` is set by main from the program's own path.
extern std::string program_dir;
// Every place a data file of the program (a screen file with ".BUF" added,
// the rules file) is looked for, in that order.
std::vector<std::string> data_file_paths(const std::string &file);
