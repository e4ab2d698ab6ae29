// The list of plans at a plan-name prompt: F2 (or Alt+2) shows the plan
// files of the present directory in a framed pop-up menu.
#pragma once
#include <string>

// Shows the plans of the present directory, a page at a time (PgDn, PgUp),
// and lets the user choose one: true with its name (without ".TXT") in
// `name`, in the PC's characters as the page shows it, which the plan files'
// lookup leads back to the file. False when the user leaves the list with Esc, or when there are
// no plans, which a line on row 20 says until a key.
bool choose_listed_plan(std::string &name);
