// Text formatting: money text, sentence capitals, digit counts and the text display.
#include "entry/text_format.h"

#include <algorithm>

#include <cmath>
#include <cstring>

#include "entry/narrative_entry.h"
#include "money/money.h"
#include "platform/pc.h"
#include "screen/page.h"
#include "screen/video.h"

int16_t text_row = 0, text_col = 0;
int16_t rewrite_start_row = 0, rewrite_start_col = 0;
char amount_text[10];
char formatted_amount[8];

namespace {

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void amount_format() {
  money::PlanAmount a = money::plan_amount(std::string_view(amount_text, sizeof amount_text - 1));
  std::memcpy(formatted_amount, a.text.data(), 7);
  formatted_amount[7] = '\0';
  std::string shown = a.signed_text();
  std::memcpy(amount_text, shown.c_str(), shown.size() + 1);
}

char *sentence_caps(char *text) {
  size_t len = std::strlen(text);
  for (size_t i = 3; i <= len; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 128) break;
    if (text[i - 2] == '.' && text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 32);
    if (text[i - 2] == ' ' && text[i - 1] == 'i' && text[i] == ' ') text[i - 1] = 'I';
  }
  return text;
}

void text_show(char *text) {
  if (rewrite_mode == 1) {
    text_col = rewrite_start_col;
    text_row = rewrite_start_row;
  }
  sentence_caps(text);
  for (const char *p = text; *p; ++p) {
    if (text_row >= 22) {
      con_at(27, 23, "Press 'Enter' To Continue");
      wait_key();
      text_row = 2;
      clear_page();
    }
    if (text_col > 67 && is_space(static_cast<unsigned char>(*p))) {
      ++text_row;
      text_col = 1;
    }
    // A word that runs past the row's last column goes on counting, so the
    // line breaks and what follows the text fall where they always do; its
    // characters go on in the next rows' cells, as in the PC's screen
    // memory, as far as the page reaches.
    int cell = text_row * pc::columns + text_col;
    if (text_row >= 0 && text_col >= 0 && cell < pc::columns * pc::rows)
      pc::cell_char(cell % pc::columns, cell / pc::columns) = static_cast<uint8_t>(*p);
    ++text_col;
    int at = std::min(text_row * pc::columns + text_col, pc::columns * pc::rows - 1);
    move_cursor(at % pc::columns, at / pc::columns);
  }
}

int digit_count(double value) {
  float v = static_cast<float>(value);
  if (v < 10.0f) return 1;
  if (v < 100.0f) return 2;
  if (v < 1000.0f) return 3;
  if (v < 10000.0f) return 4;
  double whole = std::floor(value);
  int digits = 5;
  for (double limit = 100000.0; whole >= limit && digits < 40; limit *= 10.0) ++digits;
  return digits;
}
