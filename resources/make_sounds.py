#!/usr/bin/env python3
"""Synthesizes Wardlet's three default sounds into sounds/: PCM WAV, 16 bit,
mono, 22050 Hz, 1.6 s each. Python standard library only:

    python3 resources/make_sounds.py

HostDown.wav  a falling two-tone alarm (a host or service went down)
HostUp.wav    a rising three-note chime (it came back)
trouble.wav   a low pulsing buzz (connection or configuration trouble)
"""

import math
import os
import struct
import wave

RATE = 22050
DURATION = 1.6
HERE = os.path.dirname(os.path.abspath(__file__))


def envelope(t, length, attack=0.01, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def host_down(n):
    # Two sweeps from 1100 Hz down to 450 Hz; phase is integrated so the
    # sweep stays click-free.
    out, phase = [], 0.0
    sweep = DURATION / 2
    for i in range(n):
        t = i / RATE
        local = t % sweep
        freq = 1100 - 650 * (local / sweep)
        phase += 2 * math.pi * freq / RATE
        tone = math.sin(phase) + 0.3 * math.sin(2 * phase)
        out.append(0.55 * tone * envelope(local, sweep, 0.01, 0.06))
    return out


def host_up(n):
    # C5, E5, G5 struck one after the other, each ringing out like a bell.
    notes = [(0.0, 523.25), (0.25, 659.25), (0.5, 783.99)]
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, freq in notes:
            if t >= start:
                d = t - start
                decay = math.exp(-3.0 * d)
                v += decay * (math.sin(2 * math.pi * freq * d) + 0.25 * math.sin(4 * math.pi * freq * d))
        out.append(0.35 * v * envelope(t, DURATION, 0.005, 0.1))
    return out


def trouble(n):
    # Three buzzes of a 140 Hz square-ish wave, clearly unlike the tones.
    out = []
    period = DURATION / 3
    for i in range(n):
        t = i / RATE
        local = t % period
        on = local < period * 0.7
        v = 0.0
        if on:
            base = math.sin(2 * math.pi * 140 * t)
            v = math.copysign(min(1.0, abs(base) * 4), base) * envelope(local, period * 0.7, 0.01, 0.03)
        out.append(0.4 * v)
    return out


def write(name, samples):
    with wave.open(os.path.join(HERE, 'sounds', name), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    os.makedirs(os.path.join(HERE, 'sounds'), exist_ok=True)
    n = int(RATE * DURATION)
    write('HostDown.wav', host_down(n))
    write('HostUp.wav', host_up(n))
    write('trouble.wav', trouble(n))


if __name__ == '__main__':
    main()
