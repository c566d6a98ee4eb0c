"""What a committed replay's end must show (the SHOWS column of replays.txt),
judged from its report and its saved data at the start.

    python3 shows.py WHAT REPORT-FILE SAVE-FILE-OR-DASH
"""
import json
import sys


def main():
    what, report_file, save_file = sys.argv[1:4]
    r = json.loads(open(report_file).read().strip().splitlines()[-1])
    start = json.load(open(save_file))["int"].get("Stage", 0) if save_file != "-" else 0
    checks = {
        "stage-cleared": lambda: r["scene"] == "GameScene" and r["stage"] == 1 and r["life"] >= 1,
        "boss-killed": lambda: r["scene"] == "GameScene" and r["stage"] == start and r["bossStat"] == 3,
        "game-over": lambda: r["scene"] == "EndScene",
        "station-cleared": lambda: start == 20 and r["scene"] == "GameScene" and r["stage"] == 21,
    }
    if what not in checks:
        sys.exit("unknown SHOWS %r" % what)
    if not checks[what]():
        sys.exit("its end does not show %s: scene %r, stage %r, boss %r, life %r" %
                 (what, r["scene"], r["stage"], r["bossStat"], r["life"]))


main()
