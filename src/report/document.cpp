// The typeset document of the plan: cover, table of contents, the subjects
// the plan's own table of contents includes, and the attachments it names.
#include "report/document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "entry/text_format.h"
#include "money/money.h"
#include "output/narrative.h"
#include "plan/plan_record.h"
#include "report/figures.h"
#include "report/finance_part.h"
#include "report/sensitivity_part.h"

namespace {

// What the document is made from: the plan, and its financial plan with the
// forecast of it when it has one.
struct Source {
  const PlanRecord &plan;
  const Assumptions *assumptions;
  const Forecast *forecast;
  const Rules *rules;  // the stress cases of the Sensitivity section; none: no such section
};

// A narrative with the capitals the printed plan gives it, as UTF-8; the
// plan image keeps its own text.
std::string narrative(const TextBlock &text) {
  NarrativeText copy;
  narrative_load(copy, text);
  sentence_caps(copy);
  return plan_text(copy, sizeof copy);
}

bool has_text(const TextBlock &text) { return !plan_text(text, sizeof(TextBlock)).empty(); }

void heading(ReportDocument &doc, const std::string &text) { add_text(doc, BlockKind::heading, text); }
void paragraph(ReportDocument &doc, const std::string &text) { add_text(doc, BlockKind::paragraph, text); }
void table(ReportDocument &doc, Table t) { add_table(doc, std::move(t)); }
void simple(ReportDocument &doc, BlockKind kind, const std::string &text = {}, const std::string &label = {}) {
  add_text(doc, kind, text, 1, label);
}

// A narrative after the fixed words that lead into it, as one paragraph.
void lead_in(ReportDocument &doc, const std::string &words, const TextBlock &text) {
  if (has_text(text)) paragraph(doc, words + narrative(text));
}

bool team_member_used(const TeamMember &m) { return !slot_empty(m.name) && !plan_text(m.name).empty(); }
bool fund_used(const FundSource &f) { return !slot_empty(f.source) && !plan_text(f.source).empty(); }

// The cost of all the equipment; none when a line has none (a price that is
// not a number, or beyond what the program holds).
std::optional<int64_t> equipment_total(const Source &src) {
  __int128 total = 0;
  for (int i = 0; i < equipment_in_use(src.plan); ++i) {
    std::optional<int64_t> cost = equipment_cost(src.plan.equipment[i]);
    if (!cost) return std::nullopt;
    total += *cost;
  }
  if (total < INT64_MIN || total > INT64_MAX) return std::nullopt;
  return static_cast<int64_t>(total);
}

// A figure with cents, or an empty cell for none.
std::string cents_cell(const std::optional<int64_t> &cents) { return cents ? money_figure(*cents, true) : std::string(); }

// --- which subjects the plan holds ---

bool purpose_held(const Source &src) { return has_text(src.plan.mission) || has_text(src.plan.mission_detail) || has_text(src.plan.marketing_plans); }
bool uniqueness_held(const Source &src) { return has_text(src.plan.uniqueness); }
bool market_held(const Source &src) { return has_text(src.plan.primary_market) || has_text(src.plan.market_potential); }
bool competition_held(const Source &src) { return has_text(src.plan.competition); }
bool team_held(const Source &src) { return std::any_of(std::begin(src.plan.team), std::end(src.plan.team), team_member_used); }
bool objectives_held(const Source &src) { return has_text(src.plan.management_objectives); }
bool profit_held(const Source &src) {
  return std::any_of(std::begin(src.plan.profit), std::end(src.plan.profit),
                     [](const char(&p)[9]) { return !plan_money(field_text(p)).empty(); });
}
bool funds_held(const Source &src) { return std::any_of(std::begin(src.plan.funds), std::end(src.plan.funds), fund_used); }
bool facilities_held(const Source &src) { return has_text(src.plan.facilities); }
bool equipment_held(const Source &src) { return equipment_in_use(src.plan) > 0; }
bool jobs_held(const Source &src) { return jobs_in_use(src.plan) > 0; }
bool advisors_held(const Source &src) { return advisors_in_use(src.plan) > 0; }
bool finance_held(const Source &src) { return src.forecast != nullptr; }
void statements(ReportDocument &doc, const Source &src) { finance_statements(doc, *src.assumptions, *src.forecast); }
void sources_uses(ReportDocument &doc, const Source &src) { finance_sources_uses(doc, *src.assumptions, *src.forecast); }
void projections(ReportDocument &doc, const Source &src) {
  finance_projections(doc, *src.assumptions, *src.forecast);
  if (src.rules) finance_sensitivity(doc, src.plan, *src.assumptions, *src.rules);
}

// --- the subjects ---

void purpose(ReportDocument &doc, const Source &src) {
  std::string text;
  if (has_text(src.plan.mission)) text = "The mission of the business is " + narrative(src.plan.mission);
  if (has_text(src.plan.mission_detail)) text += (text.empty() ? "More specifically, " : " More specifically, ") + narrative(src.plan.mission_detail);
  if (!text.empty()) paragraph(doc, text);
  lead_in(doc, "This will be accomplished in part by the marketing strategy. The Company plans ", src.plan.marketing_plans);
}

void uniqueness(ReportDocument &doc, const Source &src) { lead_in(doc, "This situation is unique because ", src.plan.uniqueness); }

void market(ReportDocument &doc, const Source &src) {
  lead_in(doc, "The primary market for the business is ", src.plan.primary_market);
  lead_in(doc, "The market potential is ", src.plan.market_potential);
}

void competition(ReportDocument &doc, const Source &src) { lead_in(doc, "", src.plan.competition); }

// An ownership as typed ("55") with its percent sign.
std::string ownership_text(const TeamMember &m) {
  std::string own = plan_text(m.ownership);
  bool digits = !own.empty() && std::all_of(own.begin(), own.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? own + "%" : own;
}

void team(ReportDocument &doc, const Source &src) {
  paragraph(doc, "It is anticipated the following people will be part of the management team:");
  Table t;
  t.columns = {{"Name"}, {"Function(s)"}, {"Ownership", Align::right}};
  for (const TeamMember &m : src.plan.team)
    if (team_member_used(m)) t.add({plan_text(m.name), plan_text(m.functions), ownership_text(m)});
  table(doc, std::move(t));
}

void objectives(ReportDocument &doc, const Source &src) { lead_in(doc, "The objective of the management team is ", src.plan.management_objectives); }

void profit(ReportDocument &doc, const Source &src) {
  paragraph(doc, "Strict adherence to this business plan, yet allowing for adjustment as needed, will yield the following results:");
  Table t;
  t.columns = {{"Year"}, {"Profit or (loss), $", Align::right}};
  static const char *const years[3] = {"First year", "Second year", "Third year"};
  for (int y = 0; y < 3; ++y) t.add({years[y], plan_money(field_text(src.plan.profit[y]))});
  table(doc, std::move(t));
  if (src.forecast) finance_profit_sentence(doc, *src.forecast);
}

void funds(ReportDocument &doc, const Source &src) {
  paragraph(doc, "Sources of the necessary funds for financing the business are as follows:");
  Table t;
  t.columns = {{"Source"}, {"Amount, $", Align::right}};
  for (const FundSource &f : src.plan.funds)
    if (fund_used(f)) t.add({plan_text(f.source), plan_money(field_text(f.amount))});
  t.add({"Total funds", plan_money(field_text(src.plan.total_funding))}, true);
  table(doc, std::move(t));
}

void facilities(ReportDocument &doc, const Source &src) { lead_in(doc, "", src.plan.facilities); }

void equipment(ReportDocument &doc, const Source &src) {
  Table t;
  t.columns = {{"Quantity", Align::right}, {"Item"}, {"Price each, $", Align::right}, {"Cost, $", Align::right}};
  for (int i = 0; i < equipment_in_use(src.plan); ++i) {
    const EquipmentItem &e = src.plan.equipment[i];
    t.add({std::to_string(e.quantity), plan_text(e.item), cents_cell(money::price_cents(e.unit_price)),
           cents_cell(equipment_cost(e))});
  }
  t.add({"", "Total equipment", "", cents_cell(equipment_total(src))}, true);
  table(doc, std::move(t));
}

void jobs(ReportDocument &doc, const Source &src) {
  Table t;
  t.columns = {{"Job description"},
               {"Monthly wage, $", Align::right},
               {"Number required", Align::right},
               {"Monthly payroll, $", Align::right},
               {"Yearly payroll, $", Align::right}};
  int64_t month_total = 0;
  for (int i = 0; i < jobs_in_use(src.plan); ++i) {
    const JobEntry &j = src.plan.jobs[i];
    int64_t monthly = int64_t{j.monthly_wage} * std::max<int16_t>(j.number_required, 0) * 100;
    month_total += monthly;
    t.add({plan_text(j.description), money_figure(int64_t{j.monthly_wage} * 100), std::to_string(j.number_required),
           money_figure(monthly), money_figure(monthly * 12)});
  }
  t.add({"Total payroll", "", "", money_figure(month_total), money_figure(month_total * 12)}, true);
  table(doc, std::move(t));
}

void advisors(ReportDocument &doc, const Source &src) {
  Table t;
  t.columns = {{"No.", Align::right}, {"Field"}, {"Name"}, {"Title"}, {"Company"}};
  for (int i = 0; i < advisors_in_use(src.plan); ++i) {
    const Advisor &a = src.plan.advisors[i];
    t.add({std::to_string(i + 1), plan_text(a.specialization), plan_text(a.name), plan_text(a.title), plan_text(a.company)});
  }
  table(doc, std::move(t));
}

// One subject of the table of contents: whether the plan holds it, and what
// the document shows of it. Subjects without a part are attachments.
struct SubjectPart {
  bool (*held)(const Source &);
  void (*build)(ReportDocument &, const Source &);
};
const SubjectPart SubjectParts[contents_slots] = {
    {purpose_held, purpose},                // Business Purpose
    {uniqueness_held, uniqueness},          // Uniqueness Of Business
    {market_held, market},                  // Primary Market and Potential
    {competition_held, competition},        // Competition
    {team_held, team},                      // Management Team
    {objectives_held, objectives},          // Management Objectives
    {profit_held, profit},                  // Projected Annual Profit and Loss
    {funds_held, funds},                    // Source Of Funding
    {facilities_held, facilities},          // Facilities Required
    {equipment_held, equipment},            // Equipment Required
    {jobs_held, jobs},                      // Job Descriptions
    {advisors_held, advisors},              // Advisors and Consultants
    {nullptr, nullptr},                     // Ownership Documentation
    {nullptr, nullptr},                     // Resumes
    {nullptr, nullptr},                     // Tax Returns
    {finance_held, statements},             // Financial Statements
    {finance_held, sources_uses},           // Uses Of Loan
    {nullptr, nullptr},                     // Assets and Debts
    {nullptr, nullptr},                     // Collateral
    {finance_held, projections},            // Financial Projections
    {nullptr, nullptr},                     // Payables and Receivables
    {nullptr, nullptr},                     // Credit References
    {nullptr, nullptr},                     // Misc.
};

bool contents_made(const Source &src) {
  for (const ContentsEntry &e : src.plan.contents)
    if (e.included[0] != '\0' || e.included[1] != '\0') return true;
  return false;
}

bool subject_held(int i, const Source &src) { return SubjectParts[i].held && SubjectParts[i].held(src); }

// --- the cover ---

std::string structure_text(const Source &src) {
  switch (src.plan.structure) {
    case 1: return "A Corporation, incorporated in the state of " + plan_text(src.plan.state);
    case 2: return "A Limited Partnership registered in the state of " + plan_text(src.plan.state);
    case 3: return "A Sole Proprietorship";
    default: return {};
  }
}

// The team member with the largest ownership, the first of equals; nullptr
// when no one owns a share.
const TeamMember *principal_owner(const Source &src) {
  const TeamMember *best = nullptr;
  long best_share = 0;
  for (const TeamMember &m : src.plan.team) {
    if (!team_member_used(m)) continue;
    long share = std::strtol(plan_text(m.ownership).c_str(), nullptr, 10);
    if (share > best_share) {
      best = &m;
      best_share = share;
    }
  }
  return best;
}

void cover_owner(ReportDocument &doc, const Source &src) {
  if (src.plan.structure == 2) {
    std::string partner = plan_text(src.plan.managing_partner);
    if (!partner.empty()) simple(doc, BlockKind::cover_line, partner, "Managing partner");
    return;
  }
  const TeamMember *owner = principal_owner(src);
  if (!owner) return;
  if (src.plan.structure == 3)
    simple(doc, BlockKind::cover_line, plan_text(owner->name), "Owner");
  else
    simple(doc, BlockKind::cover_line, plan_text(owner->name) + " (" + ownership_text(*owner) + ")", "Principal owner");
}

bool mentions_loan(const FundSource &f) {
  std::string s = plan_text(f.source);
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s.find("loan") != std::string::npos;
}

// The loan and its use from the plan's sources of funds: the sources that
// name a loan, and the funding spent on the equipment listed and the rest.
void cover_loan_from_funds(ReportDocument &doc, const Source &src) {
  int64_t loans = 0;
  std::string names;
  for (const FundSource &f : src.plan.funds) {
    if (!fund_used(f) || !mentions_loan(f)) continue;
    loans += plan_money_cents(field_text(f.amount));
    names += (names.empty() ? "" : "; ") + plan_text(f.source);
  }
  int64_t total = plan_money_cents(field_text(src.plan.total_funding));
  if (loans > 0)
    simple(doc, BlockKind::cover_line, "$" + money_figure(loans) + " (" + names + ")", "Loan requested");
  else if (total > 0)
    simple(doc, BlockKind::cover_line, "$" + money_figure(total), "Funding sought");
  int64_t gear = equipment_total(src).value_or(0);
  std::string use;
  if (gear > 0) use = "equipment, $" + money_figure(gear);
  if (total > gear) use += (use.empty() ? "working capital and other needs, $" : "; working capital and other needs, $") +
                           money_figure(total - gear);
  if (!use.empty()) {
    use[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(use[0])));
    simple(doc, BlockKind::cover_line, use, "To be used for");
  }
}

void cover(ReportDocument &doc, const Source &src, const std::string &date) {
  std::string name = plan_text(src.plan.business_name);
  simple(doc, BlockKind::cover_title, name.empty() ? "Business Plan" : name);
  if (!name.empty()) simple(doc, BlockKind::cover_line, "Business Plan");
  simple(doc, BlockKind::cover_gap);
  if (std::string s = structure_text(src); !s.empty()) simple(doc, BlockKind::cover_line, s);
  cover_owner(doc, src);
  simple(doc, BlockKind::cover_gap);
  if (src.forecast)
    finance_cover_loan(doc, *src.assumptions, *src.forecast);
  else
    cover_loan_from_funds(doc, src);
  simple(doc, BlockKind::cover_gap);
  simple(doc, BlockKind::cover_line, date);
  simple(doc, BlockKind::page_break);
}

}  // namespace

void add_text(ReportDocument &doc, BlockKind kind, const std::string &text, int level, const std::string &label) {
  Block b;
  b.kind = kind;
  b.text = text;
  b.level = level;
  b.label = label;
  doc.blocks.push_back(std::move(b));
}

void add_table(ReportDocument &doc, Table table) {
  Block b;
  b.kind = BlockKind::table;
  b.table = std::move(table);
  doc.blocks.push_back(std::move(b));
}

ReportDocument build_document(const PlanRecord &p, const std::string &date, const Assumptions *financial_plan,
                              const Rules *rules) {
  Forecast forecast;
  if (financial_plan) compute_forecast(*financial_plan, p, forecast);
  const Source src{p, financial_plan, financial_plan ? &forecast : nullptr, rules};
  ReportDocument doc;
  doc.footer = plan_text(p.business_name);
  cover(doc, src, date);
  simple(doc, BlockKind::contents);
  simple(doc, BlockKind::page_break);

  bool made = contents_made(src);
  std::vector<int> attachments;
  for (int i = 0; i < contents_slots; ++i) {
    if (made && !contents_included(i, p)) continue;
    if (subject_held(i, src)) {
      heading(doc, ContentsSubjects[i]);
      SubjectParts[i].build(doc, src);
    } else if (made) {
      attachments.push_back(i);
    }
  }
  if (!attachments.empty()) {
    heading(doc, "Attachments");
    paragraph(doc, "The owner attaches the following documents to this plan:");
    for (int i : attachments) simple(doc, BlockKind::bullet, ContentsSubjects[i]);
  }
  return doc;
}

std::string report_date() {
  std::time_t when = std::time(nullptr);
  std::tm tm{};
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  char *end = nullptr;
  long long fixed = epoch && *epoch ? std::strtoll(epoch, &end, 10) : 0;
  if (epoch && *epoch && end && *end == '\0') {
    when = static_cast<std::time_t>(fixed);
    gmtime_r(&when, &tm);
  } else {
    localtime_r(&when, &tm);
  }
  static const char *const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
  return std::string(months[tm.tm_mon % 12]) + " " + std::to_string(tm.tm_mday) + ", " + std::to_string(tm.tm_year + 1900);
}
