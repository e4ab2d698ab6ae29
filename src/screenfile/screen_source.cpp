// Screen sources: parsed, written, encoded into screen records and files and back, and the screen names.
#include "screenfile/screen_source.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/cp437.h"
#include "screenfile/screen_record.h"
#include "screenfile/screenfile.h"

namespace fs = std::filesystem;

namespace {

// U+2400 SYMBOL FOR NULL stands for the transparent character byte 0.
constexpr char32_t kTransparentChar = 0x2400;
constexpr char kTransparentAttr = '.';
constexpr std::string_view kLegendLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// ---- reading a source ----

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool is_legend_letter(char32_t c) { return c < 0x80 && kLegendLetters.find(static_cast<char>(c)) != std::string_view::npos; }

struct SourceReader {
  const std::string &file;
  std::vector<std::string_view> lines;
  size_t at = 0;  // next line, 0-based

  [[noreturn]] void fail(size_t line, const std::string &msg, int column = 0) const {
    std::string where = file + ":" + std::to_string(line + 1);
    if (column > 0) where += ":" + std::to_string(column);
    throw ScreenSourceError(where + ": " + msg);
  }

  // The code points between the bars of line `at`, which must hold exactly `width`.
  std::u32string barred(int width, const char *what) {
    if (at >= lines.size()) fail(lines.size() ? lines.size() - 1 : 0, std::string("the file ends before all ") + what + " lines");
    std::string_view line = lines[at];
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
      fail(at, std::string("a ") + what + " line is its text between two '|' bars");
    std::string_view body = line.substr(1, line.size() - 2);
    std::u32string cells;
    while (!body.empty()) cells += cp437::next_utf8(body);
    if (static_cast<int>(cells.size()) != width)
      fail(at, std::to_string(cells.size()) + " characters between the bars; the width is " + std::to_string(width));
    return cells;
  }
};

long parse_number(const SourceReader &rd, std::string_view key, std::string_view value, bool hex, long lo, long hi) {
  bool ok = !value.empty() && value.size() <= (hex ? 2u : 5u);
  long v = 0;
  for (size_t i = 0; ok && i < value.size(); ++i) {  // a value too long is refused, never summed
    char ch = value[i];
    int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
            : hex && std::isxdigit(static_cast<unsigned char>(ch))
                ? std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10
                : -1;
    if (d < 0) ok = false;
    v = v * (hex ? 16 : 10) + std::max(d, 0);
  }
  if (!ok || v < lo || v > hi) {
    std::ostringstream msg;
    msg << "'" << key << "' takes " << (hex ? "a two-digit hex value" : "a number") << " from ";
    if (hex) msg << std::hex << std::uppercase;
    msg << lo << " to " << hi << ", not '" << value << "'";
    rd.fail(rd.at, msg.str());
  }
  return v;
}

// The header keys: name, hex or decimal, range, and where the value goes.
struct HeaderKey {
  std::string_view name;
  bool hex;
  long lo, hi;
  void (*set)(ScreenPicture &, long);
};
const HeaderKey kHeaderKeys[] = {
    {"kind", false, 0, 255, [](ScreenPicture &p, long v) { p.kind = static_cast<uint8_t>(v); }},
    {"mode", false, 0, max_screen_mode, [](ScreenPicture &p, long v) { p.mode = static_cast<uint8_t>(v); }},
    {"width", false, 1, max_picture_width, [](ScreenPicture &p, long v) { p.width = static_cast<int>(v); }},
    {"height", false, 1, max_picture_height, [](ScreenPicture &p, long v) { p.height = static_cast<int>(v); }},
    {"modeselect", true, 0, 255, [](ScreenPicture &p, long v) { p.mode_select = static_cast<uint8_t>(v); }},
    {"border", true, 0, 255, [](ScreenPicture &p, long v) { p.border = static_cast<uint8_t>(v); }},
    {"row", false, 0, 255, [](ScreenPicture &p, long v) { p.row = static_cast<uint8_t>(v); }},
    {"col", false, 0, 255, [](ScreenPicture &p, long v) { p.col = static_cast<uint8_t>(v); }},
};

std::string two_hex(unsigned v) {
  static const char digits[] = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}

// ---- encoding ----

// Appends the runs that cover `plane` in the fewest bytes: a repeat run costs
// 3 bytes, a literal run 2 plus its length, neither longer than 16383 cells.
void encode_plane(const std::vector<uint8_t> &plane, uint16_t plane_bit, std::vector<uint8_t> &out, unsigned &runs) {
  const long long n = static_cast<long long>(plane.size());
  // cost[i]: fewest bytes for the first i cells; the last run covers [from[i], i).
  std::vector<long long> cost(n + 1, 0), from(n + 1, 0);
  std::vector<bool> repeat(n + 1, false);
  std::deque<long long> lit;  // literal starts in reach, cost[j] - j increasing
  long long streak = 0;       // where the run of equal bytes ending at i - 1 starts
  for (long long i = 1; i <= n; ++i) {
    long long j = i - 1;
    while (!lit.empty() && cost[lit.back()] - lit.back() >= cost[j] - j) lit.pop_back();
    lit.push_back(j);
    while (lit.front() + max_run_length < i) lit.pop_front();
    if (i >= 2 && plane[i - 1] != plane[i - 2]) streak = i - 1;
    // cost never falls as i grows, so the earliest start in reach is the best repeat
    long long rep_from = std::max(streak, i - max_run_length);
    long long lit_cost = cost[lit.front()] + 2 + (i - lit.front());
    long long rep_cost = cost[rep_from] + 3;
    repeat[i] = rep_cost <= lit_cost;
    from[i] = repeat[i] ? rep_from : lit.front();
    cost[i] = repeat[i] ? rep_cost : lit_cost;
  }
  std::vector<long long> ends;
  for (long long i = n; i > 0; i = from[i]) ends.push_back(i);
  std::reverse(ends.begin(), ends.end());
  for (long long end : ends) {
    long long start = from[end], len = end - start;
    uint16_t word = static_cast<uint16_t>(plane_bit | len | (repeat[end] ? 0 : run_literal_bit));
    out.push_back(static_cast<uint8_t>(word & 0xFF));
    out.push_back(static_cast<uint8_t>(word >> 8));
    if (repeat[end])
      out.push_back(plane[start]);
    else
      out.insert(out.end(), plane.begin() + static_cast<long>(start), plane.begin() + static_cast<long>(end));
    ++runs;
  }
}

std::string status_text(int status) {
  switch (status) {
    case sf_short_file:
      return "the file ends before its index or its screens are complete";
    case sf_bad_file:
      return "the file is malformed (a count, offset, header or run is out of bounds)";
    default:
      return "status " + std::to_string(status);
  }
}

std::string read_whole(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw ScreenSourceError(p.string() + ": cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

ScreenPicture parse_screen_source(std::string_view text, const std::string &file) {
  SourceReader rd{file, {}};
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rd.lines.push_back(line);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }

  ScreenPicture pic;
  bool seen[std::size(kHeaderKeys)] = {};
  bool in_legend = false;
  std::map<char, uint8_t> legend;
  for (;; ++rd.at) {
    if (rd.at >= rd.lines.size()) rd.fail(rd.lines.size() ? rd.lines.size() - 1 : 0, "no \"chars\" line");
    std::string_view line = trim(rd.lines[rd.at]);
    if (line.empty() || line.front() == '#') continue;
    if (line == "chars") break;
    if (line == "legend") {
      if (in_legend) rd.fail(rd.at, "a second \"legend\" line");
      in_legend = true;
      continue;
    }
    size_t space = line.find_first_of(" \t");
    std::string_view key = line.substr(0, space);
    std::string_view value = space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
    if (key.size() == 1) {
      if (!in_legend) rd.fail(rd.at, "legend letters come after the \"legend\" line");
      if (!is_legend_letter(static_cast<unsigned char>(key[0])))
        rd.fail(rd.at, "'" + std::string(key) + "' is not a legend letter (a-z, A-Z, 0-9)");
      if (legend.count(key[0])) rd.fail(rd.at, "legend letter '" + std::string(key) + "' given twice");
      legend[key[0]] = static_cast<uint8_t>(parse_number(rd, key, value, true, 0, 255));
      continue;
    }
    size_t k = 0;
    while (k < std::size(kHeaderKeys) && kHeaderKeys[k].name != key) ++k;
    if (k == std::size(kHeaderKeys)) rd.fail(rd.at, "unknown header key '" + std::string(key) + "'");
    if (seen[k]) rd.fail(rd.at, "'" + std::string(key) + "' given twice");
    seen[k] = true;
    const HeaderKey &hk = kHeaderKeys[k];
    hk.set(pic, parse_number(rd, key, value, hk.hex, hk.lo, hk.hi));
  }
  ++rd.at;

  const size_t cells = static_cast<size_t>(pic.width) * pic.height;
  pic.chars.reserve(cells);
  pic.attrs.reserve(cells);
  for (int r = 0; r < pic.height; ++r, ++rd.at) {
    std::u32string row = rd.barred(pic.width, "chars");
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c] == kTransparentChar) {
        pic.chars.push_back(0);
        continue;
      }
      auto b = cp437::from_unicode(row[c]);
      if (!b) {
        std::string shown;
        cp437::append_utf8(shown, row[c]);
        rd.fail(rd.at, "'" + shown + "' is not in the PC character set", static_cast<int>(c) + 2);
      }
      pic.chars.push_back(*b);
    }
  }
  if (rd.at >= rd.lines.size() || trim(rd.lines[rd.at]) != "attrs")
    rd.fail(std::min(rd.at, rd.lines.size() - 1), "an \"attrs\" line must follow the " + std::to_string(pic.height) + " chars lines");
  ++rd.at;
  for (int r = 0; r < pic.height; ++r, ++rd.at) {
    std::u32string row = rd.barred(pic.width, "attrs");
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c] == static_cast<char32_t>(kTransparentAttr)) {
        pic.attrs.push_back(0);
        continue;
      }
      auto it = is_legend_letter(row[c]) ? legend.find(static_cast<char>(row[c])) : legend.end();
      if (it == legend.end()) {
        std::string shown;
        cp437::append_utf8(shown, row[c]);
        rd.fail(rd.at, "'" + shown + "' is not a letter of the legend", static_cast<int>(c) + 2);
      }
      pic.attrs.push_back(it->second);
    }
  }
  for (; rd.at < rd.lines.size(); ++rd.at)
    if (!trim(rd.lines[rd.at]).empty()) rd.fail(rd.at, "text after the attrs lines");
  return pic;
}

std::string write_screen_source(const ScreenPicture &pic) {
  std::string out;
  out += "kind " + std::to_string(pic.kind) + "\n";
  out += "mode " + std::to_string(pic.mode) + "\n";
  out += "width " + std::to_string(pic.width) + "\n";
  out += "height " + std::to_string(pic.height) + "\n";
  out += "modeselect " + two_hex(pic.mode_select) + "\n";
  out += "border " + two_hex(pic.border) + "\n";
  out += "row " + std::to_string(pic.row) + "\n";
  out += "col " + std::to_string(pic.col) + "\n";
  out += "legend\n";
  char letter_of[256] = {};
  size_t used = 0;
  for (uint8_t a : pic.attrs) {
    if (a == 0 || letter_of[a]) continue;
    if (used == kLegendLetters.size())
      throw ScreenSourceError("the picture uses more than " + std::to_string(kLegendLetters.size()) +
                              " attributes, more than the legend has letters");
    letter_of[a] = kLegendLetters[used++];
    out += std::string(1, letter_of[a]) + " " + two_hex(a) + "\n";
  }
  auto rows = [&](const char *title, auto cell) {
    out += title;
    out += "\n";
    for (int r = 0; r < pic.height; ++r) {
      out += '|';
      for (int c = 0; c < pic.width; ++c) cell(static_cast<size_t>(r) * pic.width + c);
      out += "|\n";
    }
  };
  rows("chars", [&](size_t i) { cp437::append_utf8(out, pic.chars[i] ? cp437::to_unicode(pic.chars[i]) : kTransparentChar); });
  rows("attrs", [&](size_t i) { out += pic.attrs[i] ? letter_of[pic.attrs[i]] : kTransparentAttr; });
  return out;
}

std::vector<uint8_t> encode_screen(const ScreenPicture &pic) {
  std::vector<uint8_t> rec(screen_header_size);
  unsigned runs = 0;
  encode_plane(pic.attrs, run_attr_bit, rec, runs);
  encode_plane(pic.chars, 0, rec, runs);
  if (rec.size() > max_screen_data) throw ScreenSourceError("a screen record would exceed 65,535 bytes");
  ScreenHeader h;
  h.kind = pic.kind;
  h.mode = pic.mode;
  h.width_bytes = static_cast<uint16_t>(pic.width * 2);
  h.height = static_cast<uint16_t>(pic.height);
  h.mode_select = pic.mode_select;
  h.records = static_cast<uint16_t>(runs);
  h.length = static_cast<uint16_t>(rec.size());
  h.border = pic.border;
  h.row = pic.row;
  h.col = pic.col;
  write_screen_header(h, rec.data());
  return rec;
}

ScreenPicture decode_screen(const uint8_t *record, size_t size, int number) {
  std::string name = "screen " + std::to_string(number);
  if (const char *fault = screen_record_fault(record, size)) throw ScreenSourceError(name + ": " + fault);
  ScreenHeader h = read_screen_header(record);
  ScreenPicture pic;
  pic.kind = h.kind;
  pic.mode = h.mode;
  pic.width = h.width_bytes / 2;
  pic.height = h.height;
  pic.mode_select = h.mode_select;
  pic.border = h.border;
  pic.row = h.row;
  pic.col = h.col;
  if (pic.width > max_picture_width || pic.height < 1 || pic.height > max_picture_height)
    throw ScreenSourceError(name + ": a picture of " + std::to_string(pic.width) + " x " + std::to_string(pic.height) +
                            " cells does not fit the 80 x 25 page");
  const size_t cells = static_cast<size_t>(pic.width) * pic.height;
  pic.chars.assign(cells, 0);
  pic.attrs.assign(cells, 0);
  walk_screen_runs(record, size, 0, 0, CellWindow{0, 0, pic.height - 1, pic.width - 1},
                   [&](bool attr, int c, int r, uint8_t v) {
                     (attr ? pic.attrs : pic.chars)[static_cast<size_t>(r) * pic.width + c] = v;
                   });
  return pic;
}

std::vector<uint8_t> encode_screen_file(const std::vector<ScreenPicture> &pics) {
  if (pics.size() > static_cast<size_t>(max_screens))
    throw ScreenSourceError(std::to_string(pics.size()) + " screens; a screen file holds at most 511");
  std::vector<uint8_t> data;
  std::vector<uint8_t> out(2 + (pics.size() + 1) * 2);
  put_word(out.data(), static_cast<uint16_t>(pics.size()));
  for (size_t i = 0; i < pics.size(); ++i) {
    std::vector<uint8_t> rec = encode_screen(pics[i]);
    data.insert(data.end(), rec.begin(), rec.end());
    if (data.size() > max_screen_data)
      throw ScreenSourceError("the screens up to " + std::to_string(i + 1) + " take " + std::to_string(data.size()) +
                              " bytes; a screen file holds at most 65,535");
    put_word(out.data() + 2 + (i + 1) * 2, static_cast<uint16_t>(data.size()));
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<ScreenPicture> decode_screen_file(const std::vector<uint8_t> &bytes) {
  ScreenFile sf;
  int status = parse_screen_file(bytes.data(), bytes.size(), sf);
  if (status != sf_ok) throw ScreenSourceError(status_text(status));
  std::vector<ScreenPicture> pics;
  for (int i = 0; i < sf.count; ++i)
    pics.push_back(decode_screen(sf.data.data() + sf.index[i], sf.index[i + 1] - sf.index[i], i + 1));
  return pics;
}

namespace {

// The sources NN-name.scr of a directory by screen number, checked to run
// from 1 without gaps or repeats.
std::map<long, fs::path> numbered_sources(const fs::path &dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw ScreenSourceError(dir.string() + ": not a directory");
  std::map<long, fs::path> sources;
  for (const auto &entry : fs::directory_iterator(dir)) {
    const fs::path &p = entry.path();
    if (p.extension() != ".scr") continue;
    std::string stem = p.stem().string();
    size_t digits = 0;
    while (digits < stem.size() && std::isdigit(static_cast<unsigned char>(stem[digits]))) ++digits;
    if (digits == 0 || digits > 6 || digits + 1 >= stem.size() || stem[digits] != '-')
      throw ScreenSourceError(p.string() + ": a screen source is named NN-name.scr, NN its screen number");
    long number = std::stol(stem.substr(0, digits));
    if (number < 1 || number > max_screens)
      throw ScreenSourceError(p.string() + ": screen numbers run from 1 to 511");
    auto [it, fresh] = sources.emplace(number, p);
    if (!fresh)
      throw ScreenSourceError(p.string() + ": screen " + std::to_string(number) + " is also " + it->second.string());
  }
  long expect = 1;
  for (const auto &[number, path] : sources) {
    if (number != expect)
      throw ScreenSourceError(dir.string() + ": screen " + std::to_string(expect) +
                              " is missing; screen numbers run from 1 without gaps (next found: " + path.filename().string() + ")");
    ++expect;
  }
  return sources;
}

// The name of a source NN-name.scr: name with "-" as "_".
std::string screen_name(const fs::path &source) {
  std::string stem = source.stem().string();
  std::string name = stem.substr(stem.find('-') + 1);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

bool is_identifier(const std::string &name) {
  if (name.empty() || !(std::islower(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name)
    if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
      return false;
  return true;
}

}  // namespace

std::vector<uint8_t> build_screen_dir(const fs::path &dir) {
  std::map<long, fs::path> sources = numbered_sources(dir);
  std::vector<ScreenPicture> pics;
  for (const auto &[number, path] : sources) pics.push_back(parse_screen_source(read_whole(path), path.string()));
  return encode_screen_file(pics);
}

std::vector<std::string> dump_screen_file(const std::vector<uint8_t> &bytes, const fs::path &dir) {
  ScreenFile sf;
  int status = parse_screen_file(bytes.data(), bytes.size(), sf);
  if (status != sf_ok) throw ScreenSourceError(status_text(status));
  std::vector<std::string> sources, notes;
  for (int i = 0; i < sf.count; ++i) {
    const uint8_t *rec = sf.data.data() + sf.index[i];
    size_t size = sf.index[i + 1] - sf.index[i];
    ScreenPicture pic = decode_screen(rec, size, i + 1);
    sources.push_back(write_screen_source(pic));
    std::vector<uint8_t> again = encode_screen(pic);
    if (again.size() != size || !std::equal(again.begin(), again.end(), rec))
      notes.push_back("screen " + std::to_string(i + 1) + " is not in the compiler's encoding; a rebuild from its source "
                      "gives other bytes");
  }
  if (sf.index[0] != 0) notes.push_back("the file has unused bytes before its first screen; a rebuild drops them");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) throw ScreenSourceError(dir.string() + ": cannot be made a directory");
  for (const auto &entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".scr")
      throw ScreenSourceError(dir.string() + ": already holds screen sources; dump into an empty directory");
  int digits = std::max<int>(2, static_cast<int>(std::to_string(sources.size()).size()));
  for (size_t i = 0; i < sources.size(); ++i) {
    std::string number = std::to_string(i + 1);
    fs::path p = dir / (std::string(digits - number.size(), '0') + number + "-screen.scr");
    std::ofstream out(p, std::ios::binary);
    out << sources[i];
    if (!out) throw ScreenSourceError(p.string() + ": cannot be written");
  }
  return notes;
}

std::string screen_names_header(const std::vector<fs::path> &dirs) {
  struct Named {
    std::string file;
    long number;
  };
  std::map<std::string, std::vector<Named>> names;
  std::vector<std::string> order;
  for (const fs::path &dir : dirs) {
    std::string file = dir.filename().string();
    if (file.empty()) file = dir.parent_path().filename().string();
    for (const auto &[number, path] : numbered_sources(dir)) {
      std::string name = screen_name(path);
      if (!is_identifier(name))
        throw ScreenSourceError(path.string() + ": '" + name +
                                "' cannot name a screen: lower-case letters, digits, \"-\" and \"_\", not a digit first");
      if (names[name].empty()) order.push_back(name);
      names[name].push_back({file, number});
    }
  }
  std::string out =
      "// The screens by name, from the file names of the screen sources\n"
      "// (NN-name.scr is screen NN of its screen file). Written by screenc; do not edit.\n"
      "#pragma once\n\nnamespace screen {\n\n";
  std::string shared;
  std::string file;
  for (const std::string &name : order) {
    const std::vector<Named> &uses = names[name];
    if (uses.size() > 1) {  // a name that is not unique names no screen
      shared += "//   " + name + ":";
      for (const Named &n : uses) shared += " " + n.file + " " + std::to_string(n.number);
      shared += "\n";
      continue;
    }
    if (uses[0].file != file) {
      file = uses[0].file;
      out += "// " + file + ".BUF\n";
    }
    out += "inline constexpr int " + name + " = " + std::to_string(uses[0].number) + ";\n";
  }
  if (!shared.empty()) out += "\n// Unnamed, their names being shared:\n" + shared;
  out += "\n}  // namespace screen\n";
  return out;
}
