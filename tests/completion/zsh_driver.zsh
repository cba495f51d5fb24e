# Completes each line of a cases file in a real interactive zsh: the line is typed into
# a pseudo-terminal and Tab is pressed. Prints, for each line, the words the completion
# system offered (one a line), then the screen as it stood after Tab (each line led by
# the character 0x1f), then a line holding only the character 0x1e.
#
#   zsh -f zsh_driver.zsh CASES WORKDIR FPATH_DIR...
#
# WORKDIR, empty, becomes the shell's HOME and ZDOTDIR, so no rc file of the user is
# read; the shell starts in the current folder. Every wait is for a marker the shell
# prints, never for a fixed time; the test's timeout ends a shell that hangs.
zmodload zsh/zpty || exit 1
cases=$1 workdir=$2
shift 2

# The shell's own setup, as a user's would be: fpath, then compinit. The system zshrc
# runs compinit too, before fpath is set; skip_global_compinit keeps it from doing so.
print -r -- 'skip_global_compinit=1' >$workdir/.zshenv
{
  print -r -- "fpath=(${(j: :)${(@q)@}} \$fpath)"
  print -r -- 'autoload -Uz compinit && compinit -u -d ~/.zcompdump'
  # Never stop to ask whether a long list should be shown.
  print -r -- 'LISTMAX=100000'
  print -r -- 'PS1="%% "'
  <<'EOF'
# Records every word compadd adds, in ~/hits. A call that only asks which words match
# (-O, -A, -D) adds nothing and is passed on as it is. The words are asked for again in a
# subshell: a second compadd in the shell itself would change how the menu is drawn.
integer drv_count=0
compadd() {
  local -a head=("${(@)argv[1,${argv[(i)(-|--)]}-1]}") found
  if [[ -z ${(M)head:#-[OAD]*} ]]; then
    # Whatever compadd -O answers, found holds the words that match.
    ( builtin compadd -O found "$@"; (( $#found )) && print -rl -- "${found[@]}" >>~/hits )
  fi
  builtin compadd "$@"
}
# Bound to a key the driver presses after Tab: keeps what Tab offered and clears the line.
drv-report() {
  (( drv_count++ ))
  : >>~/hits
  mv ~/hits ~/hits.$drv_count
  BUFFER=
  zle -M "<done $drv_count>"
}
zle -N drv-report
bindkey '^Xz' drv-report
# Says once that the line editor is reading keys.
zle-line-init() {
  if [[ -z $drv_started ]]; then
    drv_started=1
    zle -M '<started>'
  fi
}
zle -N zle-line-init
EOF
} >$workdir/.zshrc

zpty drv "HOME=${(q)workdir} ZDOTDIR=${(q)workdir} TERM=xterm COLUMNS=200 LINES=100 zsh -i" || exit 1
zpty -r drv screen '*<started>*' || exit 1

integer n=0
while IFS= read -r line; do
  (( n++ ))
  zpty -w -n drv "$line"$'\t\C-xz'
  zpty -r drv screen "*<done $n>*" || exit 1
  [[ -s $workdir/hits.$n ]] && print -r -- "$(<$workdir/hits.$n)"
  for row in "${(@f)screen}"; do print -r -- $'\x1f'"$row"; done
  print -r -- $'\x1e'
done <$cases
zpty -d drv
