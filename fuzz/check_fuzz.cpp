// Any bytes as a plan (its first 14,174 bytes) with any companion text (the
// rest) and as a rules file: the check gives findings of one printable line
// each (its stress cases' too, and the sentence of what the first failing
// stress would take), leaves both plans as they were, and a refused rules
// text names why.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "check/check.h"
#include "check/stress.h"
#include "finance/companion.h"
#include "finance/forecast.h"

namespace {

// The text goes through parse_rules like a real rules file; a refusal aborts at the first input,
// so the fuzzing never runs on half-filled rules.
Rules fuzz_rules() {
  Rules r;
  std::string why;
  if (!parse_rules(R"({"planwork_rules": 1, "name": "fuzz", "holds_from": "2025-10-01", "narrative_words": 20,
      "owner_percent": 20, "dscr_least": 1.0, "dscr_floor": 1.15, "dscr_lender": 1.25, "injection_share": 0.1,
      "collateral_from": 50000, "secured_fully_above": 350000, "real_estate_equity_percent": 25,
      "largest_loan": {"7a": 5000000, "micro": 50000},
      "guaranteed": [{"loan_up_to": 150000, "share": 0.85}, {"share": 0.75}],
      "guaranty_fee": [{"loan_up_to": 150000, "rate": 0.02}, {"loan_up_to": 700000, "rate": 0.03},
                       {"rate": 0.035, "guaranteed_above": 1000000, "rate_above": 0.0375}],
      "fee_waived_manufacturers_up_to": 950000,
      "stress": [{"name": "Sales 10% lower", "revenue_change": -0.1}, {"name": "Costs 10% higher", "cost_change": 0.1},
                 {"name": "Rates 2 points higher", "rate_change": 0.02},
                 {"name": "Sales 3 months late", "revenue_delay_months": 3}]})",
                   r, why))
    std::abort();
  return r;
}

// An empty list passes. The bytes are read as unsigned char because a signed one would make 0x80
// and above negative, and so fail the test against 0x20.
void expect_sound(const std::vector<Finding> &findings) {
  for (const Finding &f : findings) {
    std::string line = finding_line(f);
    if (f.subject.empty() || f.sentence.empty()) std::abort();
    for (unsigned char c : line)
      if (c < 0x20 || c == 0x7F) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const Rules rules = fuzz_rules();
  PlanRecord p{};
  // A short input fills only the front of the plan and leaves the rest zero: 100 bytes set the
  // first 100. The smaller size also keeps the copy inside the input.
  std::memcpy(&p, data, size < sizeof p ? size : sizeof p);
  PlanRecord kept = p;
  // The global plan is zeroed for each input, so any nonzero byte found after the check means that
  // the check wrote to it.
  plan = PlanRecord{};
  std::vector<Finding> alone = check_plan(p, rules);
  expect_sound(alone);
  if (std::memcmp(&p, &kept, sizeof p) != 0) std::abort();
  for (size_t i = 0; i < sizeof plan; ++i)
    if (reinterpret_cast<const unsigned char *>(&plan)[i] != 0) std::abort();

  std::string_view rest;
  // Without the size test the subtraction would wrap on a short input; then the companion text
  // simply stays empty.
  if (size > sizeof p) rest = std::string_view(reinterpret_cast<const char *>(data) + sizeof p, size - sizeof p);
  Assumptions a;
  std::string error;
  if (parse_companion(rest, p, 2027, 1, a, error)) {
    Forecast f;
    compute_forecast(a, p, f);
    expect_sound(check_plan(p, &a, &f, rules));
    Sensitivity s = sensitivity_of(p, a, rules);
    for (const SensitivityRow &row : s.rows)
      if (row.kind == SensitivityKind::stress && !row.passes()) {
        // Wrapping the sentence in a finding puts it through the same tests as the others. The
        // loop stops after this one row.
        expect_sound({{Severity::note, row.changes.name, stress_sentence(p, a, s, row)}});
        break;
      }
  }

  Rules other;
  std::string why;
  // The rules text is the whole input from its first byte, so an input too short to fill a plan
  // can still be a rules file.
  std::string_view text(reinterpret_cast<const char *>(data), size);
  if (parse_rules(text, other, why)) expect_sound(check_plan(p, other));
  else if (why.empty()) std::abort();
  return 0;
}
