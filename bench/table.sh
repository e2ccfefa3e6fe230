#!/usr/bin/env bash
# Prints the speed table of bench/README.md from this build's benchmarks: each row runs its
# benchmarks once (google-benchmark's repetitions give the median and range) and prints the
# figure, its reference and the ratio.
#   bench/table.sh BUILD_DIR        (./brisk bench builds release and runs it)
set -euo pipefail
BUILD=${1:?usage: table.sh BUILD_DIR}
REPS=${BRISK_BENCH_REPETITIONS:-3}

# median_ms BINARY FILTER: the median real time in ms over $REPS repetitions, then the range.
median_ms() {
  "$BUILD/bench/$1" --benchmark_filter="$2" --benchmark_repetitions="$REPS" \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"/ && $1 !~ /_(mean|median|stddev|cv)"$/ {
      t = $3; u = $5
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      print t
    }' | sort -g | awk '{ v[++n] = $1 } END {
      if (n == 0) { print "- - -"; exit }
      printf "%.6f %.6f %.6f\n", v[int((n + 1) / 2)], v[1], v[n]
    }'
}

# one_decimal MS: a reference's figure for a label.
one_decimal() { awk -v a="$1" 'BEGIN { if (a == "-") print a; else printf "%.1f", a }'; }

row() {  # row LABEL FIGURE_MS_TRIPLE REFERENCE_LABEL REFERENCE_MS GOAL
  read -r m lo hi <<<"$2"
  local ratio="-"
  if [[ "$4" != "-" && "$m" != "-" ]]; then ratio=$(awk -v a="$m" -v b="$4" 'BEGIN { printf "%.2f", a / b }'); fi
  # Below 0.1 ms the figure is given in microseconds.
  local figure="-"
  if [[ "$m" != "-" ]]; then
    figure=$(awk -v a="$m" -v b="$lo" -v c="$hi" 'BEGIN {
      if (a < 0.1) printf "%.2f us (%.2f-%.2f)", a * 1e3, b * 1e3, c * 1e3
      else printf "%.3f ms (%.3f-%.3f)", a, b, c }')
  fi
  printf '| %s | %s | %s | %s | %s |\n' "$1" "$figure" "$3" "$ratio" "$5"
}

# The machine is shared: the load around the table is part of its figures.
echo "$(date -u '+%Y-%m-%d %H:%M') UTC, $(nproc) cores, load average (1, 5, 15 min) $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| figure | median (range) of $REPS | reference | ratio | goal |"
echo "|---|---|---|---|---|"
curl=$(median_ms app/bench_app_first_visit 'BM_CurlFetchesTheSameResources')
read -r curlMs _ <<<"$curl"
row "first main-menu visit, 100 new competitions, paced" "$(median_ms app/bench_app_first_visit 'BM_FirstVisitToOpenCompReady/1')" \
  "curl, same 101 resources $(one_decimal "$curlMs") ms" "$curlMs" "≤ 1.5"
row "first main-menu visit, 100 new competitions, headless" "$(median_ms app/bench_app_first_visit 'BM_FirstVisitToOpenCompReady/0')" \
  "curl $(one_decimal "$curlMs") ms" "$curlMs" "-"
paced=$(median_ms app/bench_app_menu_load 'BM_MenuLoadToOpenCompReady/1')
unpaced=$(median_ms app/bench_app_menu_load 'BM_MenuLoadToOpenCompReady/0')
decode=$(median_ms app/bench_app_menu_load 'BM_DecodeThePicturesAlone')
read -r decodeMs _ <<<"$decode"
row "second visit (100 cached), paced" "$paced" "decoding alone $(one_decimal "$decodeMs") ms" "$decodeMs" "≤ 1.5"
row "second visit (100 cached), headless" "$unpaced" "decoding alone $(one_decimal "$decodeMs") ms" "$decodeMs" "-"
row "a frame with 1,000 counting cards, headless" \
  "$(median_ms app/bench_app_cards 'BM_CountingCardsFrame/cards:1000/clockStepMs:16/counting:1$')" "a frame, 16.7 ms" 16.667 "≤ 0.33 ms"
row "1,000 changing labels, software renderer offscreen" \
  "$(median_ms engine/bench_engine_frame 'BM_OffscreenThousandChangingLabels/textSize:100$')" "a frame, 16.7 ms" 16.667 "≤ 5 ms"
row "the same at the largest text size (each changed label fitted)" \
  "$(median_ms engine/bench_engine_frame 'BM_OffscreenThousandChangingLabels/textSize:150$')" "a frame, 16.7 ms" 16.667 "≤ 5 ms"
row "longest frame gap around a sign-up's password hash, paced" \
  "$(median_ms app/bench_app_password 'BM_SignUpFrames')" "a frame, 16.7 ms" 16.667 "≤ 33 ms"
row "longest frame gap around a password change's two hashes, paced" \
  "$(median_ms app/bench_app_password 'BM_PasswordChangeFrames')" "a frame, 16.7 ms" 16.667 "≤ 33 ms"
row "a frame with one changed setting (the main thread's share)" \
  "$(median_ms platform/bench_platform 'BM_SettingsSetChanged')" "-" "-" "-"
row "the same change written to disk (the writer thread: whole file, fsync)" \
  "$(median_ms platform/bench_platform 'BM_SettingsChangeWrittenToDisk')" "-" "-" "-"
row "a card's nine-key hand-over (its settings writes)" \
  "$(median_ms platform/bench_platform 'BM_SettingsNineKeyHandOver')" "-" "-" "≤ 1 ms"
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
