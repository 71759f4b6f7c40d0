#!/usr/bin/env python3
"""Power-cut loop: kills an autoplayed headless run with SIGKILL at random moments and checks
the save after each cut: the file is whole (PRAGMA integrity_check), every key reads as an
integer or a string, no owned toy is gone, no toy count went down or disagrees with the owned
toys, and the coins went down only when a theme was bought.

    tools/suites/powercut.py --toyclaw build-dev/toyclaw --cycles 300 [--seed 1] [--minutes 10]
        [--fresh-every 10]

Prints one line per fault and a last line "powercut: N cycles, M values lost"; exit 1 when
anything was lost or damaged, 2 on a bad option or a game that does not start.
"""
import argparse
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

TOY = re.compile(r"^(machine|monster|letter|vehicle|food|jewelry)-[0-9]+-[0-9]+$")
KINDS = ("machine", "monster", "letter", "vehicle", "food", "jewelry")
THEME = re.compile(r"^(machine|monster|letter|vehicle|food|jewelry)Theme[0-9]+$")


def read_save(path):
    """The save's rows as {key: value}, or a list of problems."""
    if not os.path.exists(path):
        return {}, []
    # Read through a copy: a read here must not merge the log the way the game would.
    problems = []
    try:
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=5)
        verdict = db.execute("PRAGMA integrity_check").fetchall()
        if verdict != [("ok",)]:
            problems.append("integrity_check: %r" % (verdict,))
        rows = {}
        for key, value, kind in db.execute("SELECT key, value, typeof(value) FROM prefs"):
            if kind not in ("integer", "text"):
                problems.append("key %r holds a %s" % (key, kind))
            rows[key] = value
        db.close()
        return rows, problems
    except sqlite3.Error as error:
        return {}, ["cannot read the save: %s" % error]


def owned_toys(rows):
    return {k for k, v in rows.items() if TOY.match(k) and isinstance(v, int) and v > 0}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--toyclaw", required=True)
    ap.add_argument("--cycles", type=int, default=300)
    ap.add_argument("--minutes", type=float, default=30, help="stop after this long even if cycles remain")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--max-wait", type=float, default=2.5, help="longest run before the cut, in seconds")
    ap.add_argument("--fresh-every", type=int, default=10,
                    help="start a fresh save every N cycles, so toys are still being won (0: never)")
    ap.add_argument("--keep", help="folder for the save (default: a temporary one)")
    args = ap.parse_args()
    if args.cycles < 1 or args.minutes <= 0 or args.max_wait <= 0 or args.fresh_every < 0:
        print("powercut: --cycles, --minutes and --max-wait must be positive", file=sys.stderr)
        return 2
    seed = args.seed if args.seed is not None else int(time.time())
    rnd = random.Random(seed)
    folder = args.keep or tempfile.mkdtemp(prefix="toyclaw-powercut-")
    os.makedirs(folder, exist_ok=True)
    save = os.path.join(folder, "prefs.db")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    print("powercut: seed %d, save %s" % (seed, save))

    best_toys, best_counts = set(), {k: 0 for k in KINDS}
    coins, themes = None, set()
    lost = faults = cycles = most_won = winning = 0
    deadline = time.monotonic() + args.minutes * 60
    while cycles < args.cycles and time.monotonic() < deadline:
        # Once every toy is owned and the coins are at their cap, nothing is left to lose.
        if args.fresh_every > 0 and cycles > 0 and cycles % args.fresh_every == 0:
            for suffix in ("", "-wal", "-shm"):
                if os.path.exists(save + suffix):
                    os.remove(save + suffix)
            best_toys, best_counts = set(), {k: 0 for k in KINDS}
            coins, themes = None, set()
        cycles += 1
        game = subprocess.Popen(
            [args.toyclaw, "--headless", "--scene", "e_01", "--autoplay", "--seconds", "600", "--seed", str(rnd.randrange(1, 1 << 31)),
             "--prefs", save], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        time.sleep(rnd.uniform(0.02, args.max_wait))
        ended = game.poll() is not None
        if not ended:
            game.send_signal(signal.SIGKILL)
        err = game.communicate()[1].decode(errors="replace")
        if ended and game.returncode != 0:
            print("cycle %d: the game ended with status %d: %s" % (cycles, game.returncode, err.strip()[:300]))
            faults += 1
        if "cannot be written" in err or "not a readable store" in err:
            print("cycle %d: the store complained: %s" % (cycles, err.strip()[:300]))
            faults += 1

        rows, problems = read_save(save)
        for p in problems:
            print("cycle %d: %s" % (cycles, p))
        faults += len(problems)
        toys = owned_toys(rows)
        gone = best_toys - toys
        for toy in sorted(gone):
            print("cycle %d: toy %s is gone" % (cycles, toy))
        lost += len(gone)
        won = len(toys - best_toys)
        most_won = max(most_won, won)
        winning += 1 if won else 0
        best_toys |= toys
        for kind in KINDS:
            count = rows.get(kind + "ToyCount", 0)
            have = sum(1 for t in toys if t.startswith(kind + "-"))
            if not isinstance(count, int):
                continue
            if count < best_counts[kind]:
                print("cycle %d: %sToyCount went down from %d to %d" % (cycles, kind, best_counts[kind], count))
                lost += 1
            if count != have:
                print("cycle %d: %sToyCount is %d but %d toys are owned" % (cycles, kind, count, have))
                faults += 1
            best_counts[kind] = max(best_counts[kind], count)
        now_coins = rows.get("PlayerCoin", 0)
        now_themes = {k for k, v in rows.items() if THEME.match(k) and v == 1}
        if coins is not None and isinstance(now_coins, int) and now_coins < coins and not (now_themes - themes):
            print("cycle %d: coins went down from %d to %d without a purchase" % (cycles, coins, now_coins))
            lost += 1
        if isinstance(now_coins, int):
            coins = now_coins
        themes |= now_themes

    if not args.keep:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    print("powercut: %d cycles, %d values lost, %d other faults (toys owned %d, coins %s; at most %d toys won in a "
          "cycle, %d cycles cut while toys were being won)" % (cycles, lost, faults, len(best_toys), coins, most_won,
                                                               winning))
    return 1 if lost or faults else 0


if __name__ == "__main__":
    sys.exit(main())
