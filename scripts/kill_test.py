#!/usr/bin/env python3
"""Kills the headless game while it plays and checks that no progress is lost or paid twice.

    scripts/kill_test.py [--binary build/release/stackwich-headless] [--random 1000]
                         [--max-wait 2.5] [--chosen-levels 4] [--seed 7]

Random kills: the autopilot plays on one data folder and is killed with SIGKILL at a random
moment, again and again. Chosen kills: from the same saved state each time, the game kills
itself at the Nth pass of a point of the save path (STACKWICH_CRASH_AT, armed by the headless
runner only), for every N until a run ends on its own: before each store, after each row of a
commit, before and after each commit.

After every kill the store must pass SQLite's integrity check and hold either the state
before the last player action the game announced (a won level, a bought or claimed skin) or
the whole state after it. What the game announces (on standard error, before it commits):
    GameManager: level L won: C coins, gauge A -> B[ (offer)], next level N
    SkinSelectWindow: buying ID for P coins
    GameManager: claiming the secret skin ID
The counts reported: double payments (coins without the level), free skins (a skin without
its price), lost levels, lost coins; all must be 0.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

INT_MAX = 2**31 - 1
WIN = re.compile(r"GameManager: level (-?\d+) won: (-?\d+) coins, gauge (-?\d+) -> (-?\d+)"
                 r"( \(offer\))?, next level (-?\d+)")
BUY = re.compile(r"SkinSelectWindow: buying (\S+) for (-?\d+) coins")
CLAIM = re.compile(r"GameManager: claiming the secret skin (\S+)")
CRASH_POINTS = ["prefs-save", "store-row", "store-commit", "store-committed"]


def read_state(data):
    """(level, coins, gauge, skins) as the store's file holds it; integrity checked."""
    path = os.path.join(data, "prefs.db")
    if not os.path.exists(path):
        return (1, 0, 0, ("BREAD_01",)), "ok"
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    skins = json.loads(rows["HaveSkin"])["HaveSkin"] if "HaveSkin" in rows else ["BREAD_01"]
    state = (int(rows.get("CurrentLevel", 1)), int(rows.get("Coin", 0)),
             int(rows.get("MysteriousPercent", 0)), tuple(sorted(skins)))
    return state, check


def apply(state, action):
    level, coins, gauge, skins = state
    kind = action[0]
    if kind == "win":
        _, won, paid, before, after, offer, nxt = action
        gauge = after - 100 if offer else after
        return (nxt, min(coins + paid, INT_MAX), gauge, skins)
    if kind == "buy":
        _, skin, price = action
        return (level, max(coins - price, 0), gauge, tuple(sorted(skins + (skin,))))
    _, skin = action
    return (level, coins, gauge, tuple(sorted(skins + (skin,))))


def actions_in(log):
    found = []
    for line in log.splitlines():
        if m := WIN.search(line):
            found.append(("win", int(m[1]), int(m[2]), int(m[3]), int(m[4]), bool(m[5]),
                          int(m[6])))
        elif m := BUY.search(line):
            found.append(("buy", m[1], int(m[2])))
        elif m := CLAIM.search(line):
            found.append(("claim", m[1]))
    return found


class Tally:
    def __init__(self):
        self.kills = 0
        self.counts = {"double payments": 0, "free skins": 0, "lost levels": 0,
                       "lost coins": 0, "other mismatches": 0, "integrity failures": 0}
        self.actions = {"win": 0, "buy": 0, "claim": 0}
        self.uncommitted = 0

    def check(self, before, log, after, integrity, label):
        self.kills += 1
        if integrity != "ok":
            self.counts["integrity failures"] += 1
            print(f"{label}: integrity check: {integrity}", flush=True)
        actions = actions_in(log)
        expected = [before]
        for action in actions:
            self.actions[action[0]] += 1
            expected.append(apply(expected[-1], action))
        whole, previous = expected[-1], expected[-2] if len(expected) > 1 else expected[-1]
        if after == whole:
            return
        if after == previous:
            self.uncommitted += 1
            return
        level, coins, gauge, skins = after
        kinds = []
        if level < previous[0]:
            kinds.append("lost levels")
        if level == previous[0] and coins > previous[1]:
            kinds.append("double payments")
        if len(skins) > len(whole[3]) or (len(skins) > len(previous[3]) and coins >= previous[1]
                                          and actions and actions[-1][0] == "buy"):
            kinds.append("free skins")
        if coins < min(previous[1], whole[1]) or (level == whole[0] and coins < whole[1]):
            kinds.append("lost coins")
        for kind in kinds or ["other mismatches"]:
            self.counts[kind] += 1
        print(f"{label}: stored {after}, expected {previous} or {whole} "
              f"({', '.join(kinds or ['other'])})", flush=True)

    def report(self, title):
        print(f"{title}: {self.kills} kills; actions announced: {self.actions}; "
              f"killed before the announced action was stored: {self.uncommitted}")
        for name, n in self.counts.items():
            print(f"  {name}: {n}")
        return sum(self.counts.values())


def run(binary, data, seed, levels, env=None, kill_after=None):
    """Plays until the process ends (or is killed after kill_after seconds); its log."""
    cmd = [binary, "--autoplay", "--json", "--levels", str(levels), "--seed", str(seed),
           "--data-dir", data]
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err,
                                env=dict(os.environ, **(env or {})))
        killed = False
        if kill_after is not None:
            try:
                proc.wait(timeout=kill_after)
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                killed = True
        proc.wait()
        err.seek(0)
        log = err.read().decode("utf-8", "replace")
    return proc.returncode, killed or proc.returncode == -signal.SIGKILL, log


def random_kills(args, data):
    tally = Tally()
    rng = random.Random(args.seed)
    for i in range(args.random):
        before, _ = read_state(data)
        _, killed, log = run(args.binary, data, args.seed, 1_000_000,
                             kill_after=rng.uniform(0.0, args.max_wait))
        after, integrity = read_state(data)
        tally.check(before, log, after, integrity, f"random kill {i + 1}")
        if (i + 1) % 100 == 0:
            print(f"  {i + 1} random kills, level {after[0]}, coins {after[1]}", flush=True)
    return tally


def chosen_kills(args, base):
    tally = Tally()
    for point in CRASH_POINTS:
        n = 1
        while True:
            with tempfile.TemporaryDirectory(prefix="stackwich-kill-") as data:
                shutil.copytree(base, data, dirs_exist_ok=True)
                before, _ = read_state(data)
                code, killed, log = run(args.binary, data, args.seed, args.chosen_levels,
                                        env={"STACKWICH_CRASH_AT": f"{point}:{n}"})
                if not killed:
                    print(f"  {point}: {n - 1} kills, then the run ended ({code})", flush=True)
                    break
                after, integrity = read_state(data)
                tally.check(before, log, after, integrity, f"{point}:{n}")
            n += 1
    return tally


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/release/stackwich-headless")
    parser.add_argument("--random", type=int, default=1000)
    parser.add_argument("--max-wait", type=float, default=2.5)
    parser.add_argument("--chosen-levels", type=int, default=4)
    parser.add_argument("--warm-up-levels", type=int, default=8)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()

    failures = 0
    with tempfile.TemporaryDirectory(prefix="stackwich-kill-") as root:
        # Chosen kills start from a played store, with coins to buy a skin.
        base = os.path.join(root, "base")
        os.makedirs(base)
        run(args.binary, base, args.seed, args.warm_up_levels)
        print(f"chosen kills from {read_state(base)[0]}", flush=True)
        failures += chosen_kills(args, base).report("chosen kills")

        if args.random > 0:
            data = os.path.join(root, "random")
            os.makedirs(data)
            start = time.monotonic()
            tally = random_kills(args, data)
            failures += tally.report(f"random kills ({time.monotonic() - start:.0f} s)")
            code, killed, _ = run(args.binary, data, args.seed, 1)
            print(f"after the kills the game plays on: exit {code}")
            failures += code != 0
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
