#!/usr/bin/env bash
# Completes kelvaro command lines in bash, zsh and fish, each shell finding the completion where
# its package looks for it under KELVARO_COMPLETION_PREFIX (an installed prefix such as /usr, with
# bin/kelvaro and share/; by default one made of the source tree's data/completions), and checks
# what they offer.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=${KELVARO_COMPLETION_PREFIX:-}
if [ -z "$prefix" ]; then
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro-completion.XXXXXX")
  trap 'rm -rf "$prefix"' EXIT
  share=$prefix/share
  # fish completes only commands it finds on PATH.
  mkdir -p "$prefix/bin"
  printf '#!/bin/sh\n' >"$prefix/bin/kelvaro"
  chmod +x "$prefix/bin/kelvaro"
  completions=$here/../../data/completions
  mkdir -p "$share/bash-completion/completions" "$share/zsh/vendor-completions" \
    "$share/fish/vendor_completions.d"
  ln -s "$completions/kelvaro.bash" "$share/bash-completion/completions/kelvaro"
  ln -s "$completions/_kelvaro" "$share/zsh/vendor-completions/_kelvaro"
  ln -s "$completions/kelvaro.fish" "$share/fish/vendor_completions.d/kelvaro.fish"
fi
share=$prefix/share
export PATH=$prefix/bin:$PATH
failures=0

bash_complete() {  # the words bash-completion's loader finds for the line $1
  XDG_DATA_DIRS=$share bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    __load_completion kelvaro || exit 1
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$1 COMP_POINT=${#1}
    function=$(complete -p kelvaro | sed -E "s/.*-F ([^ ]+).*/\1/")
    "$function" kelvaro "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' complete "$1"
}
zsh_complete() {
  timeout 20 zsh -f "$here/zsh_complete.zsh" "$share/zsh/vendor-completions" "$1"
}
fish_complete() {  # fish reads vendor completions from $XDG_DATA_DIRS; no user's own config
  local home
  home=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro-fish.XXXXXX")
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_DATA_DIRS=$share \
    fish -c 'complete -C $argv[1]' "$1" | cut -f1
  rm -rf "$home"
}

tabs="All Code Email Emoji Files Large Pinned Text URL"
keys_with_the=theme
for shell in bash zsh fish; do
  check() {  # check LINE EXPECTED: the sorted candidates, joined by spaces
    local got
    got=$("${shell}_complete" "$1" | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" = "$2" ]; then
      echo "  ok   $shell: kelvaro${1#kelvaro} -> $got"
    else
      echo "  FAIL $shell: '$1' offers '$got', not '$2'"
      failures=$((failures + 1))
    fi
  }
  check "kelvaro li" "list"
  check "kelvaro list --tab " "$tabs"
  check "kelvaro list --tab ur" "URL"
  check "kelvaro defaults write th" "$keys_with_the"
  check "kelvaro defaults write theme " "--array --bool --int --string"
  check "kelvaro private " "off on"
  check "kelvaro --vers" "--version"
done
exit $((failures > 0))
