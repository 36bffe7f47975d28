#!/usr/bin/env python3
"""Start-up of the program against the floor (a minimal GLFW + Dear ImGui
window), each started, shown for one frame and ended in a fresh process,
alternating in one run so that both see the same machine load. Reports the
medians of wall time and CPU time (all threads) as ratios to the floor, and
peak memory as the program's excess over the floor.

Usage: bench/startup_pair.py [--cold] [build directory] [runs]
(defaults: build, 20). The program keeps its rasterised fonts in a cache
folder (here a private one): by default the warm-up run fills it and the
measured runs read it back, as every start after the first does; --cold
empties it before each run of the program, as on its very first start.
Runs itself under Xvfb when there is no display. Targets: wall and CPU at
most 1.2 times the floor, peak memory at most 20 MiB above it."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(program, env):
    start = time.perf_counter()
    child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL)
    # wait4 gives the child's own resource use: its CPU in every thread and
    # its largest resident set.
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{program} failed: {child.returncode}")
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def main():
    args = sys.argv[1:]
    cold = "--cold" in args
    args = [a for a in args if a != "--cold"]
    build = args[0] if len(args) > 0 else "build"
    runs = int(args[1]) if len(args) > 1 else 20
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24",
                               sys.executable, __file__] + (["--cold"] if cold else []) + [build, str(runs)])
    app = os.path.join(build, "bench", "startup_app_bench")
    floor = os.path.join(build, "bench", "startup_floor_bench")
    for p in (app, floor):
        if not os.access(p, os.X_OK):
            sys.exit(f"build the startup_app_bench and startup_floor_bench targets first ({p})")
    # A private configuration folder: the program reads settings of its own
    # and not the user's; its font cache goes to a folder inside it.
    cfg = tempfile.mkdtemp()
    cache = os.path.join(cfg, "cache")
    try:
        env = dict(os.environ, XDG_CONFIG_HOME=cfg, XDG_CACHE_HOME=cache)
        run_once(app, env)  # warm the file cache for both
        run_once(floor, env)
        a, f = [], []
        for _ in range(runs):
            if cold:
                # Only the program's own cache: the OpenGL driver keeps its
                # compiled shaders in the same folder, for the floor too.
                shutil.rmtree(os.path.join(cache, "Tidewell"), ignore_errors=True)
            a.append(run_once(app, env))
            f.append(run_once(floor, env))
    finally:
        shutil.rmtree(cfg, ignore_errors=True)

    def med(rows, i):
        return statistics.median(r[i] for r in rows)

    wall = med(a, 0) / med(f, 0)
    cpu = med(a, 1) / med(f, 1)
    mem = med(a, 2) - med(f, 2)
    fonts = "rasterised (first start)" if cold else "read back from the cache"
    print(f"start, first frame and exit, median of {runs} paired runs; fonts {fonts}")
    print(f"  wall: program {med(a, 0):.1f} ms, floor {med(f, 0):.1f} ms, ratio {wall:.2f} (target <= 1.2)")
    print(f"  CPU:  program {med(a, 1):.1f} ms, floor {med(f, 1):.1f} ms, ratio {cpu:.2f} (target <= 1.2)")
    print(f"  peak memory: program {med(a, 2):.1f} MiB, floor {med(f, 2):.1f} MiB, "
          f"floor + {mem:.1f} MiB (target <= floor + 20)")
    return 0 if wall <= 1.2 and cpu <= 1.2 and mem <= 20 else 1


if __name__ == "__main__":
    sys.exit(main())
