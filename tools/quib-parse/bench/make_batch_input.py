#!/usr/bin/env python3
"""Writes a --batch input for quib-parse: the 43 command lines of the parse-check suite
(bench/suite_lines.jsonl, one JSON array of words per line), repeated N times (default
2000, so 86,000 lines). With --shell, the same lines as a shell script holds them
(`quib` first, each word quoted for a POSIX shell where it needs it), for
`quib-parse --batch --shell`.

    python3 make_batch_input.py [--shell] [N] > /tmp/batch.jsonl
"""
import json
import os
import shlex
import sys

LINES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "bench", "suite_lines.jsonl")


def main() -> None:
    args = sys.argv[1:]
    shell = "--shell" in args
    args = [a for a in args if a != "--shell"]
    repeat = int(args[0]) if args else 2000
    with open(LINES, encoding="utf-8") as f:
        block = f.read()
    if shell:
        block = "".join(" ".join(["quib"] + [shlex.quote(w) for w in json.loads(line)]) + "\n"
                        for line in block.splitlines() if line.strip())
    sys.stdout.write(block * repeat)


if __name__ == "__main__":
    main()
