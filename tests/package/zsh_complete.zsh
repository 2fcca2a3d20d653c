# Prints, one a line, the candidates zsh's completion system offers for a command line, as an
# interactive zsh on a pseudo-terminal computes them when Tab is pressed.
#   zsh -f tests/package/zsh_complete.zsh FPATH_FOLDER 'kelvaro li'
zmodload zsh/zpty
zpty shell zsh -f -i
local out line
zpty -w shell "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D; PROMPT=;" \
  "bindkey '^I' complete-word; zstyle ':completion:*' menu no"
# Each candidate goes out as a line of its own (the marker is split so that the terminal's echo
# of this definition never reads as one), and the shell ends once the completion is done.
zpty -w shell 'compadd() { if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then' \
  'builtin compadd "$@"; return $?; fi; local -a hits; builtin compadd -A hits "$@"; local h;' \
  'for h in $hits; do echo -E - "CAND""IDATE:$h"; done; }'
zpty -w shell "comppostfuncs=(completion_done); completion_done() { echo -E - 'COMPLETION''-DONE'; exit }"
zpty -w shell "$2"$'\t'
zpty -r shell out '*COMPLETION-DONE*'
for line in ${(f)out}; do
  line=${line%$'\r'}
  [[ $line == *CANDIDATE:* ]] && print -r -- "${line##*CANDIDATE:}"
done
zpty -d shell
