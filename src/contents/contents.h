// The plan's table of contents.
#pragma once
#include <cstdint>

extern int16_t ask_all_subjects;
extern int16_t wait_after_list;
void contents_menu();
void build_contents();
void show_contents();
void change_contents();
void print_contents();
