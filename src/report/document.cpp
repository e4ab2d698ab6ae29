// The typeset document of the plan: cover, table of contents, the loan
// summary, every subject the plan holds, the financial plan's parts, and
// the attachments the plan's own table of contents names.
#include "report/document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "check/check_text.h"
#include "money/money.h"
#include "report/assumptions_page.h"
#include "report/figures.h"
#include "report/finance_part.h"
#include "report/loan_summary.h"
#include "report/prose.h"
#include "report/sensitivity_part.h"

namespace {

// Turns the plan record, and the financial plan when there is one, into one ordered list of
// blocks. build_document sets the titles, writes the cover and a contents marker, and then walks
// kSections: a row's held function decides whether the part appears, its heading is added, and its
// build function appends the rest. The subjects shown on the way are marked, and those the plan's
// own contents include but no part has shown become the attachments. Everything passes through
// add_text or add_table, so the order of calls is the reading order. report_date works out the
// date separately.
bool has_text(const TextBlock &text) { return !plan_text(text, sizeof(TextBlock)).empty(); }

void heading(ReportDocument &doc, const std::string &text) { add_text(doc, BlockKind::heading, text); }
void paragraph(ReportDocument &doc, const std::string &text) { add_text(doc, BlockKind::paragraph, text); }
// Fixes the level at 1 and lets both text and label be left out, for blocks such as gaps and page
// breaks that carry neither.
void simple(ReportDocument &doc, BlockKind kind, const std::string &text = {}, const std::string &label = {}) {
  add_text(doc, kind, text, 1, label);
}

// A narrative after the fixed words that lead into it, as one paragraph.
void lead_in(ReportDocument &doc, const std::string &words, const TextBlock &text) {
  // An empty narrative drops the leading words too, so no sentence is left hanging.
  if (has_text(text)) paragraph(doc, words + report_narrative(text));
}

// Both tests must pass: a slot that is filled but whose name comes out as empty text is not
// listed.
bool team_member_used(const TeamMember &m) { return !slot_empty(m.name) && !plan_text(m.name).empty(); }
bool fund_used(const FundSource &f) { return !slot_empty(f.source) && !plan_text(f.source).empty(); }

// The cost of all the equipment; none when a line has none (a price that is
// not a number, or beyond what the program holds).
std::optional<int64_t> equipment_total(const PlanRecord &p) {
  // The sum is kept in 128 bits so that adding 64-bit costs cannot overflow; the range is checked
  // before it is narrowed. One line without a cost makes the whole total none, rather than a
  // figure that is too low. With no equipment the total is 0.
  __int128 total = 0;
  for (int i = 0; i < equipment_in_use(p); ++i) {
    std::optional<int64_t> cost = equipment_cost(p.equipment[i]);
    if (!cost) return std::nullopt;
    total += *cost;
  }
  if (total < INT64_MIN || total > INT64_MAX) return std::nullopt;
  return static_cast<int64_t>(total);
}

// A figure with cents, or an empty cell for none.
std::string cents_cell(const std::optional<int64_t> &cents) { return cents ? money_figure(*cents, true) : std::string(); }

// --- which subjects the plan holds ---

bool purpose_held(const ReportInputs &in) {
  // Must name the same fields that purpose prints. If the two drift apart, a heading could stand
  // over nothing or a filled field could be left out.
  return has_text(in.plan.mission) || has_text(in.plan.mission_detail) || has_text(in.plan.marketing_plans);
}
bool uniqueness_held(const ReportInputs &in) { return has_text(in.plan.uniqueness); }
bool market_held(const ReportInputs &in) { return has_text(in.plan.primary_market) || has_text(in.plan.market_potential); }
bool competition_held(const ReportInputs &in) { return has_text(in.plan.competition); }
// One used member is enough, wherever in the array it stands.
bool team_held(const ReportInputs &in) { return std::any_of(std::begin(in.plan.team), std::end(in.plan.team), team_member_used); }
bool objectives_held(const ReportInputs &in) { return has_text(in.plan.management_objectives); }
// A financial plan makes this part held even when no profit was typed, because profit then shows
// the finance comparison instead of the typed years.
bool profit_held(const ReportInputs &in) {
  return in.finance() || std::any_of(std::begin(in.plan.profit), std::end(in.plan.profit),
                                     [](const char(&p)[9]) { return !plan_money(field_text(p)).empty(); });
}
bool funds_held(const ReportInputs &in) { return std::any_of(std::begin(in.plan.funds), std::end(in.plan.funds), fund_used); }
bool facilities_held(const ReportInputs &in) { return has_text(in.plan.facilities); }
bool equipment_held(const ReportInputs &in) { return equipment_in_use(in.plan) > 0; }
bool jobs_held(const ReportInputs &in) { return jobs_in_use(in.plan) > 0; }
bool advisors_held(const ReportInputs &in) { return advisors_in_use(in.plan) > 0; }
bool finance_held(const ReportInputs &in) { return in.finance(); }
bool summary_held(const ReportInputs &in) { return in.checked(); }

// --- the subjects ---

void purpose(const ReportInputs &in, ReportDocument &doc) {
  const PlanRecord &p = in.plan;
  std::string text;
  if (has_text(p.mission)) text = "The mission of the business is " + report_narrative(p.mission);
  // The detail continues the mission's paragraph after a space, or opens the paragraph itself when
  // there is no mission.
  if (has_text(p.mission_detail))
    text += (text.empty() ? "More specifically, " : " More specifically, ") + report_narrative(p.mission_detail);
  if (!text.empty()) paragraph(doc, text);
  lead_in(doc, "This will be accomplished in part by the marketing strategy. The Company plans ", p.marketing_plans);
}

void uniqueness(const ReportInputs &in, ReportDocument &doc) {
  lead_in(doc, "This situation is unique because ", in.plan.uniqueness);
}

void market(const ReportInputs &in, ReportDocument &doc) {
  lead_in(doc, "The primary market for the business is ", in.plan.primary_market);
  lead_in(doc, "The market potential is ", in.plan.market_potential);
}

void competition(const ReportInputs &in, ReportDocument &doc) { lead_in(doc, "", in.plan.competition); }

// An ownership as typed ("55") with its percent sign.
std::string ownership_text(const TeamMember &m) {
  std::string own = plan_text(m.ownership);
  // The sign is added to plain digits alone: "55" becomes "55%", while "55%", "12.5" and "half"
  // stay as typed. The test for empty comes first because all_of is true of an empty string.
  bool digits = !own.empty() && std::all_of(own.begin(), own.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? own + "%" : own;
}

void team(const ReportInputs &in, ReportDocument &doc) {
  paragraph(doc, "It is anticipated the following people will be part of the management team:");
  Table t;
  t.columns = {{"Name"}, {"Function(s)"}, {"Ownership", Align::right}};
  // Scans the whole array and skips unused slots, so a gap between members does not hide those
  // after it.
  for (const TeamMember &m : in.plan.team)
    if (team_member_used(m)) t.add({plan_text(m.name), plan_text(m.functions), ownership_text(m)});
  add_table(doc, std::move(t));
}

void objectives(const ReportInputs &in, ReportDocument &doc) {
  lead_in(doc, "The objective of the management team is ", in.plan.management_objectives);
}

void profit(const ReportInputs &in, ReportDocument &doc) {
  paragraph(doc, "Strict adherence to this business plan, yet allowing for adjustment as needed, will yield the following results:");
  // With a financial plan its comparison takes the place of the typed table, hence the early
  // return.
  if (in.finance()) {
    finance_profit_beside_plan(in, doc);
    return;
  }
  Table t;
  t.columns = {{"Year"}, {"Profit or (loss), $", Align::right}};
  static const char *const years[3] = {"First year", "Second year", "Third year"};
  // All three years get a row, even if just one of them was filled in.
  for (int y = 0; y < 3; ++y) t.add({years[y], plan_money(field_text(in.plan.profit[y]))});
  add_table(doc, std::move(t));
}

void funds(const ReportInputs &in, ReportDocument &doc) {
  paragraph(doc, "Sources of the necessary funds for financing the business are as follows:");
  Table t;
  t.columns = {{"Source"}, {"Amount, $", Align::right}};
  for (const FundSource &f : in.plan.funds)
    if (fund_used(f)) t.add({plan_text(f.source), plan_money(field_text(f.amount))});
  // The total is the plan's own field, not a sum of the rows above.
  t.add({"Total funds", plan_money(field_text(in.plan.total_funding))}, true);
  add_table(doc, std::move(t));
}

void facilities(const ReportInputs &in, ReportDocument &doc) { lead_in(doc, "", in.plan.facilities); }

void equipment(const ReportInputs &in, ReportDocument &doc) {
  Table t;
  t.columns = {{"Quantity", Align::right}, {"Item"}, {"Price each, $", Align::right}, {"Cost, $", Align::right}};
  for (int i = 0; i < equipment_in_use(in.plan); ++i) {
    const EquipmentItem &e = in.plan.equipment[i];
    // The price and the cost are each optional, and one that cannot be had leaves its cell empty.
    t.add({std::to_string(e.quantity), plan_text(e.item), cents_cell(money::price_cents(e.unit_price)),
           cents_cell(equipment_cost(e))});
  }
  // The total cell is empty as soon as one line has no cost, as equipment_total then gives none.
  t.add({"", "Total equipment", "", cents_cell(equipment_total(in.plan))}, true);
  add_table(doc, std::move(t));
}

void jobs(const ReportInputs &in, ReportDocument &doc) {
  Table t;
  t.columns = {{"Job description"},
               {"Monthly wage, $", Align::right},
               {"Number required", Align::right},
               {"Monthly payroll, $", Align::right},
               {"Yearly payroll, $", Align::right}};
  int64_t month_total = 0;
  for (int i = 0; i < jobs_in_use(in.plan); ++i) {
    const JobEntry &j = in.plan.jobs[i];
    // Cents a month for the job: a wage of 3000 for 2 people is 600000, and 7200000 a year. The
    // wage is widened first so the product is worked in 64 bits, and a negative number of people
    // counts as 0.
    int64_t monthly = int64_t{j.monthly_wage} * std::max<int16_t>(j.number_required, 0) * 100;
    month_total += monthly;
    t.add({plan_text(j.description), money_figure(int64_t{j.monthly_wage} * 100), std::to_string(j.number_required),
           money_figure(monthly), money_figure(monthly * 12)});
  }
  // The yearly total equals the sum of the yearly cells, since each of them is exactly twelve
  // times its month.
  t.add({"Total payroll", "", "", money_figure(month_total), money_figure(month_total * 12)}, true);
  add_table(doc, std::move(t));
}

void advisors(const ReportInputs &in, ReportDocument &doc) {
  Table t;
  t.columns = {{"No.", Align::right}, {"Field"}, {"Name"}, {"Title"}, {"Company"}};
  for (int i = 0; i < advisors_in_use(in.plan); ++i) {
    const Advisor &a = in.plan.advisors[i];
    t.add({std::to_string(i + 1), plan_text(a.specialization), plan_text(a.name), plan_text(a.title), plan_text(a.company)});
  }
  add_table(doc, std::move(t));
}

// The loans, the ratios, the charts and, with the rules, the Sensitivity
// section: the forecast under the lender's stress cases and the owner's
// what-ifs.
void projections(const ReportInputs &in, ReportDocument &doc) {
  // The projections need no rules; the sensitivity section does, and is left out without them. The
  // assumptions are used untested there, which relies on this part being held under finance_held.
  finance_projections(in, doc);
  if (in.rules) finance_sensitivity(doc, in.plan, *in.assumptions, *in.rules);
}

// A part of the document: its heading, the subject of the plan's table of
// contents it stands for (-1 for none), whether the plan holds it, and what
// it shows. The document is these parts in this order; a part the plan
// holds is always in it, whatever the plan's own table of contents says.
struct Section {
  const char *heading;  // nullptr: the subject's own name
  // Also the index into ContentsSubjects and into build_document's held array, so it must be below
  // contents_slots. A row with -1 must carry its own heading, because there is no subject name to
  // fall back on.
  int subject;
  bool (*held)(const ReportInputs &);
  void (*build)(const ReportInputs &, ReportDocument &);
};
// Moving a row moves the part in the document. The subject numbers need not rise: 16 comes before
// 15 here. A subject without a row can appear only as an attachment.
const Section kSections[] = {
    {"Loan Summary", -1, summary_held, loan_summary_page},
    {nullptr, 0, purpose_held, purpose},           // Business Purpose
    {nullptr, 1, uniqueness_held, uniqueness},     // Uniqueness Of Business
    {nullptr, 2, market_held, market},             // Primary Market and Potential
    {nullptr, 3, competition_held, competition},   // Competition
    {nullptr, 4, team_held, team},                 // Management Team
    {nullptr, 5, objectives_held, objectives},     // Management Objectives
    {nullptr, 6, profit_held, profit},             // Projected Annual Profit and Loss
    {nullptr, 7, funds_held, funds},               // Source Of Funding
    {nullptr, 8, facilities_held, facilities},     // Facilities Required
    {nullptr, 9, equipment_held, equipment},       // Equipment Required
    {nullptr, 10, jobs_held, jobs},                // Job Descriptions
    {nullptr, 11, advisors_held, advisors},        // Advisors and Consultants
    {"Sources and Uses of the Project", 16, finance_held, finance_sources_uses},  // Uses Of Loan
    {"Assumptions of the Forecast", -1, finance_held, finance_assumptions},
    {nullptr, 15, finance_held, finance_statements},   // Financial Statements
    {nullptr, 19, finance_held, projections},          // Financial Projections
};

// One entry with either byte of its mark set is enough. When none is set, the plan counts as
// having no contents table and build_document lists no attachments.
bool contents_made(const PlanRecord &p) {
  for (const ContentsEntry &e : p.contents)
    if (e.included[0] != '\0' || e.included[1] != '\0') return true;
  return false;
}

// --- the cover ---

std::string structure_text(const PlanRecord &p) {
  // Any other code gives an empty string, and the cover then leaves the line out.
  switch (p.structure) {
    case 1: return "A Corporation, incorporated in the state of " + plan_text(p.state);
    case 2: return "A Limited Partnership registered in the state of " + plan_text(p.state);
    case 3: return "A Sole Proprietorship";
    default: return {};
  }
}

// The team member with the largest ownership, the first of equals; nullptr
// when no one owns a share.
const TeamMember *principal_owner(const PlanRecord &p) {
  const TeamMember *best = nullptr;
  long best_share = 0;
  for (const TeamMember &m : p.team) {
    if (!team_member_used(m)) continue;
    // strtol reads the leading number and stops: "55%" gives 55, "12.5" gives 12, and text without
    // a number gives 0.
    long share = std::strtol(plan_text(m.ownership).c_str(), nullptr, 10);
    // The strict comparison keeps the first of equal shares, and starting from 0 means a member
    // with no share is not chosen.
    if (share > best_share) {
      best = &m;
      best_share = share;
    }
  }
  return best;
}

void cover_owner(const PlanRecord &p, ReportDocument &doc) {
  // A limited partnership names its managing partner or nobody; it returns before the team's
  // shares are looked at.
  if (p.structure == 2) {
    std::string partner = plan_text(p.managing_partner);
    if (!partner.empty()) simple(doc, BlockKind::cover_line, partner, "Managing partner");
    return;
  }
  const TeamMember *owner = principal_owner(p);
  if (!owner) return;
  if (p.structure == 3)
    simple(doc, BlockKind::cover_line, plan_text(owner->name), "Owner");
  else
    simple(doc, BlockKind::cover_line, plan_text(owner->name) + " (" + ownership_text(*owner) + ")", "Principal owner");
}

bool mentions_loan(const FundSource &f) {
  std::string s = plan_text(f.source);
  // Lower-cased so that "Bank Loan" matches as well. The cast to unsigned char is needed because
  // tolower is undefined for negative values other than EOF.
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s.find("loan") != std::string::npos;
}

// The loan and its use from the plan's sources of funds: the sources that
// name a loan, and the funding spent on the equipment listed and the rest.
void cover_loan_from_funds(const PlanRecord &p, ReportDocument &doc) {
  int64_t loans = 0;
  std::string names;
  for (const FundSource &f : p.funds) {
    // Several loans become one line: their amounts are added and their names joined with "; ".
    if (!fund_used(f) || !mentions_loan(f)) continue;
    loans += plan_money_cents(field_text(f.amount));
    names += (names.empty() ? "" : "; ") + plan_text(f.source);
  }
  int64_t total = plan_money_cents(field_text(p.total_funding));
  // The sources that name a loan come first, then the plan's total funding. With neither above
  // zero no amount is shown.
  if (loans > 0)
    simple(doc, BlockKind::cover_line, "$" + money_figure(loans) + " (" + names + ")", "Loan requested");
  else if (total > 0)
    simple(doc, BlockKind::cover_line, "$" + money_figure(total), "Funding sought");
  // An equipment total that cannot be worked out counts as 0, so the whole funding then falls
  // under the other needs.
  int64_t gear = equipment_total(p).value_or(0);
  std::string use;
  if (gear > 0) use = "equipment, $" + money_figure(gear);
  // What the funding leaves after the equipment: 10000000 cents with 4000000 of equipment leaves
  // 6000000. When the equipment takes all of it or more, this half is dropped.
  if (total > gear) use += (use.empty() ? "working capital and other needs, $" : "; working capital and other needs, $") +
                           money_figure(total - gear);
  if (!use.empty()) {
    // Capitalised after the line is put together, since either phrase may come first. The test for
    // empty above makes the first character certain to exist.
    use[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(use[0])));
    simple(doc, BlockKind::cover_line, use, "To be used for");
  }
}

// Reads the title and subtitle from the document, so build_document must set them before the call.
void cover(const ReportInputs &in, ReportDocument &doc) {
  simple(doc, BlockKind::cover_title, doc.title);
  if (!doc.subtitle.empty()) simple(doc, BlockKind::cover_subtitle, doc.subtitle);
  simple(doc, BlockKind::cover_gap);
  if (std::string s = structure_text(in.plan); !s.empty()) simple(doc, BlockKind::cover_line, s);
  cover_owner(in.plan, doc);
  simple(doc, BlockKind::cover_gap);
  // With a financial plan the request comes from its side; otherwise it is pieced together from
  // the typed sources of funds.
  if (in.finance())
    cover_loan_request(in, doc);
  else
    cover_loan_from_funds(in.plan, doc);
  simple(doc, BlockKind::cover_gap);
  simple(doc, BlockKind::cover_date, in.date.text);
  simple(doc, BlockKind::page_break);
}

}  // namespace

// Stands outside the unnamed namespace because the other report parts append their blocks through
// it too. Level and label are stored whatever the kind.
void add_text(ReportDocument &doc, BlockKind kind, const std::string &text, int level, const std::string &label) {
  Block b;
  b.kind = kind;
  b.text = text;
  b.level = level;
  b.label = label;
  doc.blocks.push_back(std::move(b));
}

// Takes the table by value, so a caller that moves its table in avoids copying the rows and must
// not use that table afterwards.
void add_table(ReportDocument &doc, Table table) {
  Block b;
  b.kind = BlockKind::table;
  b.table = std::move(table);
  doc.blocks.push_back(std::move(b));
}

ReportDocument build_document(const ReportInputs &in) {
  ReportDocument doc;
  std::string name = plan_text(in.plan.business_name);
  // Without a business name "Business Plan" becomes the title itself, and the subtitle stays empty
  // so the cover does not say it twice. The footer is then empty as well.
  doc.title = name.empty() ? "Business Plan" : name;
  doc.subtitle = name.empty() ? "" : "Business Plan";
  doc.date = in.date;
  doc.footer = name;
  cover(in, doc);
  // Just a marker at this point: the headings it would list have not been added yet.
  simple(doc, BlockKind::contents);
  simple(doc, BlockKind::page_break);

  bool held[contents_slots] = {};
  for (const Section &s : kSections) {
    // A part that is not held is skipped before its heading and its mark, which leaves its subject
    // open to be an attachment.
    if (!s.held(in)) continue;
    if (s.subject >= 0) held[s.subject] = true;
    heading(doc, s.heading ? s.heading : ContentsSubjects[s.subject]);
    s.build(in, doc);
  }
  // The subjects the plan's table of contents includes and the plan does
  // not hold are the documents the owner attaches.
  std::vector<int> attachments;
  // For example, a plan whose contents include subject 15 but which has no financial plan gets the
  // financial statements listed as an attachment. With the financial plan present, held[15] is set
  // and the entry drops out.
  if (contents_made(in.plan))
    for (int i = 0; i < contents_slots; ++i)
      if (contents_included(i, in.plan) && !held[i]) attachments.push_back(i);
  if (!attachments.empty()) {
    heading(doc, "Attachments");
    paragraph(doc, "The owner attaches the following documents to this plan:");
    for (int i : attachments) simple(doc, BlockKind::bullet, ContentsSubjects[i]);
  }
  return doc;
}

// Gives the present time, or the one fixed by SOURCE_DATE_EPOCH so that repeated runs can carry
// the same date.
ReportDate report_date() {
  std::time_t when = std::time(nullptr);
  std::tm local{}, universal{};
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  char *end = nullptr;
  long long fixed = epoch && *epoch ? std::strtoll(epoch, &end, 10) : 0;
  // The whole value must be a number: "86400" is taken, but "86400x" leaves end at the x and the
  // clock is used. When the variable is unset or empty, strtoll is not called.
  bool given = epoch && *epoch && end && *end == '\0';
  if (given) when = static_cast<std::time_t>(fixed);
  gmtime_r(&when, &universal);
  // A fixed time is written in UTC, so the text does not depend on the machine's time zone: 86400
  // reads "January 2, 1970" anywhere. Otherwise the text uses local time.
  if (given)
    local = universal;
  else
    localtime_r(&when, &local);
  static const char *const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
  ReportDate d;
  d.text = std::string(months[local.tm_mon % 12]) + " " + std::to_string(local.tm_mday) + ", " +
           std::to_string(local.tm_year + 1900);
  // The numeric fields are in UTC even when the text is local, so near midnight the two may name
  // different days. tm_year counts from 1900 and tm_mon from 0, hence the additions.
  d.year = universal.tm_year + 1900;
  d.month = universal.tm_mon + 1;
  d.day = universal.tm_mday;
  d.hour = universal.tm_hour;
  d.minute = universal.tm_min;
  // tm_sec may be 60 in a leap second, so it is held to 59.
  d.second = std::min(universal.tm_sec, 59);
  return d;
}
