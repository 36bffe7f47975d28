#!/usr/bin/env python3
"""Start-up of the Windows program under Wine with each of its renderers,
paired with a bare window of the same renderer: Direct3D 11 (the program's
first choice) against startup_floor_d3d11_bench, and OpenGL 3.3 (Wine's
d3d11.dll switched off, as on a Windows whose Direct3D is broken) against
startup_floor_bench. Each program is started, shows one frame and ends in a
fresh process; the four alternate in one run so that all see the same
machine load. Reports medians of wall time and CPU time of the Windows
process (Wine's server runs throughout and is not counted) as ratios to the
floor of the same renderer, peak memory as the excess over it, and the
sizes of the programs.

Usage: bench/wine_startup.py [Windows build directory] [runs]
(defaults: build-win, 20). Needs the build's Wine prefix (made by its tests)
or makes a private one; runs itself under Xvfb when there is no display."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(wine, program, env):
    start = time.perf_counter()
    child = subprocess.Popen([wine, program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    err = child.stderr.read().decode(errors="replace")
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{program} failed: {code}\n{err}")
    if "drawing with" in err and "d3d11" not in env.get("WINEDLLOVERRIDES", ""):
        sys.exit(f"{program} fell back to another renderer: {err}")
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def main():
    args = sys.argv[1:]
    build = args[0] if args else "build-win"
    runs = int(args[1]) if len(args) > 1 else 20
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", sys.executable, __file__, build,
                               str(runs)])
    wine = shutil.which("wine64", path="/usr/lib/wine:" + os.environ.get("PATH", "")) or shutil.which("wine")
    if not wine:
        sys.exit("Wine is not installed")
    bench = os.path.join(build, "bench")
    programs = {name: os.path.join(bench, name + ".exe")
                for name in ("startup_app_bench", "startup_floor_bench", "startup_floor_d3d11_bench")}
    for p in programs.values():
        if not os.path.exists(p):
            sys.exit(f"build the Windows start-up benchmarks first ({p})")
    prefix = tempfile.mkdtemp()
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    without_d3d11 = dict(env, WINEDLLOVERRIDES="mscoree,mshtml=;d3d11=d")
    wineserver = os.path.join(os.path.dirname(wine), "wineserver")
    try:
        subprocess.run([wine, "wineboot", "--init"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server = subprocess.Popen([wineserver, "-p", "-f"], env=env)  # kept running: its start is not the program's
        time.sleep(1)
        pairs = {
            "Direct3D 11": [("program", programs["startup_app_bench"], env),
                            ("bare window", programs["startup_floor_d3d11_bench"], env)],
            "OpenGL 3.3": [("program", programs["startup_app_bench"], without_d3d11),
                           ("bare window", programs["startup_floor_bench"], without_d3d11)],
        }
        for runs_of in pairs.values():  # warm the file cache and the font cache
            for _, p, e in runs_of:
                run_once(wine, p, e)
        results = {(r, k): [] for r in pairs for k in ("program", "bare window")}
        for _ in range(runs):
            for renderer, runs_of in pairs.items():
                for kind, p, e in runs_of:
                    results[(renderer, kind)].append(run_once(wine, p, e))
        for name, p in programs.items():
            print(f"{name}.exe: {os.path.getsize(p) / 2**20:.1f} MiB")
        for renderer in pairs:
            a = results[(renderer, "program")]
            f = results[(renderer, "bare window")]
            med = [statistics.median(x[i] for x in a) for i in range(3)]
            flo = [statistics.median(x[i] for x in f) for i in range(3)]
            print(f"{renderer}: wall {med[0]:.0f} ms vs {flo[0]:.0f} ms = {med[0] / flo[0]:.2f} x; "
                  f"CPU {med[1]:.0f} ms vs {flo[1]:.0f} ms = {med[1] / flo[1]:.2f} x; "
                  f"peak memory {med[2]:.1f} MiB vs {flo[2]:.1f} MiB = floor + {med[2] - flo[2]:.1f} MiB "
                  f"(median of {runs})")
        server.terminate()
    finally:
        subprocess.run([wineserver, "-k"], env=env, stderr=subprocess.DEVNULL)
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
