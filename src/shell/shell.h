// The program's spine: start-up, the main menu, the commands, exit.
#pragma once
#include <cstdint>

// The screen colour pair of every full-screen clear.
extern int16_t screen_fg, screen_bg;
// The index of the last main-menu choice.
extern int16_t menu_choice;

void choose_colours();
// Start-up, then the main menu until the exit choice. Returns the exit status.
int run_program();
// Runs the main menu; returns when the exit choice is made.
void main_menu();
// Clears the page in the screen colour pair.
void clear_page();

// The three screen points.
void startup_screens();
void title_sequence();
void startup_wait();
void menu_backdrop();
void farewell_screen();
