// The plan-file dialogs: save, open and erase with the file name and the
// drive-and-path questions, and the messages when a file cannot be used.
#pragma once

extern char plan_name[80];  // the name typed, with its extension
extern char plan_path[80];  // the path of the last save, open or erase

void save_plan();
void open_plan();
void erase_plan();
