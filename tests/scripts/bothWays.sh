#!/usr/bin/env bash
# Runs a command twice, as the engine runs scripts and with the plain interpreter loop
# alone (MORVEL_PLAIN_INTERPRETER), each in a directory of its own below DIR, and
# compares the two outputs byte for byte.
#   bothWays.sh DIR command [arguments...]   (paths in the command absolute)
set -u
dir=$1
shift
for way in usual plain; do
   rm -rf "${dir:?}/$way" && mkdir -p "$dir/$way"
   plain=0
   [ $way = plain ] && plain=1
   (cd "$dir/$way" && MORVEL_PLAIN_INTERPRETER=$plain "$@" >out.txt 2>err.txt) ||
      { echo "the $way run failed:"; tail -5 "$dir/$way/err.txt"; exit 1; }
done
if ! cmp -s "$dir/usual/out.txt" "$dir/plain/out.txt"; then
   echo "the two ways differ (usual < > plain):"
   diff "$dir/usual/out.txt" "$dir/plain/out.txt" | head -20
   exit 1
fi
[ -s "$dir/usual/out.txt" ] || { echo "no output to compare"; exit 1; }
