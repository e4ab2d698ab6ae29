// The lender requirements checklist.
#pragma once

void lender_menu();
void show_checklist();
void print_checklist();
