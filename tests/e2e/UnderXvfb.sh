#!/bin/sh
# Runs a test executable on a virtual X display of its own with a real window
# manager (openbox) and notification area (trayer) on it. Without Xvfb or
# trayer the executable still runs, told what is missing, so that its tests
# skip with the reason; without openbox, xdotool or xprop only the tests that
# need a window manager or clicks from outside skip.
test_exe="$1"
shift
missing=""
command -v Xvfb >/dev/null 2>&1 || missing="$missing xvfb"
command -v trayer >/dev/null 2>&1 || missing="$missing trayer"
if [ -n "$missing" ]; then
  IXA_E2E_MISSING="not installed:$missing" QT_QPA_PLATFORM=offscreen exec "$test_exe" "$@"
fi

desktop_missing=""
command -v openbox >/dev/null 2>&1 || desktop_missing="$desktop_missing openbox"
command -v xdotool >/dev/null 2>&1 || desktop_missing="$desktop_missing xdotool"
command -v xprop >/dev/null 2>&1 || desktop_missing="$desktop_missing x11-utils"
if [ -n "$desktop_missing" ]; then
  IXA_DESKTOP_MISSING="not installed:$desktop_missing"
  export IXA_DESKTOP_MISSING
fi

work=$(mktemp -d)
server=""
tray=""
wm=""
cleanup() {
  [ -n "$tray" ] && kill "$tray" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The server picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
if [ -z "$desktop_missing" ]; then
  # The system's configuration (Alt+F4 closes), never the user's own.
  config=/etc/xdg/openbox/rc.xml
  [ -r "$config" ] || config=/dev/null
  openbox --sm-disable --config-file "$config" >"$work/openbox.log" 2>&1 &
  wm=$!
fi
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
  --transparent false >"$work/trayer.log" 2>&1 &
tray=$!
# Let the window manager and the notification area take their selections
# before the tests look for them.
sleep 1

QT_QPA_PLATFORM=xcb "$test_exe" "$@"
rc=$?
exit $rc
