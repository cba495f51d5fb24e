#!/usr/bin/env python3
"""Validates the script check's SARIF report against the SARIF 2.1.0 JSON schema (vendored
under third_party/sarif), for the scripts given and a script of every kind of finding made
here (its CR LF and NUL bytes are better not kept in the repository); and holds a report
the schema refuses to be refused, so that the check cannot pass by validating nothing.

    python3 sarif_check.py QUIB_PARSE SCHEMA SCRIPT...
"""
import copy
import json
import subprocess
import atexit
import os
import shutil
import sys
import tempfile

import jsonschema


def main() -> int:
    quib_parse, schema_path, scripts = sys.argv[1], sys.argv[2], sys.argv[3:]
    scratch = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, scratch, True)
    every = os.path.join(scratch, "every finding.sh")
    with open(every, "wb") as out:
        out.write(b'quib sned lead\nquib live pulse-wait "$SECS"x\n$CMD send lead\n'
                  b'quib new-alarm me 10m hi --message-file f\nquib send "lead\nquib whoami\r\n'
                  b'quib send {1..100000}\nquib whoami \0\n')
    scripts = [*scripts, every, os.path.join(scratch, "missing.sh")]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft4Validator(schema, format_checker=jsonschema.FormatChecker())
    run = subprocess.run([quib_parse, "--script", "--format", "sarif", *scripts], capture_output=True, check=False)
    if run.stderr:
        print(f"standard error is not empty: {run.stderr!r}")
        return 1
    log = json.loads(run.stdout)
    errors = list(validator.iter_errors(log))
    for error in errors:
        print(f"{'/'.join(str(p) for p in error.absolute_path)}: {error.message}")
    results = log["runs"][0]["results"]
    if not results:
        print("the report holds no result: the scripts were meant to have findings")
        return 1
    broken = copy.deepcopy(log)
    broken["runs"][0]["results"][0]["level"] = "fatal"
    if validator.is_valid(broken):
        print("the schema took a level SARIF does not have: it validates nothing")
        return 1
    kinds = {result["ruleId"] for result in results}
    rules = {rule["id"] for rule in log["runs"][0]["tool"]["driver"]["rules"]}
    if kinds != rules:
        print(f"rules without a result to validate: {sorted(rules - kinds)}")
        return 1
    print(f"{len(results)} results of every rule in {len(scripts)} scripts, valid SARIF 2.1.0")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
