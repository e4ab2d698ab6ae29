// The advisors' fields of specialization, chosen from a menu.
#pragma once

// The " FIELDS OF SPECIALIZATION " menu opened at column 22 of `row`; stays
// open until one of the sixteen fields is chosen and returns its index 0-15.
int choose_specialization(int row);
