#!/usr/bin/env python3
"""Seeded monkey: random multi-finger touches, drags, palms and keys on every scene of the
baked content (read from its content.json, so new scenes are played without changing this
script), each as a headless run with a scripted input. A run that crashes, is stopped by a
signal or a sanitizer, or ends without its summary line is a fault; its input script is kept
to replay it.

    tools/suites/monkey.py --toyclaw build-dev/toyclaw [--content DIR] [--budget 300] [--seed 1]

--budget is in real seconds. A sanitizer build is run the same way (its report makes the run
fail). Prints one line per fault and a last line "monkey: N runs over S scenes in T s, F faults";
exit 1 when there is a fault, 2 on a bad option.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

KEYS = ["Escape", "Return", "Space", "M", "F11", "Left", "Right", "Up", "Down", "A", "D", "S", "W", "Backspace"]


def script(rnd, seconds, width, height):
    """A timed input script: fingers going down, wandering, lifting, palms, keys."""
    lines, held, t = [], {}, 0.0
    while True:
        t += rnd.expovariate(12.0)
        if t >= seconds:
            break
        roll = rnd.random()
        pos = lambda: (rnd.uniform(-20, width + 20), rnd.uniform(-20, height + 20))
        if roll < 0.03:
            # A palm: many fingers at once, lifted together a moment later.
            fingers = rnd.sample(range(20, 400), rnd.randint(5, 60))
            for f in fingers:
                lines.append("%.4f down %.1f %.1f %d" % ((t,) + pos() + (f,)))
            end = min(seconds, t + rnd.uniform(0, 0.5))
            for f in fingers:
                lines.append("%.4f up %.1f %.1f %d" % ((end,) + pos() + (f,)))
        elif roll < 0.10:
            lines.append("%.4f key %s" % (t, rnd.choice(KEYS)))
        elif roll < 0.35 or not held:
            f = rnd.randint(0, 9)
            held[f] = pos()
            lines.append("%.4f down %.1f %.1f %d" % ((t,) + held[f] + (f,)))
        elif roll < 0.75:
            f = rnd.choice(list(held))
            x, y = held[f]
            held[f] = (x + rnd.uniform(-80, 80), y + rnd.uniform(-80, 80))
            lines.append("%.4f move %.1f %.1f %d" % ((t,) + held[f] + (f,)))
        else:
            f = rnd.choice(list(held))
            lines.append("%.4f up %.1f %.1f %d" % ((t,) + held.pop(f) + (f,)))
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--toyclaw", required=True)
    ap.add_argument("--content", help="baked content folder (default: content beside the executable)")
    ap.add_argument("--budget", type=float, default=300, help="real seconds to run for")
    ap.add_argument("--seconds", type=float, default=20, help="game seconds of each run")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--faults", help="folder for the scripts of failed runs (default: a temporary one)")
    args = ap.parse_args()
    if args.budget <= 0 or not 0 < args.seconds <= 3600:
        print("monkey: --budget must be positive and --seconds from 0 to 3600", file=sys.stderr)
        return 2
    content = args.content or os.path.join(os.path.dirname(os.path.abspath(args.toyclaw)), "content")
    try:
        with open(os.path.join(content, "content.json")) as f:
            scenes = sorted(json.load(f)["scenes"])
    except (OSError, ValueError, KeyError) as error:
        print("monkey: cannot read the scene list of %s: %s" % (content, error), file=sys.stderr)
        return 2
    if not scenes:
        print("monkey: %s has no scenes" % content, file=sys.stderr)
        return 2
    seed = args.seed if args.seed is not None else int(time.time())
    rnd = random.Random(seed)
    work = tempfile.mkdtemp(prefix="toyclaw-monkey-")
    faults_dir = args.faults or work
    os.makedirs(faults_dir, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    print("monkey: seed %d, %d scenes: %s" % (seed, len(scenes), " ".join(scenes)))

    start = time.monotonic()
    runs = faults = 0
    while time.monotonic() - start < args.budget:
        scene = scenes[runs % len(scenes)]
        run_seed = rnd.randrange(1, 1 << 31)
        width, height = rnd.choice([(1280, 720), (1024, 768), (2048, 1536), (720, 1280), (640, 360)])
        text = script(rnd, args.seconds, width, height)
        path = os.path.join(work, "input.txt")
        with open(path, "w") as f:
            f.write(text)
        prefs = os.path.join(work, "prefs.db")
        # Half the runs start from the save of the run before, half from a fresh one.
        if rnd.random() < 0.5:
            for suffix in ("", "-wal", "-shm"):
                if os.path.exists(prefs + suffix):
                    os.remove(prefs + suffix)
        cmd = [args.toyclaw, "--headless", "--scene", scene, "--seconds", "%g" % args.seconds, "--seed", str(run_seed),
               "--size", "%dx%d" % (width, height), "--input", path, "--prefs", prefs, "--content", content]
        if rnd.random() < 0.3:
            cmd.append("--autoplay")
        if rnd.random() < 0.2:
            cmd.append("--draw")
        runs += 1
        try:
            done = subprocess.run(cmd, capture_output=True, env=env, timeout=max(120, args.seconds * 10))
            ok = done.returncode == 0 and b"summary:" in done.stdout
            why = "status %d" % done.returncode if done.returncode >= 0 else "signal %d" % -done.returncode
            tail = done.stderr.decode(errors="replace").strip().splitlines()[-3:]
        except subprocess.TimeoutExpired:
            ok, why, tail = False, "no end within the time limit", []
        if not ok:
            faults += 1
            kept = os.path.join(faults_dir, "monkey-%d-%s.txt" % (run_seed, scene))
            with open(kept, "w") as f:
                f.write(text)
            print("fault: %s (%s); replay: %s" % (why, " | ".join(tail)[:400],
                                                  " ".join(cmd).replace(path, kept)))
    elapsed = time.monotonic() - start
    print("monkey: %d runs over %d scenes in %.0f s, %d faults" % (runs, len(scenes), elapsed, faults))
    if not args.faults and not faults:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
