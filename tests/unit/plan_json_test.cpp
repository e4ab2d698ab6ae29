// Plans as JSON: the export of a rich plan against its golden text, the
// import giving back the plan the readers see, and every refusal.
#include "plan/plan_json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "json_rich_plan.h"
#include "plan/plan_record.h"
#include "support.h"

namespace {

using Json = nlohmann::ordered_json;

// Formats the raw bits, so two prices count as equal only if they are identical. 0.0f gives
// 00000000 and -0.0f gives 80000000, although == calls them equal.
std::string hex_bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", bits);
  return buf;
}

// What the screens and printouts of `p` read from it, by the readers' rules,
// one line per value.
std::vector<std::string> readers_view(const PlanRecord &p) {
  // equipment_in_use(), jobs_in_use() and advisors_in_use() take no argument and read the global
  // plan, so `p` has to stand in it while the lines are built. The earlier plan is put back before
  // returning, and an early return added in between would leave `p` behind for the caller.
  PlanRecord saved = plan;
  plan = p;
  std::vector<std::string> v;
  // The value is copied into the line at once, so nothing in `v` still points into the plan when
  // it is restored.
  auto add = [&](const std::string &name, std::string_view value) { v.push_back(name + "=" + std::string(value)); };
  add("business_name", field_text(plan.business_name));
  add("structure", std::to_string(plan.structure));
  add("state", field_text(plan.state));
  add("managing_partner", field_text(plan.managing_partner));
  const TextBlock *narratives[] = {&plan.mission,        &plan.mission_detail,   &plan.marketing_plans,
                                   &plan.uniqueness,     &plan.primary_market,   &plan.market_potential,
                                   &plan.competition,    &plan.management_objectives, &plan.facilities};
  for (const TextBlock *t : narratives) add("narrative", field_text(*t));
  for (int i = 0; i < team_slots; ++i) {
    const TeamMember &m = plan.team[i];
    std::string n = "team" + std::to_string(i);
    // An empty slot gives one word and nothing else. Whatever its other fields still hold is left
    // out, so two plans that differ only there have equal views.
    if (slot_empty(m.name)) add(n, "empty");
    else add(n, std::string(field_text(m.name)) + "|" + std::string(field_text(m.functions)) + "|" +
                    std::string(field_text(m.ownership)));
  }
  for (const auto &year : plan.profit) add("profit", field_text(year));
  for (int i = 0; i < fund_slots; ++i) {
    const FundSource &f = plan.funds[i];
    std::string n = "funds" + std::to_string(i);
    if (slot_empty(f.source)) add(n, "empty");
    else add(n, std::string(field_text(f.source)) + "|" + std::string(field_text(f.amount)));
  }
  add("total_funding", field_text(plan.total_funding));
  // The screen and the printout show entry 0 even when it ends the list.
  int items = std::max(equipment_in_use(), 1);
  for (int i = 0; i < items; ++i) {
    const EquipmentItem &e = plan.equipment[i];
    // The price goes in as bits, because a decimal rendering could hide a difference in the last
    // place.
    add("equipment", std::to_string(e.quantity) + "|" + std::string(field_text(e.item)) + "|" + hex_bits(e.unit_price));
  }
  // This asks for exactly 0, while jobs_in_use() also stops at a negative wage. A first wage of -1
  // therefore gives "yes" with no job line after it.
  add("jobs shown", plan.jobs[0].monthly_wage == 0 ? "no" : "yes");
  for (int i = 0; i < jobs_in_use(); ++i) {
    const JobEntry &j = plan.jobs[i];
    add("job", std::string(field_text(j.description)) + "|" + std::to_string(j.monthly_wage) + "|" +
                   std::to_string(j.number_required));
  }
  for (int i = 0; i < advisors_in_use(); ++i) {
    const Advisor &a = plan.advisors[i];
    add("advisor", std::string(field_text(a.specialization)) + "|" + std::string(field_text(a.name)) + "|" +
                       std::string(field_text(a.title)) + "|" + std::string(field_text(a.company)));
  }
  // Contents entries have no end mark, so the whole array is listed. An entry's place in the array
  // is what ties it to its subject.
  for (const ContentsEntry &c : plan.contents)
    add("contents", std::string(field_text(c.included)) + "|" + std::to_string(c.page));
  plan = saved;
  return v;
}

Json golden_json() { return Json::parse(read_file(json_rich_golden)); }

// Imports `text`; the plan is left as it was when the import is refused.
bool import_text(const std::string &text, std::string &refusal) { return plan_from_json(text, refusal); }

}  // namespace

// json_rich_plan() is called for its effect here: it fills the global plan, which is what
// plan_to_json() exports.
TEST(PlanJsonExport, RichPlanMatchesGolden) {
  json_rich_plan();
  std::string text = plan_to_json();
  // With the variable set, the golden is rewritten from the current output before it is read, so
  // the comparison below holds by construction. After such a run the changed golden file itself
  // has to be read through, as the import tests start from it too.
  if (std::getenv("PLANWORK_UPDATE_GOLDEN")) write_file(json_rich_golden, text);
  std::string golden = read_file(json_rich_golden);
  ASSERT_FALSE(golden.empty()) << json_rich_golden;
  std::vector<std::string> got = lines_of(text), want = lines_of(golden);
  // Comparing line by line makes a failure name the line instead of showing two whole texts. The
  // loop stops at the shorter text, and the size check after it catches lines that one side has in
  // excess.
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(got.size(), want.size());
}

TEST(PlanJsonImport, GivesThePlanTheReadersSee) {
  PlanRecord rich = json_rich_plan();
  // Clearing the plan first makes sure that a value found afterwards came from the import and was
  // not left over from the rich plan.
  plan = PlanRecord{};
  std::string refusal;
  ASSERT_TRUE(import_text(read_file(json_rich_golden), refusal)) << refusal;
  PlanRecord imported = plan;
  // The views are compared and not the bytes, because the rich plan also holds data that no reader
  // reaches, such as an entry after the end of its equipment list.
  EXPECT_EQ(readers_view(imported), readers_view(rich));
  // Empty slots and list ends are written as the interview writes them.
  EXPECT_EQ(std::string(imported.team[1].name, 4), std::string("   \0", 4));
  // The explicit length takes in the terminator, so the field must hold exactly two blanks. The
  // name and source of an empty slot hold three.
  EXPECT_EQ(std::string(imported.team[1].functions, 3), std::string("  \0", 3));
  EXPECT_EQ(std::string(imported.funds[3].source, 4), std::string("   \0", 4));
  // Quantity 0 at index 6 is the end mark after the six imported entries. For jobs the mark is a
  // monthly wage of 0, here at index 2 after two jobs.
  EXPECT_EQ(imported.equipment[6].quantity, 0);
  EXPECT_EQ(imported.equipment[7].quantity, 0);  // the stale entry is not carried over
  EXPECT_EQ(imported.jobs[2].monthly_wage, 0);
  // The count comes from the length of the advisors list. The JSON has no field for it, and
  // Refusals expects "advisor_count" to be turned down.
  EXPECT_EQ(imported.advisor_count, 3);
  EXPECT_EQ(imported.advisors[3].name[0], '\0');
  // The 20 characters fill the field and leave no room for a terminator, so the bytes are compared
  // with a length. The same goes for "100" in the three-byte ownership field.
  EXPECT_EQ(std::memcmp(imported.advisors[1].specialization, "Information Services", 20), 0);
  EXPECT_EQ(std::memcmp(imported.team[0].ownership, "100", 3), 0);
  // Exporting the imported plan gives the same text.
  EXPECT_EQ(plan_to_json(), read_file(json_rich_golden));
}

TEST(PlanJsonImport, LeftOutMeansEmpty) {
  // Starting from a full plan shows that an import replaces the whole record: "{}" must clear each
  // field, not leave the old values standing.
  plan = json_rich_plan();
  std::string refusal;
  ASSERT_TRUE(import_text("{}", refusal)) << refusal;
  // The expected record is zero except for the team and funds slots, which carry the blanks that
  // mark them empty. Comparing bytes also catches stale text behind a terminator, which field_text
  // would not show.
  PlanRecord want{};
  for (TeamMember &m : want.team) {
    store_text(m.name, "   ");
    store_text(m.functions, "  ");
    store_text(m.ownership, "  ");
  }
  for (FundSource &f : want.funds) {
    store_text(f.source, "   ");
    store_text(f.amount, "  ");
  }
  EXPECT_EQ(std::memcmp(&plan, &want, sizeof plan), 0);

  // An entry without "slot" takes the slot after the one before it. A goes to slot 0, B asks for
  // slot 3, and C follows in slot 4, leaving 1 and 2 empty. Contents entries are placed by subject
  // instead: "Misc." is the first in this list but lands at index 22, the last of the 23 subjects.
  ASSERT_TRUE(import_text(R"({"team": [{"name": "A"}, {"slot": 3, "name": "B"}, {"name": "C"}],
                              "funds": [{"slot": 2, "source": "Bank"}],
                              "advisors": [{"specialization": "Legal"}],
                              "contents": [{"subject": "Misc.", "page": 9}]})",
                          refusal))
      << refusal;
  EXPECT_EQ(field_text(plan.team[0].name), "A");
  EXPECT_TRUE(slot_empty(plan.team[1].name));
  EXPECT_EQ(field_text(plan.team[3].name), "B");
  EXPECT_EQ(field_text(plan.team[4].name), "C");
  EXPECT_EQ(field_text(plan.team[4].functions), "");
  EXPECT_TRUE(slot_empty(plan.funds[0].source));
  EXPECT_EQ(field_text(plan.funds[2].source), "Bank");
  EXPECT_EQ(plan.advisor_count, 1);
  EXPECT_EQ(field_text(plan.contents[22].included), "");
  EXPECT_EQ(plan.contents[22].page, 9);
}

// Byte 0 is left out because it ends a text. Byte 10 has to come back although the import refuses
// U+000A, so the export must write that byte as a different character.
TEST(PlanJsonImport, EveryCharacterOfThePcSetComesBack) {
  plan = PlanRecord{};
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  store_text(plan.mission, all);
  // `all` holds 255 characters, so the part from 220 on is the last 35, bytes 221 to 255. That
  // fits the 38 characters a business name can hold.
  store_text(plan.business_name, all.substr(220));
  std::string text = plan_to_json();
  plan = PlanRecord{};
  std::string refusal;
  ASSERT_TRUE(import_text(text, refusal)) << refusal;
  EXPECT_EQ(field_text(plan.mission), all);
  EXPECT_EQ(field_text(plan.business_name), all.substr(220));
}

TEST(PlanJsonImport, PricesComeBackBitForBit) {
  // The fixed seed gives the same prices on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  // The chosen values sit at the edges of a float: negative zero, the smallest subnormal, the
  // smallest normal number and both extremes. 16777217 is 2^24 + 1, which a float cannot hold, so
  // it is already rounded here.
  std::vector<float> prices = {0.0f, -0.0f, 9.99f, 0.1f, 4250.5f, 1e-45f, 1.17549435e-38f, FLT_MAX, -FLT_MAX,
                               16777217.0f, 123456.789f, 0.3333333f};
  while (prices.size() < 2000) {
    // Random bit patterns spread the prices over all exponents, where random values from a range
    // would crowd near its top. Infinities and NaNs are skipped below, since JSON has no number
    // for them.
    uint32_t bits = static_cast<uint32_t>(rng());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) prices.push_back(f);
  }
  // A plan holds at most equipment_slots prices, so the list goes through in batches: with 100
  // slots, the 2000 prices take 20 round trips.
  for (size_t start = 0; start < prices.size(); start += equipment_slots) {
    plan = PlanRecord{};
    size_t n = std::min<size_t>(equipment_slots, prices.size() - start);
    for (size_t i = 0; i < n; ++i) {
      // The quantity must be above 0, or the entry would end the list and its price would never be
      // exported.
      plan.equipment[i].quantity = 1;
      plan.equipment[i].unit_price = prices[start + i];
    }
    std::string text = plan_to_json();
    plan = PlanRecord{};
    std::string refusal;
    ASSERT_TRUE(import_text(text, refusal)) << refusal;
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(hex_bits(plan.equipment[i].unit_price), hex_bits(prices[start + i]));
  }
  // The price is written as its shortest decimal where that reads back.
  plan = PlanRecord{};
  plan.equipment[0] = {1, "x", 9.99f};
  // 9.99f widened to a double is about 9.98999977, so printing it as a double would give a long
  // tail of digits. The closing brace in the search text makes sure that nothing follows 9.99.
  EXPECT_NE(plan_to_json().find("\"unit_price\":9.99}"), std::string::npos);
}

TEST(PlanJsonImport, Refusals) {
  using Mutation = std::function<void(Json &)>;
  // The lengths passed to this are one past the limit in the message, such as 39 for a name of at
  // most 38, so an off-by-one in a limit shows up. `entries` does the same for lists, with 7
  // entries for 6 team slots.
  auto text_of = [](size_t n) { return std::string(n, 'x'); };
  auto entries = [](size_t n, const Json &entry) { return Json(std::vector<Json>(n, entry)); };
  // Each case changes the golden JSON in one place and gives the whole message expected. The index
  // in a message counts entries in the JSON list, not slots: funds[1] with slot 1 is refused as
  // "outside 2 to 3" because the entry before it already has slot 1. Blanks count towards a
  // length, so "  70,000" is 8 characters and too long for 7.
  struct Case {
    Mutation change;
    std::string message;
  } cases[] = {
      {[&](Json &j) { j["business_name"] = text_of(39); }, "business_name: longer than 38 characters"},
      {[&](Json &j) { j["state"] = text_of(11); }, "state: longer than 10 characters"},
      {[&](Json &j) { j["managing_partner"] = text_of(24); }, "managing_partner: longer than 23 characters"},
      {[&](Json &j) { j["mission"] = text_of(700); }, "mission: longer than 699 characters"},
      {[&](Json &j) { j["facilities"] = text_of(700); }, "facilities: longer than 699 characters"},
      {[&](Json &j) { j["team"][2]["name"] = text_of(25); }, "team[2].name: longer than 24 characters"},
      {[&](Json &j) { j["team"][1]["functions"] = text_of(24); }, "team[1].functions: longer than 23 characters"},
      {[&](Json &j) { j["team"][0]["ownership"] = "1000"; }, "team[0].ownership: longer than 3 characters"},
      {[&](Json &j) { j["team"][0]["name"] = " Ann"; }, "team[0].name: begins with a blank, which marks an empty slot"},
      {[&](Json &j) { j["funds"][0]["source"] = text_of(40); }, "funds[0].source: longer than 39 characters"},
      {[&](Json &j) { j["funds"][1]["amount"] = "1,234,567"; }, "funds[1].amount: longer than 7 characters"},
      {[&](Json &j) { j["total_funding"] = "  70,000"; }, "total_funding: longer than 7 characters"},
      {[&](Json &j) { j["profit"][1] = " 123,456"; },
       "profit[1]: longer than 7 characters (8 with a leading minus)"},
      {[&](Json &j) { j["profit"][0] = "- 123,456"; },
       "profit[0]: longer than 7 characters (8 with a leading minus)"},
      {[&](Json &j) { j["equipment"][0]["item"] = text_of(34); }, "equipment[0].item: longer than 33 characters"},
      {[&](Json &j) { j["jobs"][1]["description"] = text_of(29); }, "jobs[1].description: longer than 28 characters"},
      {[&](Json &j) { j["advisors"][0]["name"] = text_of(24); }, "advisors[0].name: longer than 23 characters"},
      {[&](Json &j) { j["advisors"][1]["title"] = text_of(19); }, "advisors[1].title: longer than 18 characters"},
      {[&](Json &j) { j["advisors"][2]["company"] = text_of(39); }, "advisors[2].company: longer than 38 characters"},
      {[&](Json &j) { j["advisors"][0]["specialization"] = "Law"; },
       "advisors[0].specialization: not one of the sixteen specializations"},
      {[&](Json &j) { j["advisors"][1]["specialization"] = "information services"; },
       "advisors[1].specialization: not one of the sixteen specializations"},
      {[&](Json &j) { j["business_name"] = "Price in \u20AC"; },
       "business_name: the character \"\u20AC\" (U+20AC) is not in the PC's character set"},
      {[&](Json &j) { j["team"][0]["functions"] = "Chef \U0001F373"; },
       "team[0].functions: the character \"\U0001F373\" (U+1F373) is not in the PC's character set"},
      {[&](Json &j) { j["mission"] = "two\nlines"; }, "mission: holds the control character U+000A"},
      {[&](Json &j) { j["state"] = std::string("V\0T", 3); }, "state: holds the control character U+0000"},
      {[&](Json &j) { j["equipment"][0]["quantity"] = 40000; }, "equipment[0].quantity: larger than 32767"},
      {[&](Json &j) { j["equipment"][1]["quantity"] = 0; },
       "equipment[1].quantity: 0 or less, which would end the list here"},
      {[&](Json &j) { j["equipment"][2]["quantity"] = -3; },
       "equipment[2].quantity: 0 or less, which would end the list here"},
      {[&](Json &j) { j["jobs"][0]["monthly_wage"] = 0; },
       "jobs[0].monthly_wage: 0 or less, which would end the list here"},
      {[&](Json &j) { j["jobs"][1]["monthly_wage"] = 32768; }, "jobs[1].monthly_wage: larger than 32767"},
      {[&](Json &j) { j["jobs"][0]["number_required"] = -32769; },
       "jobs[0].number_required: outside -32768 to 32767"},
      {[&](Json &j) { j["contents"][4]["page"] = 18446744073709551615ull; }, "contents[4].page: outside -32768 to 32767"},
      {[&](Json &j) { j["equipment"][0]["quantity"] = 2.5; }, "equipment[0].quantity: not a whole number"},
      {[&](Json &j) { j["equipment"][0]["quantity"] = "2"; }, "equipment[0].quantity: not a number"},
      {[&](Json &j) { j["equipment"][3]["unit_price"] = 1e39; },
       "equipment[3].unit_price: outside the range of a single-precision number"},
      {[&](Json &j) { j["equipment"][3]["unit_price"] = nullptr; }, "equipment[3].unit_price: not a number"},
      {[&](Json &j) { j["structure"] = 4; }, "structure: not 0, 1, 2 or 3"},
      {[&](Json &j) { j["structure"] = -1; }, "structure: not 0, 1, 2 or 3"},
      {[&](Json &j) { j["structure"] = "1"; }, "structure: not a number"},
      {[&](Json &j) { j["team"] = entries(7, {{"name", "A"}}); }, "team: more than 6 entries"},
      {[&](Json &j) { j["funds"] = entries(5, {{"source", "A"}}); }, "funds: more than 4 entries"},
      {[&](Json &j) { j["equipment"] = entries(101, {{"quantity", 1}, {"unit_price", 1}}); },
       "equipment: more than 100 entries"},
      {[&](Json &j) { j["jobs"] = entries(26, {{"monthly_wage", 1}, {"number_required", 1}}); },
       "jobs: more than 25 entries"},
      {[&](Json &j) { j["advisors"] = entries(21, {{"specialization", "General"}}); }, "advisors: more than 20 entries"},
      {[&](Json &j) { j["contents"].push_back({{"subject", "Misc."}, {"page", 0}}); }, "contents: more than 23 entries"},
      {[&](Json &j) { j["profit"].push_back("      1"); }, "profit: more than 3 years"},
      {[&](Json &j) { j["team"][0]["slot"] = 6; }, "team[0].slot: outside 0 to 5 (each slot after the one before)"},
      {[&](Json &j) { j["team"][1]["slot"] = 0; }, "team[1].slot: outside 1 to 5 (each slot after the one before)"},
      {[&](Json &j) { j["team"] = Json::array({{{"slot", 5}, {"name", "A"}}, {{"name", "B"}}}); },
       "team[1]: no slot left after the one before"},
      {[&](Json &j) { j["funds"][1]["slot"] = 1; },
       "funds[1].slot: outside 2 to 3 (each slot after the one before)"},
      {[&](Json &j) { j["equipment"][0].erase("quantity"); }, "equipment[0].quantity: missing"},
      {[&](Json &j) { j["equipment"][1].erase("unit_price"); }, "equipment[1].unit_price: missing"},
      {[&](Json &j) { j["jobs"][0].erase("number_required"); }, "jobs[0].number_required: missing"},
      {[&](Json &j) { j["advisors"][0].erase("specialization"); }, "advisors[0].specialization: missing"},
      {[&](Json &j) { j["contents"][0].erase("subject"); }, "contents[0].subject: missing"},
      {[&](Json &j) { j["contents"][0].erase("page"); }, "contents[0].page: missing"},
      {[&](Json &j) { j["contents"][2]["subject"] = "Recipes"; }, "contents[2].subject: not one of the 23 subjects"},
      {[&](Json &j) { j["contents"][3]["subject"] = "Business Purpose"; }, "contents[3].subject: given twice"},
      {[&](Json &j) { j["contents"][1]["included"] = "Yes"; }, "contents[1].included: not \"Y\", \"N\" or empty"},
      {[&](Json &j) { j["busines_name"] = "Typo"; }, "busines_name: not a field of a plan"},
      {[&](Json &j) { j["advisor_count"] = 3; }, "advisor_count: not a field of a plan"},
      {[&](Json &j) { j["team"][0]["age"] = 40; }, "team[0].age: not a field of this entry"},
      {[&](Json &j) { j["team"] = "Ann"; }, "team: not a list"},
      {[&](Json &j) { j["team"][0] = "Ann"; }, "team[0]: not an object"},
      {[&](Json &j) { j["mission"] = 5; }, "mission: not a text"},
      {[&](Json &j) { j["profit"][2] = 125000; }, "profit[2]: not a text"},
      {[&](Json &j) { j = Json::array(); }, "the JSON text is not an object holding a plan's fields"},
  };
  const Json golden = golden_json();
  // This both fills the global plan and keeps a copy of it. The plan is not reset between cases,
  // so a case that is wrongly accepted can make the later byte comparisons fail as well.
  PlanRecord before = json_rich_plan();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh copy for each case keeps the changes from adding up, so each refusal has a single
    // cause.
    Json j = golden;
    c.change(j);
    std::string refusal;
    EXPECT_FALSE(import_text(j.dump(), refusal));
    EXPECT_EQ(refusal, c.message);
    // The plan must be untouched down to the byte, even when the fault is late in the text, as
    // with contents[4].page. An import that stored fields in the plan while still checking others
    // would fail here.
    EXPECT_EQ(std::memcmp(&plan, &before, sizeof plan), 0);
  }
}

TEST(PlanJsonImport, MalformedText) {
  PlanRecord before = json_rich_plan();
  // These are an empty text, an unclosed object, a trailing comma, a byte that is not valid UTF-8
  // and an unclosed list. The last must be reported as malformed, not as a text that is no object.
  for (const std::string text : {"", "{", "{\"business_name\": \"A\",}", "{\"state\": \"\xFF\"}", "[1, 2"}) {
    SCOPED_TRACE(text);
    std::string refusal;
    EXPECT_FALSE(import_text(text, refusal));
    // Only the prefix is compared, because the rest describes the particular fault. rfind with
    // position 0 can match only at the start of the string.
    EXPECT_EQ(refusal.rfind("malformed JSON: ", 0), 0u) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos);
    EXPECT_EQ(std::memcmp(&plan, &before, sizeof plan), 0);
  }
}

// Texts the plain JSON parser would throw on, read silently wrong or spend
// without bound on: numbers beyond a double, keys given twice, text nested
// far deeper than a plan. Each is a refusal naming the field.
TEST(PlanJsonImport, NumbersBeyondReachAndKeysGivenTwice) {
  // 310 nines make a number just below 1e310, while the largest double is about 1.8e308. Written
  // without an exponent, it tests plain integers as well.
  const std::string digits310(310, '9');
  // The plan and business_name are two levels; the 33rd, refused, is 31 lists in.
  std::string deepest = "business_name";
  for (int level = 3; level <= 33; ++level) deepest += "[0]";
  // The texts are spelled out because a Json value cannot hold the same key twice or a number
  // beyond a double. These refusals come ahead of the field rules: 1e400 inside a list given as a
  // page is reported at contents[0].page[2], not as a page that is no number. Control characters
  // in a key appear escaped in the message.
  struct Case {
    std::string text, message;
  } cases[] = {
      {R"({"structure": 1e400})", "structure: a number too large to read"},
      {R"({"structure": -1e309})", "structure: a number too large to read"},
      {"{\"structure\": " + digits310 + "}", "structure: a number too large to read"},
      {"{\"structure\": -" + digits310 + "}", "structure: a number too large to read"},
      {R"({"equipment": [{"quantity": 1, "unit_price": 1e999}]})", "equipment[0].unit_price: a number too large to read"},
      {R"({"equipment": [{"quantity": 1, "unit_price": 2}, {"quantity": 1e400}]})",
       "equipment[1].quantity: a number too large to read"},
      {R"({"contents": [{"subject": "Business Purpose", "page": [1, 2, 1e400]}]})",
       "contents[0].page[2]: a number too large to read"},
      {"1e400", "the JSON text: a number too large to read"},
      {R"({"business_name": "A", "business_name": "B"})", "business_name: given twice"},
      {R"({"team": [{"name": "A", "slot": 0, "name": "B"}]})", "team[0].name: given twice"},
      {R"({"jobs": [], "mission": "m", "jobs": []})", "jobs: given twice"},
      {R"({"busi\u0000ness": "A"})", R"(busi\u0000ness: not a field of a plan)"},
      {R"({"team": [{"name": "A", "na\u0007me": "B", "na\u0007me": "C"}]})", R"(team[0].na\u0007me: given twice)"},
      {"{\"business_name\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
       deepest + ": nested deeper than 32 levels, which no plan is"},
  };
  PlanRecord before = json_rich_plan();
  for (const Case &c : cases) {
    // The trace is cut to 80 characters because the nested case is over 200,000 characters long.
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string refusal;
    EXPECT_FALSE(import_text(c.text, refusal));
    EXPECT_EQ(refusal, c.message);
    EXPECT_EQ(std::memcmp(&plan, &before, sizeof plan), 0);
  }
  // Numbers that underflow to zero, and the same key in different objects, are fine.
  std::string refusal;
  // Both team entries have a "name", so repeated keys must be tracked for each object separately.
  // 1e-400 is too small for a double and reads as 0, which is accepted as a price.
  EXPECT_TRUE(import_text(R"({"team": [{"name": "A"}, {"name": "B"}],
                              "equipment": [{"quantity": 1, "unit_price": 1e-400}]})",
                          refusal))
      << refusal;
  EXPECT_EQ(plan.equipment[0].unit_price, 0.0f);
  EXPECT_STREQ(plan.team[1].name, "B");
}
