#!/usr/bin/env python3
"""Writes a --batch input for quib-parse: the 43 command lines of the parse-check suite,
one JSON array of words per line, repeated N times (default 2000, so 86,000 lines).

    python3 make_batch_input.py [N] > /tmp/batch.jsonl
"""
import json
import sys

# The words after "quib" of each parse case, in the suite's order; the last one is the
# unknown command that the suite expects to be refused.
COMMAND_LINES = [
    ["setup", "testid"],
    ["setup", "testid", "wait"],
    ["poll", "myid"],
    ["poll", "myid", "listen", "--setup", "--live", "--psyche"],
    ["poll", "myid", "--session-id", "abc-123-uuid"],
    ["doctor"],
    ["doctor", "--fix"],
    ["send", "target", "from"],
    ["send", "target"],
    ["send", "target", "--reply-to", "myid"],
    ["send", "target", "from", "--deferred"],
    ["deliver", "target", "from"],
    ["ring", "target", "from"],
    ["ring", "target"],
    ["ask", "target", "from"],
    ["reply", "sender", "myid"],
    ["list"],
    ["stop", "myid"],
    ["stop", "--all"],
    ["cleanup-session"],
    ["cleanup-session", "sess123"],
    ["gsd-setup"],
    ["reboot", "myid"],
    ["reboot"],
    ["stash", "myid"],
    ["stash", "myid", "has_psyche"],
    ["session-resume"],
    ["live", "start", "waffle"],
    ["live", "start", "waffle", "--period", "600"],
    ["live", "stop", "myid"],
    ["live", "stop", "--all"],
    ["live", "list"],
    ["live", "commune", "selfid"],
    ["live", "commune"],
    ["live", "amend-signoff", "kelpo", "extra", "work", "done"],
    ["live", "pulse-wait", "120"],
    ["live", "list-psyches"],
    ["live", "context-save", "selfid", "summary", "text"],
    ["live", "psyche-download", "selfid"],
    ["live", "clear-psyche", "selfid"],
    ["live", "revive", "myid"],
    ["live", "revive", "myid", "--period", "300"],
    ["foobar"],
]


def main() -> None:
    repeat = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    block = "".join(json.dumps(words, separators=(",", ":")) + "\n" for words in COMMAND_LINES)
    sys.stdout.write(block * repeat)


if __name__ == "__main__":
    main()
