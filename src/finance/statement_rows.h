// The three statements as they are printed for a lender: each row's title,
// the forecast line it shows and the sign it has in its total, so that
// adding a printed column gives the printed total. Costs and uses of cash
// are shown subtracted (in parentheses), accumulated depreciation as "Less
// accumulated depreciation", the cash flow opens with the cash at the
// start of the period and the balance sheet closes with liabilities and
// equity together. The report, the printout and the workbook's views all
// print these rows.
#pragma once
#include <span>
#include <vector>

#include "finance/forecast.h"

enum class StatementKind { pnl, cash_flow, balance };

// A row that is no line of the forecast but made of its lines.
enum DerivedRow {
  row_cash_at_start = 100,        // cash flow: the cash before the period's flows
  row_liabilities_and_equity,     // balance sheet: total liabilities + total equity
};

struct StatementRow {
  const char *title;
  int line;     // the forecast line (PnlLine, CashLine, BalanceLine) or a DerivedRow
  int sign;     // +1: shown as it is; -1: shown subtracted
  bool total;   // a total, the sum of the rows in `sums` as printed
  std::vector<int> sums;  // indexes of the rows (in this statement) that add up to it
};

// The rows of a statement in printed order.
std::span<const StatementRow> statement_rows(StatementKind kind);

// A row's figure as printed (its sign applied) for forecast month 1..36 or
// for year 1..3.
Cents row_month(const Forecast &f, StatementKind kind, const StatementRow &row, int month);
Cents row_year(const Forecast &f, StatementKind kind, const StatementRow &row, int year);
