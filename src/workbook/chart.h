// The chart screen: monthly revenue against costs, and the cash balance,
// drawn with the PC's block characters.
#pragma once
#include <cstdint>
#include <vector>

// The block character of one cell of a bar chart: the bar runs from
// `base` to `value`; the cell spans [low, high] in the chart's units and
// is split into a lower and an upper half. A half is filled when the bar
// covers its middle. Gives a blank, the lower half block, the upper half
// block or the full block.
uint8_t bar_cell(double base, double value, double low, double high);
// The shaded character of one cell of the costs' bars, drawn by whole
// cells so that they differ from the solid bars by their look alone: the
// medium shade when the bar covers the cell's middle, else a blank.
uint8_t shade_cell(double base, double value, double low, double high);

// Draws the chart of the months given (revenue, total costs, ending cash;
// cents, one entry a month) and waits for a key; F1 shows its help.
void show_chart(const std::vector<int64_t> &revenue, const std::vector<int64_t> &costs,
                const std::vector<int64_t> &cash);
