// The statements' printed rows: titles, signs and the totals they make.
#include "finance/statement_rows.h"

namespace {

// Profit and loss: each total is the one before it and the rows since.
const std::vector<StatementRow> kPnl = {
    {"Revenue", pnl_revenue, +1, false, {}},
    {"Direct costs", pnl_direct_costs, -1, false, {}},
    {"Gross margin", pnl_gross_margin, +1, true, {0, 1}},
    {"Payroll", pnl_payroll, -1, false, {}},
    {"Expenses", pnl_expenses, -1, false, {}},
    {"EBITDA", pnl_ebitda, +1, true, {2, 3, 4}},
    {"Depreciation", pnl_depreciation, -1, false, {}},
    {"Interest", pnl_interest, -1, false, {}},
    {"Pre-tax income", pnl_pretax, +1, true, {5, 6, 7}},
    {"Income tax", pnl_tax, -1, false, {}},
    {"Net income", pnl_net_income, +1, true, {8, 9}},
};

// Cash flow: operating, investing and financing each add up their rows;
// the net cash flow is the three, and the ending cash the cash at the
// start and the net cash flow.
const std::vector<StatementRow> kCashFlow = {
    {"Net income", cash_net_income, +1, false, {}},
    {"Depreciation", cash_depreciation, +1, false, {}},
    {"Change in receivables", cash_change_receivables, -1, false, {}},
    {"Change in inventory", cash_change_inventory, -1, false, {}},
    {"Change in payables", cash_change_payables, +1, false, {}},
    {"Operating cash flow", cash_operating_cash, +1, true, {0, 1, 2, 3, 4}},
    {"Capital purchases", cash_capital_purchases, -1, false, {}},
    {"Investing cash flow", cash_investing_cash, +1, true, {6}},
    {"Loan proceeds", cash_loan_proceeds, +1, false, {}},
    {"Principal repaid", cash_principal_repaid, -1, false, {}},
    {"Equity put in", cash_equity_in, +1, false, {}},
    {"Financing cash flow", cash_financing_cash, +1, true, {8, 9, 10}},
    {"Net cash flow", cash_net_cash_flow, +1, true, {5, 7, 11}},
    {"Cash at the start", row_cash_at_start, +1, false, {}},
    {"Ending cash", cash_ending_cash, +1, true, {12, 13}},
};

// The numbers in the last braces are positions in this table, not BalanceLine values, so a row put
// in or moved shifts them and they must be renumbered. Total assets adds rows 0 to 4 as printed:
// cash 100, receivables 50, inventory 30, fixed assets 200 and depreciation shown as -40 make 340.
const std::vector<StatementRow> kBalance = {
    {"Cash", bal_cash, +1, false, {}},
    {"Receivables", bal_receivables, +1, false, {}},
    {"Inventory", bal_inventory, +1, false, {}},
    {"Fixed assets", bal_fixed_assets, +1, false, {}},
    {"Less accumulated depreciation", bal_accumulated_depreciation, -1, false, {}},
    {"Total assets", bal_total_assets, +1, true, {0, 1, 2, 3, 4}},
    {"Payables", bal_payables, +1, false, {}},
    {"Loans and other debt", bal_loan_balance, +1, false, {}},
    {"Total liabilities", bal_total_liabilities, +1, true, {6, 7}},
    {"Paid-in capital", bal_paid_in_capital, +1, false, {}},
    {"Retained earnings", bal_retained_earnings, +1, false, {}},
    {"Total equity", bal_total_equity, +1, true, {9, 10}},
    {"Total liabilities and equity", row_liabilities_and_equity, +1, true, {8, 11}},
};

// The unsigned figure of a row from one column of the statements: the
// month's or the year's lines.
Cents figure(StatementKind kind, int line, const Cents *(*column)(const Forecast &, StatementKind, int, int),
             const Forecast &f, int index) {
  // The derived rows have to be caught before the lookup below, since their numbers, from 100 up,
  // are not indexes into the forecast's arrays. The opening cash is worked back from the same
  // column, so the first month needs no column before it: ending cash 500 with a net flow of 120
  // gives 380.
  if (line == row_cash_at_start)
    return *column(f, kind, cash_ending_cash, index) - *column(f, kind, cash_net_cash_flow, index);
  // Added from the liabilities and equity totals rather than copied from total assets, so the two
  // sides of the printed balance sheet come from separate lines.
  if (line == row_liabilities_and_equity)
    return *column(f, kind, bal_total_liabilities, index) + *column(f, kind, bal_total_equity, index);
  return *column(f, kind, line, index);
}

// Here m counts from 0, and line must belong to the statement named by kind, because the same
// number picks a different figure in another statement's array.
const Cents *month_cell(const Forecast &f, StatementKind kind, int line, int m) {
  switch (kind) {
    case StatementKind::pnl: return &f.pnl[line][m];
    case StatementKind::cash_flow: return &f.cash_flow[line][m];
    // Balance leaves the switch and is returned after it, so the function has a return on every
    // path, while the lack of a default lets compilers warn when a new kind is not handled.
    case StatementKind::balance: break;
  }
  return &f.balance[line][m];
}

// The parameters and result match month_cell, which is what lets figure take either one as its
// column and use the same derived-row sums for months and years.
const Cents *year_cell(const Forecast &f, StatementKind kind, int line, int y) {
  switch (kind) {
    case StatementKind::pnl: return &f.pnl_years[line][y];
    case StatementKind::cash_flow: return &f.cash_flow_years[line][y];
    case StatementKind::balance: break;
  }
  return &f.balance_years[line][y];
}

}  // namespace

// The span is a view of a table that lives until the program ends, so callers may keep it. The
// tables are filled during static initialization, so code that runs in that phase in another
// source file must not rely on them.
std::span<const StatementRow> statement_rows(StatementKind kind) {
  switch (kind) {
    case StatementKind::pnl: return kPnl;
    case StatementKind::cash_flow: return kCashFlow;
    case StatementKind::balance: break;
  }
  return kBalance;
}

// Months count from 1 here and from 0 in the arrays, and the range is not checked: month 0 would
// read before the array. A cost held as 400 with sign -1 comes out as -400. A total is read from
// its forecast line too; row.sums is not used.
Cents row_month(const Forecast &f, StatementKind kind, const StatementRow &row, int month) {
  return row.sign * figure(kind, row.line, month_cell, f, month - 1);
}

// Years 1 to 3 become columns 0 to 2. For the cash at the start, this gives the year's ending cash
// less the whole year's net flow, which is the cash at the year's opening.
Cents row_year(const Forecast &f, StatementKind kind, const StatementRow &row, int year) {
  return row.sign * figure(kind, row.line, year_cell, f, year - 1);
}
