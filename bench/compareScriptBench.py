#!/usr/bin/env python3
"""Two builds (or two settings) of the script benchmark side by side: each is run RUNS
times, alternately, and for every program the median ratio to Lua 5.4 is printed with its
quartiles, then the geometric means of the medians.

   bench/compareScriptBench.py [--runs N] "A command" "B command"

A command is split at spaces; leading NAME=VALUE words are set in its environment, e.g.
   bench/compareScriptBench.py build-bench/bench/script_bench \\
       "MORVEL_PLAIN_INTERPRETER=1 build-bench/bench/script_bench"
"""
import math
import os
import re
import statistics
import subprocess
import sys

def run(command):
    words = command.split()
    env = dict(os.environ)
    while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
        name, value = words.pop(0).split("=", 1)
        env[name] = value
    out = subprocess.run(words, env=env, capture_output=True, text=True, check=True).stdout
    ratios = {}
    for line in out.split("Script time / Lua time", 1)[-1].splitlines():
        match = re.match(r"^  (\w+)\s+([\d.]+)$", line)
        if match:
            ratios[match.group(1)] = float(match.group(2))
    return ratios

def quartiles(values):
    values = sorted(values)
    if len(values) < 2:
        return values[0], values[0], values[0]
    q = statistics.quantiles(values, n=4)
    return q[0], statistics.median(values), q[2]

def main():
    args = sys.argv[1:]
    runs = 20
    if args[:1] == ["--runs"]:
        runs = int(args[1])
        args = args[2:]
    if len(args) != 2:
        sys.exit(__doc__)
    results = [[], []]
    for i in range(runs):
        for side in (0, 1):
            results[side].append(run(args[side]))
        print(f"run {i + 1} of {runs} done", file=sys.stderr)
    programs = list(results[0][0].keys())
    print(f"Script time / Lua time: median [first quartile - third quartile] of {runs} runs each")
    print(f"{'program':16} {'A':>22} {'B':>22}")
    logs = [[], []]
    for name in programs:
        cells = []
        for side in (0, 1):
            low, median, high = quartiles([r[name] for r in results[side] if name in r])
            logs[side].append(math.log(median))
            cells.append(f"{median:5.2f} [{low:4.2f}-{high:4.2f}]")
        print(f"{name:16} {cells[0]:>22} {cells[1]:>22}")
    for label, count in (("mean, first 20", 20), ("mean, later", len(programs) - 20), ("geometric mean", len(programs))):
        rows = slice(0, 20) if count == 20 else slice(20, None) if label == "mean, later" else slice(None)
        means = [math.exp(statistics.fmean(logs[side][rows])) for side in (0, 1)]
        print(f"{label:16} {means[0]:>22.2f} {means[1]:>22.2f}")
    print(f"A: {args[0]}\nB: {args[1]}")

main()
