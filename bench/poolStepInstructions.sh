#!/usr/bin/env bash
# Instructions of one scene update in pool_bench's sixteen-ball case, counted by callgrind
# (the same on a loaded machine, unlike its time). Each round of the case makes two
# updates: a step at rest where the balls were placed, then the timed step of sixteen
# moving balls. Printed: the steady figure of each (the one most rounds give; the first
# rounds after a table is loaded differ).
#   bench/poolStepInstructions.sh [POOL_BENCH] [PROFILE_OUT]
# POOL_BENCH defaults to build-bench/bench/pool_bench (bench/run.sh builds it); with
# PROFILE_OUT the callgrind profile of one steady moving step is kept there, for
# callgrind_annotate --inclusive=yes.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$(realpath "${1:-build-bench/bench/pool_bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A dump after every update; the case's rounds come first, 0.08 s of them make dozens.
(cd "$work" && valgrind --tool=callgrind --callgrind-out-file=cg --toggle-collect='m2dSceneGraph::updatePhysics*' \
   '--dump-after=m2dSceneGraph::updatePhysics(float, m2dSceneStats&)' "$bench" \
   --benchmark_filter='^Pool/sixteenMovingStep' --benchmark_min_time=0.08 >/dev/null 2>&1)
rounds=50
counts=()
for i in $(seq 1 $((2 * rounds))); do
   counts+=("$(sed -n 's/^summary: //p' "$work/cg.$i")")
done
# The most frequent value of the rest steps (first of a round) or the moving ones.
steady() {
   for ((i = $1; i < ${#counts[@]}; i += 2)); do echo "${counts[$i]}"; done | sort | uniq -c | sort -rn | head -1 |
      awk '{print $2}'
}
rest=$(steady 0)
moving=$(steady 1)
echo "instructions per update, steady: step at rest $rest, sixteen moving balls $moving"
if [ $# -ge 2 ]; then
   for ((i = 1; i < ${#counts[@]}; i += 2)); do
      if [ "${counts[$i]}" = "$moving" ]; then
         cp "$work/cg.$((i + 1))" "$2"
         break
      fi
   done
fi
