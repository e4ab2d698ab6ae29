// The companion file's text: JSON read exactly into the assumptions, and
// the assumptions written back. Pure: strings in, strings out.
#pragma once
#include <string>
#include <string_view>

#include "finance/finance.h"
#include "plan/plan_record.h"

// Reads companion text. `default_year`/`default_month` are the start used
// when the text names none (the month after today). On a refusal returns
// false and sets `error` to one line naming the field and the rule, e.g.
// "revenue[0].months[3]: money has at most two decimals"; `out` is then
// unspecified. Slots are not checked here (see companion_problem).
bool parse_companion(std::string_view text, int default_year, int default_month, Assumptions &out,
                     std::string &error);
// parse_companion, then companion_problem against `plan`.
bool parse_companion(std::string_view text, const PlanRecord &plan, int default_year, int default_month,
                     Assumptions &out, std::string &error);

// The "finance" member of a JSON object (a plan's JSON text, as `planwork
// export` writes it), read as companion text; refusals name the field
// under "finance." ("finance.loans[0].principal: must be above 0").
enum class FinanceMember { absent, read, refused };
FinanceMember companion_in_json(std::string_view text, const PlanRecord &plan, int default_year, int default_month,
                                Assumptions &out, std::string &error);

// A JSON list of what-ifs, read by the companion's rules for `scenarios`
// (the rules file's stress cases are the same form); refusals name the
// field under `where` ("stress[2].rate_change: not from -1 to 1"). On a
// refusal `out` is unchanged.
bool parse_scenario_list(std::string_view text, const std::string &where, std::vector<Scenario> &out,
                         std::string &error);

// The first slot that does not name a used entry of the plan's lists (jobs,
// equipment, funds), or else forecast_problem, as one line; "" when there is
// none.
std::string companion_problem(const Assumptions &a, const PlanRecord &plan);
// What keeps the forecast of `a` for `plan` from being exact, as one line:
// an equipment entry of the plan with a unit price that is not a number, or
// a line beyond 64 bits of cents; a figure of the forecast, or of a
// scenario's, beyond 64 bits of cents. "" when every figure is exact.
std::string forecast_problem(const Assumptions &a, const PlanRecord &plan);

// The companion text of `a`: UTF-8 JSON, keys in the file's order, money
// with two decimals, fractions with up to six. parse_companion reads it
// back to the same assumptions.
std::string companion_text(const Assumptions &a);
