// The help menus.
#pragma once

void help_menu();
void lender_help_menu();
