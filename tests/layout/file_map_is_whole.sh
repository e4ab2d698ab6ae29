#!/usr/bin/env bash
# The README's file map names every source file under src/, and no file it
# names is gone. Run from the source tree's top.
cd "${1:-.}" || exit 1
status=0
map=$(sed -n '/^### File map/,/^A subcommand is one row/p' README.md)
for f in $(find src -name '*.cpp' | sort); do
  folder=$(dirname "$f")
  section=$(printf '%s\n' "$map" | awk -v s="- \`$folder/\`" '$0 == s {on = 1; next} /^- `/ {on = 0} on')
  if ! printf '%s\n' "$section" | grep -q "^  - \`$(basename "$f")\`"; then
    echo "the README's file map does not name $f"
    status=1
  fi
done
folder=""
while IFS= read -r line; do
  case $line in
    "- \`src/"*"/\`") folder=${line#- \`}; folder=${folder%\`} ;;
    "  - \`"*"\`"*) name=${line#  - \`}; name=${name%%\`*}
      if [ -n "$folder" ] && [ ! -e "$folder$name" ]; then
        echo "the README's file map names $folder$name, which is not there"
        status=1
      fi ;;
    "- "*) folder="" ;;
  esac
done <<< "$map"
exit $status
