#!/usr/bin/env python3
"""Checks a pool match's log against eight-ball rules, worked out here on their own:
every shot's fouls, the ball in hand after a foul, each change of turn, the groups,
each frame's end, the breaks and the frame count.  checkMatchLog.py LOG"""
import re
import sys

SHOT = re.compile(r'^shot (\d+) frame (\d+): shooter (\d) inhand (\S+) first (\S+) cushion (yes|no) '
                  r'pots (\S+) scratch (yes|no) foul (\S+) next (\d)$')
OFF_TABLE = re.compile(r'^shot (\d+) frame (\d+): off the table (\S+)$')


def group_of(name):
    number = int(name[4:]) if name.startswith('Ball') else 0
    return 'solid' if 1 <= number <= 7 else 'stripe' if number >= 9 else 'eight' if number == 8 else 'cue'


class Checker:
    def __init__(self):
        self.race = None
        self.frame = 0
        self.breaker = None
        self.wins = [0, 0]
        self.expect_line = None   # the frame-end line the last shot calls for
        self.match_over = False
        self.off_table = []       # the balls the next shot line says left the table

    def fail(self, line, why):
        sys.exit(f'{why}\n  at: {line}')

    def new_rack(self, breaker):
        self.table = {f'Ball{n}' for n in range(1, 16)}
        self.groups = {}
        self.breakshot = True
        self.shooter = breaker
        self.inhand = 'none'
        self.breaker = breaker

    def fouls(self, shooter, first, cushion, pots, scratch, off_table):
        found = set()
        if scratch:
            found.add('scratch')
        if off_table:
            found.add('offTable')
        if first == 'none':
            return found | {'noHit'}
        own = self.groups.get(shooter)
        kind = group_of(first)
        if own is None:
            allowed = kind in ('solid', 'stripe')
        elif any(group_of(b) == own for b in self.table):
            allowed = kind == own
        else:
            allowed = kind == 'eight'
        if not allowed:
            found.add('wrongFirstContact')
        if not pots and not cushion:
            found.add('noCushion')
        return found

    def shot(self, line, m):
        if self.expect_line:
            self.fail(line, f'a shot where "{self.expect_line}" was due')
        shooter, inhand, first = int(m[3]), m[4], m[5]
        pots = [] if m[7] == 'none' else m[7].split(',')
        scratch, cushion = m[8] == 'yes', m[6] == 'yes'
        logged = set() if m[9] == 'none' else set(m[9].split(','))
        if int(m[2]) != self.frame:
            self.fail(line, f'frame {self.frame} expected')
        if shooter != self.shooter or inhand != self.inhand:
            self.fail(line, f'expected shooter {self.shooter} with ball in hand {self.inhand}')
        if first != 'none' and first not in self.table:
            self.fail(line, f'{first} was struck first but was not on the table')
        fouls = self.fouls(shooter, first, cushion, pots, scratch, self.off_table)
        # A ball that left the table is spotted: it is still on it, and was not potted.
        for ball in self.off_table:
            if ball != 'CueBall' and (ball not in self.table or ball in pots):
                self.fail(line, f'{ball} left the table but was not on it')
        self.off_table = []
        if fouls != logged:
            self.fail(line, f'fouls should be {sorted(fouls) or "none"}')
        own_before = self.groups.get(shooter)
        cleared_before = own_before is not None and not any(group_of(b) == own_before for b in self.table)
        for ball in pots:
            if ball not in self.table:
                self.fail(line, f'{ball} was not on the table')
            self.table.discard(ball)
        other = 1 - shooter
        if 'Ball8' in pots:
            if self.breakshot:
                self.expect_line = f'frame {self.frame}: eight on the break, player {self.breaker} breaks again'
            elif cleared_before and not fouls:
                self.expect_line = f'frame {self.frame}: player {shooter} wins (legal eight)'
            else:
                how = 'fouled eight' if fouls else 'early eight'
                self.expect_line = f'frame {self.frame}: player {other} wins ({how})'
            return
        group_pots = [group_of(b) for b in pots if group_of(b) in ('solid', 'stripe')]
        if own_before is None and not self.breakshot and not fouls and group_pots:
            self.groups[shooter] = group_pots[0]
            self.groups[other] = 'stripe' if group_pots[0] == 'solid' else 'solid'
            self.expect_line = f'groups: player {shooter} {group_pots[0]}'
        own = self.groups.get(shooter)
        if fouls:
            nxt, self.inhand = other, 'headString' if self.breakshot else 'anywhere'
        else:
            keeps = any(g == own or own is None for g in group_pots)
            nxt, self.inhand = (shooter if keeps else other), 'none'
        if int(m[10]) != nxt:
            self.fail(line, f'next shooter should be {nxt}')
        self.shooter = nxt
        self.breakshot = False

    def line(self, line):
        if line.startswith('match: race to '):
            self.race = int(line.split()[-1])
            return
        m = OFF_TABLE.match(line)
        if m:
            if self.off_table:
                self.fail(line, 'two off-the-table lines for one shot')
            self.off_table = m[3].split(',')
            return
        m = SHOT.match(line)
        if m:
            self.shot(line, m)
            return
        if not re.match(r'^(frame \d+: |groups: |match: )', line):
            return
        if self.match_over:
            self.fail(line, 'a line after the match result')
        if self.expect_line:
            if line != self.expect_line:
                self.fail(line, f'expected "{self.expect_line}"')
            self.expect_line = None
            if line.startswith('groups: '):
                return
            if 'breaks again' in line:
                self.rerack = True
                return
            winner = int(line.split()[3])
            self.wins[winner] += 1
            return
        m = re.match(r'^frame (\d+): player (\d) breaks$', line)
        if m:
            frame, breaker = int(m[1]), int(m[2])
            if getattr(self, 'rerack', False):
                ok = frame == self.frame and breaker == self.breaker
            else:
                ok = frame == self.frame + 1 and breaker == (0 if self.breaker is None else 1 - self.breaker)
            if not ok:
                self.fail(line, 'wrong frame number or breaker')
            self.rerack = False
            self.frame = frame
            self.new_rack(breaker)
            return
        m = re.match(r'^match: player (\d) wins (\d+)-(\d+)$', line)
        if m:
            winner, won, lost = int(m[1]), int(m[2]), int(m[3])
            if (won, lost) != (self.wins[winner], self.wins[1 - winner]) or won != self.race:
                self.fail(line, f'the frames were {self.wins} in a race to {self.race}')
            if self.frame != won + lost:
                self.fail(line, f'{self.frame} frames were played')
            self.match_over = True
            return
        self.fail(line, 'unexpected line')


def main():
    checker = Checker()
    with open(sys.argv[1], encoding='utf-8', errors='replace') as log:
        for raw in log:
            checker.line(raw.rstrip('\r\n'))
    if not checker.match_over:
        sys.exit('the log has no match result')
    print(f'match checked: {checker.frame} frames, {checker.wins[0]}-{checker.wins[1]}')


if __name__ == '__main__':
    main()
