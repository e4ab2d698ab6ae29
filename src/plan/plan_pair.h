// A plan file and its companion written as one: after a crash either both
// are the new ones or both the old ones, once the pair is next read.
#pragma once
#include <cstddef>
#include <string>

// Writes the plan image (`n` bytes) to `plan_path` and the companion text
// to `companion_path` beside it, each old file kept in the recovery store
// first. Both new files are written and synced under names of their own,
// then a note of the pair, then the companion and the plan are renamed into
// place and the note removed; a write cut off after the note is completed
// by complete_pair (the next read of the plan or its companion), one cut
// off before it leaves both old files. save_done, or the failure as
// save_bytes_to gives it (errno tells why) with both old files as they were;
// when a rename after the note fails, the failure, and the note stays for
// the next read to complete the pair.
int save_plan_pair(const std::string &plan_path, const void *plan_bytes, size_t n, const std::string &companion_path,
                   const std::string &companion_text, std::string *not_kept = nullptr);
// Completes a pair that a write of save_plan_pair left half done (its
// program gone): the files it names that were not renamed yet are renamed
// into place, and the note removed once they all are. Nothing when there
// is no such pair (a single look-up).
void complete_pair(const std::string &plan_path);
