// The program's spine: start-up, the main menu, the commands, exit.
#pragma once
#include <cstdint>

// The index of the last main-menu choice.
extern int16_t menu_choice;

// Start-up, then the main menu until the exit choice. Returns the exit status.
int run_program();
// Runs the main menu; returns when the exit choice is made.
void main_menu();

// The three screen points.
void startup_screens();
void title_sequence();
void startup_wait();
void farewell_screen();
