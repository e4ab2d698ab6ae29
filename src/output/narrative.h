// A narrative of the plan taken out as zero-ended text and put back: a
// block full to its last byte reads as its 700 characters, never past them,
// so the routines that capitalise and show it stay inside the field.
#pragma once
#include <cstring>

#include "plan/plan_record.h"

using NarrativeText = char[sizeof(TextBlock) + 1];

inline void narrative_load(NarrativeText &out, const TextBlock &text) {
  std::memcpy(out, text, sizeof(TextBlock));
  out[sizeof(TextBlock)] = '\0';
}
inline void narrative_store(TextBlock &text, const NarrativeText &in) { std::memcpy(text, in, sizeof(TextBlock)); }
