#!/usr/bin/env python3
"""Writes a --batch input for quib-parse: the 43 command lines of the parse-check suite
(bench/suite_lines.jsonl, one JSON array of words per line), repeated N times (default
2000, so 86,000 lines).

    python3 make_batch_input.py [N] > /tmp/batch.jsonl
"""
import os
import sys

LINES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "bench", "suite_lines.jsonl")


def main() -> None:
    repeat = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    with open(LINES, encoding="utf-8") as f:
        block = f.read()
    sys.stdout.write(block * repeat)


if __name__ == "__main__":
    main()
