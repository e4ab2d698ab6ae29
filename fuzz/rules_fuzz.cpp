// Any bytes as a rules file: refused with one line that names why and holds
// no control character, or read into rules whose every value lies in its
// range, whose tiers climb, and whose money (the guaranteed part, the fee,
// the largest loan) stays within a loan of any size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check/rules.h"

namespace {

void sound_text(const std::string &s, size_t most) {
  if (s.empty() || s.size() > most) std::abort();
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) std::abort();
}

void within(int64_t v, int64_t lo, int64_t hi) {
  if (v < lo || v > hi) std::abort();
}

// Tiers by loan size: each but the last up to a larger loan than the one
// before, the last without a limit; each tier's own values checked.
template <class Tier, class Check>
void climbing(const std::vector<Tier> &tiers, Check check) {
  int64_t before = 0;
  for (size_t i = 0; i < tiers.size(); ++i) {
    bool last = i + 1 == tiers.size();
    if (last != (tiers[i].loan_up_to == 0) || (!last && tiers[i].loan_up_to <= before)) std::abort();
    before = tiers[i].loan_up_to;
    check(tiers[i]);
  }
}

constexpr int64_t kMoneyMost = 100'000'000'000LL * 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  Rules r;
  std::string why;
  if (!parse_rules(text, r, why)) {
    sound_text(why, 4096);
    if (!r.name.empty()) std::abort();  // refused rules are left as they were
    return 0;
  }
  if (!why.empty()) std::abort();
  sound_text(r.name, 60);
  if (r.holds_from.size() != 10) std::abort();
  within(r.narrative_words, 0, 200);
  within(r.owner_percent, 1, 100);
  for (int64_t ratio : {r.dscr_least, r.dscr_floor, r.dscr_lender}) within(ratio, 0, 100'000);
  within(r.injection_share, 0, 1'000'000);
  within(r.real_estate_equity_percent, 0, 100);
  for (int64_t money : {r.collateral_from, r.secured_fully_above}) within(money, 1, kMoneyMost);
  within(r.fee_waived_manufacturers_up_to, 0, kMoneyMost);
  if (r.guaranteed.empty() || r.guaranty_fee.empty() || r.stress.size() > 10) std::abort();
  climbing(r.guaranteed, [](const GuaranteeTier &t) { within(t.share, 0, 1'000'000); });
  climbing(r.guaranty_fee, [](const FeeTier &t) {
    within(t.rate, 0, 1'000'000);
    within(t.rate_above, 0, 1'000'000);
  });
  for (const LoanLimit &l : r.largest_loan) within(l.largest, 1, kMoneyMost);
  // A loan of any size a financial plan holds: the guaranteed part is part
  // of it, the fee a part of that.
  for (int64_t principal : {int64_t{1}, int64_t{15'000'000}, int64_t{99'999'999'999}, kMoneyMost}) {
    int64_t part = guaranteed_part(r, principal);
    within(part, 0, principal);
    within(guaranty_fee(r, principal), 0, part);
  }
  for (const char *program : {"7a", "504", "micro", "other"}) within(largest_loan(r, program), 0, kMoneyMost);
  return 0;
}
