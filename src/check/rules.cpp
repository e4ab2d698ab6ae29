// The rules file: reading and checking it, and the money the rules compute.
#include "check/rules.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "finance/companion.h"
#include "finance/forecast.h"
#include "money/money.h"
#include "platform/files.h"
#include "platform/visible.h"
#include "screenfile/screenfile.h"

using nlohmann::json;

namespace {

// Thrown by the readers below and caught in `parse_rules`, where it becomes the refusal text.
struct Refused {
  std::string why;
};

// Never returns, so the readers can go on after a failed test as if it had held.
[[noreturn]] void refuse(const std::string &field, const std::string &rule) { throw Refused{field + ": " + rule}; }

// Every key of `object` must be one of `known`.
void known_keys(const json &object, const std::string &where, std::initializer_list<const char *> known) {
  // Without this a misspelt optional key, such as `guaranteed_above`, would be passed over in
  // silence and the rules would hold without it. The key is escaped in the message because it
  // comes straight from the file.
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (const char *k : known) found = found || it.key() == k;
    if (!found) refuse(where + json_escaped_controls(it.key()), "not a key of the rules file");
  }
}

// Returns a reference into `object`, valid only while that JSON value lives.
const json &member(const json &object, const std::string &where, const char *key) {
  auto it = object.find(key);
  if (it == object.end()) refuse(where + key, "missing");
  return *it;
}

// A JSON number that is a whole count of `scale`ths within [low, high] (in
// those units).
int64_t scaled(const json &v, const std::string &field, double scale, int64_t low, int64_t high,
               const std::string &rule) {
  if (!v.is_number()) refuse(field, rule);
  // Decimals are seldom exact in binary: 1.15 times 100 comes out a hair under 115. The product is
  // therefore rounded and accepted when it lies very near the whole number, while 1.155 gives
  // about 115.5 and is refused.
  double x = v.get<double>() * scale;
  // A huge number can overflow to infinity when scaled; it must be stopped before the rounding and
  // the cast.
  if (!std::isfinite(x)) refuse(field, rule);
  double r = std::round(x);
  // The range is tested while the value is still a double, because casting one that does not fit
  // an `int64_t` is undefined.
  if (std::fabs(x - r) > 1e-6 * std::max(1.0, std::fabs(x) / 1e6) || r < static_cast<double>(low) ||
      r > static_cast<double>(high))
    refuse(field, rule);
  return static_cast<int64_t>(r);
}

// In cents, and well under 2^53, so a double holds every whole amount up to it exactly.
constexpr int64_t kMoneyMost = 100'000'000'000LL * 100;  // a hundred billion dollars

// With `positive` false an amount of 0 is accepted too, as the manufacturers' waiver needs.
int64_t money(const json &v, const std::string &field, bool positive = true) {
  return scaled(v, field, 100, positive ? 1 : 0, kMoneyMost,
                positive ? "an amount of dollars above 0, at most two decimals"
                         : "an amount of dollars, at most two decimals");
}
// Kept in millionths: 0.035 becomes 35,000.
int64_t fraction(const json &v, const std::string &field) {
  return scaled(v, field, 1e6, 0, 1'000'000, "a fraction from 0 to 1, at most six decimals");
}
// Kept in hundredths: 1.25 becomes 125.
int64_t ratio(const json &v, const std::string &field) {
  return scaled(v, field, 100, 0, 100'000, "a ratio from 0 to 1000, at most two decimals");
}
int whole(const json &v, const std::string &field, int low, int high) {
  return static_cast<int>(scaled(v, field, 1, low, high,
                                 "a whole number from " + std::to_string(low) + " to " + std::to_string(high)));
}

bool is_date(const std::string &s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  // All digits are checked before `std::stoi`, which would throw on other text, and that exception
  // is not a `Refused`.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  int month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A text without control characters: a NUL would cut it short where it is shown.
std::string text(const json &v, const std::string &field, size_t most) {
  // The type is tested first, since `get<std::string>` throws on any other JSON value. The length
  // is counted in bytes.
  if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > most)
    refuse(field, "a text of 1 to " + std::to_string(most) + " characters");
  const std::string &s = v.get_ref<const std::string &>();
  // Escaping changes a text only when it holds a control character, so a difference is the test.
  if (s != json_escaped_controls(s)) refuse(field, "a text without control characters");
  return s;
}

// A list of tiers by loan size: each but the last with a `loan_up_to` above
// the one before, the last without one.
template <class Tier, class Read>
std::vector<Tier> tiers(const json &list, const std::string &field, Read read) {
  // An empty list is refused because `tier_for` falls back on the last tier, which has to exist.
  if (!list.is_array() || list.empty()) refuse(field, "a list of one or more tiers");
  std::vector<Tier> out;
  int64_t before = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string where = field + "[" + std::to_string(i) + "].";
    const json &t = list[i];
    if (!t.is_object()) refuse(field + "[" + std::to_string(i) + "]", "an object");
    bool last = i + 1 == list.size();
    // Zeroed, since absent keys leave their fields alone and 0 has a meaning: no upper limit in
    // `loan_up_to`, no second rate in `guaranteed_above`.
    Tier tier{};
    if (t.contains("loan_up_to")) {
      if (last) refuse(where + "loan_up_to", "the last tier takes every larger loan and has none");
      tier.loan_up_to = money(t["loan_up_to"], where + "loan_up_to");
      // Limits must strictly rise, because `tier_for` takes the first tier that fits. Limits of
      // $150,000, $700,000 and none are accepted; a second $150,000 is refused, as no loan would
      // ever reach its tier.
      if (tier.loan_up_to <= before) refuse(where + "loan_up_to", "above the tier before it");
      before = tier.loan_up_to;
    } else if (!last) {
      refuse(where + "loan_up_to", "missing (only the last tier has none)");
    }
    // The caller's `read` checks the tier's keys and fills what is particular to its type; the
    // limit is already set.
    read(t, where, tier);
    out.push_back(tier);
  }
  return out;
}

// Stops at the first problem by throwing `Refused`. Unknown keys are looked for before any value
// is read, and each top-level key must be present.
Rules read_rules(const json &j) {
  if (!j.is_object()) refuse("rules", "one JSON object");
  known_keys(j, "",
             {"planwork_rules", "name", "holds_from", "narrative_words", "owner_percent", "dscr_least", "dscr_floor",
              "dscr_lender", "injection_share", "collateral_from", "secured_fully_above",
              "real_estate_equity_percent", "largest_loan", "guaranteed", "guaranty_fee",
              "fee_waived_manufacturers_up_to", "stress"});
  const json &version = member(j, "", "planwork_rules");
  // The type is tested before the value is taken, so 1.0 or "1" is refused as well.
  if (!version.is_number_integer() || version.get<int64_t>() != 1) refuse("planwork_rules", "must be 1");
  Rules r;
  r.name = text(member(j, "", "name"), "name", 60);
  const json &date = member(j, "", "holds_from");
  if (!date.is_string() || !is_date(date.get<std::string>())) refuse("holds_from", "a date \"YYYY-MM-DD\"");
  r.holds_from = date.get<std::string>();
  r.narrative_words = whole(member(j, "", "narrative_words"), "narrative_words", 0, 200);
  r.owner_percent = whole(member(j, "", "owner_percent"), "owner_percent", 1, 100);
  r.dscr_least = ratio(member(j, "", "dscr_least"), "dscr_least");
  r.dscr_floor = ratio(member(j, "", "dscr_floor"), "dscr_floor");
  r.dscr_lender = ratio(member(j, "", "dscr_lender"), "dscr_lender");
  r.injection_share = fraction(member(j, "", "injection_share"), "injection_share");
  r.collateral_from = money(member(j, "", "collateral_from"), "collateral_from");
  r.secured_fully_above = money(member(j, "", "secured_fully_above"), "secured_fully_above");
  r.real_estate_equity_percent =
      whole(member(j, "", "real_estate_equity_percent"), "real_estate_equity_percent", 0, 100);
  r.fee_waived_manufacturers_up_to =
      money(member(j, "", "fee_waived_manufacturers_up_to"), "fee_waived_manufacturers_up_to", false);

  const json &largest = member(j, "", "largest_loan");
  if (!largest.is_object()) refuse("largest_loan", "an object of programs and amounts");
  known_keys(largest, "largest_loan.", {"7a", "504", "micro"});
  // A program may be left out; `largest_loan` then answers 0 for it, which the plan check takes as
  // no limit.
  for (auto it = largest.begin(); it != largest.end(); ++it)
    r.largest_loan.push_back({it.key(), money(it.value(), "largest_loan." + it.key())});

  r.guaranteed = tiers<GuaranteeTier>(member(j, "", "guaranteed"), "guaranteed",
                                      [](const json &t, const std::string &where, GuaranteeTier &g) {
                                        known_keys(t, where, {"loan_up_to", "share"});
                                        g.share = fraction(member(t, where, "share"), where + "share");
                                      });
  r.guaranty_fee = tiers<FeeTier>(member(j, "", "guaranty_fee"), "guaranty_fee",
                                  [](const json &t, const std::string &where, FeeTier &f) {
                                    known_keys(t, where, {"loan_up_to", "rate", "guaranteed_above", "rate_above"});
                                    f.rate = fraction(member(t, where, "rate"), where + "rate");
                                    bool above = t.contains("guaranteed_above"), rate = t.contains("rate_above");
                                    // Both keys or neither. The message names the one that is
                                    // absent: `guaranteed_above` alone is refused as a missing
                                    // `rate_above`.
                                    if (above != rate)
                                      refuse(where + (above ? "rate_above" : "guaranteed_above"),
                                             "missing: guaranteed_above and rate_above come together");
                                    if (above) {
                                      f.guaranteed_above = money(t["guaranteed_above"], where + "guaranteed_above");
                                      f.rate_above = fraction(t["rate_above"], where + "rate_above");
                                    }
                                  });
  // Read by the companion's own rules for what-ifs, exactly.
  std::string why;
  // The list is written back to text because the scenario parser reads text. Its own message is
  // thrown as it stands, without a field put in front.
  if (!parse_scenario_list(member(j, "", "stress").dump(), "stress", r.stress, why)) throw Refused{why};
  return r;
}

// The first tier whose limit is not below the principal, the limit itself included: with limits of
// $150,000 and none, a loan of $150,000 takes the first tier and one a cent larger the second. The
// list must not be empty, and the result refers into it.
template <class Tier>
const Tier &tier_for(const std::vector<Tier> &list, int64_t principal) {
  for (const Tier &t : list)
    if (t.loan_up_to == 0 || principal <= t.loan_up_to) return t;
  return list.back();
}

std::string grouped(int64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: in 1234567, before the
    // digit with six left and the one with three left, giving 1,234,567. `n` must not be negative,
    // as a minus sign would be counted as a digit.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// value / unit with `places` decimals, trailing zeros of the decimals dropped.
std::string decimal(int64_t value, int64_t unit, int places, bool keep_zeros) {
  std::string sign = value < 0 ? "-" : "";
  // Adding 1 before the sign is turned avoids an overflow for the lowest `int64_t`, whose positive
  // value does not fit the type.
  uint64_t v = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  std::string out = sign + grouped(static_cast<int64_t>(v / static_cast<uint64_t>(unit)));
  uint64_t rest = v % static_cast<uint64_t>(unit);
  if (rest == 0 && !keep_zeros) return out;
  char buf[32];
  // Padded with zeros on the left to keep the decimal's place: 10,500 with a unit of 10,000 leaves
  // 500, written "0500", so the result is 1.05 and not 1.5. `places` must be the number of zeros
  // in `unit`.
  std::snprintf(buf, sizeof buf, "%0*llu", places, static_cast<unsigned long long>(rest));
  std::string frac = buf;
  if (!keep_zeros)
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
  return out + "." + frac;
}

}  // namespace

bool parse_rules(std::string_view text, Rules &out, std::string &refusal) {
  // The keys of each object being read, so that a key given twice is refused
  // rather than the last one kept.
  std::vector<std::vector<std::string>> keys;
  std::string twice;
  // A stack with one list of keys per open object, so `loan_up_to` may appear in each tier but
  // only once within one. Only the first repeated key is remembered. Returning true keeps every
  // value; the callback watches and filters nothing.
  auto no_key_twice = [&](int, json::parse_event_t event, json &parsed) {
    if (event == json::parse_event_t::object_start) keys.emplace_back();
    if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
    if (event == json::parse_event_t::key && !keys.empty() && twice.empty()) {
      std::string k = parsed.get<std::string>();
      for (const std::string &seen : keys.back())
        if (seen == k) twice = json_escaped_controls(k);
      keys.back().push_back(k);
    }
    return true;
  };
  // The last argument turns exceptions off: bad JSON gives a discarded value, tested next.
  json j = json::parse(text.begin(), text.end(), no_key_twice, false);
  if (j.is_discarded()) {
    refusal = "not JSON text";
    return false;
  }
  if (!twice.empty()) {
    refusal = twice + ": the key is given twice";
    return false;
  }
  try {
    // `out` is assigned only after `read_rules` has returned a whole set of rules, so a refusal
    // leaves the caller's rules as they were.
    out = read_rules(j);
  } catch (const Refused &r) {
    refusal = r.why;
    return false;
  }
  return true;
}

bool load_rules(const std::string &path, Rules &out, std::string &refusal) {
  // A path given by the caller is used as it is; the search runs only when it is empty.
  std::string file = path;
  if (file.empty()) {
    // The first RULES.JSON there is, whatever it is: a folder or a FIFO of
    // that name is refused below, never waited for or passed by.
    for (const std::string &p : data_file_paths(rules_file_name)) {
      struct stat st;
      if (stat(p.c_str(), &st) == 0) {
        file = p;
        break;
      }
    }
    if (file.empty()) {
      refusal = std::string("the rules file ") + rules_file_name + " is not installed where the screen files are";
      return false;
    }
  }
  std::string text;
  // Cleared so that an error left by an earlier call, such as a failed `stat` in the search, is
  // not reported as this read's problem.
  errno = 0;
  if (!read_whole_file(file, text)) {
    refusal = "cannot read the rules file '" + file + "': " + file_problem(errno);
    return false;
  }
  std::string why;
  if (!parse_rules(text, out, why)) {
    refusal = "the rules file '" + file + "' is refused: " + why;
    return false;
  }
  return true;
}

int64_t guaranteed_part(const Rules &rules, int64_t principal) {
  // With a share of 750,000 millionths, a loan of $500,000 has $375,000 guaranteed.
  return apply_fraction(principal, guaranteed_share(rules, principal));
}

int64_t guaranteed_share(const Rules &rules, int64_t principal) { return tier_for(rules.guaranteed, principal).share; }

// The tier is chosen by the whole loan, but the rates apply to its guaranteed part. With 75%
// guaranteed and rates of 3.5% up to $1,000,000 and 3.75% above, a loan of $2,000,000 has
// $1,500,000 guaranteed and a fee of $35,000 + $18,750 = $53,750.
int64_t guaranty_fee(const Rules &rules, int64_t principal) {
  const FeeTier &t = tier_for(rules.guaranty_fee, principal);
  int64_t g = guaranteed_part(rules, principal);
  // A guaranteed part exactly at the boundary has nothing above it and takes the first rate alone.
  if (t.guaranteed_above == 0 || g <= t.guaranteed_above) return apply_fraction(g, t.rate);
  return apply_fraction(t.guaranteed_above, t.rate) + apply_fraction(g - t.guaranteed_above, t.rate_above);
}

int64_t largest_loan(const Rules &rules, std::string_view program) {
  for (const LoanLimit &l : rules.largest_loan)
    if (l.program == program) return l.largest;
  return 0;
}

std::string check_money_text(int64_t cents) {
  return money::text(cents, {.decimals = money::Decimals::when_not_whole, .dollar_sign = true});
}
// One percent is 10,000 millionths, hence the unit: 37,500 gives 3 and a rest of 7,500, shown as
// "3.75%".
std::string percent_text(int64_t millionths) { return decimal(millionths, 10'000, 4, false) + "%"; }
// Keeps its zeros, so a level of 100 reads "1.00" beside one of "1.15".
std::string ratio_text(int64_t hundredths) { return decimal(hundredths, 100, 2, true); }
