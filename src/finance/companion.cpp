// The companion file's text: JSON read exactly (money in cents, fractions
// in millionths) with every rule checked, and written back.
#include "finance/companion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "finance/forecast.h"
#include "money/money.h"
#include "platform/cp437.h"
#include "platform/visible.h"

namespace {

// ---- the JSON text as a tree that keeps numbers as written ----

struct Value {
  enum Kind { null, boolean, number, string, array, object } kind = null;
  bool flag = false;
  std::string text;  // a string's text, a number's digits as written
  std::vector<std::string> keys;  // an object's keys, in order, repeats kept
  std::vector<Value> members;     // and their values
  std::vector<Value> items;
};

// Counts containers open at once: sixteen nested levels are read and the seventeenth is refused.
// It also bounds how deep the recursive Value tree can get.
constexpr int kDepthMax = 16;

// Builds the tree from the parser's events.
struct TreeBuilder {
  using Json = nlohmann::json;
  Value root;
  // The path from the root to the innermost open container, as pointers into the tree. They stay
  // valid because only the innermost container's vectors grow; a parent gets its next element only
  // after the child has been popped.
  std::vector<Value *> open;
  // The parser reports a key before its value, so the key waits here until add stores the two
  // together.
  std::string pending_key;
  // Set when an event handler stops the parse; parse_tree passes it on as the message.
  std::string error;

  // Stores the value in the innermost open container, or as the root when none is open, and
  // returns its address inside the tree. start needs that address, not the one of its local copy,
  // to fill the container later.
  Value *add(Value v) {
    if (open.empty()) {
      root = std::move(v);
      return &root;
    }
    Value *parent = open.back();
    if (parent->kind == Value::array) {
      parent->items.push_back(std::move(v));
      return &parent->items.back();
    }
    // Keys and members are appended in step, so index i in one belongs to index i in the other;
    // find relies on this.
    parent->keys.push_back(std::move(pending_key));
    parent->members.push_back(std::move(v));
    return &parent->members.back();
  }
  // The true returned here tells the parser to carry on; false from any handler would end the
  // parse.
  bool scalar(Value::Kind k, std::string text = {}, bool flag = false) {
    Value v;
    v.kind = k;
    v.text = std::move(text);
    v.flag = flag;
    add(std::move(v));
    return true;
  }
  bool start(Value::Kind k) {
    // Checked before the container is added, so a refused level is neither stored nor pushed.
    if (open.size() >= kDepthMax) {
      error = "nested deeper than the file's layout";
      return false;
    }
    Value v;
    v.kind = k;
    open.push_back(add(std::move(v)));
    return true;
  }
  bool null() { return scalar(Value::null); }
  bool boolean(bool b) { return scalar(Value::boolean, {}, b); }
  // Integers that fit 64 bits arrive already converted and are turned back into digits. Other
  // numbers come through number_float, which ignores the double and keeps the raw text, so 0.1
  // stays exactly "0.1" for scaled.
  bool number_integer(Json::number_integer_t n) { return scalar(Value::number, std::to_string(n)); }
  bool number_unsigned(Json::number_unsigned_t n) { return scalar(Value::number, std::to_string(n)); }
  bool number_float(Json::number_float_t, const Json::string_t &raw) { return scalar(Value::number, raw); }
  bool string(Json::string_t &s) { return scalar(Value::string, s); }
  // Demanded by the parser's event interface; JSON text has no binary values.
  bool binary(Json::binary_t &) { return scalar(Value::null); }
  bool start_object(size_t) { return start(Value::object); }
  bool key(Json::string_t &k) {
    pending_key = k;
    return true;
  }
  bool end_object() {
    open.pop_back();
    return true;
  }
  bool start_array(size_t) { return start(Value::array); }
  bool end_array() {
    open.pop_back();
    return true;
  }
  // Where the value being read lies, as the refusals name fields.
  std::string path() const {
    // In the innermost container the value being read is not stored yet, so an array's size is its
    // index and an object's name is still pending_key. Outer containers already hold the child
    // being read, hence size minus one and the last key. With two months stored in the second
    // stream, the result is "revenue[1].months[2]".
    std::string where;
    for (size_t i = 0; i < open.size(); ++i) {
      const Value &c = *open[i];
      bool innermost = i + 1 == open.size();
      if (c.kind == Value::array) {
        where += "[" + std::to_string(c.items.size() - (innermost || c.items.empty() ? 0 : 1)) + "]";
      } else {
        const std::string &k = innermost || c.keys.empty() ? pending_key : c.keys.back();
        where += (where.empty() ? "" : ".") + json_escaped_controls(k);
      }
    }
    return where;
  }
  bool parse_error(size_t, const std::string &, const nlohmann::detail::exception &e) {
    if (e.id == 406) {  // a number beyond what a double holds
      error = (open.empty() ? std::string("the companion") : path()) + ": too large";
      return false;
    }
    // The library's messages start with a bracketed exception name and number; only the words
    // after it are kept for the user.
    std::string what = e.what();
    size_t bracket = what.find("] ");
    error = "malformed JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
    return false;
  }
};

// ---- reading ----

struct Refused {
  std::string message;
};

// Leaves the whole reading by exception, so code after a refusal may rely on the rule having held.
// The public parse functions catch Refused and turn it into their error text; an empty `where`
// means the top of the document.
[[noreturn]] void refuse(const std::string &where, const std::string &rule) {
  throw Refused{(where.empty() ? std::string("the companion") : where) + ": " + rule};
}

// Paths are built on the way down: child("", "loans") is "loans", index makes it "loans[0]", and
// child then gives "loans[0].month".
std::string child(const std::string &where, const char *key) { return where.empty() ? key : where + "." + key; }
std::string index(const std::string &where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

// The members of an object, each key named at most once and among `keys`.
const Value &object(const Value &v, const std::string &where, std::initializer_list<const char *> keys) {
  if (v.kind != Value::object) refuse(where, "not an object");
  for (size_t i = 0; i < v.keys.size(); ++i) {
    // Unknown keys are refused rather than skipped, so a misspelt optional key can't silently
    // leave its default in force. The key comes from the file, so its control characters are
    // escaped before it enters a message.
    const std::string &k = v.keys[i];
    if (std::find_if(keys.begin(), keys.end(), [&](const char *known) { return k == known; }) == keys.end())
      refuse(child(where, json_escaped_controls(k).c_str()), "not a key of the companion file here");
    // Comparing with the earlier keys only is enough to catch each repeat. After this check the
    // first match in find is also the sole one.
    for (size_t j = 0; j < i; ++j)
      if (v.keys[j] == k) refuse(child(where, json_escaped_controls(k).c_str()), "the key is given twice");
  }
  return v;
}

// The pointer leads into the tree and is good only as long as the tree lives; nullptr means the
// key was not given, which differs from a given null.
const Value *find(const Value &obj, const char *key) {
  for (size_t i = 0; i < obj.keys.size(); ++i)
    if (obj.keys[i] == key) return &obj.members[i];
  return nullptr;
}

const Value &required(const Value &obj, const char *key, const std::string &where) {
  const Value *v = find(obj, key);
  if (!v) refuse(child(where, key), "missing (it must be given)");
  return *v;
}

const Value &list(const Value &v, const std::string &where, size_t max) {
  if (v.kind != Value::array) refuse(where, "not a list");
  // The length is checked before any entry is read, so an overlong list is refused as a whole and
  // not at its first surplus entry.
  if (v.items.size() > max) refuse(where, "more than " + std::to_string(max) + " entries");
  return v;
}

// The exact value of a JSON number times 10^places, when it is whole and
// within ±10^15; `rule` names the places allowed.
int64_t scaled(const Value &v, const std::string &where, int places, const char *rule) {
  // Works on the digits as text, so no binary rounding enters. With two places, "12.5" gives
  // digits 125 and exponent -1 + 2 = 1, so 1250; "1.5e3" gives digits 15 and exponent -1 + 3 + 2 =
  // 4, so 150000.
  if (v.kind != Value::number) refuse(where, "not a number");
  std::string_view s = v.text;
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  std::string digits;
  long exponent = 0;
  size_t i = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) digits += s[i];
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) digits += s[i], --exponent;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool down = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    long e = 0;
    // The exponent is capped at 100000 while it is read, so a long run of exponent digits can't
    // overflow; a number that large or small is settled by the checks below.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) e = std::min(e * 10 + (s[i] - '0'), 100000L);
    exponent += down ? -e : e;
  }
  exponent += places;
  // Drop the zeros at the end: they hold no decimals.
  while (!digits.empty() && digits.back() == '0' && exponent < 0) digits.pop_back(), ++exponent;
  size_t lead = digits.find_first_not_of('0');
  digits = lead == std::string::npos ? std::string() : digits.substr(lead);
  // Zero in any spelling ends here, "0.000" and "-0.0" included, before the tests on places and
  // size.
  if (digits.empty()) return 0;
  if (exponent < 0) refuse(where, rule);
  // At most fifteen digits remain once the exponent's zeros are counted, so neither loop below can
  // overflow int64_t. Leading zeros were stripped first and don't count.
  if (static_cast<long>(digits.size()) + exponent > 15) refuse(where, "too large");
  int64_t n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  for (long k = 0; k < exponent; ++k) n *= 10;
  return negative ? -n : n;
}

// Returns cents. With above_zero a 0 is refused too, as for a loan's principal or an equity
// amount; elsewhere 0 is a valid amount and only negatives are refused.
Cents money(const Value &v, const std::string &where, bool above_zero = false) {
  Cents c = scaled(v, where, 2, "money has at most two decimals");
  if (above_zero ? c <= 0 : c < 0) refuse(where, above_zero ? "must be above 0" : "must not be below 0");
  if (c > money_max) refuse(where, "above 999999999.99, the most the forecast holds");
  return c;
}

// Fractions are held in millionths: "0.075" gives digits 75 and exponent -3 + 6 = 3, so 75000. low
// and high are in millionths as well and both are allowed values.
Millionths fraction(const Value &v, const std::string &where, Millionths low, Millionths high) {
  Millionths f = scaled(v, where, 6, "a fraction has at most six decimals");
  if (f < low || f > high) refuse(where, "not from " + fraction_text(low) + " to " + fraction_text(high));
  return f;
}

// The value counts, not the spelling, so 12.0 and 1.2e1 both read as 12. The range is tested on
// the 64-bit number, before the cast to int could cut it short.
int whole(const Value &v, const std::string &where, int low, int high) {
  int64_t n = scaled(v, where, 0, "not a whole number");
  if (n < low || n > high) refuse(where, "not from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(n);
}

// The limit counts characters, not bytes: each turn of the loop takes one UTF-8 sequence off
// `rest`, so an accented letter counts once. The stored text is returned unchanged, in UTF-8.
std::string text(const Value &v, const std::string &where) {
  if (v.kind != Value::string) refuse(where, "not a text");
  std::string_view rest = v.text;
  size_t count = 0;
  while (!rest.empty()) {
    char32_t cp = cp437::next_utf8(rest);
    if (cp < 0x20 || cp == 0x7F) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
      refuse(where, std::string("holds the control character ") + buf);
    }
    ++count;
  }
  if (count > name_max) refuse(where, "longer than 40 characters");
  return v.text;
}

bool flag(const Value &v, const std::string &where) {
  // Only the JSON words true and false pass; 0, 1 and "true" are refused.
  if (v.kind != Value::boolean) refuse(where, "not true or false");
  return v.flag;
}

// Each optional key read through `take` when present.
template <typename Take>
void optional(const Value &obj, const char *key, const std::string &where, Take take) {
  // An absent key leaves the field as the caller's struct was initialised. A key given as null
  // does count as present and reaches `take`, which refuses it for its kind.
  if (const Value *v = find(obj, key)) take(*v, child(where, key));
}

void take_start(const Value &v, const std::string &where, Assumptions &a) {
  const char *rule = "not a month as \"YYYY-MM\"";
  if (v.kind != Value::string) refuse(where, rule);
  const std::string &s = v.text;
  // Length, hyphen and digits are all checked before the conversion, so the indexing stays inside
  // the string and std::stoi gets nothing but digits.
  if (s.size() != 7 || s[4] != '-') refuse(where, rule);
  for (int i : {0, 1, 2, 3, 5, 6})
    if (s[i] < '0' || s[i] > '9') refuse(where, rule);
  int year = std::stoi(s.substr(0, 4)), month = std::stoi(s.substr(5, 2));
  // Four digits still allow "0000-05" and "2025-13"; both are refused here.
  if (year < 1 || month < 1 || month > 12) refuse(where, rule);
  // Month 36 (and a long loan's last payment) must still be a four-digit year.
  if (year > 9950) refuse(where, "later than 9950-12");
  a.start_year = year;
  a.start_month = month;
  // Tells a start read from the file from the caller's default; companion_text writes "start" only
  // when this is set.
  a.start_given = true;
}

void take_opening(const Value &v, const std::string &where, OpeningBalance &o) {
  // Parallel to `slots` below: the key at position i fills the amount at position i. A new field
  // has to be added at the same place in both, and to the list of known keys passed to object.
  static constexpr const char *keys[] = {"cash", "receivables", "inventory", "fixed_assets",
                                         "accumulated_depreciation", "payables", "other_debt"};
  object(v, where, {keys[0], keys[1], keys[2], keys[3], keys[4], keys[5], keys[6]});
  Cents *slots[] = {&o.cash, &o.receivables, &o.inventory, &o.fixed_assets, &o.accumulated_depreciation,
                    &o.payables, &o.other_debt};
  for (size_t i = 0; i < std::size(keys); ++i)
    optional(v, keys[i], where, [&](const Value &x, const std::string &w) { *slots[i] = money(x, w); });
}

// Each entry is built in a local stream and appended only once all its fields have passed. The
// entries keep the file's order, which is also the order companion_text writes.
void take_revenue(const Value &v, const std::string &where, std::vector<RevenueStream> &out) {
  list(v, where, revenue_streams_max);
  for (size_t i = 0; i < v.items.size(); ++i) {
    std::string w = index(where, i);
    const Value &e = object(v.items[i], w, {"name", "months", "growth", "direct_cost"});
    RevenueStream s;
    optional(e, "name", w, [&](const Value &x, const std::string &ww) { s.name = text(x, ww); });
    const Value &months = required(e, "months", w);
    std::string mw = child(w, "months");
    // Exactly twelve amounts, with no filling up: a short list is refused, so a month without
    // revenue has to be written as 0.
    if (months.kind != Value::array || months.items.size() != 12) refuse(mw, "not a list of 12 amounts");
    for (int m = 0; m < 12; ++m) s.months[m] = money(months.items[m], index(mw, m));
    optional(e, "growth", w, [&](const Value &x, const std::string &gw) {
      if (x.kind != Value::array || x.items.size() != 2) refuse(gw, "not a list of 2 fractions (years 2 and 3)");
      // The lower bound of -1'000'000 millionths is -1, a fall of 100 percent. The same bound
      // serves the other growth and change fractions.
      for (int g = 0; g < 2; ++g) s.growth[g] = fraction(x.items[g], index(gw, g), -1'000'000, growth_max);
    });
    optional(e, "direct_cost", w,
             [&](const Value &x, const std::string &ww) { s.direct_cost = fraction(x, ww, 0, 1'000'000); });
    out.push_back(std::move(s));
  }
}

void take_staff(const Value &v, const std::string &where, std::vector<StaffLine> &out) {
  list(v, where, staff_max);
  for (size_t i = 0; i < v.items.size(); ++i) {
    std::string w = index(where, i);
    const Value &e = object(v.items[i], w, {"name", "monthly", "count", "start_month", "growth"});
    StaffLine s;
    optional(e, "name", w, [&](const Value &x, const std::string &ww) { s.name = text(x, ww); });
    optional(e, "monthly", w, [&](const Value &x, const std::string &ww) { s.monthly = money(x, ww); });
    optional(e, "count", w, [&](const Value &x, const std::string &ww) { s.count = whole(x, ww, 1, staff_count_max); });
    optional(e, "start_month", w, [&](const Value &x, const std::string &ww) { s.start_month = whole(x, ww, 1, 36); });
    optional(e, "growth", w,
             [&](const Value &x, const std::string &ww) { s.growth = fraction(x, ww, -1'000'000, growth_max); });
    // The line's wages a month stay within what one amount holds, so that
    // every sum of the forecast stays exact.
    if (s.monthly * s.count > money_max)
      refuse(child(w, "count"), "monthly x count above 999999999.99, the most the forecast holds");
    out.push_back(std::move(s));
  }
}

// The jobs here refer to the plan's own jobs by slot, while staff lines are people listed only in
// this file. Whether a slot is actually in use can't be told without the plan; companion_problem
// checks that later.
void take_payroll(const Value &v, const std::string &where, Payroll &p) {
  object(v, where, {"burden", "growth", "jobs", "staff"});
  optional(v, "burden", where, [&](const Value &x, const std::string &w) { p.burden = fraction(x, w, 0, burden_max); });
  optional(v, "growth", where,
           [&](const Value &x, const std::string &w) { p.growth = fraction(x, w, -1'000'000, growth_max); });
  optional(v, "jobs", where, [&](const Value &x, const std::string &w) {
    list(x, w, job_slots);
    for (size_t i = 0; i < x.items.size(); ++i) {
      std::string jw = index(w, i);
      const Value &e = object(x.items[i], jw, {"slot", "start_month"});
      JobStart j;
      // The slot is read before the search for duplicates because that search needs it. Two
      // entries that both leave it out share the same default and are refused as a repeat.
      optional(e, "slot", jw, [&](const Value &y, const std::string &sw) { j.slot = whole(y, sw, 0, job_slots - 1); });
      for (const JobStart &before : p.jobs)
        if (before.slot == j.slot) refuse(child(jw, "slot"), "job " + std::to_string(j.slot) + " is listed twice");
      optional(e, "start_month", jw, [&](const Value &y, const std::string &sw) { j.start_month = whole(y, sw, 1, 36); });
      p.jobs.push_back(j);
    }
  });
  optional(v, "staff", where, [&](const Value &x, const std::string &w) { take_staff(x, w, p.staff); });
}

void take_expenses(const Value &v, const std::string &where, std::vector<Expense> &out) {
  list(v, where, expenses_max);
  for (size_t i = 0; i < v.items.size(); ++i) {
    std::string w = index(where, i);
    const Value &e = object(v.items[i], w, {"name", "monthly", "growth", "percent_of_revenue"});
    Expense x;
    optional(e, "name", w, [&](const Value &y, const std::string &ww) { x.name = text(y, ww); });
    optional(e, "monthly", w, [&](const Value &y, const std::string &ww) { x.monthly = money(y, ww); });
    optional(e, "growth", w,
             [&](const Value &y, const std::string &ww) { x.growth = fraction(y, ww, -1'000'000, growth_max); });
    // A fraction in spite of its name: five percent is written 0.05 and stored as 50000, and 1 is
    // the most allowed.
    optional(e, "percent_of_revenue", w, [&](const Value &y, const std::string &ww) {
      x.percent_of_revenue = fraction(y, ww, 0, 1'000'000);
    });
    out.push_back(std::move(x));
  }
}

// month and life_years appear at two levels: once for the whole section and again, optionally, for
// a single piece of equipment in `items`.
void take_capital(const Value &v, const std::string &where, Capital &c) {
  object(v, where, {"month", "life_years", "items"});
  optional(v, "month", where, [&](const Value &x, const std::string &w) { c.month = whole(x, w, 1, 36); });
  optional(v, "life_years", where, [&](const Value &x, const std::string &w) { c.life_years = whole(x, w, 1, 40); });
  optional(v, "items", where, [&](const Value &x, const std::string &w) {
    list(x, w, equipment_slots);
    for (size_t i = 0; i < x.items.size(); ++i) {
      std::string iw = index(w, i);
      const Value &e = object(x.items[i], iw, {"slot", "month", "life_years"});
      CapitalItem item;
      optional(e, "slot", iw,
               [&](const Value &y, const std::string &sw) { item.slot = whole(y, sw, 0, equipment_slots - 1); });
      // One entry per piece of equipment; with two, it would be unclear whose month and life hold.
      for (const CapitalItem &before : c.items)
        if (before.slot == item.slot)
          refuse(child(iw, "slot"), "equipment " + std::to_string(item.slot) + " is listed twice");
      // The range starts at 1, so a file can't give 0 for an item's month or life; companion_text
      // leaves both out when they are 0.
      optional(e, "month", iw, [&](const Value &y, const std::string &sw) { item.month = whole(y, sw, 1, 36); });
      optional(e, "life_years", iw, [&](const Value &y, const std::string &sw) { item.life_years = whole(y, sw, 1, 40); });
      c.items.push_back(item);
    }
  });
}

void take_loans(const Value &v, const std::string &where, std::vector<Loan> &out) {
  list(v, where, loans_max);
  for (size_t i = 0; i < v.items.size(); ++i) {
    std::string w = index(where, i);
    const Value &e = object(v.items[i], w,
                            {"name", "program", "fund_slot", "principal", "annual_rate", "term_months",
                             "interest_only_months", "month"});
    Loan l;
    optional(e, "name", w, [&](const Value &x, const std::string &ww) { l.name = text(x, ww); });
    // Compared with loan_program_name, which companion_text also uses for writing, so the names
    // read and written can't drift apart. A value that isn't a string matches nothing and gets the
    // same refusal.
    optional(e, "program", w, [&](const Value &x, const std::string &ww) {
      static constexpr LoanProgram programs[] = {LoanProgram::sba_7a, LoanProgram::sba_504, LoanProgram::micro,
                                                 LoanProgram::other};
      bool known = false;
      for (LoanProgram p : programs)
        if (x.kind == Value::string && x.text == loan_program_name(p)) l.program = p, known = true;
      if (!known) refuse(ww, "not \"7a\", \"504\", \"micro\" or \"other\"");
    });
    // Checked against the size of the funds list only; companion_problem later tests that the
    // plan's source in that slot is filled.
    optional(e, "fund_slot", w, [&](const Value &x, const std::string &ww) { l.fund_slot = whole(x, ww, 0, fund_slots - 1); });
    l.principal = money(required(e, "principal", w), child(w, "principal"), true);
    optional(e, "annual_rate", w,
             [&](const Value &x, const std::string &ww) { l.annual_rate = fraction(x, ww, 0, 1'000'000); });
    // Has to be read before interest_only_months, whose limit depends on it: a term of 120 allows
    // 0 to 119, so at least one payment month remains after the interest-only ones.
    l.term_months = whole(required(e, "term_months", w), child(w, "term_months"), 1, 480);
    optional(e, "interest_only_months", w, [&](const Value &x, const std::string &ww) {
      int64_t months = scaled(x, ww, 0, "not a whole number");  // range checked before it is narrowed
      if (months < 0 || months >= l.term_months)
        refuse(ww, "not from 0 to " + std::to_string(l.term_months - 1) + " (below the term)");
      l.interest_only_months = static_cast<int>(months);
    });
    optional(e, "month", w, [&](const Value &x, const std::string &ww) { l.month = whole(x, ww, 1, 36); });
    out.push_back(std::move(l));
  }
}

void take_equity(const Value &v, const std::string &where, std::vector<Equity> &out) {
  list(v, where, equity_max);
  for (size_t i = 0; i < v.items.size(); ++i) {
    std::string w = index(where, i);
    const Value &e = object(v.items[i], w, {"name", "amount", "month"});
    Equity q;
    optional(e, "name", w, [&](const Value &x, const std::string &ww) { q.name = text(x, ww); });
    // The amount is required and above 0, so an entry without money is refused; name and month may
    // be left out.
    q.amount = money(required(e, "amount", w), child(w, "amount"), true);
    optional(e, "month", w, [&](const Value &x, const std::string &ww) { q.month = whole(x, ww, 1, 36); });
    out.push_back(std::move(q));
  }
}

// The three periods are whole days, from 0 to a full year of 365, each read independently of the
// others.
void take_working_capital(const Value &v, const std::string &where, WorkingCapital &c) {
  object(v, where, {"receivable_days", "payable_days", "inventory_days"});
  optional(v, "receivable_days", where, [&](const Value &x, const std::string &w) { c.receivable_days = whole(x, w, 0, 365); });
  optional(v, "payable_days", where, [&](const Value &x, const std::string &w) { c.payable_days = whole(x, w, 0, 365); });
  optional(v, "inventory_days", where, [&](const Value &x, const std::string &w) { c.inventory_days = whole(x, w, 0, 365); });
}

// What-ifs: each with a unique name and up to four changes.
void take_scenarios(const Value &v, const std::string &where, std::vector<Scenario> &out) {
  list(v, where, scenarios_max);
  for (size_t i = 0; i < v.items.size(); ++i) {
    std::string w = index(where, i);
    const Value &e = object(v.items[i], w, {"name", "revenue_change", "cost_change", "rate_change",
                                            "revenue_delay_months"});
    Scenario s;
    // The one required key: without a name a scenario couldn't be told from the others.
    s.name = text(required(e, "name", w), child(w, "name"));
    // `out` holds the scenarios accepted so far, so the later of two equal names is the one
    // refused. The comparison is exact, so "Slow" and "slow" count as different names.
    for (const Scenario &before : out)
      if (before.name == s.name) refuse(child(w, "name"), "the name of another scenario (names are unique)");
    optional(e, "revenue_change", w,
             [&](const Value &x, const std::string &ww) { s.revenue_change = fraction(x, ww, -1'000'000, growth_max); });
    optional(e, "cost_change", w,
             [&](const Value &x, const std::string &ww) { s.cost_change = fraction(x, ww, -1'000'000, growth_max); });
    optional(e, "rate_change", w,
             [&](const Value &x, const std::string &ww) { s.rate_change = fraction(x, ww, -1'000'000, 1'000'000); });
    // The delay is a whole number of months and can't be negative, while the three change
    // fractions above may go either way.
    optional(e, "revenue_delay_months", w, [&](const Value &x, const std::string &ww) {
      s.revenue_delay_months = whole(x, ww, 0, revenue_delay_max);
    });
    out.push_back(std::move(s));
  }
}

// Reads the document into `a`, one section at a time. `base` is the path put before each field
// name: empty for a companion file, "finance" when the section sits inside a larger JSON document.
// A refusal can leave `a` partly filled, so callers pass a local one.
void take_companion(const Value &doc, Assumptions &a, const std::string &base) {
  if (doc.kind != Value::object) refuse(base, base.empty() ? "the JSON text is not an object holding a financial plan" : "not an object holding a financial plan");
  object(doc, base, {"planwork_finance", "start", "opening", "revenue", "payroll", "expenses", "capital", "loans",
                   "equity", "tax_rate", "new_business", "working_capital", "scenarios"});
  const Value &version = required(doc, "planwork_finance", base);
  // The digits are compared as text, so only the integer 1 passes; 1.0 or 1e0 keeps its spelling
  // in the tree and is refused.
  if (version.kind != Value::number || version.text != "1") refuse(child(base, "planwork_finance"), "not 1, the format this program reads");
  optional(doc, "start", base, [&](const Value &x, const std::string &w) { take_start(x, w, a); });
  optional(doc, "opening", base, [&](const Value &x, const std::string &w) { take_opening(x, w, a.opening); });
  optional(doc, "revenue", base, [&](const Value &x, const std::string &w) { take_revenue(x, w, a.revenue); });
  optional(doc, "payroll", base, [&](const Value &x, const std::string &w) { take_payroll(x, w, a.payroll); });
  optional(doc, "expenses", base, [&](const Value &x, const std::string &w) { take_expenses(x, w, a.expenses); });
  optional(doc, "capital", base, [&](const Value &x, const std::string &w) { take_capital(x, w, a.capital); });
  optional(doc, "loans", base, [&](const Value &x, const std::string &w) { take_loans(x, w, a.loans); });
  optional(doc, "equity", base, [&](const Value &x, const std::string &w) { take_equity(x, w, a.equity); });
  optional(doc, "tax_rate", base, [&](const Value &x, const std::string &w) { a.tax_rate = fraction(x, w, 0, 1'000'000); });
  optional(doc, "new_business", base, [&](const Value &x, const std::string &w) { a.new_business = flag(x, w); });
  optional(doc, "working_capital", base,
           [&](const Value &x, const std::string &w) { take_working_capital(x, w, a.working_capital); });
  optional(doc, "scenarios", base, [&](const Value &x, const std::string &w) { take_scenarios(x, w, a.scenarios); });
}

// Parses `text` into the tree; false with the parser's one line.
bool parse_tree(std::string_view text, TreeBuilder &tree, std::string &error) {
  // The whole text must be a single JSON value: characters left over after it are an error too. No
  // rule of the companion's layout is checked yet, apart from the nesting limit.
  if (nlohmann::json::sax_parse(text.begin(), text.end(), &tree)) return true;
  error = tree.error.empty() ? "malformed JSON" : tree.error;
  return false;
}

// ---- writing ----

std::string quoted(const std::string &s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

// Checks the text on its own, without a plan. The default year and month stand unless the file
// gives "start". Everything is gathered in a local Assumptions and moved to `out` at the end, so
// on failure `out` is unchanged and `error` holds one line.
bool parse_companion(std::string_view text, int default_year, int default_month, Assumptions &out,
                     std::string &error) {
  TreeBuilder tree;
  if (!parse_tree(text, tree, error)) return false;
  Assumptions a;
  a.start_year = default_year;
  a.start_month = default_month;
  try {
    take_companion(tree.root, a, "");
  } catch (const Refused &r) {
    error = r.message;
    return false;
  }
  out = std::move(a);
  return true;
}

// Adds the checks that need the plan: the slots named must be in use and the forecast's amounts
// must fit. `out` is written only after both stages have passed.
bool parse_companion(std::string_view text, const PlanRecord &plan, int default_year, int default_month,
                     Assumptions &out, std::string &error) {
  Assumptions a;
  if (!parse_companion(text, default_year, default_month, a, error)) return false;
  error = companion_problem(a, plan);
  if (!error.empty()) return false;
  out = std::move(a);
  return true;
}

// Distinguishes three outcomes: malformed text or a bad section is refused, a document without a
// "finance" member is absent, and a good section is read. `out` changes only in the last case, and
// absent leaves `error` alone.
FinanceMember companion_in_json(std::string_view text, const PlanRecord &plan, int default_year, int default_month,
                                Assumptions &out, std::string &error) {
  TreeBuilder tree;
  if (!parse_tree(text, tree, error)) return FinanceMember::refused;
  if (tree.root.kind != Value::object) return FinanceMember::absent;
  // Only this member goes through the strict key check; other members of the document may have any
  // name. The nesting limit, however, has already been applied to the document as a whole.
  const Value *finance = find(tree.root, "finance");
  if (!finance) return FinanceMember::absent;
  Assumptions a;
  a.start_year = default_year;
  a.start_month = default_month;
  try {
    take_companion(*finance, a, "finance");
  } catch (const Refused &r) {
    error = r.message;
    return FinanceMember::refused;
  }
  std::string problem = companion_problem(a, plan);
  if (!problem.empty()) {
    // companion_problem names fields from the top of the companion, so "loans[0].fund_slot" needs
    // the prefix here to match the paths take_companion builds.
    error = "finance." + problem;
    return FinanceMember::refused;
  }
  out = std::move(a);
  return FinanceMember::read;
}

// Here the text is the bare list, not an object with a "scenarios" key, and `where` is the name
// the messages give it. The names are checked for repeats within this list only.
bool parse_scenario_list(std::string_view text, const std::string &where, std::vector<Scenario> &out,
                         std::string &error) {
  TreeBuilder tree;
  if (!parse_tree(text, tree, error)) return false;
  std::vector<Scenario> list;
  try {
    take_scenarios(tree.root, where, list);
  } catch (const Refused &r) {
    error = r.message;
    return false;
  }
  out = std::move(list);
  return true;
}

// Returns the first problem found, or an empty string when there is none. The slot checks come
// first, so the forecast is computed only for assumptions whose slots exist in the plan.
std::string companion_problem(const Assumptions &a, const PlanRecord &plan) {
  // Words the valid range for a refusal: n = 3 jobs gives "the plan's jobs list holds slots 0 to
  // 2", and n = 0 gives "the plan lists no jobs".
  auto used = [](int n, const char *what) {
    return n == 0 ? std::string("the plan lists no ") + what
                  : "the plan's " + std::string(what) + " list holds slots 0 to " + std::to_string(n - 1);
  };
  int jobs = jobs_in_use(plan);
  for (size_t i = 0; i < a.payroll.jobs.size(); ++i)
    if (a.payroll.jobs[i].slot >= jobs)
      return "payroll.jobs[" + std::to_string(i) + "].slot: not a job of the plan (" + used(jobs, "jobs") + ")";
  int items = equipment_in_use(plan);
  for (size_t i = 0; i < a.capital.items.size(); ++i)
    if (a.capital.items[i].slot >= items)
      return "capital.items[" + std::to_string(i) + "].slot: not equipment of the plan (" +
             used(items, "equipment") + ")";
  for (size_t i = 0; i < a.loans.size(); ++i) {
    int s = a.loans[i].fund_slot;
    // A negative slot means the loan is tied to none of the plan's sources. The upper bound is
    // tested before plan.funds is indexed, because assumptions handed in here need not have come
    // through the parser.
    if (s >= 0 && (s >= fund_slots || slot_empty(plan.funds[s].source)))
      return "loans[" + std::to_string(i) + "].fund_slot: the plan's funds source " + std::to_string(s) + " is empty";
  }
  return forecast_problem(a, plan);
}

// Finds amounts too large for 64-bit cents, first in the plan's equipment, then in the forecast
// without changes, then with each scenario applied. Returns an empty string when all of them fit.
std::string forecast_problem(const Assumptions &a, const PlanRecord &plan) {
  const std::string most = money::text(INT64_MAX, {.separators = false}) + ", the most the forecast holds";
  for (int i = 0, n = equipment_in_use(plan); i < n; ++i) {
    const EquipmentItem &e = plan.equipment[i];
    std::string where = "the plan's equipment[" + std::to_string(i) + "]";
    if (!money::price_cents(e.unit_price))
      return where + ".unit_price: " + (std::isnan(e.unit_price) ? std::string("not a number") : "beyond " + most);
    // A separate test from the price: a unit price can fit by itself while its product with the
    // quantity does not.
    if (!equipment_cost(e)) return where + ": quantity x unit_price beyond " + most;
  }
  Forecast f;
  compute_forecast(a, plan, f);
  if (!f.beyond.empty()) return "the forecast's " + f.beyond + ": beyond " + most;
  for (size_t i = 0; i < a.scenarios.size(); ++i) {
    // A scenario can raise revenue or costs, so a forecast that fits without it may still go
    // beyond the limit with it; each is therefore computed in turn.
    compute_forecast(a, plan, f, a.scenarios[i]);
    if (!f.beyond.empty())
      return "scenarios[" + std::to_string(i) + "]: the forecast's " + f.beyond + ": beyond " + most;
  }
  return "";
}

// Writes the assumptions as JSON with the same keys and units take_companion reads, dollars and
// decimal fractions instead of cents and millionths. Sections are written even when they are empty
// or hold defaults; only the start, a loan's fund slot and an item's month and life can be left
// out.
std::string companion_text(const Assumptions &a) {
  std::string o = "{\n  \"planwork_finance\": 1,\n";
  // A defaulted start is not written, so a later reading takes the default of its own day instead
  // of a fixed month.
  if (a.start_given) {
    char start[16];
    // The zero padding gives the seven characters take_start insists on: year 2025 and month 3
    // become "2025-03".
    std::snprintf(start, sizeof start, "%04d-%02d", a.start_year, a.start_month);
    o += "  \"start\": \"" + std::string(start) + "\",\n";
  }
  const OpeningBalance &b = a.opening;
  o += "  \"opening\": {\"cash\": " + dollars_text(b.cash) + ", \"receivables\": " + dollars_text(b.receivables) +
       ", \"inventory\": " + dollars_text(b.inventory) + ",\n              \"fixed_assets\": " +
       dollars_text(b.fixed_assets) + ", \"accumulated_depreciation\": " + dollars_text(b.accumulated_depreciation) +
       ",\n              \"payables\": " + dollars_text(b.payables) + ", \"other_debt\": " + dollars_text(b.other_debt) +
       "},\n";
  o += "  \"revenue\": [";
  for (size_t i = 0; i < a.revenue.size(); ++i) {
    const RevenueStream &s = a.revenue[i];
    // The separator goes before each entry, a comma for all but the first, so no comma trails the
    // last one, which JSON would not allow.
    o += i ? ",\n    " : "\n    ";
    o += "{\"name\": " + quoted(s.name) + ",\n     \"months\": [";
    for (int m = 0; m < 12; ++m) o += (m ? ", " : "") + dollars_text(s.months[m]);
    o += "],\n     \"growth\": [" + fraction_text(s.growth[0]) + ", " + fraction_text(s.growth[1]) +
         "], \"direct_cost\": " + fraction_text(s.direct_cost) + "}";
  }
  // An empty list closes on the line it opened, as "[]"; otherwise the bracket gets its own line.
  o += a.revenue.empty() ? "],\n" : "\n  ],\n";
  o += "  \"payroll\": {\"burden\": " + fraction_text(a.payroll.burden) + ", \"growth\": " +
       fraction_text(a.payroll.growth) + ", \"jobs\": [";
  // The std::string in the middle is needed: the separator and the text after it are both
  // character arrays, which + can't join.
  for (size_t i = 0; i < a.payroll.jobs.size(); ++i)
    o += (i ? ", " : "") + std::string("{\"slot\": ") + std::to_string(a.payroll.jobs[i].slot) +
         ", \"start_month\": " + std::to_string(a.payroll.jobs[i].start_month) + "}";
  o += "],\n              \"staff\": [";
  for (size_t i = 0; i < a.payroll.staff.size(); ++i) {
    const StaffLine &s = a.payroll.staff[i];
    o += (i ? ",\n                        " : "") + std::string("{\"name\": ") + quoted(s.name) + ", \"monthly\": " +
         dollars_text(s.monthly) + ", \"count\": " + std::to_string(s.count) +
         ", \"start_month\": " + std::to_string(s.start_month) + ", \"growth\": " + fraction_text(s.growth) + "}";
  }
  o += "]},\n";
  o += "  \"expenses\": [";
  for (size_t i = 0; i < a.expenses.size(); ++i) {
    const Expense &e = a.expenses[i];
    o += (i ? ",\n    " : "\n    ") + std::string("{\"name\": ") + quoted(e.name) +
         ", \"monthly\": " + dollars_text(e.monthly) + ", \"growth\": " + fraction_text(e.growth) +
         ", \"percent_of_revenue\": " + fraction_text(e.percent_of_revenue) + "}";
  }
  o += a.expenses.empty() ? "],\n" : "\n  ],\n";
  o += "  \"capital\": {\"month\": " + std::to_string(a.capital.month) +
       ", \"life_years\": " + std::to_string(a.capital.life_years) + ", \"items\": [";
  for (size_t i = 0; i < a.capital.items.size(); ++i) {
    const CapitalItem &c = a.capital.items[i];
    o += (i ? ",\n    " : "\n    ") + std::string("{\"slot\": ") + std::to_string(c.slot);
    // 0 stands for no value of the item's own. It has to be left out, since take_capital accepts
    // these two from 1 upwards and would refuse a written 0.
    if (c.month) o += ", \"month\": " + std::to_string(c.month);
    if (c.life_years) o += ", \"life_years\": " + std::to_string(c.life_years);
    o += "}";
  }
  o += a.capital.items.empty() ? "]},\n" : "\n  ]},\n";
  o += "  \"loans\": [";
  for (size_t i = 0; i < a.loans.size(); ++i) {
    const Loan &l = a.loans[i];
    o += (i ? ",\n    " : "\n    ") + std::string("{\"name\": ") + quoted(l.name) + ", \"program\": \"" +
         loan_program_name(l.program) + "\"";
    // A loan without a source holds a negative slot, which take_loans would refuse, so the key is
    // omitted and reading restores the default.
    if (l.fund_slot >= 0) o += ", \"fund_slot\": " + std::to_string(l.fund_slot);
    o += ",\n     \"principal\": " + dollars_text(l.principal) + ", \"annual_rate\": " + fraction_text(l.annual_rate) +
         ", \"term_months\": " + std::to_string(l.term_months) +
         ",\n     \"interest_only_months\": " + std::to_string(l.interest_only_months) +
         ", \"month\": " + std::to_string(l.month) + "}";
  }
  o += a.loans.empty() ? "],\n" : "\n  ],\n";
  o += "  \"equity\": [";
  for (size_t i = 0; i < a.equity.size(); ++i) {
    const Equity &e = a.equity[i];
    o += (i ? ",\n    " : "\n    ") + std::string("{\"name\": ") + quoted(e.name) +
         ", \"amount\": " + dollars_text(e.amount) + ", \"month\": " + std::to_string(e.month) + "}";
  }
  o += a.equity.empty() ? "],\n" : "\n  ],\n";
  o += "  \"tax_rate\": " + fraction_text(a.tax_rate) + ",\n";
  o += std::string("  \"new_business\": ") + (a.new_business ? "true" : "false") + ",\n";
  const WorkingCapital &w = a.working_capital;
  o += "  \"working_capital\": {\"receivable_days\": " + std::to_string(w.receivable_days) +
       ", \"payable_days\": " + std::to_string(w.payable_days) +
       ", \"inventory_days\": " + std::to_string(w.inventory_days) + "},\n";
  o += "  \"scenarios\": [";
  for (size_t i = 0; i < a.scenarios.size(); ++i) {
    const Scenario &s = a.scenarios[i];
    o += (i ? ",\n    " : "\n    ") + std::string("{\"name\": ") + quoted(s.name) +
         ", \"revenue_change\": " + fraction_text(s.revenue_change) + ", \"cost_change\": " +
         fraction_text(s.cost_change) + ",\n     \"rate_change\": " + fraction_text(s.rate_change) +
         ", \"revenue_delay_months\": " + std::to_string(s.revenue_delay_months) + "}";
  }
  // The last section, so its closing bracket takes no comma and the object's brace follows.
  o += a.scenarios.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return o;
}
