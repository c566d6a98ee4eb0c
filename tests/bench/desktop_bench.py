#!/usr/bin/env python3
"""The desktop game as a player runs it, with sound on: how soon the first
frame is on screen, how much memory of its own it takes with music playing,
and what it costs while the window is in the background.

    desktop_bench.py STARVEIL [--resources DIR] [--cores 0,1] [--runs N]
                     [startup] [memory] [paused]

Each part runs the real binary on a virtual X display of its own (Xvfb) with
a silent sound device that takes the mix in real time (SDL_AUDIODRIVER=dummy;
ALSOFT_DRIVERS=null for builds that played through OpenAL Soft), so the sound
path is exercised without a sound card, and with temporary data and cache
folders so no player's files are touched. No part names: all three.

  startup  from the launch of the process to its first presented frame
           (SDL_GL_SwapWindow), read from the log line STARVEIL_FRAME_LOG
           asks for; each run is a fresh process, with an empty cache of
           compiled shaders (--warm-cache: one cache filled beforehand).
  memory   RssAnon (/proc/PID/status) and Anonymous (/proc/PID/smaps_rollup)
           sampled every 50 ms over a minute of play, music and effects on;
           the peak of each, and VmHWM.
  paused   CPU time (utime + stime, /proc/PID/stat) over 30 s after another
           window took the focus (xclock, focused with xdotool), and the
           frames the game presented meanwhile.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
# The game mixes its own sound and plays it through SDL (builds before that,
# through OpenAL Soft): SDL's driver that stands for OpenAL Soft's of the same
# role. "dummy" takes the mix in real time, as a sound card would, and plays
# nothing; "none" names no driver at all, so no sound device opens.
SDL_AUDIO_DRIVERS = {"null": "dummy", "none": "none"}


def summary(values, unit, digits=1):
    f = "%%.%df" % digits
    return "min %s / median %s / max %s %s (%d runs)" % (
        f % min(values), f % statistics.median(values), f % max(values), unit, len(values))


class Display:
    """An Xvfb of our own, on the first display number nobody holds."""

    def __init__(self):
        for n in range(91, 160):
            if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
                self.name = ":%d" % n
                break
        else:
            sys.exit("no free X display number")
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1280x1280x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        sock = "/tmp/.X11-unix/X" + self.name[1:]
        for _ in range(100):
            if os.path.exists(sock):
                return
            time.sleep(0.05)
        sys.exit("Xvfb did not start on " + self.name)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Game:
    def __init__(self, args, display, seconds, extra_env=None, cache=None):
        self.work = tempfile.mkdtemp(prefix="starveil-bench-")
        env = dict(os.environ)
        env.update({"DISPLAY": display.name, "ALSOFT_DRIVERS": args.audio,
                    "SDL_AUDIODRIVER": SDL_AUDIO_DRIVERS.get(args.audio, args.audio), "STARVEIL_FRAME_LOG": "1",
                    "XDG_DATA_HOME": self.work + "/data", "XDG_CACHE_HOME": cache or self.work + "/cache",
                    "XDG_CONFIG_HOME": self.work + "/config"})
        env.pop("ALSOFT_CONF", None)
        env.update(extra_env or {})
        # --verbose: the window game keeps its log (the lines read below) off the terminal otherwise.
        cmd = [args.starveil, "--verbose", "--seconds", str(seconds), "--store", self.work + "/save.json"]
        if args.scene:
            cmd += ["--scene", args.scene]
        if args.resources:
            cmd += ["--resources", args.resources]
        if args.renderer:
            cmd += ["--renderer", args.renderer]
        cores = args.cores
        self.log_path = self.work + "/log.txt"
        self.log = open(self.log_path, "w")
        self.launched = time.monotonic_ns()
        self.proc = subprocess.Popen(cmd, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                     preexec_fn=(lambda: os.sched_setaffinity(0, cores)) if cores else None)

    def wait(self, timeout):
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise
        self.log.close()
        with open(self.log_path) as f:
            text = f.read()
        shutil.rmtree(self.work, ignore_errors=True)
        if self.proc.returncode != 0:
            sys.exit("starveil exited with %d:\n%s" % (self.proc.returncode, text))
        return text

    def ticks(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime

    def status_kb(self, key):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        return 0

    def smaps_anonymous_kb(self):
        with open("/proc/%d/smaps_rollup" % self.proc.pid) as f:
            for line in f:
                if line.startswith("Anonymous:"):
                    return int(line.split()[1])
        return 0


def startup(args, display):
    from_launch, from_load = [], []
    # Warm: one cache of compiled shaders for all runs (Mesa's, which
    # XDG_CACHE_HOME places), filled by a run that is not counted, as on a
    # player's every start after the first.
    cache = tempfile.mkdtemp(prefix="starveil-bench-cache-") if args.warm_cache else None
    if cache:
        Game(args, display, 1.0, cache=cache).wait(60)
    for _ in range(args.runs):
        g = Game(args, display, 1.0, cache=cache)
        text = g.wait(60)
        m = re.search(r"First frame presented ([\d.]+) ms after start \(steady clock (\d+) ns\)", text)
        if not m:
            sys.exit("no first-frame line in the log:\n" + text)
        from_load.append(float(m.group(1)))
        from_launch.append((int(m.group(2)) - g.launched) / 1e6)
        if "Audio:" in text and "runs silent" in text and args.audio != "none":
            sys.exit("the sound device did not open:\n" + text)
    if cache:
        shutil.rmtree(cache, ignore_errors=True)
    print("first presented frame, from launching the process: " + summary(from_launch, "ms"))
    print("first presented frame, from loading the program:   " + summary(from_load, "ms"))
    if args.raw:
        print("from launching, each run: " + " ".join("%.1f" % v for v in from_launch))


def memory(args, display):
    peaks_anon, peaks_smaps, hwms = [], [], []
    for _ in range(args.mem_runs):
        g = Game(args, display, args.play_seconds)
        peak_anon = peak_smaps = hwm = 0
        n = 0
        while g.proc.poll() is None:
            try:
                peak_anon = max(peak_anon, g.status_kb("RssAnon"))
                if n % 10 == 0:
                    peak_smaps = max(peak_smaps, g.smaps_anonymous_kb())
                hwm = max(hwm, g.status_kb("VmHWM"))
            except (FileNotFoundError, ProcessLookupError, ValueError):
                break
            n += 1
            time.sleep(0.05)
        g.wait(args.play_seconds + 30)
        peaks_anon.append(peak_anon / 1024)
        peaks_smaps.append(peak_smaps / 1024)
        hwms.append(hwm / 1024)
    print("peak RssAnon over %g s of play:   %s" % (args.play_seconds, summary(peaks_anon, "MiB")))
    print("peak Anonymous (smaps_rollup):   " + summary(peaks_smaps, "MiB"))
    print("VmHWM (all resident, with libraries and GL): " + summary(hwms, "MiB"))


def paused(args, display):
    if not shutil.which("xdotool") or not shutil.which("xclock"):
        sys.exit("paused needs xdotool and xclock (apt-get install xdotool x11-apps)")
    env = dict(os.environ, DISPLAY=display.name)
    shares, frames = [], []
    for _ in range(args.mem_runs):
        g = Game(args, display, args.warmup + 1 + args.paused_seconds + 1)
        time.sleep(args.warmup)
        clock = subprocess.Popen(["xclock", "-name", "benchfocus"], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wid = ""
        for _ in range(100):
            wid = subprocess.run(["xdotool", "search", "--classname", "benchfocus"], env=env,
                                 capture_output=True, text=True).stdout.split()
            if wid:
                break
            time.sleep(0.05)
        if not wid:
            sys.exit("xclock's window did not appear")
        subprocess.run(["xdotool", "windowfocus", "--sync", wid[0]], env=env, check=True)
        time.sleep(1)
        before = g.ticks()
        time.sleep(args.paused_seconds)
        used = g.ticks() - before
        text = g.wait(30)
        clock.terminate()
        clock.wait()
        shares.append(100.0 * used / TICK / args.paused_seconds)
        m = re.search(r"Frames presented: \d+, (\d+) of them while paused", text)
        frames.append(int(m.group(1)) if m else -1)
    print("CPU while unfocused, %g s: %s" % (args.paused_seconds, summary(shares, "% of a core", 2)))
    print("frames presented while paused (whole pause): %s" % ", ".join(str(f) for f in frames))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("starveil")
    p.add_argument("parts", nargs="*", metavar="PART", help="startup, memory or paused (default: all three)")
    p.add_argument("--resources")
    p.add_argument("--cores", help="run the game on these CPUs only, e.g. 0,1")
    p.add_argument("--renderer", help="the game's --renderer (auto, gl or software; builds that have it)")
    p.add_argument("--runs", type=int, default=12, help="startup runs")
    p.add_argument("--mem-runs", type=int, default=3, help="memory and paused runs")
    p.add_argument("--play-seconds", type=float, default=60)
    p.add_argument("--paused-seconds", type=float, default=30)
    p.add_argument("--warmup", type=float, default=5)
    p.add_argument("--scene", default="GameScene",
                   help="the scene the game starts in (default GameScene: play, music and effects; Title: the title)")
    p.add_argument("--audio", default="null",
                   help="the sound driver: null (a silent real-time device: SDL_AUDIODRIVER=dummy, "
                        "ALSOFT_DRIVERS=null), none (no sound device), or a driver name for both")
    p.add_argument("--warm-cache", action="store_true",
                   help="startup: the runs share one shader cache, filled first (a player's later starts); "
                        "by default each run starts with an empty one (the first start)")
    p.add_argument("--raw", action="store_true", help="also print every start-up run's figure")
    args = p.parse_intermixed_args()
    for part in args.parts:
        if part not in ("startup", "memory", "paused"):
            p.error("unknown part \"%s\": startup, memory or paused" % part)
    args.cores = {int(c) for c in args.cores.split(",")} if args.cores else None
    parts = args.parts or ["startup", "memory", "paused"]
    display = Display()
    try:
        print("starveil: %s, sound: SDL_AUDIODRIVER=%s ALSOFT_DRIVERS=%s, cores: %s, shader cache: %s" % (
            args.starveil, SDL_AUDIO_DRIVERS.get(args.audio, args.audio), args.audio,
            ",".join(map(str, sorted(args.cores))) if args.cores else "all",
            "warm" if args.warm_cache else "empty"))
        for part in parts:
            {"startup": startup, "memory": memory, "paused": paused}[part](args, display)
            sys.stdout.flush()
    finally:
        display.close()


if __name__ == "__main__":
    main()
