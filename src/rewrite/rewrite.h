// "Rewrite An Existing Plan".
#pragma once
#include <cstdint>

extern int16_t skip_save_prompt;
void rewrite_plan();
