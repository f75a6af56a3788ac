"""lurdan-trace --animation and --generation-animation read back: the loop block is the first block after the screen's, so
that presentation programs loop it; there is a frame for each improvement of the run's course,
each shown 1/20 s and the last two seconds; and each frame's field is, pixel for pixel, the
picture (or the whole generation's) the trace writes when it stops at that frame's generation, with the generation and
score in the strip beside it, never over it.
    animation_test.py PATH/TO/lurdan-trace"""

import csv
import os
import subprocess
import sys
import tempfile

from PIL import Image

TRACE = sys.argv[1]
FIELD = (580, 400)
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def trace(*arguments):
    with tempfile.TemporaryDirectory() as runtime:
        done = subprocess.run([TRACE, *arguments], capture_output=True,
                              env={**os.environ, "XDG_RUNTIME_DIR": runtime})
    if done.returncode != 0:
        raise SystemExit(f"FAILED: lurdan-trace {' '.join(arguments)}: {done.stderr!r}")


def blocks_after_screen(data):
    """The first extension block after the header, the screen and its colour table."""
    at = 13
    if data[10] & 0x80:
        at += 3 * (2 << (data[10] & 7))
    return data[at:at + 14]


def check_animation(work, gif, improvements, picture_option):
    """gif loops, has a frame an improvement shown as long as it should be, and each frame's
    field is the trace's picture_option at that generation."""
    with open(gif, "rb") as file:
        data = file.read()
    expect(data[:6] == b"GIF89a", f"{gif}: not a GIF89a: {data[:6]!r}")
    expect(blocks_after_screen(data) == b"\x21\xff\x0bNETSCAPE2.0",
           f"{gif}: the loop block is not first: {blocks_after_screen(data)!r}")
    image = Image.open(gif)
    expect(image.info.get("loop") == 0, f"{gif}: it does not loop for ever: {image.info.get('loop')}")
    expect(image.n_frames == len(improvements),
           f"{gif}: {image.n_frames} frames for {len(improvements)} improvements")
    durations = []
    for frame in range(image.n_frames):
        image.seek(frame)
        durations.append(image.info.get("duration"))
    expect(all(d == 50 for d in durations[:-1]) and durations[-1] == 2000,
           f"{gif}: frames shown {sorted(set(durations[:-1]))} ms, the last {durations[-1]} ms")
    # Frames at the start, in the middle and at the end, against the trace's pictures.
    for frame in sorted({0, 1, len(improvements) // 2, len(improvements) - 1}):
        generation, score = improvements[frame]
        picture = os.path.join(work, f"picture-{generation}.png")
        trace("--generations", str(generation), picture_option, picture)
        image.seek(frame)
        shown = image.convert("RGB")
        field = shown.crop((0, 0) + FIELD)
        expected = Image.open(picture).convert("RGB")
        expect(field.tobytes() == expected.tobytes(),
               f"{gif} frame {frame} (generation {generation}): its field is not the trace's "
               f"{picture_option}")
        strip = shown.crop((FIELD[0], 0, shown.size[0], FIELD[1]))
        colours = {colour for _, colour in strip.getcolors(1 << 16)}
        expect(colours == {(0, 0, 0), (255, 255, 255)},
               f"{gif} frame {frame}: the strip is not white text on black: {colours}")


with tempfile.TemporaryDirectory() as work:
    gif = os.path.join(work, "run.gif")
    generation_gif = os.path.join(work, "generation.gif")
    course = os.path.join(work, "course.csv")
    trace("--generations", "400", "--animation", gif, "--generation-animation", generation_gif,
          "--course", course)
    with open(course, newline="") as file:
        steps = [(int(row["generation"]), int(row["score"])) for row in csv.DictReader(file)]
    # The course's last line repeats the best where the last generation improved nothing.
    improvements = [s for i, s in enumerate(steps) if i == 0 or s[1] < steps[i - 1][1]]
    check_animation(work, gif, improvements, "--picture")
    check_animation(work, generation_gif, improvements, "--generation-picture")

for failure in failures:
    print("FAILED:", failure)
print("animation: all checks passed" if not failures else "")
sys.exit(1 if failures else 0)
