"""Synthesises the shipped sound effects and music into the folder that the argument names."""

import array
import functools
import math
import pathlib
import random
import sys
import wave

RATE = 48000
ATTACK_SECONDS = 0.004

# Each partial is a multiple of the note's frequency and a level. Higher partials die away sooner.
BELL = ((1, 1), (2, 0.4), (3.01, 0.2), (4.2, 0.08))
MALLET = ((1, 1), (4, 0.25))
KEYS = ((1, 1), (2, 0.3), (3, 0.1))
BUZZER = ((1, 1), (2, 0.6), (3, 0.6), (5, 0.4), (7, 0.3))


@functools.cache
def note(partials, midi_pitch, seconds):
    """A struck note that has died away at its end."""
    step = 2 * math.pi * 440 * 2 ** ((midi_pitch - 69) / 12) / RATE
    length = int(seconds * RATE)
    samples = []
    for index in range(length):
        phase = index / length
        envelope = min(1, index / (ATTACK_SECONDS * RATE)) * (1 - phase)
        tone = sum(level * math.exp(-(2 + ratio) * phase) * math.sin(step * ratio * index) for ratio, level in partials)
        samples.append(envelope * tone)
    return samples


def mix(events, loop_seconds=None):
    """Adds up (start in seconds, level, samples). In a loop, what rings past the end comes in at the start."""
    if loop_seconds:
        length = int(loop_seconds * RATE)
    else:
        length = max(int(start * RATE) + len(samples) for start, _, samples in events)
    mixed = [0.0] * length
    for start, level, samples in events:
        for index, sample in enumerate(samples, int(start * RATE)):
            mixed[index % length] += level * sample
    return mixed


def phrase(partials, pitches, gap, seconds):
    return mix([(index * gap, 1, note(partials, pitch, seconds)) for index, pitch in enumerate(pitches)])


def swoosh(seconds):
    """Noise that swells, brightens and fades."""
    noise = random.Random(1)
    length = int(seconds * RATE)
    samples = []
    filtered = 0
    for index in range(length):
        swell = math.sin(math.pi * index / length) ** 2
        filtered += (0.01 + 0.2 * swell) * (noise.uniform(-1, 1) - filtered)
        samples.append(swell * filtered)
    return samples


def music():
    """Eight bars of broken chords over a bass note."""
    beat = 0.75
    bar = 4 * beat
    chords = [(48, 64, 67, 71), (45, 64, 67, 72), (41, 64, 69, 72), (43, 62, 67, 71),
              (40, 62, 67, 71), (45, 64, 69, 72), (38, 65, 69, 72), (43, 65, 67, 74)]
    events = []
    for number, (bass, *voices) in enumerate(chords):
        events.append((number * bar, 0.8, note(KEYS, bass, bar * 1.25)))
        for eighth, voice in enumerate((0, 1, 2, 1, 0, 2, 1, 2)):
            level = 0.35 if eighth % 2 else 0.5
            events.append((number * bar + eighth * beat / 2, level, note(KEYS, voices[voice], 2 * beat)))
    return mix(events, loop_seconds=len(chords) * bar)


def write(path, samples, peak):
    gain = peak * 32767 / max(map(abs, samples))
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(array.array("h", (round(gain * sample) for sample in samples)))


def main(folder):
    effects = {
        "チャイム": phrase(BELL, (76, 72), 0.4, 1.4),
        "ポン": note(MALLET, 79, 0.35),
        "キラキラ": phrase(BELL, (84, 88, 91, 96, 100), 0.07, 0.8),
        "正解": phrase(BELL, (88, 84, 88, 84), 0.13, 0.7),
        "不正解": phrase(BUZZER, (46, 46), 0.22, 0.45),
        "場面転換": swoosh(0.6),
    }
    for name, samples in effects.items():
        write(folder / "SE" / "基本" / f"{name}.wav", samples, peak=0.4)
    # At the default volumes the music has to stay well below a narrator.
    write(folder / "BGM" / "基本" / "やすらぎ.wav", music(), peak=0.17)


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
