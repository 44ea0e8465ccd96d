#!/usr/bin/env python3
"""Writes the game's sound clips under content/sounds/: short sine blips, made here so that
the repository holds the recipe rather than opaque audio files. Run it again after a change:
the output is the same on every machine."""

import math
import struct
import wave
from pathlib import Path

RATE = 22050
SOUNDS = Path(__file__).resolve().parent.parent / "content" / "sounds"


def blip(path: Path, frequency: float, seconds: float, volume: float = 0.5) -> None:
    """A sine tone that fades out, as 16-bit mono PCM."""
    count = int(RATE * seconds)
    frames = bytearray()
    for i in range(count):
        fade = 1.0 - i / count
        sample = volume * fade * math.sin(2 * math.pi * frequency * i / RATE)
        frames += struct.pack("<h", round(sample * 32767))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main() -> None:
    SOUNDS.mkdir(parents=True, exist_ok=True)
    blip(SOUNDS / "tap.wav", 880, 0.08)


if __name__ == "__main__":
    main()
