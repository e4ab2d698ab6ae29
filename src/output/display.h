// The plan display menu and the plan on screen.
#pragma once

void plan_display_menu();
void show_plan();
