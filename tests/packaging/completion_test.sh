#!/usr/bin/env bash
# Sources the bash completion script and checks what it offers on a few
# command lines, in a folder of known files.
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir examples exports
# A file named -h would match "-?" taken for a pattern.
touch -- example.xml 'ex tra.xml' other.xml -h

source "$script"
complete -p varnolt-analyzer | grep -q -- '-F _varnolt_analyzer' || { echo "not registered"; exit 1; }

# What the script offers for the words after the program name, as bash
# splits them (at "=" too), the last word being the one completed; sorted,
# one to a line.
offers() {
  COMP_WORDS=(varnolt-analyzer "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _varnolt_analyzer varnolt-analyzer "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null || true
  if ((${#COMPREPLY[@]})); then printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort; fi
}

failed=0
check() {  # expected words... -- command line words...
  local expected=() words=()
  while [[ $1 != -- ]]; do expected+=("$1"); shift; done
  shift
  words=("$@")
  local want got
  want=$(if ((${#expected[@]})); then printf '%s\n' "${expected[@]}" | LC_ALL=C sort; fi)
  got=$(offers "${words[@]}")
  if [[ "$got" != "$want" ]]; then
    printf 'for "%s": offered [%s], expected [%s]\n' "${words[*]}" "${got//$'\n'/, }" "${want//$'\n'/, }"
    failed=1
  fi
}

check --colums -- --co
check --file --forecast --format -- --f
check example.xml examples exports 'ex tra.xml' -- -f ex
check example.xml examples exports 'ex tra.xml' -- --file = ex
check '-?' -- -f x.xml '-?'
check -- -c ''
check -- --colums = ''
check -- -s ''
check -c -- -f x.xml -c
check --pace-weeks --pause --period -- -s 01/01/2026 --p
check today yesterday this-week last-week this-month last-month this-year last-year -- --period = ''
check this-week this-month this-year -- --period = this
check last-week last-month last-year -- --period last
check -- --period = 2026-
check csv html json jsonl text xlsx -- -f x.xml -o ''
check json jsonl -- -f x.xml --format = j
check jsonl -- -o jsonl
check --forecast --format -- --fo
check --depth -- --d
check --all --as-of -- -f x.xml --a
check --summary -- -f x.xml --su
check --help --history -- --h
check --verbose --version -- --ve
check -- --depth = ''
check -- --depth ''
check month week -- --history = ''
check week -- -f x.xml --history = w
check month -- --history m
check -- --history = year
check forecast history tasks totals -- -f x.xml -o csv --table = ''
check forecast -- --table f
check totals tasks -- --table t
check --table --task --threads -- -o csv --t
check --threads -- --th
check -- --threads = ''
check --sort --start --summary -- --s
check --open -- -f x.xml --o
check -- --task = ''
check -- --task Ho
check completed date hours remaining name -completed -date -hours -remaining -name -- --sort = ''
check -hours -- --sort = -h
check remaining -- --sort r
check --pace-weeks --pause --period -- --forecast --p
check -- --forecast --pace-weeks = ''
check -- --forecast --as-of ''
exit $failed
