# Types each line of a cases file into a real interactive shell (bash, zsh or fish)
# through a pseudo-terminal, presses Tab once, and prints the command line as it then
# stands, exactly, followed by a line holding only the character 0x1e: what a user would
# see land on the line.
#
#   zsh -f tab_driver.zsh bash CASES WORKDIR REMOVED_BREAKS FILE...
#       bash with FILE... sourced (the completion scripts, or bash-completion itself),
#       then every character of REMOVED_BREAKS taken out of COMP_WORDBREAKS;
#   zsh -f tab_driver.zsh zsh CASES WORKDIR FPATH_DIR...
#       zsh with FPATH_DIR... first on fpath, then compinit;
#   zsh -f tab_driver.zsh fish CASES WORKDIR
#       fish, finding the completions through XDG_DATA_DIRS, which the caller sets.
#   zsh -f tab_driver.zsh nu|elvish|xonsh CASES WORKDIR FILE...
#       nushell (the program NU names), elvish or xonsh with each FILE loaded at start.
#
# WORKDIR, empty, becomes the shell's HOME (and zsh's ZDOTDIR), so no rc file of the
# user is read; the shell starts in the current folder. With DRV_HOME set, that folder is
# the shell's HOME instead and the shell starts as it would for its user there, reading
# the start-up files the user's set-up wrote (the FILE and FPATH_DIR arguments are then
# left out): the driver adds only its key. After Tab a key bound by the
# driver writes the line to a file, clears it and prints a marker; every wait is for a
# marker, never for a fixed time; the test's timeout ends a shell that hangs.
zmodload zsh/zpty || exit 1
kind=$1 cases=$2 workdir=$3
shift 3
home=${DRV_HOME:-$workdir}

case $kind in
bash)
  removed=$1
  shift
  {
    [[ -n $DRV_HOME ]] && print -r -- '[[ -f ~/.bashrc ]] && source ~/.bashrc'
    for file in "$@"; do print -r -- "source ${(q)file}"; done
    [[ -n $removed ]] && print -r -- "COMP_WORDBREAKS=\${COMP_WORDBREAKS//[${(q)removed}]/}"
    <<'EOF'
drv_count=0
drv_report() {
  ((drv_count++))
  printf '%s\n' "$READLINE_LINE" >~/line.$drv_count
  READLINE_LINE= READLINE_POINT=0
  printf '<done %d>' "$drv_count"
}
bind -x '"\C-xz": drv_report'
PS1='$ '
printf '<started>'
EOF
  } >$workdir/drv.bashrc
  start="HOME=${(q)home} TERM=xterm COLUMNS=200 LINES=100 bash --noprofile --rcfile ${(q)workdir}/drv.bashrc -i"
  ;;
zsh)
  if [[ -n $DRV_HOME ]]; then
    print -r -- '[[ -f ~/.zshenv ]] && source ~/.zshenv' >$workdir/.zshenv
  else
    print -r -- 'skip_global_compinit=1' >$workdir/.zshenv
  fi
  {
    if [[ -n $DRV_HOME ]]; then
      print -r -- '[[ -f ~/.zshrc ]] && source ~/.zshrc'
    else
      print -r -- "fpath=(${(j: :)${(@q)@}} \$fpath)"
      print -r -- 'autoload -Uz compinit && compinit -u -d ~/.zcompdump'
    fi
    <<'EOF'
integer drv_count=0
drv-report() {
  (( drv_count++ ))
  print -r -- "$BUFFER" >~/line.$drv_count
  BUFFER=
  zle -M "<done $drv_count>"
}
zle -N drv-report
bindkey '^Xz' drv-report
PS1='%% '
zle-line-init() {
  if [[ -z $drv_started ]]; then
    drv_started=1
    zle -M '<started>'
  fi
}
zle -N zle-line-init
EOF
  } >$workdir/.zshrc
  start="HOME=${(q)home} ZDOTDIR=${(q)workdir} TERM=xterm COLUMNS=200 LINES=100 zsh -i"
  ;;
fish)
  <<'EOF' >$workdir/init.fish
set -g drv_count 0
function drv_report
    set drv_count (math $drv_count + 1)
    commandline >~/line.$drv_count
    commandline ''
    echo "<done $drv_count>"
end
bind \cxz drv_report
function fish_greeting; end
function fish_prompt; echo '$ '; end
echo '<started>'
EOF
  start="HOME=${(q)home} TERM=xterm COLUMNS=200 LINES=100 fish -i -C ${(q)${:-source $workdir/init.fish}}"
  [[ -z $DRV_HOME ]] && start="XDG_CONFIG_HOME=${(q)workdir}/.config XDG_DATA_HOME=${(q)workdir}/.local/share $start"
  ;;
nu)
  {
    for file in "$@"; do print -r -- "source ${(qqq)file}"; done
    <<'EOF'
$env.config.show_banner = false
$env.PROMPT_COMMAND = {|| '$ ' }
$env.PROMPT_COMMAND_RIGHT = {|| '' }
$env.PROMPT_INDICATOR = ''
$env.drv_count = 0
def --env drv-report [] {
  $env.drv_count += 1
  commandline | save -f ($env.HOME | path join $"line.($env.drv_count)")
  commandline edit -r ''
  print -n $"<done ($env.drv_count)>"
}
$env.config.keybindings ++= [{name: drv_report, modifier: control, keycode: char_x, mode: [emacs],
  event: {send: executehostcommand, cmd: 'drv-report'}}]
print -n '<started>'
EOF
  } >$workdir/config.nu
  : >$workdir/env.nu
  if [[ -n $DRV_HOME ]]; then
    start="HOME=${(q)home} TERM=xterm COLUMNS=200 LINES=100 ${(q)NU} -e ${(q)${:-source '$workdir/config.nu'}}"
  else
    start="HOME=${(q)workdir} XDG_CONFIG_HOME=${(q)workdir}/.config TERM=xterm COLUMNS=200 LINES=100 ${(q)NU} --no-std-lib --config ${(q)workdir}/config.nu --env-config ${(q)workdir}/env.nu"
  fi
  key=$'\C-x'
  ;;
elvish)
  {
    q="'"
    [[ -n $DRV_HOME ]] && print -r -- 'use path; if (path:is-regular ~/.config/elvish/rc.elv) { eval (slurp < ~/.config/elvish/rc.elv) }'
    for file in "$@"; do print -r -- "eval (slurp < '${file//$q/$q$q}')"; done
    <<'EOF'
set edit:prompt = { put '$ ' }
set edit:rprompt = { put '' }
var drv-count = 0
fn drv-report {
  set drv-count = (+ $drv-count 1)
  print $edit:current-command > ~/line.$drv-count
  set edit:current-command = ''
  edit:notify '<done '$drv-count'>'
}
# A lone candidate that must be quoted is shown in the completion menu, not yet
# inserted: the user accepts it, as Enter would.
set edit:insert:binding[Ctrl-X] = { drv-report }
set edit:completion:binding[Ctrl-X] = { edit:completion:accept; drv-report }
# drv-offers CASES OUT: each line's words as elvish reads them (an open quote read as
# closed; a line ending in a blank has an empty last word) handed to the line's program's
# arg-completer, as elvish's Tab hands them; each candidate's stem that begins with the
# word at the cursor (elvish's own filter, which drops the rest) a line, then 0x1e.
fn drv-offers {|cases out|
  use str
  var offers = []
  for line [(from-lines < $cases)] {
    var words = $nil
    for closing ['' "'" '"'] {
      if (eq $words $nil) { try { set words = [(eval 'put '$line$closing)] } catch { } }
    }
    if (str:has-suffix $line ' ') { set words = [$@words ''] }
    if (has-key $edit:completion:arg-completer $words[0]) {
      for c [($edit:completion:arg-completer[$words[0]] $@words)] {
        if (str:has-prefix $c[stem] $words[-1]) { set offers = [$@offers $c[stem]] }
      }
    }
    set offers = [$@offers "\x1e"]
  }
  print (str:join "\n" $offers)"\n" > $out
  echo '<offers done>'
}
echo '<started>'
EOF
  } >$workdir/rc.elv
  start="HOME=${(q)home} TERM=xterm COLUMNS=200 LINES=100 elvish -rc ${(q)workdir}/rc.elv -sock ${(q)workdir}/sock -db ${(q)workdir}/db"
  [[ -z $DRV_HOME ]] && start="XDG_CONFIG_HOME=${(q)workdir}/.config XDG_DATA_HOME=${(q)workdir}/.local/share $start"
  key=$'\C-x'
  ;;
xonsh)
  {
    for file in "$@"; do print -r -- "source ${(qqq)file}"; done
    <<'EOF'
$PROMPT = '$ '
$RIGHT_PROMPT = ''
$XONSH_HISTORY_BACKEND = 'dummy'
$UPDATE_COMPLETIONS_ON_KEYPRESS = False
$COMPLETIONS_DISPLAY = 'single'
drv_count = [0]

@events.on_ptk_create
def drv_bindings(bindings, **kw):
    import asyncio
    from prompt_toolkit.application import get_app, run_in_terminal

    # Tab starts completion in the background, after the keys already typed are handled:
    # the report looks again until the completion has shown (a lone candidate is put on
    # the line at once, several open a menu).
    def report(typed, tries):
        buffer = get_app().current_buffer
        if buffer.text == typed and buffer.complete_state is None and tries < 3000:
            asyncio.get_event_loop().call_later(0.01, report, typed, tries + 1)
            return
        drv_count[0] += 1
        with open(f"{$HOME}/line.{drv_count[0]}", "w") as out:
            out.write(buffer.text + "\n")
        buffer.reset()
        run_in_terminal(lambda: print(f"<done {drv_count[0]}>"))

    @bindings.add("f12")
    def drv_report(event):
        report(event.current_buffer.text, 0)

    # F11: the report at once, for a line typed without Tab (DRV_TIMES).
    @bindings.add("f11")
    def drv_report_now(event):
        report(event.current_buffer.text, 3000)

print('<started>')
EOF
  } >$workdir/rc.xsh
  if [[ -n $DRV_HOME ]]; then
    # xonsh's own rc files, this one last; --rc would leave out its rc.d folders.
    start="HOME=${(q)home} XONSHRC=/etc/xonsh/xonshrc:${(q)home}/.config/xonsh/rc.xsh:${(q)home}/.xonshrc:${(q)workdir}/rc.xsh TERM=xterm COLUMNS=200 LINES=100 xonsh -i"
  else
    start="HOME=${(q)workdir} XDG_CONFIG_HOME=${(q)workdir}/.config XDG_DATA_HOME=${(q)workdir}/.local/share TERM=xterm COLUMNS=200 LINES=100 xonsh --rc ${(q)workdir}/rc.xsh -i"
  fi
  # F12: xonsh takes Ctrl-X as the start of keys of its own.
  key=$'\e[24~' plain_key=$'\e[23~'
  ;;
*)
  print -u2 "unknown shell: $kind"
  exit 2
  ;;
esac

zpty drv "$start" || exit 1
: ${key:=$'\C-xz'}
# Reads until the shell prints the marker $1. nushell and elvish ask the terminal where
# its cursor is (ESC [ 6 n) and wait for the answer: the driver answers as a terminal
# would, the cursor at the top left.
drv_wait() {
  local chunk
  while zpty -r drv chunk "*(${(b)1}|"$'\e'"\[6n)*"; do
    [[ $chunk == *$1* ]] && return 0
    zpty -w -n drv $'\e[1;1R'
  done
  return 1
}
drv_wait '<started>' || exit 1

# DRV_OFFERS set (elvish): no Tab; the offers for every line of CASES, from drv-offers.
if [[ -n $DRV_OFFERS ]]; then
  zpty -w drv "drv-offers ${(q)cases} ${(q)workdir}/offers"$'\r'
  drv_wait '<offers done>' || exit 1
  print -rn -- "$(<$workdir/offers)"$'\n'
  zpty -d drv
  exit 0
fi

# DRV_TIMES set: each line is also typed once without Tab, and the milliseconds from the
# keys written to the line reported, with Tab and without, go to standard error.
zmodload zsh/datetime
integer n=0
float start_tab start_plain plain
while IFS= read -r line; do
  if [[ -n $DRV_TIMES ]]; then
    (( n++ ))
    start_plain=$EPOCHREALTIME
    zpty -w -n drv "$line${plain_key:-$key}"
    drv_wait "<done $n>" || exit 1
    (( plain = (EPOCHREALTIME - start_plain) * 1000 ))
  fi
  (( n++ ))
  start_tab=$EPOCHREALTIME
  zpty -w -n drv "$line"$'\t'"$key"
  drv_wait "<done $n>" || exit 1
  [[ -n $DRV_TIMES ]] && printf '%.1f %.1f\n' $(( (EPOCHREALTIME - start_tab) * 1000 )) $plain >&2
  # Only the line break the shell wrote after the line is dropped: a trailing space stays.
  line=$(<$home/line.$n)
  print -r -- "$line"
  print -r -- $'\x1e'
done <$cases
zpty -d drv
