# What zsh's completion offers at the end of command lines, as a user gets it
# by pressing Tab: an interactive zsh in a pseudo-terminal (zsh/zpty), with
# compinit and the completion folder, types each line and a Tab. Every
# completion function adds its matches through compadd, which is wrapped to
# print them.
# usage: zsh -f zsh_complete.zsh FOLDER LINE...
#   FOLDER  the folder of the completion function (put first in fpath)
#   prints, for each LINE, one line: its matches, sorted, separated by blanks
zmodload zsh/zpty || exit 1
folder=$1
shift
zpty shell zsh -f -i

# upto TEXT: reads the shell's output until TEXT has come, into $got.
upto() {
  local chunk
  integer tries=0
  got=
  while (( tries++ < 500 )); do
    if zpty -r -t shell chunk; then
      got+=$chunk
      [[ $got == *$1* ]] && return 0
    else
      sleep 0.02
    fi
  done
  print -u2 "no '$1' from the shell; it said: $got"
  exit 1
}

# The markers printed are computed, so that the echo of the typed command
# never matches them.
zpty -w shell "PROMPT='%% '; fpath=(${(q)folder} \$fpath); autoload -Uz compinit; compinit -u -D; print READY-\$((6*7))"
upto READY-42
zpty -w shell 'compadd() {
  if [[ " $* " == *" -"[OAD]* ]]; then builtin compadd "$@"; return; fi
  local -a hits
  builtin compadd -A hits "$@"
  print -rl -- "<<<"${^hits}">>>"
  builtin compadd "$@"
}; print READY-$((6*8))'
upto READY-48
integer case=0
for line in "$@"; do
  (( case++ ))
  upto '% '
  zpty -w -n shell "$line"$'\t'
  # Empty the line once completed (keys are read in turn), and mark the case's end.
  zpty -w -n shell $'\C-u'
  zpty -w shell "print DONE-\$(( $case * 1000 ))"
  upto "DONE-$(( case * 1000 ))"
  print -r -- ${(j: :)${(ou)${(M)${(s:<<<:)got}:#*>>>*}%%>>>*}}
done
zpty -d shell
