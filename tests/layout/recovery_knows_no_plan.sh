#!/usr/bin/env bash
# The recovery store keeps bytes and knows no plan: nothing under
# src/recovery/ includes a header of the plan, the entry layer or anything
# above the platform. Run from the source tree's top.
cd "${1:-.}" || exit 1
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' src/recovery |
  grep -vE '"(recovery|platform)/')
if [ -n "$found" ]; then
  echo "the recovery store includes headers beyond itself and the platform:"
  echo "$found"
  exit 1
fi
