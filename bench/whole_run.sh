#!/usr/bin/env bash
# The whole program on generated outlines, in the indented and the flat
# report, beside xmllint --noout (parse only) and cat (reading the file) on
# the same files: wall time (best of a few runs) and peak memory, and how the
# time grows when the outline doubles. Exits non-zero when a target is missed.
#   bench/whole_run.sh BUILD_DIR [WORK_DIR]
# Generated files go to WORK_DIR, or to a folder of their own that goes at
# the end; those made only for the scaling go once measured.
set -euo pipefail

build="${1:?usage: bench/whole_run.sh BUILD_DIR [WORK_DIR]}"
work="${2:-}"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
runs=3
program="$build/varnolt-analyzer"
generator="$build/xml_bench"
cmake --build "$build" --target varnolt-analyzer xml_bench >/dev/null
for tool in /usr/bin/time xmllint; do
  command -v "$tool" >/dev/null || { echo "$tool not found (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

flat_dates=(-s 03/01/2026 -e 07/01/2026)

# "SECONDS KILOBYTES" of the best of $runs runs of a command, output discarded.
measure() {
  local best="" peak=0 start took kilobytes
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/time.out" "$@" >/dev/null 2>"$work/stderr.out" || {
      echo "failed: $* ($(tail -n 1 "$work/stderr.out"))" >&2
      exit 2
    }
    took=$(( $(date +%s%N) - start ))
    kilobytes=$(tail -n 1 "$work/time.out")
    [[ -z "$best" || $took -lt $best ]] && best=$took
    (( kilobytes > peak )) && peak=$kilobytes
  done
  awk -v ns="$best" -v kb="$peak" 'BEGIN { printf "%.3f %d\n", ns / 1e9, kb }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

missed=0
verdict() {  # text, condition met (0) or not
  if [[ $2 -eq 0 ]]; then echo "  met     $1"; else echo "  MISSED  $1"; missed=1; fi
}

outline() {  # generator mode, count
  local file="$work/$1-$2.xml"
  [[ -s $file ]] || "$generator" "$1" "$file" "$2"
  echo "$file"
}

declare -A seconds peak times memory sizes
row() {  # label, file, tasks, report forms to run
  local label=$1 file=$2 tasks=$3 forms=$4 bytes megabytes lint_flags=()
  bytes=$(stat -c %s "$file")
  megabytes=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
  [[ $label == chain* ]] && lint_flags=(--huge)  # xmllint refuses more than 256 levels without it
  local indented="- -" flat lint plain
  [[ $forms == *indented* ]] && indented=$(measure "$program" -f "$file")
  flat=$(measure "$program" -f "$file" "${flat_dates[@]}")
  lint=$(measure xmllint --noout "${lint_flags[@]}" "$file")
  plain=$(measure cat "$file")
  read -r "seconds[$label,indented]" "peak[$label,indented]" <<< "$indented"
  read -r "seconds[$label,flat]" "peak[$label,flat]" <<< "$flat"
  read -r "seconds[$label,xmllint]" "peak[$label,xmllint]" <<< "$lint"
  read -r "seconds[$label,cat]" "peak[$label,cat]" <<< "$plain"
  local form
  for form in indented flat xmllint cat; do
    if [[ ${peak[$label,$form]} == - ]]; then
      times[$form]="-"
      memory[$form]="-"
    else
      times[$form]=${seconds[$label,$form]}
      memory[$form]="$(awk -v kb="${peak[$label,$form]}" -v b="$bytes" 'BEGIN { printf "%.0f (%.2fx)", kb / 1024, kb * 1024 / b }')"
    fi
  done
  local indented_ratio="-"
  [[ ${times[indented]} != - ]] && indented_ratio=$(ratio "${times[indented]}" "${times[xmllint]}")
  printf '%-22s %9s %7s | %7s %15s | %7s %15s | %7s %15s | %6s | %8s %8s %8s\n' \
    "$label" "$tasks" "$megabytes" "${times[indented]}" "${memory[indented]}" "${times[flat]}" "${memory[flat]}" \
    "${times[xmllint]}" "${memory[xmllint]}" "${times[cat]}" "$indented_ratio" \
    "$(ratio "${times[flat]}" "${times[xmllint]}")" "$(ratio "${times[flat]}" "${times[cat]}")"
  sizes[$label]=$bytes
}

echo "Whole runs, best of $runs; seconds, peak memory in MiB (and in multiples of the file's size)."
echo "Indented: varnolt-analyzer -f FILE; flat: with ${flat_dates[*]}."
printf '%-22s %9s %7s | %7s %15s | %7s %15s | %7s %15s | %6s | %8s %8s %8s\n' \
  outline tasks MB indented memory flat memory xmllint memory cat ind/lint flat/lint flat/cat
row "realistic 200k" "$(outline outline 200000)" 200000 indented,flat
row "realistic 1M" "$(outline outline 1000000)" 1000000 indented,flat
row "chain 100k deep" "$(outline chain 100000)" 100000 flat
row "chain 2k deep" "$(outline chain 2000)" 2000 indented,flat
echo "The indented report of a chain prints 3 spaces of indent a level on every line, so its size grows"
echo "with the square of the depth (terabytes at 100,000 levels): it is measured on the 2,000-deep chain."

echo
echo "Scaling, time(2N) / time(N):"
printf '%9s %9s | %9s %9s %6s | %9s %9s %6s\n' N 2N "indented" "" ratio flat "" ratio
scaling_met=0
for n in 50000 100000 200000 400000; do
  small=$(outline outline "$n")
  large=$(outline outline $(( 2 * n )))
  small_indented=$(measure "$program" -f "$small")
  large_indented=$(measure "$program" -f "$large")
  small_flat=$(measure "$program" -f "$small" "${flat_dates[@]}")
  large_flat=$(measure "$program" -f "$large" "${flat_dates[@]}")
  small_indented=${small_indented% *} large_indented=${large_indented% *}
  small_flat=${small_flat% *} large_flat=${large_flat% *}
  indented_step=$(ratio "$large_indented" "$small_indented")
  flat_step=$(ratio "$large_flat" "$small_flat")
  printf '%9s %9s | %9s %9s %6s | %9s %9s %6s\n' "$n" $(( 2 * n )) "$small_indented" "$large_indented" \
    "$indented_step" "$small_flat" "$large_flat" "$flat_step"
  { at_most "$indented_step" 2.2 && at_most "$flat_step" 2.2; } || scaling_met=1
  # The larger file is the smaller one of the next step; the outlines that
  # other parts use stay.
  [[ $n -eq 200000 ]] || rm -f "$small"
done
rm -f "$large"

echo
echo "Targets:"
verdict "scaling ratio at most 2.2 at every step, both report forms" $scaling_met
memory_met=0
# The 2,000-deep chain is too small a file for the ratio to mean anything:
# the program's own code and libraries take more memory than the file.
for label in "realistic 200k" "realistic 1M" "chain 100k deep"; do
  for form in indented flat; do
    [[ ${peak[$label,$form]} == - ]] && continue
    at_most "$(( ${peak[$label,$form]} * 1024 ))" "$(( 3 * ${sizes[$label]} ))" || {
      memory_met=1
      echo "          $label, $form: $(ratio "$(( ${peak[$label,$form]} * 1024 ))" "${sizes[$label]}") times the file's size"
    }
  done
done
verdict "peak memory at most 3 times the file's size" $memory_met
limit=$(awk -v s="${seconds[realistic 200k,xmllint]}" 'BEGIN { printf "%.3f", 1.5 * s }')
speed_met=0
at_most "${seconds[realistic 200k,flat]}" "$limit" || speed_met=1
verdict "flat report of the 200k outline within 1.5 x xmllint's parse (${seconds[realistic 200k,flat]} s, limit $limit s)" $speed_met
exit $missed
