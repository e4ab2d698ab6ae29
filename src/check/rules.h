// The lending rules the plan check measures a plan against: limits, rates
// and the guaranty fee table of one fiscal year, read from a data file
// (RULES.JSON, installed in share/planwork/) so a new year needs no new code.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "finance/finance.h"

// Money is whole cents; a fraction is millionths (0.035 is 35,000); a
// coverage ratio is hundredths (1.15 is 115).
struct LoanLimit {
  std::string program;  // "7a", "504", "micro"
  int64_t largest;      // cents
};
// A tier applies to loans up to `loan_up_to` cents (0: any larger loan).
struct GuaranteeTier {
  int64_t loan_up_to;
  int64_t share;  // the guaranteed part of the loan
};
struct FeeTier {
  int64_t loan_up_to;
  int64_t rate;              // on the guaranteed part
  int64_t guaranteed_above;  // cents; 0: no second rate
  int64_t rate_above;        // on the guaranteed part above guaranteed_above
};
struct Rules {
  std::string name;        // "SBA fiscal year 2026"
  std::string holds_from;  // "YYYY-MM-DD"
  int narrative_words = 0;      // fewer words make a thin narrative
  int owner_percent = 0;        // owners from this share guarantee and sign
  int64_t dscr_least = 0;       // below it the debt cannot be paid
  int64_t dscr_floor = 0;       // the SBA's floor
  int64_t dscr_lender = 0;      // the usual lender level
  int64_t injection_share = 0;  // owners' money in a new business's project
  int64_t collateral_from = 0;  // loans above it: the lender's collateral policy
  int64_t secured_fully_above = 0;  // loans above it: secured as fully as possible
  int real_estate_equity_percent = 0;  // personal real estate with this equity counts
  int64_t fee_waived_manufacturers_up_to = 0;
  std::vector<LoanLimit> largest_loan;
  std::vector<GuaranteeTier> guaranteed;
  std::vector<FeeTier> guaranty_fee;
  // The stress cases lenders commonly run a forecast through (sales lower,
  // costs higher, rates higher, sales late): what-ifs of the companion's
  // form, at most 10, names unique.
  std::vector<Scenario> stress;
};

// The file looked for where the screen files are.
inline constexpr char rules_file_name[] = "RULES.JSON";

// Reads rules from JSON text. False with `refusal` naming the field and the
// rule ("guaranty_fee[1].rate: a fraction from 0 to 1") when the text is not
// a sound rules file; `out` is then unchanged.
bool parse_rules(std::string_view text, Rules &out, std::string &refusal);
// Reads the rules file at `path`, or, when `path` is empty, the first
// RULES.JSON where the screen files are looked for. False with a one-line
// `refusal` naming the file when it cannot be found, read or parsed.
bool load_rules(const std::string &path, Rules &out, std::string &refusal);

// The guaranteed part of an SBA loan of `principal` cents, and its guaranty
// fee, by the rules' tables.
int64_t guaranteed_part(const Rules &rules, int64_t principal);
// The share of the loan the SBA guarantees (millionths).
int64_t guaranteed_share(const Rules &rules, int64_t principal);
int64_t guaranty_fee(const Rules &rules, int64_t principal);
// The largest loan of a program, 0 when the rules name none.
int64_t largest_loan(const Rules &rules, std::string_view program);

// Money as the check writes it: "$1,234" or "$1,234.56", a minus in front.
std::string check_money_text(int64_t cents);
// A fraction in millionths as a percent: "10%", "3.75%".
std::string percent_text(int64_t millionths);
// A ratio in hundredths: "1.15".
std::string ratio_text(int64_t hundredths);
