# Completes each line of a cases file through nushell's own completion of a line
# (`commandline complete`, which asks the external completer as a Tab would), and prints
# each word offered as it would stand on the line once nushell read it (its quotes
# removed) and, after a tab, its description, one a line, then a line holding only the
# character 0x1e.
#
#   nu --no-std-lib --config CONFIG nu_driver.nu CASES
#
# CONFIG loads the completion scripts; nushell reads it before the driver runs.
def plain [value: string] {
  let word = ($value | str replace -r ' $' '')
  if ($word | str starts-with '`') { return ($word | str substring 1..-2) }
  if ($word | str starts-with "'") or ($word | str starts-with '"') { return ($word | from nuon) }
  $word
}

def main [cases: string] {
  for line in (open --raw $cases | lines) {
    for offer in ($line | commandline complete -d) {
      let description = ($offer.description? | default '')
      print ((plain $offer.value) + (if $description == '' { '' } else { "\t" + $description }))
    }
    print (char -u '1e')
  }
}
