#!/usr/bin/env bash
# Instructions per run of each script benchmark program, counted by callgrind (the same on
# every run, unlike times on a shared machine): the interpreter as the engine runs scripts,
# the interpreter with its plain loop alone (MORVEL_PLAIN_INTERPRETER), and Lua 5.4 on the
# same program. Uses the optimised build of bench/run.sh (build-bench/bench/script_bench), or
# the binary SCRIPT_BENCH names, so that two builds can be compared.
#   [SCRIPT_BENCH=path] bench/scriptInstructions.sh [program...]
set -euo pipefail
bench=${SCRIPT_BENCH:+$(realpath -- "$SCRIPT_BENCH")}
cd "$(dirname "$0")/.."
bench=${bench:-build-bench/bench/script_bench}
[ -x "$bench" ] || { echo "build $bench first (bench/run.sh script_bench)"; exit 1; }
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=($(sed -n '/^const char\* const programs/,/^};/p' bench/script_bench.cpp | grep -o '"[a-zA-Z0-9]*"' | tr -d '"'))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions counted while collecting, from a callgrind output file.
counted() { grep -m1 '^summary:' "$1" | awk '{print $2}'; }

# Each of the benchmark's repetitions runs run() once to check it and once measured, all
# through Con::executef, where collection is on.
repetitions=$(grep -o 'constexpr int Runs = [0-9]*' bench/script_bench.cpp | grep -o '[0-9]*$')
scriptCount() {
   local out=$work/script.$1.$2
   env MORVEL_PLAIN_INTERPRETER=$2 valgrind --tool=callgrind --callgrind-out-file=$out \
      --toggle-collect='Con::executef*' "$bench" --benchmark_filter="^Script/$1/" >/dev/null 2>&1
   echo $(($(counted $out) / (2 * repetitions)))
}

# Lua: the whole program with six runs less the program loaded alone.
luaCount() {
   local file=bench/scripts/$1.lua
   valgrind --tool=callgrind --callgrind-out-file=$work/lua.$1.6 lua5.4 -e "dofile('$file') for i = 1, 6 do run() end" >/dev/null 2>&1
   valgrind --tool=callgrind --callgrind-out-file=$work/lua.$1.0 lua5.4 -e "dofile('$file')" >/dev/null 2>&1
   echo $((($(counted $work/lua.$1.6) - $(counted $work/lua.$1.0)) / 6))
}

printf "%-16s %14s %14s %14s %8s %8s\n" program usual plain lua usual/lua plain/lua
for p in "${programs[@]}"; do
   usual=$(scriptCount $p 0)
   plain=$(scriptCount $p 1)
   lua=$(luaCount $p)
   printf "%-16s %14d %14d %14d %8.2f %8.2f\n" $p $usual $plain $lua \
      "$(echo "$usual / $lua" | bc -l)" "$(echo "$plain / $lua" | bc -l)"
done
