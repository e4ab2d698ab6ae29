// Plan files: save, open and erase, with the directory dialog.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

extern char plan_name[80];
extern char plan_path[80];

void save_plan();
void open_plan();
void erase_plan();

// Results of save_plan_to.
inline constexpr int save_done = 0;
inline constexpr int save_not_created = 1;  // no new file could be made in the directory
inline constexpr int save_not_written = 2;  // a write, fsync, close or rename failed

// Writes the plan image to `path` without the dialog and shows nothing. The
// image goes into a new file beside `path`, is synced and renamed over it,
// so a failed save leaves the file at `path` exactly as it was and no
// temporary file behind.
int save_plan_to(const std::string &path);
// Reads the plan file at `path` into the image (as plan_from_bytes). False
// when it cannot be opened or read; the image is then unchanged.
bool open_plan_from(const std::string &path);
// The image from a plan file's bytes: its first 14,174 bytes, and zero where
// the file is shorter.
void plan_from_bytes(const void *bytes, size_t n);

// A typed name or directory as a path here: "\" becomes "/", and a leading
// drive designation is dropped ("C:" and "C:\" are the root, "C:PLANS" is
// PLANS in the working directory).
std::string host_path(std::string_view typed);
// directory, "/" unless it ends with one, name.
std::string join_plan_path(const std::string &dir, const std::string &name);
