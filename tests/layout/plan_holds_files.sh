#!/usr/bin/env bash
# The plan layer holds the plan record and its files only: nothing under
# src/plan/ includes a header of the screen, the entry routines, the dialogs
# or any layer that draws or asks. Run from the source tree's top.
cd "${1:-.}" || exit 1
found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(screen|screenfile|entry|dialogs|output|rewrite|contents|help|workbook|report|check|shell)/' \
  src/plan/*.cpp src/plan/*.h)
if [ -n "$found" ]; then
  echo "the plan layer includes these headers of the layers above it:"
  echo "$found"
  exit 1
fi
# And the text formatting of the entry layer writes nothing to the screen.
found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(screen|platform/pc)' src/entry/text_format.cpp src/entry/text_format.h)
if [ -n "$found" ]; then
  echo "the entry layer's text formatting includes screen headers:"
  echo "$found"
  exit 1
fi
