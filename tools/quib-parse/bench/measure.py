#!/usr/bin/env python3
"""Measures quib-parse's speed: the start-up of `quib-parse setup A` against /bin/true,
run alternately so both see the same machine load, and the time per line of
`quib-parse --batch --json` on the parse-check command lines (make_batch_input.py), and
of `quib-parse --batch --shell --json` on the same lines as a shell script holds them,
the two runs alternating. `script` alone measures `quib-parse --script --check` on a
script of at least 5,000 lines made of the tests' session hook, against `bash -n` reading
the same script, the two alternating, in CPU time, in every report format, for scripts of
5,000 and 80,000 lines (or the sizes given).

    python3 measure.py PATH/TO/quib-parse [RUNS] [REPEAT]
    python3 measure.py PATH/TO/quib-parse script [RUNS] [LINES...]
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_once(argv: list[str]) -> float:
    """Wall time of one run, in seconds, from spawn to reaped."""
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null.fileno(), 1)])
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv} failed with status {status}")
    return elapsed


def startup(inspector: str, runs: int) -> None:
    true, parse = [], []
    for _ in range(20):  # warm-up
        run_once(["/bin/true"])
        run_once([inspector, "setup", "A"])
    for _ in range(runs):
        true.append(run_once(["/bin/true"]))
        parse.append(run_once([inspector, "setup", "A"]))
    for name, times in (("/bin/true", true), ("quib-parse setup A", parse)):
        print(f"{name:20} median {statistics.median(times) * 1e6:7.0f} us   mean {statistics.fmean(times) * 1e6:7.0f} us")
    print(f"ratio of medians {statistics.median(parse) / statistics.median(true):.2f}, "
          f"of means {statistics.fmean(parse) / statistics.fmean(true):.2f}")


def batch(inspector: str, repeat: int, tries: int = 5) -> None:
    modes = (("--batch --json", [], []), ("--batch --shell --json", ["--shell"], ["--shell"]))
    with tempfile.TemporaryDirectory() as scratch:
        inputs = []
        for name, make_flags, run_flags in modes:
            path = os.path.join(scratch, f"batch{len(inputs)}.txt")
            with open(path, "w", encoding="utf-8") as out:
                subprocess.run([sys.executable, os.path.join(HERE, "make_batch_input.py"), *make_flags, str(repeat)],
                               stdout=out, check=True)
            with open(path, "rb") as f:
                lines = sum(1 for _ in f)
            inputs.append((name, path, lines, [inspector, "--batch", *run_flags, "--json"]))
        per_line = {name: [] for name, _, _, _ in inputs}
        for _ in range(tries):
            for name, path, lines, argv in inputs:
                with open(path, "rb") as inp, open(os.devnull, "wb") as null:
                    start = time.perf_counter()
                    subprocess.run(argv, stdin=inp, stdout=null, check=True)
                    per_line[name].append((time.perf_counter() - start) / lines * 1e6)
        for name, _, lines, _ in inputs:
            times = per_line[name]
            print(f"{name}, {lines} lines: median {statistics.median(times):.2f} us/line, "
                  f"best {min(times):.2f} us/line over {tries} runs")
        json_times, shell_times = (per_line[name] for name, _, _, _ in inputs)
        print(f"--shell against JSON arrays: ratio of medians "
              f"{statistics.median(shell_times) / statistics.median(json_times):.2f}")


def cpu_of(argv: list[str]) -> float:
    """User and system seconds of one run (its exit status is not judged)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(os.devnull, "wb") as null:
        subprocess.run(argv, stdout=null, stderr=null, check=False)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


FORMATS = ("gcc", "json", "sarif", "checkstyle", "github")


def script(inspector: str, runs: int, sizes: list[int]) -> None:
    hook_path = os.path.join(HERE, "..", "..", "..", "tests", "session_hook.sh")
    with open(hook_path, encoding="utf-8") as f:
        hook = f.read()
    with tempfile.TemporaryDirectory() as scratch:
        for size in sizes:
            copies = -(-size // hook.count("\n"))
            path = os.path.join(scratch, f"hook{size}.sh")
            with open(path, "w", encoding="utf-8") as out:
                out.write(hook * copies)
            bash = ["bash", "-n", path]
            checks = {form: [inspector, "--script", "--check", "--format", form, path] for form in FORMATS}
            for _ in range(3):  # warm-up
                for check in checks.values():
                    cpu_of(check)
                    cpu_of(bash)
            # Round by round, every format in turn: a burst of load from elsewhere then
            # falls on all the formats' pairs alike, not on one format's figures.
            ratios, times, reads = ({form: [] for form in FORMATS} for _ in range(3))
            for _ in range(runs):
                for form, check in checks.items():
                    times[form].append(cpu_of(check))
                    reads[form].append(cpu_of(bash))
                    ratios[form].append(times[form][-1] / max(reads[form][-1], 1e-6))
            for form in FORMATS:
                print(f"{hook.count(chr(10)) * copies} lines, --format {form}: --script --check median "
                      f"{statistics.median(times[form]) * 1e3:.1f} ms, bash -n median "
                      f"{statistics.median(reads[form]) * 1e3:.1f} ms CPU; median of paired ratios "
                      f"{statistics.median(ratios[form]):.2f} over {runs} pairs")


def main() -> None:
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    inspector = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2 and sys.argv[2] == "script":
        sizes = [int(n) for n in sys.argv[4:]] or [5000, 80000]
        script(inspector, int(sys.argv[3]) if len(sys.argv) > 3 else 30, sizes)
        return
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    repeat = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    startup(inspector, runs)
    batch(inspector, repeat)


if __name__ == "__main__":
    main()
