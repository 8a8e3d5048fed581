# Sourced by the benchmarks that time whole runs, so that every one of them
# measures alike. Each run is a process of its own that `xml_bench run`
# starts and waits for (wait4): its seconds from the fork to the wait's
# return, its peak from the same wait's resource usage, on whichever CPUs
# the benchmark itself was given. The commands are named first, each runs
# once unmeasured (which also brings its files into the page cache), then
# in rounds whose order turns by one each round, so that no command always
# follows the same one. A ratio is taken within each round and the median
# of those counts: a machine whose speed drifts moves both sides of a round
# alike.
#   source bench/rounds.sh
#   rounds_use XML_BENCH
#   new_rounds (forgets the commands named before)
#   timed KEY [--to FILE] [--small-pages] COMMAND [ARGUMENT...]
#   run_rounds N
#   median_seconds KEY; peak_kib KEY; per_round 'EXPRESSION' KEY...; spread
# The peak is the largest of the rounds'. The kernel sums a process's
# resident pages from counts kept per CPU, so a peak may be off by some
# hundreds of KiB on a machine of many CPUs; pinning the runs to one CPU
# would make it exact but would measure a program that starts no thread.

declare -A rounds_command rounds_seconds rounds_peak
rounds_keys=()

rounds_use() { rounds_bench=$1; }

new_rounds() { rounds_keys=(); }

# Names a command; its options are those of `xml_bench run`.
timed() {
  local key=$1
  shift
  rounds_keys+=("$key")
  rounds_command[$key]=$(printf '%q ' "$@")
}

# One run of the command named KEY, its "SECONDS KIB" left in
# rounds_result; a command that fails ends the benchmark.
rounds_run_once() {
  if ! rounds_result=$(eval "\"\$rounds_bench\" run ${rounds_command[$1]}"); then
    echo "failed: ${rounds_command[$1]}" >&2
    exit 2
  fi
}

run_rounds() {
  local runs=$1 count=${#rounds_keys[@]} round i key seconds kib
  for key in "${rounds_keys[@]}"; do rounds_run_once "$key"; done
  for (( round = 0; round < runs; ++round )); do
    for (( i = 0; i < count; ++i )); do
      key=${rounds_keys[(i + round) % count]}
      rounds_run_once "$key"
      read -r seconds kib <<< "$rounds_result"
      rounds_seconds[$key]+="$seconds "
      (( kib > ${rounds_peak[$key]:-0} )) && rounds_peak[$key]=$kib
    done
  done
  return 0
}

# The median of numbers, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m }'
}

median_seconds() { tr ' ' '\n' <<< "${rounds_seconds[$1]}" | grep . | median; }

peak_kib() { echo "${rounds_peak[$1]}"; }

# The EXPRESSION of awk over the seconds of each round, one a line: $1 is
# the first KEY's, $2 the second's, and so on.
per_round() {
  local expression=$1 key
  shift
  for key in "$@"; do echo "${rounds_seconds[$key]}"; done |
    awk "{ for (i = 1; i <= NF; ++i) v[NR, i] = \$i; rounds = NF; keys = NR }
      END { for (r = 1; r <= rounds; ++r) {
        line = v[1, r]; for (k = 2; k <= keys; ++k) line = line \" \" v[k, r]
        \$0 = line; print $expression } }"
}

# "MEDIAN (LEAST-MOST)" of numbers, one a line.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}

# The median alone of "MEDIAN (LEAST-MOST)", for a target.
median_of_spread() { echo "${1%% *}"; }

# The CPUs that the runs may take, as the kernel lists them.
rounds_cpus() { sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status; }

at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

missed=0
verdict() {  # text, condition met (0) or not
  if [[ $2 -eq 0 ]]; then echo "  met     $1"; else echo "  MISSED  $1"; missed=1; fi
}
