#!/usr/bin/python3
"""Launch to the first title frame of the desktop game, as a player waits for it: from the
moment the process is spawned (loading the libraries included) to the return of its first
present, on a private X server (Xvfb; Mesa's llvmpipe draws) with SDL's dummy sound output.

Each build directory's fangorama is started in turn, round after round, so that builds
measured on a shared, loaded machine see the same load; the probe preloaded into the game
(bench/launch_probe.c, built as launch_probe.so beside the benchmarks) reports the clock at
the first present and ends the process. Prints each build's wall times and main-thread CPU
times (ms, sorted) and the ratio of the medians to the first build's.

    python3 bench/launch.py [--starts N] BUILD_DIR [BUILD_DIR...]

The probe of the first build directory that has one serves every build (any build of the
game can be measured, older ones included). The game runs from a copy in a temporary folder,
where it writes its files.
"""
import argparse
import os
import select
import shutil
import signal
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "lib"))
import fangtest  # noqa: E402

START_WAIT = 20  # seconds for one start to reach its first present


def one_start(game, env):
    """(wall ms, main-thread CPU ms) of one launch, or None when it reached no present."""
    read_end, write_end = os.pipe()
    os.set_inheritable(write_end, True)
    env = dict(env, FANGORAMA_LAUNCH_FD=str(write_end))
    spawned = time.monotonic_ns()
    quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0), (os.POSIX_SPAWN_DUP2, 1, 2)]
    pid = os.posix_spawn(game, [game], env, file_actions=quiet)
    os.close(write_end)
    line = b""
    deadline = time.monotonic() + START_WAIT
    while not line.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(read_end, 256)
        if not chunk:
            break
        line += chunk
    os.close(read_end)
    if not line.endswith(b"\n"):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    os.waitpid(pid, 0)
    if not line.endswith(b"\n"):
        return None
    presented, thread_cpu, _ = (int(x) for x in line.split())
    return (presented - spawned) / 1e6, thread_cpu / 1e6


def main():
    parser = argparse.ArgumentParser(description="Launch to the first title frame of the desktop game.")
    parser.add_argument("--starts", type=int, default=8, help="starts per build (default 8)")
    parser.add_argument("builds", nargs="+", help="build directories holding fangorama")
    args = parser.parse_args()
    if args.starts < 1:
        sys.exit("launch: --starts needs a whole number of at least 1")
    if shutil.which("Xvfb") is None:
        sys.exit("launch: 'Xvfb' is missing (run scripts/install-deps.sh)")
    probes = [os.path.join(b, "bench", "launch_probe.so") for b in args.builds]
    probe = next((os.path.abspath(p) for p in probes if os.path.isfile(p)), None)
    if probe is None:
        sys.exit("launch: no bench/launch_probe.so in the build directories (build the benchmarks)")

    work = tempfile.mkdtemp(prefix="fangorama-launch.")
    xvfb = None
    try:
        games = []
        for i, build in enumerate(args.builds):
            source = os.path.join(build, "fangorama")
            if not os.access(source, os.X_OK):
                sys.exit("launch: '%s' is not an executable file" % source)
            folder = os.path.join(work, "game%d" % i)
            os.mkdir(folder)
            games.append(shutil.copy2(source, folder))
        try:
            xvfb, display = fangtest.start_xvfb(work)
        except RuntimeError as error:
            sys.exit("launch: %s" % error)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LD_PRELOAD=probe)
        results = [[] for _ in games]
        for _ in range(args.starts):
            for i, game in enumerate(games):
                measured = one_start(game, env)
                if measured is None:
                    sys.exit("launch: %s reached no first frame within %d s" % (args.builds[i], START_WAIT))
                results[i].append(measured)
        first_median = statistics.median(r[0] for r in results[0])
        for build, runs in zip(args.builds, results):
            walls = sorted(r[0] for r in runs)
            cpus = sorted(r[1] for r in runs)
            print("%s\n  wall ms:            %s\n  main-thread CPU ms: %s\n  median wall %.0f ms (%.2fx the first), "
                  "median CPU %.0f ms" % (build, " ".join("%.0f" % w for w in walls),
                                          " ".join("%.0f" % c for c in cpus), statistics.median(walls),
                                          statistics.median(walls) / first_median, statistics.median(cpus)))
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
