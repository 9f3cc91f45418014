#!/bin/sh
# Runs the real game in a window under Xvfb through smoke.script and checks the screenshot.
#   smoke.sh NERILUNE PNG_CHECK SCRIPT WORK_DIR
set -eu
nerilune=$1 check=$2 script=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
# Software GL works everywhere; no sound card is needed.
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" \
  "$nerilune" --script "$script" --window --data-dir "$work" >"$work/run.txt" 2>&1 || {
  cat "$work/run.txt"
  echo "smoke: the scripted run failed"
  exit 1
}
cat "$work/run.txt"
# Where the points label sits, from the run's own object dump.
rect=$(sed -n 's/^ *score_label \[ui \([-0-9.]*\) \([-0-9.]*\) \([0-9.]*\)x\([0-9.]*\).*/\1 \2 \3 \4/p' \
  "$work/run.txt" | head -n 1)
if [ -z "$rect" ]; then
  echo "smoke: score_label is not in the object dump"
  exit 1
fi
# shellcheck disable=SC2086
exec "$check" "$work/smoke.png" 720 1280 $(printf '%s\n' $rect | cut -d. -f1)
