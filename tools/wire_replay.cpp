// wire_replay: the bytes the terminal writer sends for each step of a
// scripted run, replayed from the run's snapshots.
//
//   wire_replay TERM DUMP [--mono] [--stream OUT]
//
// DUMP is the dump of a `planwork --script` run with a {Snap} after every
// key. Each snapshot is turned back into a page and handed to the writer
// with the options the terminal description TERM gives it, as the terminal
// backend does. Printed: one line a step with the writer's bytes and the
// smallest output that draws the same change (estimated below), then the
// totals. --stream writes, for each step, a line "step N LENGTH" and the
// writer's LENGTH bytes, for a terminal emulator to replay.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/term_writer.h"
#include "platform/terminal_platform.h"

namespace {

struct Page {
  std::vector<uint8_t> cells = std::vector<uint8_t>(pc::page_bytes, 0);
  int col = 0, row = 0;
  bool hidden = true;
};

std::vector<Page> read_dump(const std::string &text) {
  std::vector<Page> pages;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line != "screen") continue;
    Page p;
    for (int r = 0; r < pc::rows && std::getline(in, line); ++r) {
      std::string_view rest = line;
      for (int c = 0; c < pc::columns && !rest.empty(); ++c) {
        char32_t u = cp437::next_utf8(rest);
        p.cells[(r * pc::columns + c) * 2] = cp437::from_unicode(u).value_or('?');
      }
    }
    std::getline(in, line);  // attributes
    for (int r = 0; r < pc::rows && std::getline(in, line); ++r)
      for (int c = 0; c < pc::columns && c * 2 + 1 < static_cast<int>(line.size()); ++c)
        p.cells[(r * pc::columns + c) * 2 + 1] = static_cast<uint8_t>(std::stoi(line.substr(c * 2, 2), nullptr, 16));
    std::getline(in, line);
    char shown[16] = {};
    if (std::sscanf(line.c_str(), "cursor %d %d %15s", &p.col, &p.row, shown) == 3)
      p.hidden = std::strcmp(shown, "shown") != 0;
    pages.push_back(p);
  }
  return pages;
}

// The smallest output that draws each page over the one before, estimated
// from below the way a careful hand would write it: every changed cell's
// character once, except that a run of four or more equal cells costs one
// character and a 4-byte repeat or erase; a 3-byte move to each run of
// changed cells that does not start where the cursor is; a 5-byte colour
// change wherever the colour changes (the colour carries over from step to
// step); or, when cheaper, a clear in the commonest background (7 bytes and
// its colour) and the cells that are not that blank. The cursor costs a
// 3-byte move when it is not where the writing left it, and 6 bytes when it
// is shown or hidden anew.
struct Smallest {
  int style = -1;            // the terminal's colour: an attribute, -1 unknown
  int col = -1, row = -1;    // where the terminal's cursor is
  TermWriterOptions o;

  // A run of equal cells can be said at once: repeated where the terminal
  // repeats, erased where erasing leaves what the cells show.
  bool repeats(uint8_t ch, uint8_t attr) const {
    if (o.repeat_char) return true;
    return (ch == ' ' || ch == 0) && erases(attr);
  }
  bool erases(int attr) const {
    CellStyle s = cell_style(static_cast<uint8_t>(attr), true, o.mono);
    return !s.underline && !s.reverse && (o.erase_in_colour || s.bg == 0);
  }

  static size_t glyph_bytes(uint8_t ch) {
    std::string s;
    cp437::append_utf8(s, cp437::to_unicode(ch));
    return s.size();
  }
  bool same_style(int a, int b) const {
    return a >= 0 && b >= 0 && cell_style(static_cast<uint8_t>(a), true, o.mono) == cell_style(static_cast<uint8_t>(b), true, o.mono);
  }
  // The bytes that draw `next` over `before` (nullptr: an unknown screen),
  // the state moving on as the writing leaves it.
  size_t draw(const uint8_t *before, const Page &next, Smallest &after) const {
    Smallest st = *this;
    size_t bytes = 0;
    for (int r = 0; r < pc::rows; ++r) {
      for (int c = 0; c < pc::columns;) {
        int i = (r * pc::columns + c) * 2;
        if (before && before[i] == next.cells[i] && before[i + 1] == next.cells[i + 1]) {
          ++c;
          continue;
        }
        if (st.row != r || st.col != c) bytes += 3;
        int same = 1;
        while (c + same < pc::columns && std::memcmp(&next.cells[i], &next.cells[(r * pc::columns + c + same) * 2], 2) == 0)
          ++same;
        int attr = next.cells[i + 1];
        if (attr != st.style && !same_style(attr, st.style)) bytes += 5;
        st.style = attr;
        bool cheap = same >= 4 && repeats(next.cells[i], next.cells[i + 1]);
        int n = cheap ? same : 1;
        bytes += glyph_bytes(next.cells[i]) + (cheap ? 4 : 0);
        c += n;
        st.row = r;
        st.col = c;
      }
    }
    if (!next.hidden && (st.col != next.col || st.row != next.row)) bytes += 3;
    if (!next.hidden) st.col = next.col, st.row = next.row;
    after = st;
    return bytes;
  }
  size_t step(const Page *prev, const Page &next) {
    Smallest plain, cleared;
    size_t best = draw(prev ? prev->cells.data() : nullptr, next, plain);
    int count[256] = {};
    for (int i = 0; i < pc::columns * pc::rows; ++i)
      if (next.cells[i * 2] == ' ' || next.cells[i * 2] == 0) ++count[next.cells[i * 2 + 1]];
    int common = 0;
    for (int a = 1; a < 256; ++a)
      if (count[a] > count[common]) common = a;
    std::vector<uint8_t> blank(pc::page_bytes);
    for (int i = 0; i < pc::columns * pc::rows; ++i) {
      blank[i * 2] = next.cells[i * 2] == 0 ? 0 : ' ';
      blank[i * 2 + 1] = static_cast<uint8_t>(common);
    }
    Smallest home = *this;
    home.col = home.row = 0;
    home.style = common;
    size_t clear = 7 + (same_style(common, style) ? 0 : 5) + home.draw(blank.data(), next, cleared);
    if (erases(common) && clear < best) {
      best = clear;
      plain = cleared;
    }
    if (!prev || prev->hidden != next.hidden) best += 6;
    *this = plain;
    return best;
  }
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wire_replay TERM DUMP [--mono] [--stream OUT]\n");
    return 2;
  }
  const char *term = argv[1];
  bool mono = false;
  std::FILE *stream = nullptr;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mono") == 0) mono = true;
    else if (std::strcmp(argv[i], "--stream") == 0 && i + 1 < argc) stream = std::fopen(argv[++i], "wb");
  }
  if (!load_terminal_description(term)) {
    std::fprintf(stderr, "wire_replay: no terminal description for '%s'\n", term);
    return 1;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<Page> pages = read_dump(ss.str());
  if (pages.empty()) {
    std::fprintf(stderr, "wire_replay: no snapshots in '%s'\n", argv[2]);
    return 1;
  }
  TermWriterOptions o = described_writer_options(term, true, mono);
  TermWriter writer(o);
  size_t total = 0, total_smallest = 0;
  Smallest least_state;
  least_state.o = o;
  std::printf("%s: bce %d, ech %d, rep %d%s\n", term, o.erase_in_colour, o.erase_chars, o.repeat_char,
              o.mono ? ", monochrome" : "");
  std::printf(" step  writer  smallest\n");
  for (size_t n = 0; n < pages.size(); ++n) {
    const Page &p = pages[n];
    TermFrame f{p.cells.data(), p.col, p.row, p.hidden, 0x06, 0x07, true};
    std::string out;
    writer.update(f, out);
    size_t least = least_state.step(n ? &pages[n - 1] : nullptr, p);
    total += out.size();
    total_smallest += least;
    std::printf("%5zu  %6zu  %8zu\n", n, out.size(), least);
    if (stream) {
      std::fprintf(stream, "step %zu %zu\n", n, out.size());
      std::fwrite(out.data(), 1, out.size(), stream);
    }
  }
  std::printf("total  %6zu  %8zu  (%.2fx)\n", total, total_smallest,
              total_smallest ? static_cast<double>(total) / static_cast<double>(total_smallest) : 0.0);
  if (stream) std::fclose(stream);
  return 0;
}
