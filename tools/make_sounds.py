#!/usr/bin/env python3
"""Makes the game's sound clips with a small synthesiser, so that the repository holds their
recipes rather than opaque audio files: `tools/make_sounds.py OUTDIR` writes
OUTDIR/sounds/NAME.wav for every clip in CLIPS. The output is the same on every run and every
machine (the noise comes from a seeded generator of its own). docs/sounds.md says what each
clip is for."""

import math
import struct
import sys
from pathlib import Path

RATE = 22050


def count(seconds: float) -> int:
    return int(RATE * seconds)


# --- sources ---------------------------------------------------------------------------------


def noise(seconds: float, seed: int) -> list[float]:
    """White noise in [-1, 1] from a linear congruential generator."""
    state = seed
    out = []
    for _ in range(count(seconds)):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(state / 0x3FFFFFFF - 1.0)
    return out


def glide(start: float, end: float, seconds: float, over: float | None = None) -> list[float]:
    """A frequency per sample moving exponentially from `start` to `end` within `over` seconds
    (the whole length by default), then holding."""
    n, m = count(seconds), max(1, count(over if over is not None else seconds))
    return [start * (end / start) ** min(1.0, i / m) for i in range(n)]


def oscillate(frequencies: list[float], harmonics: tuple[float, ...] = (1.0,)) -> list[float]:
    """A tone following a frequency per sample; `harmonics` weighs the partials 1, 2, 3, ...
    and those above the Nyquist frequency are left out (no aliasing)."""
    out, phase = [], 0.0
    for f in frequencies:
        phase += 2 * math.pi * f / RATE
        s = 0.0
        for k, weight in enumerate(harmonics, start=1):
            if weight and k * f < RATE / 2:
                s += weight * math.sin(k * phase)
        out.append(s)
    return out


def pluck(frequency: float, seconds: float, seed: int, damping: float = 0.996) -> list[float]:
    """A plucked string (Karplus-Strong): a burst of noise circulating in a delay line."""
    line = noise(1.0 / frequency, seed)
    mean = sum(line) / len(line)
    line = [s - mean for s in line]  # the loop keeps any offset for as long as the note rings
    out = []
    for i in range(count(seconds)):
        j = i % len(line)
        s = line[j]
        line[j] = damping * 0.5 * (s + line[(j + 1) % len(line)])
        out.append(s)
    return out


# --- shaping ---------------------------------------------------------------------------------


def decay(samples: list[float], tau: float) -> list[float]:
    """An exponential fade with the time constant `tau` seconds."""
    k = math.exp(-1.0 / (RATE * tau))
    out, g = [], 1.0
    for s in samples:
        out.append(s * g)
        g *= k
    return out


def swell(samples: list[float], peak_at: float = 0.5) -> list[float]:
    """A rise and fall, sine-shaped, peaking at `peak_at` of the length."""
    n = len(samples)
    top = max(1, int(n * peak_at))
    out = []
    for i, s in enumerate(samples):
        x = i / top if i < top else 1 + (i - top) / max(1, n - top)
        out.append(s * math.sin(math.pi * x / 2) ** 2)
    return out


def lowpass(samples: list[float], cutoffs: list[float]) -> list[float]:
    """A one-pole low-pass with a cutoff (Hz) per sample; the last one holds past its end."""
    out, y = [], 0.0
    for i, s in enumerate(samples):
        fc = cutoffs[min(i, len(cutoffs) - 1)]
        y += (1 - math.exp(-2 * math.pi * fc / RATE)) * (s - y)
        out.append(y)
    return out


def highpass(samples: list[float], cutoffs: list[float]) -> list[float]:
    """What the low-pass with these cutoffs takes away."""
    return [s - low for s, low in zip(samples, lowpass(samples, cutoffs))]


def bandpass(samples: list[float], centres: list[float], q: float) -> list[float]:
    """A state-variable band-pass with a centre (Hz) per sample, kept below a sixth of the rate,
    where the filter stays stable."""
    out, low, band = [], 0.0, 0.0
    for i, s in enumerate(samples):
        f = 2 * math.sin(math.pi * min(centres[min(i, len(centres) - 1)], RATE / 6) / RATE)
        low += f * band
        high = s - low - band / q
        band += f * high
        out.append(band)
    return out


def edges(samples: list[float], attack: float = 0.002, release: float = 0.01) -> list[float]:
    """Short raised-cosine fades at both ends, so that nothing starts or stops with a jump
    (which is heard as a click)."""
    n = len(samples)
    a, r = max(1, count(attack)), max(1, count(release))
    out = []
    for i, s in enumerate(samples):
        if i < a:
            s *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        if i >= n - r:
            s *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / r)
        out.append(s)
    return out


def mix(*parts: tuple[float, float, list[float]]) -> list[float]:
    """Sums (start in seconds, gain, samples) parts into one track, each with its edges
    softened."""
    n = max(count(start) + len(samples) for start, _, samples in parts)
    out = [0.0] * n
    for start, gain, samples in parts:
        offset = count(start)
        for i, s in enumerate(edges(samples)):
            out[offset + i] += gain * s
    return out


def chime(frequency: float, seconds: float, tau: float) -> list[float]:
    """A bright bell-like note: a few partials with a quick decay."""
    return decay(oscillate([frequency] * count(seconds), (1.0, 0.35, 0.18, 0.08)), tau)


# --- the clips -------------------------------------------------------------------------------


def tap() -> list[float]:
    """A soft tap: a short falling blip with a touch of noise at its start."""
    body = decay(oscillate(glide(1400, 650, 0.07)), 0.015)
    touch = decay(lowpass(noise(0.01, 1), [3000]), 0.002)
    return mix((0, 1.0, body), (0, 0.4, touch))


def click() -> list[float]:
    """A button click: a very short high tick."""
    tick = decay(oscillate([2300] * count(0.04), (1.0, 0.0, 0.3)), 0.006)
    edge = decay(noise(0.01, 2), 0.0015)
    return mix((0, 1.0, tick), (0, 0.5, edge))


def crate_break() -> list[float]:
    """A wooden crate breaking: cracks of noise whose brightness drops, over a falling thump."""
    crack = noise(0.45, 3)
    cracks = mix(*((at, gain, decay(crack[count(at) :], 0.03)) for at, gain in
                   ((0, 1.0), (0.04, 0.7), (0.095, 0.55), (0.16, 0.35), (0.24, 0.2))))
    debris = lowpass(cracks, glide(5000, 350, 0.45))
    thump = decay(oscillate(glide(170, 55, 0.2)), 0.06)
    return mix((0, 1.0, debris), (0, 0.8, thump))


def shatter() -> list[float]:
    """Glass breaking: a bright noise burst falling in pitch, and shards ringing after it."""
    burst = noise(0.3, 4)
    hiss = decay(highpass(burst, glide(6000, 1500, 0.3)), 0.07)
    shards = [
        (at, gain, decay(oscillate(glide(f, f * 0.97, 0.35)), 0.09))
        for at, gain, f in ((0.0, 0.5, 2950), (0.03, 0.4, 4150), (0.07, 0.35, 5350),
                            (0.12, 0.3, 3550), (0.18, 0.25, 6100))
    ]
    return mix((0, 1.0, hiss), *shards)


def catch() -> list[float]:
    """A cheerful pluck: two plucked notes a fifth apart, the upper one just after."""
    return mix((0, 1.0, pluck(784.0, 0.3, 5)), (0.06, 0.8, pluck(1174.7, 0.3, 6)))


def game_over() -> list[float]:
    """A falling minor phrase, G, E flat, D, C, the last note long and sinking."""
    def note(frequencies: list[float], tau: float) -> list[float]:
        return decay(oscillate(frequencies, (1.0, 0.0, 0.11, 0.0, 0.04)), tau)

    last = [261.6 * (1 + 0.006 * math.sin(2 * math.pi * 5 * i / RATE)) * 0.94 ** (i / count(0.9))
            for i in range(count(0.9))]
    return mix(
        (0.0, 1.0, note([392.0] * count(0.22), 0.12)),
        (0.2, 1.0, note([311.1] * count(0.22), 0.12)),
        (0.4, 1.0, note([293.7] * count(0.22), 0.12)),
        (0.6, 1.1, note(last, 0.22)),
    )


def swing(centre: float, seed: int) -> list[float]:
    """A whoosh: noise through a band that sweeps up and back, swelling and fading."""
    n = count(0.26)
    centres = [centre * (1 + 1.5 * math.sin(math.pi * i / n)) for i in range(n)]
    return swell(bandpass(noise(0.26, seed), centres, 2.0), 0.45)


def coin_earned() -> list[float]:
    """Coins earned: a bright two-note chime going up, B to E."""
    return mix((0, 0.8, chime(987.8, 0.1, 0.05)), (0.08, 1.0, chime(1318.5, 0.45, 0.14)))


def coin_spent() -> list[float]:
    """Coins spent: the same chime lower and going down, E to B."""
    return mix((0, 0.8, chime(659.3, 0.1, 0.05)), (0.08, 1.0, chime(493.9, 0.4, 0.12)))


def coin_refused() -> list[float]:
    """A payment refused: two low, dull notes, the second lower."""
    def dull(frequency: float) -> list[float]:
        return decay(lowpass(oscillate([frequency] * count(0.16), (1.0, 0.5, 0.3)), [900]), 0.06)
    return mix((0, 1.0, dull(220)), (0.13, 1.0, dull(174.6)))


def music() -> list[float]:
    """The menu's quiet loop, eight seconds: a plucked arpeggio over a soft low note per bar,
    C, A minor, F, G, at 120 beats a minute; it ends where it began, so it loops cleanly."""
    bars = ((130.8, (261.6, 329.6, 392.0, 329.6)), (110.0, (220.0, 261.6, 329.6, 261.6)),
            (87.3, (174.6, 220.0, 261.6, 220.0)), (98.0, (196.0, 246.9, 293.7, 246.9)))
    parts = []
    for b, (low, notes) in enumerate(bars):
        parts.append((2.0 * b, 0.5, decay(oscillate([low] * count(1.9)), 0.9)))
        for k in range(8):  # eighth notes through the bar's chord
            parts.append((2.0 * b + 0.25 * k, 0.6, pluck(notes[k % 4] * 2, 0.5, 100 + 8 * b + k)))
    out = mix(*parts)
    return out[:count(8.0)] + [0.0] * max(0, count(8.0) - len(out))


def sign_in() -> list[float]:
    """Signed in: a short rising arpeggio, C E G C, each note ringing on under the next."""
    notes = (523.3, 659.3, 784.0, 1046.5)
    return mix(*((0.07 * k, 1.0, chime(f, 0.45 if k == 3 else 0.25, 0.15 if k == 3 else 0.08))
                 for k, f in enumerate(notes)))


def pop() -> list[float]:
    """A pop for effects: a quick upward blip."""
    body = decay(oscillate(glide(260, 1000, 0.09, over=0.035)), 0.022)
    return mix((0, 1.0, body), (0, 0.25, decay(noise(0.01, 7), 0.002)))


def hop() -> list[float]:
    """A jump: a soft square-ish tone sliding up."""
    rising = oscillate(glide(220, 660, 0.22, over=0.12), (1.0, 0.0, 0.33, 0.0, 0.2))
    return decay(rising, 0.06)


# name: (recipe, peak level): the level sets how loud the clip is beside the others.
CLIPS = {
    "tap": (tap, 0.5),
    "click": (click, 0.55),
    "break": (crate_break, 0.9),
    "shatter": (shatter, 0.8),
    "catch": (catch, 0.8),
    "game-over": (game_over, 0.85),
    "swing-1": (lambda: swing(500, 11), 0.55),
    "swing-2": (lambda: swing(640, 12), 0.55),
    "swing-3": (lambda: swing(800, 13), 0.55),
    "swing-4": (lambda: swing(1000, 14), 0.55),
    "coin-earned": (coin_earned, 0.75),
    "coin-spent": (coin_spent, 0.7),
    "coin-refused": (coin_refused, 0.7),
    "music": (music, 0.25),
    "sign-in": (sign_in, 0.8),
    "pop": (pop, 0.65),
    "hop": (hop, 0.6),
}


def finish(samples: list[float], level: float) -> list[int]:
    """The clip's own edges softened, its peak brought to `level`, as 16-bit samples."""
    shaped = edges(samples, release=0.015)
    peak = max(abs(s) for s in shaped) or 1.0
    return [round(s / peak * level * 32767) for s in shaped]


# IMA ADPCM: four bits a sample in blocks that each start from an exact sample, a quarter of
# 16-bit PCM's size, which the sound library decodes as it loads a clip. What the browser
# downloads is mostly these clips, and PCM does not compress.
IMA_STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408,
    449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
    2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767,
]
IMA_INDEX_MOVES = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_SAMPLES = 1017  # 512-byte blocks


def block_samples(count: int) -> int:
    """Samples a block: 1017, or for a clip whose length it does not divide (a loop, which must
    not end in padding) the divisor of its length nearest 1017 that a block can hold (one more
    than a multiple of 8: the samples after the first come in 4-byte groups), where there is one."""
    if count % BLOCK_SAMPLES == 0:
        return BLOCK_SAMPLES
    divisors = [d for d in range(505, 2050, 8) if count % d == 0]
    return min(divisors, key=lambda d: abs(d - BLOCK_SAMPLES)) if divisors else BLOCK_SAMPLES


def ima_adpcm(samples: list[int], per_block: int) -> bytes:
    """Mono IMA ADPCM blocks of `per_block` samples; a last short block is padded with silence."""
    samples = samples + [0] * (-len(samples) % per_block)
    out = bytearray()
    index = 0
    for start in range(0, len(samples), per_block):
        block = samples[start:start + per_block]
        predicted = block[0]
        out += struct.pack("<hBB", predicted, index, 0)
        codes = []
        for sample in block[1:]:
            step = IMA_STEPS[index]
            diff = sample - predicted
            code = 8 if diff < 0 else 0
            diff = abs(diff)
            delta = step >> 3
            for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
                if diff >= part:
                    code |= bit
                    diff -= part
                    delta += part
            predicted = max(-32768, min(32767, predicted - delta if code & 8 else predicted + delta))
            index = max(0, min(88, index + IMA_INDEX_MOVES[code & 7]))
            codes.append(code)
        out += bytes(codes[i] | codes[i + 1] << 4 for i in range(0, len(codes), 2))
    return bytes(out)


def write(path: Path, samples: list[int]) -> None:
    per_block = block_samples(len(samples))
    block_bytes = 4 + (per_block - 1) // 2
    data = ima_adpcm(samples, per_block)
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, RATE * block_bytes // per_block, block_bytes, 4,
                      2, per_block)
    chunks = (b"fmt " + struct.pack("<I", len(fmt)) + fmt +
              b"fact" + struct.pack("<II", 4, len(samples)) +
              b"data" + struct.pack("<I", len(data)) + data + b"\0" * (len(data) % 2))
    path.write_bytes(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: make_sounds.py OUTDIR  (writes OUTDIR/sounds/NAME.wav)", file=sys.stderr)
        return 2
    folder = Path(sys.argv[1]) / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, (recipe, level) in CLIPS.items():
        write(folder / f"{name}.wav", finish(recipe(), level))
    return 0


if __name__ == "__main__":
    sys.exit(main())
