// "Write A New Business Plan": the step sequence, the company step and the
// narrative steps.
#include <cstring>

#include "entry/field_editor.h"
#include "entry/interview.h"
#include "entry/narrative_entry.h"
#include "entry/subjects.h"
#include "entry/team_profit_funds.h"
#include "entry/text_display.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_record.h"
#include "recovery/recovery.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/video.h"

int16_t interview_step = 0;

namespace {

using Step = StepEnd (*)();
// A step that is either gone through or abandoned.
template <bool (*step)()>
StepEnd two_ways() {
  return step() ? StepEnd::next : StepEnd::abandoned;
}
// Steps 1 to 16.
const Step kSteps[16] = {company_step,
                         two_ways<narrative_step>, two_ways<narrative_step>, two_ways<narrative_step>,
                         two_ways<narrative_step>, two_ways<narrative_step>, two_ways<narrative_step>,
                         two_ways<narrative_step>, two_ways<team_step>,      two_ways<narrative_step>,
                         two_ways<profit_step>,    two_ways<funds_step>,     two_ways<narrative_step>,
                         two_ways<equipment_step>, two_ways<jobs_step>,      two_ways<advisors_step>};

const char *const kStructureItems[] = {"  1. A Corporation  ", "  2. A Limited Partnership  ",
                                       "  3. A Sole Proprietorship  ", "  4. Return To Main Menu  ", ""};
const int16_t kStructureHot[] = {2, 2, 2, 2};
MenuDefinition structure_menu_def = {&menu_colors,  &menu_frame, nullptr, &menu_keys, menu_title_fg,
                                     menu_title_bg, 3,           " COMPANY STRUCTURE MENU ",
                                     ' ',           kStructureItems, 0,   0,          kStructureHot};

// What each item of the structure menu records and asks.
struct StructureChoice {
  int16_t structure;
  const char *state_prompt;  // none: no state is asked
  int16_t state_col;         // where the state is typed
  bool asks_partner;
};
const StructureChoice kStructures[] = {
    {1, "Incorporated in Which State?: ", 45, false},
    {2, "A Limited Partnership In Which State?: ", 54, true},
    {3, nullptr, 0, false},
    {0, nullptr, 0, false},
};
constexpr int kReturnToMenu = 3;

// Everything the interview steered goes back to rest when it ends (each
// step puts the entry flags back itself).
void end_interview() {
  keep_screen = 0;
  funds_started = 0;
}

}  // namespace

StepEnd company_step() {
  EntryModes modes(LineMode::single);
  clear_page();
  put_text(-1, 12, color_white, color_blue, "Enter name of business: ");
  if (!take_field(53, 12, plan.business_name, 40)) return StepEnd::abandoned;

  clear_page();
  show_cursor(0);
  menu_backdrop();
  int choice = run_menu(&structure_menu_def, 10, 22, 1);
  show_cursor(1);

  // Enter on a blank row below the items names no structure: it stays as it was.
  if (choice >= 0 && choice < static_cast<int>(std::size(kStructures))) {
    const StructureChoice &c = kStructures[choice];
    plan.structure = c.structure;
    if (choice == kReturnToMenu) return StepEnd::returned_to_menu;  // the interview is left as at an ESC
    if (c.state_prompt) {
      clear_page();
      con_at(15, 12, c.state_prompt);
      if (!take_field(c.state_col, 12, plan.state, 12)) return StepEnd::abandoned;
    }
    if (c.asks_partner) {
      con_at(15, 14, "Enter Name Of Managing Partner ");
      if (!take_field(15, 15, plan.managing_partner, 25)) return StepEnd::abandoned;
    }
  }
  return StepEnd::next;
}

bool narrative_step() {
  const NarrativeSubject *n = narrative_of_step(interview_step);
  if (!n) return true;
  use_entry_screens(n->screens, n->col, n->row);
  EntryModes modes(LineMode::block);
  std::optional<std::string> text;
  {
    // A cut keeps the narrative typed so far as the subject's text.
    RecoveryTypingScope typing(plan.*n->field, sizeof(plan.*n->field), entry_buffer, std::string_view(work_text, 1));
    text = narrative_entry({entry_screen, help_screen, text_col, text_row, text_block_size, keep_screen != 1});
  }
  if (!text) return false;
  store_text(plan.*n->field, *text);
  return true;
}

void new_plan_interview() {
  // A new plan: nothing of the plan held before is carried into it.
  std::memset(&plan, 0, plan_image_size);
  // The interview's work is kept in the recovery store after each step and
  // when it ends unsaved; a cut session keeps it as it stands.
  int kept = recovery_session_begin({recovery_plan, "", "", true}, &plan, plan_image_size,
                                    "the session was cut during the interview");
  text_col = 6;
  text_row = 3;
  for (interview_step = 1; interview_step <= 16; ++interview_step) {
    StepEnd end = kSteps[interview_step - 1]();
    std::memset(work_text, 0, strnlen(work_text, sizeof work_text));
    if (end != StepEnd::next) {
      end_interview();
      recovery_session_end(kept, end == StepEnd::returned_to_menu ? "the interview was left at Return To Main Menu"
                                                                  : "the interview was left with Esc");
      return;
    }
    recovery_session_keep(kept, "the interview was under way: step " + std::to_string(interview_step) + " of 16 done");
  }
  SaveAnswer answer = save_question();
  if (answer == SaveAnswer::saved) recovery_session_saved(kept);
  else if (answer == SaveAnswer::not_saved) recovery_session_end(kept, "the save at the end of the interview failed or was left");
  else recovery_session_end(kept, "the plan was not saved at the end of the interview");
  end_interview();
}
