// The plan image: one business plan, 14,174 bytes, laid out byte for byte as
// the plan file. Text fields are zero-ended CP437 text of fixed capacity;
// 16-bit integers are signed little-endian; unit_price is an IEEE single.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "the plan image is little-endian");

#pragma pack(push, 1)
struct TeamMember {
  char name[25];
  char functions[25];
  char ownership[3];
};
struct FundSource {
  char source[40];
  char amount[9];
};
struct EquipmentItem {
  int16_t quantity;
  char item[36];
  float unit_price;
};
struct JobEntry {
  char description[30];
  int16_t monthly_wage;
  int16_t number_required;
};
struct Advisor {
  char specialization[20];
  char name[25];
  char title[20];
  char company[40];
};
struct ContentsEntry {
  char included[2];
  int16_t page;
};
using TextBlock = char[700];

struct PlanRecord {
  char business_name[40];
  int16_t structure;
  char state[12];
  char managing_partner[25];
  TextBlock mission;
  TextBlock mission_detail;
  TextBlock marketing_plans;
  TextBlock uniqueness;
  TextBlock primary_market;
  TextBlock market_potential;
  TextBlock competition;
  TeamMember team[6];
  TextBlock management_objectives;
  char profit[3][9];
  FundSource funds[4];
  char total_funding[10];
  TextBlock facilities;
  EquipmentItem equipment[100];
  JobEntry jobs[25];
  Advisor advisors[20];
  int16_t advisor_count;
  ContentsEntry contents[23];
};
#pragma pack(pop)

inline constexpr size_t plan_image_size = 14174;
static_assert(sizeof(TeamMember) == 53);
static_assert(sizeof(FundSource) == 49);
static_assert(sizeof(EquipmentItem) == 42);
static_assert(sizeof(JobEntry) == 34);
static_assert(sizeof(Advisor) == 105);
static_assert(sizeof(ContentsEntry) == 4);
static_assert(sizeof(PlanRecord) == plan_image_size);
static_assert(offsetof(PlanRecord, structure) == 40);
static_assert(offsetof(PlanRecord, state) == 42);
static_assert(offsetof(PlanRecord, managing_partner) == 54);
static_assert(offsetof(PlanRecord, mission) == 79);
static_assert(offsetof(PlanRecord, mission_detail) == 779);
static_assert(offsetof(PlanRecord, marketing_plans) == 1479);
static_assert(offsetof(PlanRecord, uniqueness) == 2179);
static_assert(offsetof(PlanRecord, primary_market) == 2879);
static_assert(offsetof(PlanRecord, market_potential) == 3579);
static_assert(offsetof(PlanRecord, competition) == 4279);
static_assert(offsetof(PlanRecord, team) == 4979);
static_assert(offsetof(PlanRecord, management_objectives) == 5297);
static_assert(offsetof(PlanRecord, profit) == 5997);
static_assert(offsetof(PlanRecord, funds) == 6024);
static_assert(offsetof(PlanRecord, total_funding) == 6220);
static_assert(offsetof(PlanRecord, facilities) == 6230);
static_assert(offsetof(PlanRecord, equipment) == 6930);
static_assert(offsetof(PlanRecord, jobs) == 11130);
static_assert(offsetof(PlanRecord, advisors) == 11980);
static_assert(offsetof(PlanRecord, advisor_count) == 14080);
static_assert(offsetof(PlanRecord, contents) == 14082);
static_assert(offsetof(TeamMember, ownership) == 50);
static_assert(offsetof(FundSource, amount) == 40);
static_assert(offsetof(EquipmentItem, item) == 2);
static_assert(offsetof(EquipmentItem, unit_price) == 38);
static_assert(offsetof(JobEntry, monthly_wage) == 30);
static_assert(offsetof(JobEntry, number_required) == 32);
static_assert(offsetof(Advisor, name) == 20);
static_assert(offsetof(Advisor, title) == 45);
static_assert(offsetof(Advisor, company) == 65);
static_assert(offsetof(ContentsEntry, page) == 2);

// The one plan of the program. All zero at start.
extern PlanRecord plan;

inline constexpr int team_slots = 6;
inline constexpr int fund_slots = 4;
inline constexpr int equipment_slots = 100;
inline constexpr int job_slots = 25;
inline constexpr int advisor_slots = 20;
inline constexpr int contents_slots = 23;

// The sixteen fields of specialization, in the order of their menu.
extern const char *const SpecializationNames[16];
// The 23 table-of-contents subjects, in the order of `contents`.
extern const char *const ContentsSubjects[23];

// A text field read back bounded by its size: a field full to the last byte
// without a terminator reads as exactly its bytes.
std::string_view field_text(const char *field, size_t size);
template <size_t N>
std::string_view field_text(const char (&field)[N]) {
  return field_text(field, N);
}
// Copies text into a field of `size` bytes: at most size - 1 characters and
// a terminator, or, with `fill_field`, up to size characters where the last
// byte then holds a character instead of the terminator.
void store_text(char *field, size_t size, std::string_view text, bool fill_field = false);
template <size_t N>
void store_text(char (&field)[N], std::string_view text, bool fill_field = false) {
  store_text(field, N, text, fill_field);
}

// The readers' rules.
// A team or funds slot is empty when its first character is white space.
bool slot_empty(const char *first);
// Entries of the equipment list: from 0 to the first quantity of 0 or less.
int equipment_in_use();
// Entries of the jobs list: from 0 to the first monthly wage of 0 or less.
int jobs_in_use();
// The same rules for any plan image.
int equipment_in_use(const PlanRecord &p);
int jobs_in_use(const PlanRecord &p);
// Advisors in use: advisor_count, never outside 0..20.
int advisors_in_use();
int advisors_in_use(const PlanRecord &p);
// A table-of-contents entry is included when its flag starts with Y or y.
bool contents_included(int i);
bool contents_included(int i, const PlanRecord &p);
