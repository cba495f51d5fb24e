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
#
# WORKDIR, empty, becomes the shell's HOME (and zsh's ZDOTDIR), so no rc file of the
# user is read; the shell starts in the current folder. After Tab a key bound by the
# driver writes the line to a file, clears it and prints a marker; every wait is for a
# marker, never for a fixed time; the test's timeout ends a shell that hangs.
zmodload zsh/zpty || exit 1
kind=$1 cases=$2 workdir=$3
shift 3

case $kind in
bash)
  removed=$1
  shift
  {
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
  } >$workdir/.bashrc
  start="HOME=${(q)workdir} TERM=xterm COLUMNS=200 LINES=100 bash --noprofile --rcfile ${(q)workdir}/.bashrc -i"
  ;;
zsh)
  print -r -- 'skip_global_compinit=1' >$workdir/.zshenv
  {
    print -r -- "fpath=(${(j: :)${(@q)@}} \$fpath)"
    print -r -- 'autoload -Uz compinit && compinit -u -d ~/.zcompdump'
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
  start="HOME=${(q)workdir} ZDOTDIR=${(q)workdir} TERM=xterm COLUMNS=200 LINES=100 zsh -i"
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
  start="HOME=${(q)workdir} XDG_CONFIG_HOME=${(q)workdir}/.config XDG_DATA_HOME=${(q)workdir}/.local/share TERM=xterm COLUMNS=200 LINES=100 fish -i -C ${(q)${:-source $workdir/init.fish}}"
  ;;
*)
  print -u2 "unknown shell: $kind"
  exit 2
  ;;
esac

zpty drv "$start" || exit 1
zpty -r drv screen '*<started>*' || exit 1

integer n=0
while IFS= read -r line; do
  (( n++ ))
  zpty -w -n drv "$line"$'\t\C-xz'
  zpty -r drv screen "*<done $n>*" || exit 1
  # Only the line break the shell wrote after the line is dropped: a trailing space stays.
  line=$(<$workdir/line.$n)
  print -r -- "$line"
  print -r -- $'\x1e'
done <$cases
zpty -d drv
