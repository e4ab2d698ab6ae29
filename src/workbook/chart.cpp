// The chart screen of the workbook: revenue against costs and the cash
// balance, month by month, in block characters.
#include "workbook/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "money/money.h"
#include "platform/keys.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "workbook/grid.h"
#include "workbook/workbook.h"
#include "workbook/workbook_help.h"

namespace {

constexpr uint8_t kFull = 0xDB, kLower = 0xDC, kUpper = 0xDF, kShade = 0xB1;
constexpr int kScaleRight = 5;    // scale labels end in this column
constexpr int kAxisCol = 6;
constexpr int kBarsCol = 7;       // month m's two columns: 7 + 2m and 8 + 2m
constexpr int kUpperTop = 3, kUpperBottom = 11;
constexpr int kAxisRow = 12;
constexpr int kCashTitleRow = 13;
constexpr int kLowerTop = 14, kLowerBottom = 20;

// The smallest of 1, 2, 2.5, 5 times a power of ten at or above x.
double nice_ceiling(double x) {
  if (x <= 0) return 1;
  double p = 1;
  while (p * 10 <= x) p *= 10;
  while (p > x) p /= 10;
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (f * p >= x * (1 - 1e-12)) return f * p;
  return 10 * p;
}

// A short label for the scale, in dollars: 950, 12.0K, 1.50M, -600B. A
// scale's minus takes one place where parentheses take two, which in five
// places would cost a whole unit (-600B would read (1T)).
std::string scale_label(double cents) {
  return money::fitted(static_cast<int64_t>(std::llround(cents)), kScaleRight, {.decimals = money::Decimals::never});
}

void label_at(int row, double cents) {
  std::string l = scale_label(cents);  // money::fitted keeps it in kScaleRight places
  put_text(kScaleRight + 1 - static_cast<int>(l.size()), row, workbook_colours().title_fg, workbook_colours().frame_bg, l);
  put_text(kAxisCol, row, workbook_colours().frame_fg, workbook_colours().frame_bg, "\xB4");
}

// Bars of `values` over rows top..bottom spanning [lo, hi], from `base`,
// in column 7 + 2m + offset (width 1) or both columns (width 2); solid in
// block characters by half rows, or shaded by whole rows.
enum class Bars { solid, shaded };
void draw_bars(const std::vector<int64_t> &values, int offset, int width, int top, int bottom, double lo,
               double hi, double base, int fg_up, int fg_down, Bars look = Bars::solid) {
  int rows = bottom - top + 1;
  double step = (hi - lo) / rows;
  size_t n = std::min<size_t>(values.size(), 36);
  for (size_t m = 0; m < n; ++m) {
    double v = static_cast<double>(values[m]);
    int fg = v < base ? fg_down : fg_up;
    for (int k = 0; k < rows; ++k) {
      int row = bottom - k;
      double low = lo + k * step, high = lo + (k + 1) * step;
      uint8_t ch = look == Bars::solid ? bar_cell(base, v, low, high) : shade_cell(base, v, low, high);
      if (ch == ' ') continue;
      for (int w = 0; w < width; ++w)
        put_text(kBarsCol + 2 * static_cast<int>(m) + offset + w, row, fg, workbook_colours().frame_bg, std::string(1, static_cast<char>(ch)));
    }
  }
}

void draw_chart(const std::vector<int64_t> &revenue, const std::vector<int64_t> &costs,
                const std::vector<int64_t> &cash) {
  draw_workbook_frame("CHART: REVENUE, COSTS AND CASH");
  // Revenue solid, costs shaded: told apart without colour too.
  put_text(4, 2, workbook_colours().revenue_fg, workbook_colours().frame_bg, "\xDB\xDB");
  put_text(7, 2, workbook_colours().title_fg, workbook_colours().frame_bg, "Revenue");
  put_text(17, 2, workbook_colours().negative_fg, workbook_colours().frame_bg, "\xB1\xB1");
  put_text(20, 2, workbook_colours().title_fg, workbook_colours().frame_bg, "Total costs, each month (revenue left, costs right)");

  double top = 0;
  for (int64_t v : revenue) top = std::max(top, static_cast<double>(v));
  for (int64_t v : costs) top = std::max(top, static_cast<double>(v));
  top = nice_ceiling(top);
  label_at(kUpperTop, top);
  label_at((kUpperTop + kUpperBottom) / 2, top / 2);
  label_at(kUpperBottom, 0);
  draw_bars(revenue, 0, 1, kUpperTop, kUpperBottom, 0, top, 0, workbook_colours().revenue_fg, workbook_colours().revenue_fg);
  draw_bars(costs, 1, 1, kUpperTop, kUpperBottom, 0, top, 0, workbook_colours().negative_fg, workbook_colours().negative_fg, Bars::shaded);

  // The month axis, with the first month of each year under it.
  put_text(kAxisCol, kAxisRow, workbook_colours().frame_fg, workbook_colours().frame_bg, "\xC0" + std::string(72, '\xC4'));
  for (int y = 0; y < 3; ++y) {
    int x = kBarsCol + 24 * y;
    put_text(x, kAxisRow, workbook_colours().frame_fg, workbook_colours().frame_bg, "\xC1");
    put_text(x + 1, kAxisRow, workbook_colours().title_fg, workbook_colours().frame_bg, " " + workbook_month_name(12 * y + 1) + " ");
  }

  put_text(kBarsCol, kCashTitleRow, workbook_colours().title_fg, workbook_colours().frame_bg, "Cash at the end of each month");
  double lo = 0, hi = 0;
  for (int64_t v : cash) {
    lo = std::min(lo, static_cast<double>(v));
    hi = std::max(hi, static_cast<double>(v));
  }
  // Each row one nice step, the bottom a whole number of steps, so that
  // zero falls on a row boundary.
  int rows = kLowerBottom - kLowerTop + 1;
  double step = nice_ceiling(std::max(hi - lo, 1.0) / rows);
  for (;;) {
    double bottom = std::floor(lo / step) * step;
    if (bottom + rows * step >= hi) {
      lo = bottom;
      hi = bottom + rows * step;
      break;
    }
    step = nice_ceiling(step * 1.0001);
  }
  // The top, the bottom and zero between them; zero in place of either
  // when it falls on its row, never one label over another.
  int zero_row = kLowerBottom - static_cast<int>(-lo / step + 0.5);
  bool zero_shown = lo < 0 && zero_row >= kLowerTop && zero_row <= kLowerBottom;
  if (!zero_shown || zero_row != kLowerTop) label_at(kLowerTop, hi);
  if (!zero_shown || zero_row != kLowerBottom) label_at(kLowerBottom, lo);
  if (zero_shown) label_at(zero_row, 0);
  draw_bars(cash, 0, 2, kLowerTop, kLowerBottom, lo, hi, 0, workbook_colours().figure_fg, workbook_colours().negative_fg);

  // The status line: the first month revenue passes costs, and the lowest cash.
  std::string status;
  size_t n = std::min(revenue.size(), costs.size());
  for (size_t m = 0; m < n; ++m)
    if (revenue[m] > costs[m]) {
      status = "Revenue first above costs in " + workbook_month_name(static_cast<int>(m) + 1);
      break;
    }
  if (status.empty()) status = "Revenue stays below costs";
  if (!cash.empty()) {
    auto low = std::min_element(cash.begin(), cash.end());
    status += "    Lowest cash " + compact_dollars(*low) + " in " +
              workbook_month_name(static_cast<int>(low - cash.begin()) + 1);
  }
  draw_status(status, false);
  draw_key_line("F1 Help  Any other key Back");
}

}  // namespace

uint8_t bar_cell(double base, double value, double low, double high) {
  double from = std::min(base, value), to = std::max(base, value);
  double quarter = (high - low) / 4;
  bool lower = from <= low + quarter && to >= low + quarter;
  bool upper = from <= high - quarter && to >= high - quarter;
  if (lower && upper) return kFull;
  if (lower) return kLower;
  if (upper) return kUpper;
  return ' ';
}

uint8_t shade_cell(double base, double value, double low, double high) {
  double middle = (low + high) / 2;
  return std::min(base, value) <= middle && std::max(base, value) >= middle ? kShade : ' ';
}

void show_chart(const std::vector<int64_t> &revenue, const std::vector<int64_t> &costs,
                const std::vector<int64_t> &cash) {
  show_cursor(0);
  for (;;) {
    draw_chart(revenue, costs, cash.empty() ? std::vector<int64_t>{0} : cash);
    if (read_key_word() != key::f1) return;
    show_workbook_help(help_chart);
  }
}
