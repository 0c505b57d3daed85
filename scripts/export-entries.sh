#!/usr/bin/env bash
# Lists what each export of a built library does before its work: whether it
# realigns the stack, sets up a PIC base, and which calls it makes. An export of
# a hot kernel should show none of them (a tail jump into its kernel is fine).
# usage: scripts/export-entries.sh [build/i686/libzvopix.so] [name-regex]
set -euo pipefail
lib=${1:-build/i686/libzvopix.so}
pattern=${2:-.}
objdump -d --no-show-raw-insn "$lib" | awk -v pat="$pattern" '
function flush() {
    if (name != "" && name ~ pat)
        printf "%-52s %5d insns %s%s%s\n", name, n, (realign ? " realign" : ""), (pic ? " pic" : ""), calls
}
/^[0-9a-f]+ <zvo[a-zA-Z0-9_]+>:$/ {
    flush(); name = $2; gsub(/[<>:]/, "", name); n = 0; realign = 0; pic = 0; calls = ""; inside = 1; next
}
/^[0-9a-f]+ <.*>:$/ { flush(); name = ""; inside = 0; next }
inside && /^ +[0-9a-f]+:/ {
    ++n
    if ($0 ~ /and +\$0xfffffff0,%esp/) realign = 1
    if ($0 ~ /call.*get_pc_thunk/) { pic = 1; next }
    if ($0 ~ /call/) { c = $NF; sub(/.*</, "", c); sub(/>.*/, "", c); calls = calls " call:" c }
}
END { flush() }'
