// The plan's narratives as the document prints them: as typed, with a
// capital at the start of each sentence and for the word "i", but none
// inside a web or e-mail address, an abbreviation ("a.m.", "e.g.", "U.S.")
// or a number. (The printout's own rule, which capitalises whatever
// follows a full stop, stays with the printout.)
#pragma once
#include <string>

#include "plan/plan_record.h"

// A text of the plan's character set with the document's capitals.
std::string sentence_capitals(std::string text);
// A narrative with the document's capitals, as UTF-8.
std::string report_narrative(const TextBlock &text);
