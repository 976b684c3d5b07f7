#!/usr/bin/env bash
# Instructions of one scene update in pool_bench's pool cases, counted by callgrind (the
# same on a loaded machine, unlike their time):
# - sixteen moving balls: each round of the case makes two updates, a step at rest where
#   the balls were placed, then the timed step of sixteen moving balls;
# - a table at rest where a break left it, one update a round;
# - a break from the rack to rest: the instructions of all its updates over its steps.
# Printed: the steady figure of each (the one most rounds give; the first rounds after a
# table is loaded differ).
#   bench/poolStepInstructions.sh [POOL_BENCH] [PROFILE_OUT]
# POOL_BENCH defaults to build-bench/bench/pool_bench (bench/run.sh builds it); with
# PROFILE_OUT the callgrind profile of one steady moving step is kept there, for
# callgrind_annotate --inclusive=yes.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$(realpath "${1:-build-bench/bench/pool_bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
update='m2dSceneGraph::updatePhysics(float, m2dSceneStats&)'

# Runs one case under callgrind for the time given (a few dozen rounds), counting
# updates only, into $work/$1/cg.N: a dump after every update, or before every call
# named by $4.
count() {
   mkdir -p "$work/$1"
   (cd "$work/$1" && valgrind --tool=callgrind --callgrind-out-file=cg --toggle-collect='m2dSceneGraph::updatePhysics*' \
      "--dump-${4:-after}=${5:-$update}" "$bench" --benchmark_filter="^Pool/$2/" --benchmark_min_time="$3" \
      --benchmark_repetitions=2 >"$work/$1/out" 2>/dev/null)
}
# The counts of the dumps, in order.
counts() {
   local i=1
   while [ -f "$work/$1/cg.$i" ]; do
      sed -n 's/^summary: //p' "$work/$1/cg.$i"
      i=$((i + 1))
   done
}
# The most frequent of the numbers read (zeros left out).
mostFrequent() {
   grep -v '^0$' | sort | uniq -c | sort -rn | head -1 | awk '{print $2}'
}

count moving sixteenMovingStep 0.08
mapfile -t moving < <(counts moving)
# Every other update from the first: the steps at rest, then the moving ones.
rest=$(for ((i = 0; i < ${#moving[@]}; i += 2)); do echo "${moving[$i]}"; done | mostFrequent)
steady=$(for ((i = 1; i < ${#moving[@]}; i += 2)); do echo "${moving[$i]}"; done | mostFrequent)
echo "instructions per update, steady: step at rest $rest, sixteen moving balls $steady"

count resting restingStep 0.002
echo "instructions per update of a table at rest after a break, steady: $(counts resting | mostFrequent)"

# A dump before every script evaluation: each break starts with one (its strike), so a
# dump holds the updates of the break before it.
count break breakToRest 0.08 before 'Con::evaluate*'
steps=$(sed -n 's/^A break takes \([0-9]*\) fixed steps.*/\1/p' "$work/break/out")
perBreak=$(counts break | mostFrequent)
echo "instructions per update of a break, steady: $perBreak over $steps steps," \
   "$((perBreak / steps)) an update"

if [ $# -ge 2 ]; then
   for ((i = 1; i < ${#moving[@]}; i += 2)); do
      if [ "${moving[$i]}" = "$steady" ]; then
         cp "$work/moving/cg.$((i + 1))" "$2"
         break
      fi
   done
fi
