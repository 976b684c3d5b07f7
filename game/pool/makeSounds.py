#!/usr/bin/env python3
"""Writes the pool game's sounds (run in this folder when they must change), synthesized
here as 16-bit mono WAV files at 22050 Hz in sounds/:
  ballHitBall.wav   the click of two balls: a few high, quickly fading ringing modes
  ballHitRail.wav   a ball against a cushion: a dull, short thud
  ballHitPocket.wav a ball dropping into a pocket: a knock, then a roll down the drop
  rackBreak.wav     the break: the cue ball's hit and the rack's clicks spreading out
  ballRolling.wav   the rolling loop: low rumbling noise whose end meets its start"""
import math
import os
import struct
import wave

RATE = 22050


class Noise:
    """A repeatable white noise in -1 .. 1 (a linear congruential generator)."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def silence(seconds):
    return [0.0] * round(seconds * RATE)


def ring(samples, start, modes, noise_level=0.0, noise_decay=1.0, seed=1):
    """Adds, from start seconds on, decaying sines (frequency, amplitude, decay per
    second) and a burst of noise that fades with noise_decay."""
    noise = Noise(seed)
    for i in range(round(start * RATE), len(samples)):
        t = i / RATE - start
        value = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * f * t) for f, a, d in modes)
        samples[i] += value + noise_level * math.exp(-noise_decay * t) * noise.next()


def low_pass(samples, cutoff, passes=1):
    """A one-pole filter run over the samples as a ring, so a loop stays seamless."""
    k = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    for _ in range(passes):
        state = samples[-1]
        for _ in range(2):  # the second round starts from where the ring ends
            out = []
            for s in samples:
                state += k * (s - state)
                out.append(state)
        samples = out
    return samples


def click(samples, start, loudness, seed):
    ring(samples, start, [(2900, 0.5 * loudness, 90), (4300, 0.3 * loudness, 120), (6100, 0.15 * loudness, 160)],
         0.25 * loudness, 900, seed)


def ball_hit_ball():
    samples = silence(0.08)
    click(samples, 0.0, 1.0, 1)
    return samples


def ball_hit_rail():
    samples = silence(0.15)
    ring(samples, 0.0, [(170, 0.7, 35), (310, 0.35, 45), (1200, 0.1, 120)], 0.4, 300, 2)
    return low_pass(samples, 1800)


def ball_hit_pocket():
    samples = silence(0.6)
    ring(samples, 0.0, [(140, 0.6, 18), (260, 0.3, 25)], 0.3, 60, 3)
    for n, at in enumerate((0.18, 0.27, 0.33, 0.37)):
        ring(samples, at, [(900 - 120 * n, 0.25, 60)], 0.1, 200, 4 + n)
    return low_pass(samples, 2500)


def rack_break():
    samples = silence(0.9)
    click(samples, 0.0, 1.0, 10)
    noise = Noise(11)
    at = 0.01
    for n in range(14):
        at += 0.004 + 0.03 * (noise.next() + 1) / 2 * (n / 14)
        click(samples, at, 0.7 - 0.035 * n, 12 + n)
    return samples


def ball_rolling():
    noise = Noise(30)
    samples = [noise.next() for _ in range(RATE)]
    samples = low_pass(samples, 300, passes=2)
    # A slow swell of the rumble, whole cycles over the loop.
    return [4.0 * s * (0.8 + 0.2 * math.sin(2 * math.pi * 3 * i / RATE)) for i, s in enumerate(samples)]


def write_wav(path, samples):
    peak = max(1.0, max(abs(s) for s in samples))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s / peak * 32000)) for s in samples))


os.makedirs("sounds", exist_ok=True)
write_wav("sounds/ballHitBall.wav", ball_hit_ball())
write_wav("sounds/ballHitRail.wav", ball_hit_rail())
write_wav("sounds/ballHitPocket.wav", ball_hit_pocket())
write_wav("sounds/rackBreak.wav", rack_break())
write_wav("sounds/ballRolling.wav", ball_rolling())
