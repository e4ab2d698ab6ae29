// Any bytes as a plan file: written to disk, opened through the program's
// own open path, and every reader of the plan image run over the result.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plan/plan_files.h"
#include "plan/plan_record.h"

namespace {

// Each input is written over one temporary file, whose path is made on first use and kept for the
// whole process, and is loaded from there into the global plan. The loaded image is compared with
// the input byte by byte before read_plan walks the record, so a wrong load aborts before a reader
// runs. A count or text length out of range aborts too, and what the readers return is added to
// sink.
const std::string &plan_file() {
  static const std::string path = [] {
    char name[] = "/tmp/planfile-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

// Volatile, so the compiler has to carry out the additions and cannot discard the values the
// readers feed into them.
volatile size_t sink;

// N is deduced from the array, so the bound is the field's own size. A text of exactly N passes: a
// field may be full to its last byte with no terminator.
template <size_t N>
void read_text(const char (&field)[N]) {
  std::string_view text = field_text(field);
  if (text.size() > N) std::abort();
  sink = sink + text.size();
}

void read_plan() {
  read_text(plan.business_name);
  read_text(plan.state);
  read_text(plan.managing_partner);
  for (auto *block : {&plan.mission, &plan.mission_detail, &plan.marketing_plans, &plan.uniqueness,
                      &plan.primary_market, &plan.market_potential, &plan.competition,
                      &plan.management_objectives, &plan.facilities})
    read_text(*block);
  for (const auto &m : plan.team) {
    sink = sink + slot_empty(m.name);
    read_text(m.name);
    read_text(m.functions);
    read_text(m.ownership);
  }
  for (const auto &p : plan.profit) read_text(p);
  for (const auto &f : plan.funds) {
    sink = sink + slot_empty(f.source);
    read_text(f.source);
    read_text(f.amount);
  }
  read_text(plan.total_funding);

  int equipment = equipment_in_use();
  // The count is held to the slots before the loop below uses it as an index bound.
  if (equipment < 0 || equipment > equipment_slots) std::abort();
  for (int i = 0; i < equipment; ++i) {
    if (plan.equipment[i].quantity <= 0) std::abort();
    read_text(plan.equipment[i].item);
  }
  for (const auto &e : plan.equipment) read_text(e.item);

  int jobs = jobs_in_use();
  if (jobs < 0 || jobs > job_slots) std::abort();
  for (int i = 0; i < jobs; ++i)
    if (plan.jobs[i].monthly_wage <= 0) std::abort();
  for (const auto &j : plan.jobs) read_text(j.description);

  int advisors = advisors_in_use();
  if (advisors < 0 || advisors > advisor_slots) std::abort();
  for (const auto &a : plan.advisors) {
    read_text(a.specialization);
    read_text(a.name);
    read_text(a.title);
    read_text(a.company);
  }
  // Starts one below the first subject and ends one past the last, so contents_included must also
  // answer for an index outside the table.
  for (int i = -1; i <= contents_slots; ++i) sink = sink + contents_included(i);
  for (const auto &c : plan.contents) read_text(c.included);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::FILE *f = std::fopen(plan_file().c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  // Closing flushes the buffered bytes, so it has to come before the file is opened for reading.
  std::fclose(f);

  // The filler is not zero, so bytes that the load fails to clear show up in the check below:
  // after a 3-byte file, byte 3 onward must have gone from 0x5A to 0.
  std::memset(&plan, 0x5A, sizeof plan);  // whatever was held before
  if (!open_plan_from(plan_file())) std::abort();
  // The image is the file's first bytes, and zero beyond a short file.
  const auto *image = reinterpret_cast<const uint8_t *>(&plan);
  size_t n = size < plan_image_size ? size : plan_image_size;
  if (std::memcmp(image, data, n) != 0) std::abort();
  for (size_t i = n; i < plan_image_size; ++i)
    if (image[i] != 0) std::abort();

  read_plan();
  return 0;
}
