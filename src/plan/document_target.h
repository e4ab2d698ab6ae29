// Where a document may go: never over the plan it is made from, its
// financial plan, or any other plan or financial plan.
#pragma once
#include <string>

// Why a document (a PDF, Markdown or word-processor file, a printout as a
// PDF) may not be written to `out`: it is the plan file `plan_file` itself,
// that plan's companion, or another plan or financial plan (a regular file
// of a plan image's 14,174 bytes, or one named NAME.FIN in any case). It is
// decided on the file `out` leads to (its device and inode, through
// symbolic and hard links, and through case where the file system ignores
// it), not on how it is spelt. The reason, as "it is the plan file 'P.TXT'
// itself"; "" when `out` may be written: it is not there yet, or it is
// some other file.
std::string document_target_refusal(const std::string &out, const std::string &plan_file);
