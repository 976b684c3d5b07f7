#!/usr/bin/env python3
"""Whether two windows hold the same balls in the same places (within 0.01 units), from
their "seat: balls SHOTS | BALL X Y | BALL pocketed ..." lines (tests/game/process/
onlineSeat.cs).   sameBalls.py LOG_A LOG_B SHOTS...
For each number of shots, the first such line of each log; "last" compares the last line
of A's with B's. Exits 1 with the first difference, 2 when a line is missing."""
import sys


def ballLines(path):
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.strip().replace("\r", "") for line in log if line.startswith("seat: balls ")]


def balls(line):
    fields = [field.split() for field in line.split(" | ")[1:]]
    return {field[0]: field[1:] for field in fields}


def lineOf(lines, shots):
    if shots == "last":
        return lines[-1] if lines else None
    return next((line for line in lines if line.split(" | ")[0] == "seat: balls " + shots), None)


def differences(a, b):
    if a.keys() != b.keys():
        return "different balls"
    for name in sorted(a):
        if a[name] == ["pocketed"] or b[name] == ["pocketed"]:
            if a[name] != b[name]:
                return f"{name}: {a[name]} and {b[name]}"
        elif any(abs(float(x) - float(y)) > 0.01 for x, y in zip(a[name], b[name])):
            return f"{name}: {a[name]} and {b[name]}"
    return None


def main():
    first, second = ballLines(sys.argv[1]), ballLines(sys.argv[2])
    for shots in sys.argv[3:]:
        a, b = lineOf(first, shots), lineOf(second, shots)
        if a is None or b is None:
            print(f"no balls after {shots} shots in {sys.argv[1] if a is None else sys.argv[2]}")
            return 2
        difference = differences(balls(a), balls(b))
        if difference:
            print(f"after {shots} shots: {difference}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
