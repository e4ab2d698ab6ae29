// The plan image and its field routines: text in and out of fixed fields, the slots in use.
#include "plan/plan_record.h"

#include <cstring>

// Routines that take a plan image read it in place and stop at its fixed capacities, so counts or
// text lengths damaged in a file can't lead them outside the record. The overloads without a plan
// argument apply the same rules to the shared global `plan`, so their results change as soon as it
// is edited or replaced.
PlanRecord plan;

const char *const SpecializationNames[16] = {
    "Accounting",  "Legal",      "Banking",          "Finance",    "Insurance",     "Manufacturing",
    "Engineering", "Quality Assurance", "Advertising", "Sales",    "Marketing",     "Public Relations",
    "Government",  "Import/Export",     "Information Services",    "General"};

const char *const ContentsSubjects[23] = {
    "Business Purpose",     "Uniqueness Of Business",  "Primary Market and Potential",
    "Competition",          "Management Team",         "Management Objectives",
    "Projected Annual Profit and Loss", "Source Of Funding", "Facilities Required",
    "Equipment Required",   "Job Descriptions",        "Advisors and Consultants",
    "Ownership Documentation", "Resumes",              "Tax Returns",
    "Financial Statements", "Uses Of Loan",            "Assets and Debts",
    "Collateral",           "Financial Projections",   "Payables and Receivables",
    "Credit References",    "Misc."};

// The view points into the field itself, so a later store_text to that field changes what it
// shows.
std::string_view field_text(const char *field, size_t size) {
  return std::string_view(field, strnlen(field, size));
}

void store_text(char *field, size_t size, std::string_view text, bool fill_field) {
  // Without this return, size - 1 would wrap to a huge limit.
  if (size == 0) return;
  size_t limit = fill_field ? size : size - 1;
  size_t n = std::min(text.size(), limit);
  std::memcpy(field, text.data(), n);
  // For a 25-byte field, 30 characters are cut to 24 plus the terminator, or to 25 and none with
  // fill_field. Bytes after the terminator keep their old contents.
  if (n < size) field[n] = '\0';
}

bool slot_empty(const char *first) {
  unsigned char c = static_cast<unsigned char>(*first);
  // A zero byte is not white space, so an all-zero slot counts as in use; a blank one must start
  // with, say, a space.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

int equipment_in_use(const PlanRecord &p) {
  // Quantities 2, 1, 0, 5 give 2: entries beyond the end mark are ignored, and a full list needs
  // no mark.
  int n = 0;
  while (n < equipment_slots && p.equipment[n].quantity > 0) ++n;
  return n;
}

int jobs_in_use(const PlanRecord &p) {
  int n = 0;
  while (n < job_slots && p.jobs[n].monthly_wage > 0) ++n;
  return n;
}

int equipment_in_use() { return equipment_in_use(plan); }

int jobs_in_use() { return jobs_in_use(plan); }

int advisors_in_use(const PlanRecord &p) {
  int n = p.advisor_count;
  // A stored count of -3 gives 0, and 25 gives 20.
  return n < 0 ? 0 : n > advisor_slots ? advisor_slots : n;
}

int advisors_in_use() { return advisors_in_use(plan); }

bool contents_included(int i, const PlanRecord &p) {
  if (i < 0 || i >= contents_slots) return false;
  char c = p.contents[i].included[0];
  return c == 'Y' || c == 'y';
}

bool contents_included(int i) { return contents_included(i, plan); }
