#!/bin/sh
# The output room (src/encoder/output) is its own library and is handed packets by both joins:
# none of its files may include a header of the joins' rooms (reencode/, lossless/, loudness/) or
# of the job on top (src/encoder/*.h). The build stops a link that would allow it; this names
# the include itself.
set -u
source_dir="$1"
output="$source_dir/src/encoder/output"
[ -d "$output" ] || { echo "no output room at $output"; exit 1; }
joins=$(cd "$source_dir/src/encoder" && ls reencode/*.h lossless/*.h loudness/*.h *.h 2>/dev/null | sed 's|.*/||' | sort -u)
[ -n "$joins" ] || { echo "no headers found in the joins' rooms"; exit 1; }
found=""
for header in $joins; do
    hits=$(grep -ln "#include \"$header\"" "$output"/*.h "$output"/*.cpp 2>/dev/null || true)
    [ -n "$hits" ] && found="$found$header in $(echo "$hits" | sed 's|.*/||' | tr '\n' ' ')\n"
done
if [ -n "$found" ]; then
    printf "the output room includes headers of the joins:\n$found"
    exit 1
fi
echo "the output room includes nothing of the joins ($(echo "$joins" | wc -l) headers checked)"
