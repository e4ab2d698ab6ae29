// Plan files: save, open and erase, with the directory dialog.
#pragma once

extern char plan_name[80];
extern char plan_path[80];

void save_plan();
void open_plan();
void erase_plan();
