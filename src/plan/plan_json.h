// Plans as JSON text, for `planwork export` and `planwork import`.
//
// The JSON object carries the plan's fields under their own names, in the
// order of the record. Texts are UTF-8 (decoded from the PC's character set),
// money texts stay strings exactly as stored ("  1,234"), numbers are
// numbers. Lists hold only the entries the readers see: the team and funds
// slots in use, each with its "slot" (0-5, 0-3), the equipment and jobs up to
// their end marks, the first advisor_count advisors, and all 23 entries of
// the table of contents, each named by its "subject".
//
// On import every text may be left out (empty), and so may every list
// (empty) and `structure` (0); the numbers of a list entry must be given, and
// so must an advisor's specialization and a contents entry's subject. A team
// or funds entry without "slot" takes the slot after the entry before it.
// A "finance" key, the plan's financial plan, is left to the companion
// reader (finance/companion.h).
#pragma once
#include <string>
#include <string_view>

// The plan in `plan` as JSON text, indented, ending with a line end.
std::string plan_to_json();

// Reads a plan from JSON text. When the text is well formed and every field
// keeps to the record's rules, `plan` becomes that plan, with the list slots
// not given written as the interview leaves them (blank team and funds
// slots, an end mark after the last equipment item and job, zero elsewhere),
// and the result is true. Otherwise `plan` is unchanged, `refusal` names the
// first field at fault and the rule it breaks ("team[2].name: longer than 24
// characters"), and the result is false.
bool plan_from_json(std::string_view text, std::string &refusal);
