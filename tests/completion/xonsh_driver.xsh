# Completes each line of a cases file through xonsh's own completer (the one its line
# editor asks at Tab), and prints each word offered as xonsh would read it once it stood
# on the line (its quotes removed) and, after a tab, its description, one a line, then a
# line holding only the character 0x1e.
#
#   xonsh --no-rc xonsh_driver.xsh CASES SCRIPT...
import ast
import sys

from xonsh.completer import Completer

for script in sys.argv[2:]:
    source @(script)


def plain(value):
    word = value[:-1] if value.endswith(" ") else value
    if word.startswith("@(") and word.endswith(")"):
        word = word[2:-1]
    try:
        read = ast.literal_eval(word)
        return read if isinstance(read, str) else word
    except (ValueError, SyntaxError):
        return word


completer = Completer()
with open(sys.argv[1]) as cases:
    for line in cases.read().splitlines():
        offers, _ = completer.complete_line(line)
        for offer in offers:
            description = getattr(offer, "description", "")
            print(plain(offer) + ("\t" + description if description else ""))
        print("\x1e")
