#!/usr/bin/env python3
"""Plays the human side of a match against the computer in the game window with synthetic
input only, until the match is over. Run in the game's folder (console.log), with the
table screen up, the console dialog hidden and tableProbes.cs executed.

On each "turn: player 0 aims (inhand H)" log line it asks the game where the balls are
(typed into the console dialog: ~ shows it, ~ hides it again), and then plays with the
mouse and keyboard as a user does, the pointer travelling along straight paths in small
steps: with the ball in hand it drags the cue ball to the free spot that offers the best
pot; it clicks the table on the line of the shot, which fixes the aim, fine-tunes it with
the arrow keys, on some shots clicks the spin picker for draw, follow or side spin, and
drags and lets go of the power bar. It prints one line per shot and a summary; it fails
when the match does not end in time, the game stops answering, or a shot leaves with
another aim or spin than the one set.
  playMatchByMouse.py WINDOW [SECONDS [PLAYER TURNS]]
With PLAYER and TURNS (a window at a table online) it plays the side PLAYER for TURNS
turns, from the first turn after its last shot, and ends."""
import math
import re
import subprocess
import sys
import time

window = sys.argv[1]
deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 1200)
PLAYER = sys.argv[3] if len(sys.argv) > 4 else "0"
TURNS = int(sys.argv[4]) if len(sys.argv) > 4 else None
TURN = re.compile(rf"^turn: player {PLAYER} aims \(inhand (\w+)\)$")
END = re.compile(r"^match: (player|aborted)")
SHOOT = re.compile(r"^shoot: angle ([-0-9.e]+) power [0-9.e]+ english ([-0-9.e]+) ([0-9.e]+)$")
# The controls over the table, which a click meant for the table must miss.
CONTROLS = ("PowerBar", "SpinPicker", "MojoMeter")
# The spin of each shot in turn.
SPINS = ("none", "draw", "follow", "none", "left", "right")


class Log:
    """console.log read as it grows, line by line."""

    def __init__(self):
        self.lines, self.at, self.rest = [], 0, ""

    def read(self):
        with open("console.log", "rb") as log:
            log.seek(self.at)
            data = log.read().decode("utf-8", "replace")
        self.at += len(data.encode("utf-8"))
        text = self.rest + data.replace("\r", "")
        *complete, self.rest = text.split("\n")
        self.lines += complete

    def wait(self, pattern, start, seconds):
        """The first line from index start on that matches, and its index."""
        limit = min(deadline, time.monotonic() + seconds)
        while True:
            self.read()
            for index in range(start, len(self.lines)):
                match = pattern.search(self.lines[index])
                if match:
                    return match, index
            start = len(self.lines)
            if time.monotonic() > limit:
                raise TimeoutError(f"no line {pattern.pattern} in {seconds} s")
            time.sleep(0.1)


def xdotool(*words):
    return subprocess.run(["xdotool", *map(str, words)], check=True, capture_output=True, text=True).stdout


def shell_values(text):
    return dict(line.split("=", 1) for line in text.split() if "=" in line)


def pointer():
    """Where the pointer is, in the window's coordinates."""
    at = shell_values(xdotool("getmouselocation", "--shell"))
    corner = shell_values(xdotool("getwindowgeometry", "--shell", window))
    return [int(at["X"]) - int(corner["X"]), int(at["Y"]) - int(corner["Y"])]


def move(point):
    xdotool("mousemove", "--window", window, round(point[0]), round(point[1]))


def travel(to, pixels=10):
    """The pointer moved to a point along a straight path, a few pixels a step, as a hand
    moves it: every control on the way sees it pass."""
    start = pointer()
    steps = max(1, round(math.hypot(to[0] - start[0], to[1] - start[1]) / pixels))
    for step in range(1, steps + 1):
        move([s + (e - s) * step / steps for s, e in zip(start, to)])
        time.sleep(0.01)
    time.sleep(0.1)


def click(point):
    travel(point)
    xdotool("click", 1)
    time.sleep(0.2)


def drag(start, end):
    travel(start)
    xdotool("mousedown", 1)
    time.sleep(0.2)
    travel(end, 6)
    xdotool("mouseup", 1)
    time.sleep(0.2)


class Game:
    """The game's answers to tableProbes.cs questions, and world to canvas."""

    def __init__(self, log):
        self.log, self.questions = log, 0

    def ask(self, call="probeBalls"):
        self.questions += 1
        tag = f"d{self.questions}"
        start = len(self.log.lines)
        xdotool("key", "grave")
        xdotool("type", "--delay", 15, f'{call}("{tag}");')
        xdotool("key", "Return")
        self.log.wait(re.compile(f"^probe {tag} end"), start, 60)
        xdotool("key", "grave")
        time.sleep(0.2)
        answer = {}
        for line in self.log.lines[start:]:
            words = line.split()
            if words[:2] == ["probe", tag] and len(words) > 2:
                answer.setdefault(words[2], []).append(words[3:])
        self.origin = [float(v) for v in answer["world"][0][:2]]
        self.scale = [float(v) for v in answer["world"][0][2:4]]
        self.west, self.north, self.east, self.south, self.ball = (float(v) for v in answer["bank"][0])
        self.boxes = {box[0]: [float(v) for v in box[1:5]] for box in answer["box"]}
        self.balls = {b[0]: (b[1], b[2] == "1", (float(b[3]), float(b[4]))) for b in answer.get("ball", [])}
        self.pockets = [(float(p[0]), float(p[1])) for p in answer["pocket"]]
        cue = answer["cueworld"][0]
        self.cue = None if cue[2] == "1" else (float(cue[0]), float(cue[1]))
        self.angle, self.power = (float(v) for v in answer["cue"][0])
        self.breaking = answer["break"][0][0] == "1"

    def canvas(self, world):
        return [o + s * w for o, s, w in zip(self.origin, self.scale, world)]


def inside(point, box):
    left, top, width, height = box
    return left - 2 <= point[0] <= left + width + 2 and top - 2 <= point[1] <= top + height + 2


def heading(frm, to):
    """Degrees, 0 toward -y, growing clockwise, as the game's $cueAngle."""
    return math.degrees(math.atan2(to[0] - frm[0], -(to[1] - frm[1]))) % 360


def turn(a, b):
    """The signed smallest turn from heading a to heading b."""
    return (b - a + 180) % 360 - 180


def clear(a, b, balls, size):
    """No ball centre within size of the segment a-b (balls at a or b excluded by caller)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy or 1e-9
    for p in balls:
        t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
        if math.hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1]) < size:
            return False
    return True


def plan(game, cue):
    """The best pot from cue: (score, heading, power, what), or a plain hit when none."""
    legal = {name: pos for name, (_, ok, pos) in game.balls.items() if ok and name != "CueBall"}
    others = {name: pos for name, (_, _, pos) in game.balls.items() if name != "CueBall"}
    best = None
    for name, ball in legal.items():
        rest = [pos for other, pos in others.items() if other != name]
        for pocket in game.pockets:
            to_pocket = (pocket[0] - ball[0], pocket[1] - ball[1])
            reach = math.hypot(*to_pocket)
            ghost = (ball[0] - to_pocket[0] / reach * game.ball, ball[1] - to_pocket[1] / reach * game.ball)
            travel = math.hypot(ghost[0] - cue[0], ghost[1] - cue[1])
            if travel < 1e-6:
                continue
            cut = abs(turn(heading(cue, ghost), heading(ball, pocket)))
            if cut > 70 or not clear(cue, ghost, rest, game.ball) or not clear(ball, pocket, rest, game.ball):
                continue
            score = math.cos(math.radians(cut)) ** 2 / (travel + reach)
            power = min(0.9, 0.3 + (travel + reach / max(math.cos(math.radians(cut)), 0.3)) / 140)
            if best is None or score > best[0]:
                best = (score, heading(cue, ghost), power, f"{name} to pocket {game.pockets.index(pocket)}")
    if best is None and legal:
        # No pot: straight at the nearest ball it may strike, one in the open first.
        def rank(item):
            name, ball = item
            blocked = not clear(cue, ball, [pos for other, pos in others.items() if other != name], game.ball)
            return blocked, math.hypot(ball[0] - cue[0], ball[1] - cue[1])
        name, ball = min(legal.items(), key=rank)
        best = (0.0, heading(cue, ball), 0.6, f"{name} straight")
    return best


def free_spots(game, behind_head_string):
    margin = game.ball
    east = -20 if behind_head_string else game.east - margin
    x = game.west + margin
    while x <= east:
        y = game.north + margin
        while y <= game.south - margin:
            if all(math.hypot(x - pos[0], y - pos[1]) > game.ball + 0.5
                   for name, (_, _, pos) in game.balls.items() if name != "CueBall"):
                yield (x, y)
            y += 3
        x += 3


class Player:
    def __init__(self, game):
        self.game, self.pointer_sign, self.key_step = game, None, None
        self.notes = []

    def place_cue_ball(self, inhand):
        game = self.game
        spots = list(free_spots(game, inhand == "headString"))
        spot = max(spots, key=lambda s: (plan(game, s) or (-1,))[0])
        start = game.cue if game.cue else spot
        drag(game.canvas(start), game.canvas(spot))
        game.ask()
        placed = game.cue and math.hypot(game.cue[0] - spot[0], game.cue[1] - spot[1]) < 0.5
        return f"placed at {spot[0]:.1f} {spot[1]:.1f}" + ("" if placed else f" MISSED (cue ball at {game.cue})")

    def point_cue(self, wanted):
        """A click on the line of the shot, the side found by the first try: it fixes the
        aim."""
        game = self.game
        left, top, width, height = game.boxes["TableView"]
        for sign in ([self.pointer_sign] if self.pointer_sign else [1, -1]):
            direction = (math.sin(math.radians(wanted)) * sign, -math.cos(math.radians(wanted)) * sign)
            distance = 40.0
            while distance > 4:
                point = game.canvas((game.cue[0] + direction[0] * distance, game.cue[1] + direction[1] * distance))
                if left + 2 <= point[0] <= left + width - 3 and top + 2 <= point[1] <= top + height - 3 and \
                        not any(inside(point, game.boxes[name]) for name in CONTROLS):
                    break
                distance *= 0.8
            click(point)
            game.ask()
            if abs(turn(game.angle, wanted)) < 5:
                self.pointer_sign = sign
                return True
        self.notes.append(f"the cue did not follow the pointer: wanted {wanted:.1f}, cue at {game.angle:.1f}")
        return False

    def fine_tune(self, wanted):
        game = self.game
        for _ in range(3):
            error = turn(game.angle, wanted)
            if abs(error) < 0.15:
                return
            if self.key_step is None:
                before = game.angle
                xdotool("key", "Right")
                game.ask()
                self.key_step = turn(before, game.angle)
                if abs(self.key_step) < 1e-4:
                    self.notes.append("the arrow keys do not turn the cue")
                    return
                continue
            presses = min(30, round(abs(error) / abs(self.key_step)))
            if presses == 0:
                return
            key = "Right" if (error > 0) == (self.key_step > 0) else "Left"
            xdotool("key", "--delay", 40, *[key] * presses)
            game.ask()

    def spin(self, kind):
        """A click on the spin picker where the cue should strike the ball: (angle,
        length) of the english it sets, or None when no spin is wanted."""
        if kind == "none":
            return None
        angle = {"follow": 90, "right": 0, "draw": 270, "left": 180}[kind]
        left, top, width, height = self.game.boxes["SpinPicker"]
        reach = 0.6 * width / 2
        click((left + width / 2 + reach * math.cos(math.radians(angle)),
               top + height / 2 - reach * math.sin(math.radians(angle))))
        return angle

    def shoot(self, power):
        left, top, width, height = self.game.boxes["PowerBar"]
        y = top + height / 2
        drag((left + 6, y), (left + 5 + (width - 10) * power, y))


def main():
    log = Log()
    game = Game(log)
    player = Player(game)
    started = time.monotonic()
    at, shots, results, spins = 0, 0, [], {}
    if TURNS is not None:
        log.read()
        at = max((i + 1 for i, line in enumerate(log.lines) if line.startswith("shoot: ")), default=0)
    while TURNS is None or shots < TURNS:
        match, at = log.wait(re.compile(TURN.pattern + "|" + END.pattern), at, 900)
        at += 1
        if match.group(0).startswith("match:"):
            break
        inhand = match.group(1)
        game.ask()
        note = ""
        if inhand != "none":
            note = player.place_cue_ball(inhand) + "; "
        if game.cue is None:
            raise RuntimeError("the cue ball is not on the table on the player's turn")
        if game.breaking:
            apex = min((pos for name, (_, _, pos) in game.balls.items() if name != "CueBall"),
                       key=lambda pos: math.hypot(pos[0] - game.cue[0], pos[1] - game.cue[1]))
            chosen = (0, heading(game.cue, apex), 1.0, "break")
        else:
            chosen = plan(game, game.cue)
        _, wanted, power, what = chosen
        player.point_cue(wanted)
        player.fine_tune(wanted)
        aimed = game.angle
        shoots = sum(1 for line in log.lines if line.startswith("shoot: "))
        kind = SPINS[shots % len(SPINS)]
        spun = player.spin(kind)
        player.shoot(power)
        try:
            shot_line, _ = log.wait(SHOOT, len(log.lines), 15)
        except TimeoutError:
            raise RuntimeError(f"the power bar did not shoot ({shoots} shots so far)")
        angle, english, length = (float(v) for v in shot_line.groups())
        if abs(turn(angle, aimed)) > 0.01:
            raise RuntimeError(f"the aim moved on the way to the power bar: {aimed:.2f}, shot at {angle:.2f}")
        if (spun is None) != (length < 0.05) or (spun is not None and abs(turn(english, spun)) > 10):
            raise RuntimeError(f"{kind} spin was set, the shot took {english:.1f} {length:.2f}")
        spins[kind] = spins.get(kind, 0) + 1
        result, at = log.wait(re.compile(rf"^shot \d+ frame \d+: shooter {PLAYER} .*"), at, 600)
        shots += 1
        results.append(result.group(0))
        print(f"shot {shots}: inhand {inhand}; {note}{what}, wanted {wanted:.2f} aimed {aimed:.2f}, "
              f"power {power:.2f}, spin {kind}; {shot_line.group(0)}; {result.group(0)}", flush=True)
    pots = sum(1 for r in results if " pots none " not in r)
    fouls = sum(1 for r in results if " foul none " not in r)
    print(log.lines[at - 1])
    print(f"human shots {shots}, potting {pots}, fouls {fouls}, questions {game.questions}, "
          f"spin {' '.join(f'{k} {n}' for k, n in sorted(spins.items()))}, "
          f"{time.monotonic() - started:.0f} s", flush=True)
    for note in dict.fromkeys(player.notes):
        print("note:", note)


try:
    main()
except (TimeoutError, RuntimeError, KeyError) as failure:
    sys.exit(f"FAIL: {failure}")
