#!/usr/bin/env bash
# The shell is the top of the program: no file under src/ outside src/shell/
# includes a shell header. Run from the source tree's top.
cd "${1:-.}" || exit 1
found=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"shell/' src --include='*.cpp' --include='*.h' | grep -v '^src/shell/')
if [ -n "$found" ]; then
  echo "these files include a shell header from below the shell:"
  echo "$found"
  exit 1
fi
