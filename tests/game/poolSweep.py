#!/usr/bin/env python3
"""Plays headless pool matches of the computer against itself over a range of seeds and
sums up what a player would complain of: balls that left the table (a ball may cross a
bank line only into a pocket), frames lost by potting the 8 before the group was
cleared (and of those the ones where the shot struck the 8 first), and shots that
struck the 8 first before the group was cleared, which the computer must never play.
Every match log must also keep the rules (checkMatchLog.py).

  poolSweep.py MORVEL [--seeds 1-200] [--levels hard,easy ...] [--race 1] [--jobs 8] [--game DIR]
               [--keep DIR]

Frames lost by an early 8 are counted for the player who lost them (with --levels,
player 0 plays the first level). --keep writes each match's lines to DIR/LEVELS.SEED.match.

Each --levels is one sweep ("" for the players' own configuration); the exit status is
1 when a log breaks the rules, a ball left the table or a shot struck the 8 first (each
such shot is listed with its seed)."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'process'))
import checkMatchLog  # noqa: E402

GAME = os.path.join(HERE, '..', '..', 'game')
MATCH_LINE = re.compile(r'^(match|frame \d+|shot \d+ frame \d+|groups): ')
OFF_TABLE = re.compile(r'^shot \d+ frame \d+: off the table (\S+)$')
FRAME_END = re.compile(r'^frame \d+: player (\d) wins \((.*)\)$')


def play(morvel, game, seed, race, levels):
    """The match lines of one headless match, or an error text."""
    with tempfile.TemporaryDirectory(prefix='poolSweep.') as work:
        shutil.copytree(game, work, dirs_exist_ok=True)
        command = [morvel, '-autoplay', '-headless', '-seed', str(seed), '-race', str(race)]
        if levels:
            command += ['-levels', levels]
        env = dict(os.environ, MORVEL_SETTINGS=os.path.join(work, 'no-settings.ini'))
        try:
            run = subprocess.run(command, cwd=work, env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=1500)
        except subprocess.TimeoutExpired:
            return None, 'timed out'
        log_path = os.path.join(work, 'console.log')
        log = open(log_path, encoding='utf-8', errors='replace').read() if os.path.exists(log_path) else ''
        if run.returncode != 0:
            return None, f'exit code {run.returncode}: {run.stderr.decode(errors="replace")[-300:]}'
        if re.search(r'Unknown command|Unable to find (function|object)', log):
            return None, 'a missing name'
        return [line for line in log.replace('\r', '').splitlines() if MATCH_LINE.match(line)], None


class Tally(checkMatchLog.Checker):
    """The rules checker, counting as it goes."""

    def __init__(self, counts):
        super().__init__()
        self.counts = counts
        self.last_shot = None
        self.faults = []

    def line(self, line):
        m = OFF_TABLE.match(line)
        if m:
            self.counts['off the table'] += len(m[1].split(','))
            self.faults.append(line)
        m = checkMatchLog.SHOT.match(line)
        if m:
            shooter = int(m[3])
            own = self.groups.get(shooter)
            cleared = own is not None and not any(checkMatchLog.group_of(b) == own for b in self.table)
            self.last_shot = (cleared, m[5], line)
            if m[5] == 'Ball8' and not cleared:
                self.counts['shots striking the 8 first'] += 1
                self.faults.append(line)
        m = FRAME_END.match(line)
        if m:
            self.counts['frames'] += 1
            self.counts[f'won by player {m[1]}'] += 1
            cleared, first, shot = self.last_shot
            if m[2] != 'legal eight' and not cleared:
                self.counts['lost by an early 8'] += 1
                self.counts[f'player {1 - int(m[1])} lost by an early 8'] += 1
                if first == 'Ball8':
                    self.counts['the 8 struck first'] += 1
        super().line(line)


def sweep(morvel, game, seeds, race, levels, jobs, keep):
    counts = {key: 0 for key in ('frames', 'won by player 0', 'won by player 1', 'off the table',
                                 'lost by an early 8', 'player 0 lost by an early 8',
                                 'player 1 lost by an early 8', 'the 8 struck first',
                                 'shots striking the 8 first')}
    failures = []
    with ThreadPoolExecutor(jobs) as pool:
        results = pool.map(lambda seed: (seed, play(morvel, game, seed, race, levels)), seeds)
        for seed, (lines, error) in results:
            if error:
                failures.append(f'seed {seed}: {error}')
                continue
            if keep:
                with open(os.path.join(keep, f'{levels or "own"}.{seed}.match'), 'w', encoding='utf-8') as kept:
                    kept.writelines(line + '\n' for line in lines)
            tally = Tally(counts)
            try:
                for line in lines:
                    tally.line(line)
                if not tally.match_over:
                    tally.fail('(end)', 'the log has no match result')
            except SystemExit as broken:
                failures.append(f'seed {seed}: {broken}')
            failures += [f'seed {seed}: {fault}' for fault in tally.faults]
    return counts, failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('morvel')
    parser.add_argument('--seeds', default='1-200', help='first-last')
    parser.add_argument('--levels', action='append', help='e.g. hard,easy; "" for the own configuration')
    parser.add_argument('--race', type=int, default=1)
    parser.add_argument('--jobs', type=int, default=8)
    parser.add_argument('--game', default=GAME, help="the game's folder (the repository's)")
    parser.add_argument('--keep', help="a folder for the matches' lines")
    args = parser.parse_args()
    first, _, last = args.seeds.partition('-')
    seeds = range(int(first), int(last or first) + 1)
    bad = False
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    for levels in args.levels or ['']:
        counts, failures = sweep(os.path.abspath(args.morvel), args.game, seeds, args.race, levels, args.jobs,
                                 args.keep)
        print(f'levels {levels or "own"}, seeds {args.seeds}: ' + ', '.join(f'{k} {v}' for k, v in counts.items()))
        for failure in failures:
            print('  ' + failure)
        bad |= bool(failures)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
