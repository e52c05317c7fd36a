#!/usr/bin/env bash
# A person moves the real messenger's window by its title bar and closes it, on a display with the
# openbox window manager (run through scripts/with-xvfb --openbox), against the fake service on
# loopback: the window follows the drag, the close button and Alt+F4 leave it minimised, and the
# program keeps running.
#   frame_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"' || fail "no window manager on the display"

start_fake_service

start_palvex
xdotool windowactivate --sync "$win" || fail "the window manager did not activate the window"
wait_for 'grep -q "main window page:" "$log" 2> /dev/null' || fail "no page"
sleep 1

geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }
minimised() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
geometry
x0=$X y0=$Y w0=$WIDTH
import -window root "$shots/frame_before_move_${scale}.png" || fail "screenshot"

# (d) a drag on the title bar, away from the logo and the buttons, in small steps as a hand makes it;
# left and down, so that the close button stays on the screen
from_x=$(( x0 + w0 / 2 )) from_y=$(( y0 + $(scaled 14) ))
xdotool mousemove "$from_x" "$from_y"
sleep 0.3
xdotool mousedown 1
for i in $(seq 1 10); do
    xdotool mousemove $(( from_x - 8 * i )) $(( from_y + 10 * i ))
    sleep 0.1
done
xdotool mouseup 1
wait_for 'geometry; [[ $X -ne $x0 ]]' || fail "the window did not move"
sleep 0.5
geometry
(( X >= x0 - 83 && X <= x0 - 77 && Y >= y0 + 97 && Y <= y0 + 103 )) || fail "moved to $X,$Y from $x0,$y0 instead of by -80,100"
(( X + WIDTH <= 1280 )) || fail "the close button left the screen"
import -window root "$shots/frame_moved_${scale}.png" || fail "screenshot"

# the close button: minimised, never quit
xdotool mousemove $(( X + WIDTH - $(scaled 22) )) $(( Y + $(scaled 14) ))
sleep 0.3
xdotool click 1
wait_for minimised || fail "the close button did not minimise the window"
kill -0 "$pid" || fail "the close button ended the program"
sleep 0.5
import -window root "$shots/frame_closed_${scale}.png" || fail "screenshot"

# back, then the window manager's close (openbox binds Alt+F4): minimised again
xdotool windowactivate --sync "$win" || fail "the window did not come back"
wait_for '! minimised' || fail "still minimised"
sleep 0.5
xdotool key alt+F4
wait_for minimised || fail "Alt+F4 did not minimise the window"
sleep 1
kill -0 "$pid" || fail "Alt+F4 ended the program"
grep -q "main window page:" "$log" || fail "no log"

kill -TERM "$pid"
wait "$pid"
pid=""
echo "frame end-to-end: ok (screenshots in $shots)"
