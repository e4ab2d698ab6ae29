// The plan's table of contents.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "plan/plan_record.h"

extern int16_t ask_all_subjects;
extern int16_t wait_after_list;
struct OpenedFile;
// The work on an opened plan's table of contents: `changed` is called after
// each change is made, so the work so far can be kept; `opened` is the plan
// file as it was opened, for its save (save_plan).
struct ContentsWork {
  std::function<void()> changed;
  const OpenedFile *opened = nullptr;
};
void contents_menu();
// Each returns the plan file the plan was last saved to while it ran, ""
// when it saved none.
std::string build_contents(const ContentsWork &work = {});
void show_contents();
std::string change_contents(const ContentsWork &work = {});
void print_contents();

// The item number under which show_contents last listed each subject, 0 for
// a subject it did not list. Valid until the next listing.
extern int16_t contents_item_no[contents_slots];
// The subject listed under `item` in the last listing, or -1 when no subject
// was listed under that number.
int listed_subject(int item);
// The table-of-contents instructions: screens 2 and 1 of TABLES, each until
// a key, then REZIVIV is the current screen file again.
void contents_instructions();
