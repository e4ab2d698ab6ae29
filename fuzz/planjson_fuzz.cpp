// Any bytes as JSON text for the import, and as a plan image for the export:
// neither may fail, and whatever the import takes exports to a text that
// imports to the same plan again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "plan/plan_files.h"
#include "plan/plan_json.h"
#include "plan/plan_record.h"

namespace {

// An imported plan exports to a text that imports back to the same bytes.
void check_fixpoint() {
  std::string text = plan_to_json();
  PlanRecord first = plan;
  std::string refusal;
  if (!plan_from_json(text, refusal)) std::abort();
  if (std::memcmp(&plan, &first, sizeof plan) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char *>(data), size);
  std::string refusal;
  plan = PlanRecord{};
  PlanRecord before = plan;
  if (plan_from_json(bytes, refusal)) {
    check_fixpoint();
  } else if (refusal.empty() || std::memcmp(&plan, &before, sizeof plan) != 0) {
    std::abort();  // a refusal names its reason and leaves the plan alone
  }

  // The export of any image is JSON that the import either takes or refuses.
  plan_from_bytes(data, size);
  std::string text = plan_to_json();
  if (plan_from_json(text, refusal)) check_fixpoint();
  else if (refusal.rfind("malformed JSON", 0) == 0) std::abort();
  return 0;
}
