// Screen sources: the text form screen authors write (screens/README.md),
// and its translation to and from the screen records of a screen file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A source or a screen file that cannot be translated; the message names the
// file and line, or the screen.
struct ScreenSourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One screen as its author sees it: the header values and the two planes,
// width * height bytes each in reading order; 0 is transparent in both.
struct ScreenPicture {
  uint8_t kind = 1;
  uint8_t mode = 3;
  int width = 80;  // cells
  int height = 25; // rows
  uint8_t mode_select = 0x09;
  uint8_t border = 0;
  uint8_t row = 0, col = 0;
  std::vector<uint8_t> chars, attrs;
};

// The largest picture a source describes: the page.
inline constexpr int max_picture_width = 80;
inline constexpr int max_picture_height = 25;

// Reads a source; `file` names it in error messages.
ScreenPicture parse_screen_source(std::string_view text, const std::string &file);
// The canonical source of a picture: every header line, legend letters in
// order of first use. Throws when the picture uses more than 62 attributes.
std::string write_screen_source(const ScreenPicture &pic);

// The screen record of a picture: attribute runs, then character runs, in
// the fewest bytes.
std::vector<uint8_t> encode_screen(const ScreenPicture &pic);
// The picture a screen record draws. `number` names the screen in errors.
ScreenPicture decode_screen(const uint8_t *record, size_t size, int number);

// A whole screen file from its pictures, and back.
std::vector<uint8_t> encode_screen_file(const std::vector<ScreenPicture> &pics);
std::vector<ScreenPicture> decode_screen_file(const std::vector<uint8_t> &bytes);

// Compiles a directory of sources named NN-name.scr, numbered 1 to N
// without gaps, into the bytes of a screen file.
std::vector<uint8_t> build_screen_dir(const std::filesystem::path &dir);
// The C++ header that names the screens of the source directories `dirs`:
// the source NN-name.scr of a directory gives `screen::name` the value NN,
// with "-" in the name as "_". A name that more than one source carries
// names none of them (the header lists those in a comment).
std::string screen_names_header(const std::vector<std::filesystem::path> &dirs);
// Writes one source per screen of a screen file into `dir` (created when
// missing, refused when it already holds sources) as NN-screen.scr. Returns
// notes about screens whose records are not in the compiler's own encoding,
// which a rebuild will therefore not reproduce byte for byte.
std::vector<std::string> dump_screen_file(const std::vector<uint8_t> &bytes, const std::filesystem::path &dir);
