#!/bin/sh
# Runs a command under xvfb-run. Retries when the X server itself fails to start (two test runs on
# one machine can pick the same display number at once), never when the command fails.
# XVFB_SCREEN sets the screen (1024x1024x24 unless given).
for attempt in 1 2 3; do
  err=$(mktemp)
  xvfb-run -a -s "-screen 0 ${XVFB_SCREEN:-1024x1024x24}" "$@" 2>"$err"
  rc=$?
  cat "$err" >&2
  if grep -q "Xvfb failed to start" "$err"; then
    rm -f "$err"
    echo "run_under_xvfb: the X server did not start (attempt $attempt), trying again" >&2
    sleep 1
    continue
  fi
  rm -f "$err"
  exit $rc
done
exit 1
