# Shared by the smoke tests: a private X server, and waiting for what the next step needs
# instead of for a fixed time, so that a busy machine only makes them slower. Needs Xvfb, xauth,
# xdpyinfo, xdotool, xclip and xwininfo.

# The deadline of every wait, in seconds.
SMOKE_WAIT_SECONDS="${SMOKE_WAIT_SECONDS:-60}"

# The X tools run under a time limit of their own: xclip waits for ever for a clipboard owner
# that does not answer, and any of them can block on a server that stalls, which would hang
# the test past every deadline instead of failing it.
limited() { local tool="$1"; shift; timeout 10 "$(type -P "$tool")" "$@"; }
xclip() { limited xclip "$@"; }
xdotool() { limited xdotool "$@"; }
xwininfo() { limited xwininfo "$@"; }

# Polls a command until it succeeds; false when the deadline passes.
wait_until() {
  local deadline=$((SECONDS + SMOKE_WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Starts an X server of this test's own and points DISPLAY at it. The display number is taken
# by the server itself (it refuses one in use), and the test's own cookie only opens its own
# server, so tests running side by side can never meet on one display. Stopped at exit.
SMOKE_XVFB_PID=""
start_display() {
  local folder="$1" number try
  export XAUTHORITY="$folder/Xauthority"
  : > "$XAUTHORITY"
  for try in $(seq 1 20); do
    number=$((100 + RANDOM % 800))
    xauth -q -f "$XAUTHORITY" add ":$number" . "$(mcookie)"
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp -auth "$XAUTHORITY" > "$folder/xvfb.log" 2>&1 &
    SMOKE_XVFB_PID=$!
    server_answers() { xdpyinfo -display ":$number" > /dev/null 2>&1 || ! kill -0 "$SMOKE_XVFB_PID" 2> /dev/null; }
    if wait_until server_answers && kill -0 "$SMOKE_XVFB_PID" 2> /dev/null; then
      export DISPLAY=":$number"
      return 0
    fi
    wait "$SMOKE_XVFB_PID" 2> /dev/null || true
  done
  SMOKE_XVFB_PID=""
  return 1
}
stop_display() {
  if [ -n "$SMOKE_XVFB_PID" ]; then
    kill "$SMOKE_XVFB_PID" 2> /dev/null || true
    wait "$SMOKE_XVFB_PID" 2> /dev/null || true
  fi
}

# Prints the id of a visible window whose title matches, once there is one.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
wait_window() {
  local pattern="$1" id=""
  wait_until eval 'id="$(visible_window "$pattern")"' || return 1
  echo "$id"
}
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }

# Gives a window the keyboard and waits until the X server says it has it.
focus() { wait_until timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null; }

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }

# Types a path into a file dialog's name field and confirms it. The field is reached by its
# mnemonic ("File &name:"), and Return is pressed only once the field holds the whole path, as
# read back through the clipboard; a keystroke lost on a busy machine means another try.
enter_file_name() {
  local dialog="$1" path="$2" try
  for try in 1 2 3 4 5; do
    focus "$dialog" || return 1
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers alt+n ctrl+a
    xdotool type --delay 5 "$path"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    if SMOKE_WAIT_SECONDS=10 wait_until clipboard_is "$path"; then
      xdotool key --clearmodifiers End Return
      # A completion list still open takes the first Return.
      wait_until window_gone "$dialog" && return 0
      window_gone "$dialog" || xdotool key --clearmodifiers Return
      wait_until window_gone "$dialog" && return 0
    fi
    echo "the file name did not arrive in the dialog (try $try)"
  done
  return 1
}

# The number of items in the list, as "Copy List" (Ctrl+B) puts them on the clipboard.
listed_items() {
  printf '' | xclip -selection clipboard
  xdotool key --clearmodifiers ctrl+b
  local text="" deadline=$((SECONDS + 3))
  while [ -z "$text" ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.05
    text="$(clipboard)"
  done
  if [ -z "$text" ]; then echo 0; else printf '%s\n' "$text" | grep -c .; fi
}
wait_items() {
  local main="$1" count="$2"
  wait_until eval 'focus "$main" && [ "$(listed_items)" = "$count" ]'
}
