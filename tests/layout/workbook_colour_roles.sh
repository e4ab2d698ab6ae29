#!/usr/bin/env bash
# The workbook's screens take their colours by role (screen/colours.h), never
# a raw colour of the table. Run from the source tree's top.
cd "${1:-.}" || exit 1
found=$(grep -nE '\bcolor_[a-z]+\b|\bcolour::[a-z_]+\b' src/workbook/*.cpp src/workbook/*.h)
if [ -n "$found" ]; then
  echo "the workbook names raw colours here; use a role of workbook_colours():"
  echo "$found"
  exit 1
fi
