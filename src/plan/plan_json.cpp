// The plan as JSON text and back, every field checked against the plan's rules.
#include "plan/plan_json.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plan/plan_record.h"
#include "platform/cp437.h"
#include "platform/visible.h"

namespace {

using Json = nlohmann::ordered_json;

// What a member of a list entry holds, and the rule its import keeps to.
enum class Value {
  text,            // zero-ended text of at most `limit` characters
  slot_text,       // the same, and its first character tells a slot in use
  full_text,       // up to all `size` bytes, without a terminator when full
  specialization,  // one of the sixteen names, in all 20 bytes when it fills them
  count,           // 16-bit integer above 0: 0 or less ends the list
  number,          // 16-bit integer
  price,           // single-precision float
};

struct EntryField {
  const char *key;
  Value value;
  size_t offset, size, limit;
  const char *blank;  // what an empty team or funds slot holds here
};

// How the readers find a list's entries in use.
enum class ListRule {
  slots,     // each slot by itself: in use unless its first character is white space
  end_mark,  // from entry 0 up to the first whose count is 0 or less
  counted,   // the first advisor_count entries
};

struct ListShape {
  ListRule rule;
  size_t entry_size;
  int slots;
  std::span<const EntryField> fields;
  int (*in_use)();  // the readers' count, for end_mark and counted lists
};

// The first key typed by itself gives a team member's name and a fund source
// one character more than the field editor takes.
const EntryField kTeamFields[] = {
    {"name", Value::slot_text, offsetof(TeamMember, name), sizeof TeamMember::name, 24, "   "},
    {"functions", Value::text, offsetof(TeamMember, functions), sizeof TeamMember::functions, 23, "  "},
    {"ownership", Value::full_text, offsetof(TeamMember, ownership), sizeof TeamMember::ownership, 3, "  "},
};
const EntryField kFundFields[] = {
    {"source", Value::slot_text, offsetof(FundSource, source), sizeof FundSource::source, 39, "   "},
    {"amount", Value::text, offsetof(FundSource, amount), sizeof FundSource::amount, 7, "  "},
};
const EntryField kEquipmentFields[] = {
    {"quantity", Value::count, offsetof(EquipmentItem, quantity), sizeof(int16_t), 0, nullptr},
    {"item", Value::text, offsetof(EquipmentItem, item), sizeof EquipmentItem::item, 33, nullptr},
    {"unit_price", Value::price, offsetof(EquipmentItem, unit_price), sizeof(float), 0, nullptr},
};
const EntryField kJobFields[] = {
    {"description", Value::text, offsetof(JobEntry, description), sizeof JobEntry::description, 28, nullptr},
    {"monthly_wage", Value::count, offsetof(JobEntry, monthly_wage), sizeof(int16_t), 0, nullptr},
    {"number_required", Value::number, offsetof(JobEntry, number_required), sizeof(int16_t), 0, nullptr},
};
const EntryField kAdvisorFields[] = {
    {"specialization", Value::specialization, offsetof(Advisor, specialization), sizeof Advisor::specialization, 20,
     nullptr},
    {"name", Value::text, offsetof(Advisor, name), sizeof Advisor::name, 23, nullptr},
    {"title", Value::text, offsetof(Advisor, title), sizeof Advisor::title, 18, nullptr},
    {"company", Value::text, offsetof(Advisor, company), sizeof Advisor::company, 38, nullptr},
};

const ListShape kTeam = {ListRule::slots, sizeof(TeamMember), team_slots, kTeamFields, nullptr};
const ListShape kFunds = {ListRule::slots, sizeof(FundSource), fund_slots, kFundFields, nullptr};
const ListShape kEquipment = {ListRule::end_mark, sizeof(EquipmentItem), equipment_slots, kEquipmentFields,
                              equipment_in_use};
const ListShape kJobs = {ListRule::end_mark, sizeof(JobEntry), job_slots, kJobFields, jobs_in_use};
const ListShape kAdvisors = {ListRule::counted, sizeof(Advisor), advisor_slots, kAdvisorFields, advisors_in_use};

enum class Kind { text, structure, profit, list, contents };

struct PlanField {
  const char *key;
  Kind kind;
  size_t offset, size, limit;
  const ListShape *list;
};

#define PLAN_TEXT(name, limit) {#name, Kind::text, offsetof(PlanRecord, name), sizeof PlanRecord::name, limit, nullptr}
#define PLAN_LIST(name, shape) {#name, Kind::list, offsetof(PlanRecord, name), 0, 0, &shape}

// The plan's fields in the order of the record.
const PlanField kPlanFields[] = {
    PLAN_TEXT(business_name, 38),
    {"structure", Kind::structure, offsetof(PlanRecord, structure), sizeof(int16_t), 0, nullptr},
    PLAN_TEXT(state, 10),
    PLAN_TEXT(managing_partner, 23),
    PLAN_TEXT(mission, 699),
    PLAN_TEXT(mission_detail, 699),
    PLAN_TEXT(marketing_plans, 699),
    PLAN_TEXT(uniqueness, 699),
    PLAN_TEXT(primary_market, 699),
    PLAN_TEXT(market_potential, 699),
    PLAN_TEXT(competition, 699),
    PLAN_LIST(team, kTeam),
    PLAN_TEXT(management_objectives, 699),
    {"profit", Kind::profit, offsetof(PlanRecord, profit), sizeof PlanRecord::profit[0], 7, nullptr},
    PLAN_LIST(funds, kFunds),
    PLAN_TEXT(total_funding, 7),
    PLAN_TEXT(facilities, 699),
    PLAN_LIST(equipment, kEquipment),
    PLAN_LIST(jobs, kJobs),
    PLAN_LIST(advisors, kAdvisors),
    {"contents", Kind::contents, offsetof(PlanRecord, contents), 0, 0, nullptr},
};

#undef PLAN_TEXT
#undef PLAN_LIST

// The flags a table-of-contents entry may carry: none while no table was made.
const char *const kContentsFlags[] = {"Y", "y", "N", "n", ""};

char *at(void *base, size_t offset) { return static_cast<char *>(base) + offset; }
const char *at(const void *base, size_t offset) { return static_cast<const char *>(base) + offset; }

int16_t read_int16(const char *p) {
  int16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void write_int16(char *p, int16_t v) { std::memcpy(p, &v, sizeof v); }

// ---- export ----

Json text_json(const char *field, size_t size) { return cp437::to_utf8(field_text(field, size)); }

// The price as the shortest decimal that reads back as the same float; the
// float's exact value where even that would not (JSON numbers are read as
// doubles first). JSON has no value for infinities and NaN: they are null.
Json price_json(float price) {
  if (!std::isfinite(price)) return nullptr;
  char digits[64];
  auto end = std::to_chars(digits, digits + sizeof digits, price).ptr;
  double shortest = 0;
  std::from_chars(digits, end, shortest);
  if (static_cast<float>(shortest) == price) return shortest;
  return static_cast<double>(price);
}

Json entry_json(const ListShape &shape, const char *entry, int slot) {
  Json out = Json::object();
  if (shape.rule == ListRule::slots) out["slot"] = slot;
  for (const EntryField &f : shape.fields) {
    const char *p = at(entry, f.offset);
    switch (f.value) {
      case Value::count:
      case Value::number:
        out[f.key] = read_int16(p);
        break;
      case Value::price: {
        float price;
        std::memcpy(&price, p, sizeof price);
        out[f.key] = price_json(price);
        break;
      }
      default:
        out[f.key] = text_json(p, f.size);
    }
  }
  return out;
}

Json list_json(const ListShape &shape, const char *list) {
  Json out = Json::array();
  if (shape.rule == ListRule::slots) {
    for (int i = 0; i < shape.slots; ++i) {
      const char *entry = at(list, i * shape.entry_size);
      if (!slot_empty(at(entry, shape.fields[0].offset))) out.push_back(entry_json(shape, entry, i));
    }
  } else {
    int n = shape.in_use();
    for (int i = 0; i < n; ++i) out.push_back(entry_json(shape, at(list, i * shape.entry_size), i));
  }
  return out;
}

Json contents_json() {
  Json out = Json::array();
  for (int i = 0; i < contents_slots; ++i) {
    const ContentsEntry &e = plan.contents[i];
    out.push_back({{"subject", ContentsSubjects[i]}, {"included", text_json(e.included, sizeof e.included)},
                   {"page", e.page}});
  }
  return out;
}

// A JSON text's string, escaped as Json::dump escapes it; the runs that
// need no escape go in whole (a plan's text is mostly such runs).
void append_quoted(std::string &out, std::string_view text) {
  out += '"';
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b != '"' && b != '\\') continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", b);
        out += buf;
      }
    }
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

// A value as Json::dump writes it with no indent, made without its
// per-character output: an export of many plans spends its time here.
void append_compact(std::string &out, const Json &v) {
  switch (v.type()) {
    case Json::value_t::string:
      append_quoted(out, v.get_ref<const std::string &>());
      break;
    case Json::value_t::number_integer:
      out += std::to_string(v.get<int64_t>());
      break;
    case Json::value_t::number_unsigned:
      out += std::to_string(v.get<uint64_t>());
      break;
    case Json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        append_compact(out, v[i]);
      }
      out += ']';
      break;
    }
    case Json::value_t::object: {
      out += '{';
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (it != v.begin()) out += ',';
        append_quoted(out, it.key());
        out += ':';
        append_compact(out, it.value());
      }
      out += '}';
      break;
    }
    default:  // null, true, false and the prices' floating-point numbers
      out += v.dump();
  }
}

// The plan's fields one to a line, and each list entry on a line of its own.
std::string layout(const Json &doc) {
  std::string out = "{";
  out.reserve(sizeof(PlanRecord) * 2);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    out += it == doc.begin() ? "\n  " : ",\n  ";
    append_quoted(out, it.key());
    out += ": ";
    const Json &value = it.value();
    if (!value.is_array() || value.empty()) {
      append_compact(out, value);
      continue;
    }
    for (size_t i = 0; i < value.size(); ++i) {
      out += i == 0 ? "[\n    " : ",\n    ";
      append_compact(out, value[i]);
    }
    out += "\n  ]";
  }
  return out + "\n}\n";
}

// ---- import ----

struct Refused {
  std::string message;
};

[[noreturn]] void refuse(const std::string &where, const std::string &rule) { throw Refused{where + ": " + rule}; }

std::string code_point(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// A JSON text in the PC's character set.
std::string pc_text(const Json &value, const std::string &where) {
  if (!value.is_string()) refuse(where, "not a text");
  std::string_view rest = value.get_ref<const std::string &>();
  std::string bytes;
  while (!rest.empty()) {
    char32_t cp = cp437::next_utf8(rest);
    if (cp < 0x20 || cp == 0x7F) refuse(where, "holds the control character " + code_point(cp));
    std::optional<uint8_t> code = cp437::from_unicode(cp);
    if (!code) {
      std::string shown;
      cp437::append_utf8(shown, cp);
      refuse(where, "the character \"" + shown + "\" (" + code_point(cp) + ") is not in the PC's character set");
    }
    bytes += static_cast<char>(*code);
  }
  return bytes;
}

std::string limited_text(const Json &value, const std::string &where, size_t limit) {
  std::string bytes = pc_text(value, where);
  if (bytes.size() > limit) refuse(where, "longer than " + std::to_string(limit) + " characters");
  return bytes;
}

// A whole JSON number from lo to hi; `range` says what it must be.
long whole_number(const Json &value, const std::string &where, long lo, long hi, const std::string &range) {
  if (!value.is_number()) refuse(where, "not a number");
  if (value.is_number_float()) refuse(where, "not a whole number");
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(hi)) refuse(where, range);
  int64_t n = value.get<int64_t>();
  if (n < lo || n > hi) refuse(where, range);
  return static_cast<long>(n);
}

constexpr char kInt16Range[] = "outside -32768 to 32767";

const Json &member(const Json &object, const char *key, const std::string &where) {
  auto it = object.find(key);
  if (it == object.end()) refuse(where, "missing");
  return *it;
}

// Refuses a key that is none of `keys`: a misspelt field would be lost.
void only_keys(const Json &object, const std::string &where, std::span<const char *const> keys) {
  const std::string owner = where.empty() ? "a plan" : "this entry";
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char *k : keys) known = known || it.key() == k;
    std::string key = json_escaped_controls(it.key());
    if (!known) refuse(where.empty() ? key : where + "." + key, "not a field of " + owner);
  }
}

void take_entry_field(const EntryField &f, const Json &value, const std::string &where, char *entry) {
  char *p = at(entry, f.offset);
  switch (f.value) {
    case Value::text:
      store_text(p, f.size, limited_text(value, where, f.limit));
      break;
    case Value::slot_text: {
      std::string bytes = limited_text(value, where, f.limit);
      if (!bytes.empty() && slot_empty(bytes.c_str()))
        refuse(where, "begins with a blank, which marks an empty slot");
      store_text(p, f.size, bytes);
      break;
    }
    case Value::full_text:
      store_text(p, f.size, limited_text(value, where, f.limit), true);
      break;
    case Value::specialization: {
      std::string bytes = pc_text(value, where);
      bool known = false;
      for (const char *name : SpecializationNames) known = known || bytes == name;
      if (!known) refuse(where, "not one of the sixteen specializations");
      store_text(p, f.size, bytes, true);
      break;
    }
    case Value::count: {
      long n = whole_number(value, where, LONG_MIN, 32767, "larger than 32767");
      if (n <= 0) refuse(where, "0 or less, which would end the list here");
      write_int16(p, static_cast<int16_t>(n));
      break;
    }
    case Value::number:
      write_int16(p, static_cast<int16_t>(whole_number(value, where, -32768, 32767, kInt16Range)));
      break;
    case Value::price: {
      if (!value.is_number()) refuse(where, "not a number");
      double d = value.get<double>();
      // Up to FLT_MAX and half a step beyond it, which still rounds to FLT_MAX.
      constexpr double kFloatLimit = 0x1.ffffffp127;
      if (!(std::fabs(d) < kFloatLimit)) refuse(where, "outside the range of a single-precision number");
      float price = static_cast<float>(d);
      std::memcpy(p, &price, sizeof price);
      break;
    }
  }
}

// Texts an entry leaves out are empty; its other members must be given.
void take_entry(const ListShape &shape, const Json &value, const std::string &where, char *entry) {
  if (!value.is_object()) refuse(where, "not an object");
  const char *keys[8];
  size_t nkeys = 0;
  if (shape.rule == ListRule::slots) keys[nkeys++] = "slot";
  for (const EntryField &f : shape.fields) keys[nkeys++] = f.key;
  only_keys(value, where, std::span<const char *const>(keys, nkeys));
  for (const EntryField &f : shape.fields) {
    std::string field_where = where + "." + f.key;
    bool is_text = f.value == Value::text || f.value == Value::slot_text || f.value == Value::full_text;
    auto it = value.find(f.key);
    if (it != value.end()) take_entry_field(f, *it, field_where, entry);
    else if (is_text) store_text(at(entry, f.offset), f.size, "", f.value == Value::full_text);
    else refuse(field_where, "missing");
  }
}

const Json &array_of(const Json &value, const std::string &where, int slots, const char *entries) {
  if (!value.is_array()) refuse(where, "not a list");
  if (value.size() > static_cast<size_t>(slots))
    refuse(where, "more than " + std::to_string(slots) + " " + entries);
  return value;
}

void take_list(const PlanField &field, const Json &value, PlanRecord &out) {
  const ListShape &shape = *field.list;
  array_of(value, field.key, shape.slots, "entries");
  char *list = at(&out, field.offset);
  if (shape.rule == ListRule::slots) {
    for (int i = 0; i < shape.slots; ++i)
      for (const EntryField &f : shape.fields) store_text(at(list, i * shape.entry_size + f.offset), f.size, f.blank);
  }
  int next_slot = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    std::string where = std::string(field.key) + "[" + std::to_string(i) + "]";
    int slot = static_cast<int>(i);
    if (shape.rule == ListRule::slots) {
      slot = next_slot;
      if (value[i].is_object() && value[i].contains("slot")) {
        std::string range = "outside " + std::to_string(next_slot) + " to " + std::to_string(shape.slots - 1) +
                            " (each slot after the one before)";
        slot = static_cast<int>(whole_number(value[i]["slot"], where + ".slot", next_slot, shape.slots - 1, range));
      }
      if (slot >= shape.slots) refuse(where, "no slot left after the one before");
      next_slot = slot + 1;
    }
    take_entry(shape, value[i], where, at(list, slot * shape.entry_size));
  }
  // The end mark after the last equipment item and job is the next entry,
  // left all zero; the advisors are counted.
  if (shape.rule == ListRule::counted) out.advisor_count = static_cast<int16_t>(value.size());
}

void take_profit(const PlanField &field, const Json &value, PlanRecord &out) {
  array_of(value, field.key, 3, "years");
  for (size_t i = 0; i < value.size(); ++i) {
    std::string where = std::string(field.key) + "[" + std::to_string(i) + "]";
    std::string bytes = pc_text(value[i], where);
    size_t limit = !bytes.empty() && bytes[0] == '-' ? field.limit + 1 : field.limit;
    if (bytes.size() > limit) refuse(where, "longer than 7 characters (8 with a leading minus)");
    store_text(out.profit[i], bytes);
  }
}

void take_contents(const Json &value, PlanRecord &out) {
  array_of(value, "contents", contents_slots, "entries");
  static const char *const keys[] = {"subject", "included", "page"};
  bool given[contents_slots] = {};
  for (size_t i = 0; i < value.size(); ++i) {
    std::string where = "contents[" + std::to_string(i) + "]";
    const Json &e = value[i];
    if (!e.is_object()) refuse(where, "not an object");
    only_keys(e, where, keys);
    std::string subject = pc_text(member(e, "subject", where + ".subject"), where + ".subject");
    int n = 0;
    while (n < contents_slots && subject != ContentsSubjects[n]) ++n;
    if (n == contents_slots) refuse(where + ".subject", "not one of the 23 subjects");
    if (given[n]) refuse(where + ".subject", "given twice");
    given[n] = true;
    ContentsEntry &c = out.contents[n];
    if (auto it = e.find("included"); it != e.end()) {
      std::string flag = pc_text(*it, where + ".included");
      bool known = false;
      for (const char *f : kContentsFlags) known = known || flag == f;
      if (!known) refuse(where + ".included", "not \"Y\", \"N\" or empty");
      store_text(c.included, flag);
    }
    c.page = static_cast<int16_t>(whole_number(member(e, "page", where + ".page"), where + ".page", -32768, 32767,
                                               kInt16Range));
  }
}

const Json kNoEntries = Json::array();

// How deep a plan's JSON text may nest: the plan, a list, an entry, and
// under "finance" the financial plan with room to spare. Deeper text is no
// plan, and is refused before it costs time or memory.
constexpr size_t kDepthMax = 32;

// Reads JSON text into a document, as Json::parse does, but stops at what
// the plain parser lets by: a key given twice in one object (the parser
// would keep the last), a number too large for a double (the parser
// throws) and text nested deeper than kDepthMax. Each is a refusal naming
// where it stands.
class Reader final : public nlohmann::json_sax<Json> {
 public:
  Json document;
  std::string refusal;    // the field at fault, when reading stopped at one
  std::string malformed;  // what is wrong with the text, when it is not JSON

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t &) override { return put(v); }
  bool string(string_t &v) override { return put(std::move(v)); }
  bool binary(binary_t &v) override { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t &k) override {
    Open &o = open_.back();
    o.key = json_escaped_controls(k);
    if (o.value->contains(k)) {
      refusal = next_where() + ": given twice";
      return false;
    }
    raw_key_ = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e) override {
    if (e.id == 406) {  // a number that overflows a double
      std::string where = next_where();
      refusal = (where.empty() ? std::string("the JSON text") : where) + ": a number too large to read";
      return false;
    }
    std::string what = e.what();
    size_t bracket = what.find("] ");
    malformed = "malformed JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
    return false;
  }

 private:
  struct Open {
    Json *value;
    std::string where;  // the name of the object or list, as refusals give it
    std::string key;    // in an object: the key of the member being read, as the text writes it
  };
  std::vector<Open> open_;
  std::string raw_key_;  // the key of the member being read, byte for byte

  // The name of the value the text gives next: "team[2].name".
  std::string next_where() const {
    if (open_.empty()) return "";
    const Open &o = open_.back();
    if (o.value->is_array()) return o.where + "[" + std::to_string(o.value->size()) + "]";
    return o.where.empty() ? o.key : o.where + "." + o.key;
  }

  Json *place(Json v) {
    if (open_.empty()) {
      document = std::move(v);
      return &document;
    }
    Open &o = open_.back();
    if (o.value->is_array()) {
      o.value->push_back(std::move(v));
      return &o.value->back();
    }
    return &((*o.value)[raw_key_] = std::move(v));
  }

  bool put(Json v) {
    place(std::move(v));
    return true;
  }

  bool open(Json v) {
    std::string where = next_where();
    if (open_.size() >= kDepthMax) {
      refusal = where + ": nested deeper than " + std::to_string(kDepthMax) + " levels, which no plan is";
      return false;
    }
    Json *p = place(std::move(v));
    open_.push_back({p, std::move(where), {}});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }
};

void take_plan(const Json &doc, PlanRecord &out) {
  if (!doc.is_object()) throw Refused{"the JSON text is not an object holding a plan's fields"};
  // "finance", the plan's financial plan, is the companion reader's.
  const char *keys[std::size(kPlanFields) + 1];
  for (size_t i = 0; i < std::size(kPlanFields); ++i) keys[i] = kPlanFields[i].key;
  keys[std::size(kPlanFields)] = "finance";
  only_keys(doc, "", keys);
  for (const PlanField &field : kPlanFields) {
    auto it = doc.find(field.key);
    bool present = it != doc.end();
    switch (field.kind) {
      case Kind::text:
        if (present) store_text(at(&out, field.offset), field.size, limited_text(*it, field.key, field.limit));
        break;
      case Kind::structure:
        if (present) out.structure = static_cast<int16_t>(whole_number(*it, field.key, 0, 3, "not 0, 1, 2 or 3"));
        break;
      case Kind::profit:
        if (present) take_profit(field, *it, out);
        break;
      case Kind::list:
        take_list(field, present ? *it : kNoEntries, out);
        break;
      case Kind::contents:
        if (present) take_contents(*it, out);
        break;
    }
  }
}

}  // namespace

std::string plan_to_json() {
  Json doc = Json::object();
  for (const PlanField &field : kPlanFields) {
    switch (field.kind) {
      case Kind::text:
        doc[field.key] = text_json(at(&plan, field.offset), field.size);
        break;
      case Kind::structure:
        doc[field.key] = plan.structure;
        break;
      case Kind::profit:
        doc[field.key] = Json::array();
        for (const auto &year : plan.profit) doc[field.key].push_back(text_json(year, sizeof year));
        break;
      case Kind::list:
        doc[field.key] = list_json(*field.list, at(&plan, field.offset));
        break;
      case Kind::contents:
        doc[field.key] = contents_json();
        break;
    }
  }
  return layout(doc);
}

bool plan_from_json(std::string_view text, std::string &refusal) {
  PlanRecord read{};
  Reader reader;
  if (!Json::sax_parse(text.begin(), text.end(), &reader)) {
    refusal = reader.refusal.empty() ? reader.malformed : reader.refusal;
    return false;
  }
  try {
    take_plan(reader.document, read);
  } catch (const Refused &r) {
    refusal = r.message;
    return false;
  }
  plan = read;
  return true;
}
