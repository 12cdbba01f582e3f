# Sourced by the end-to-end tests that listen: a PulseAudio server of the test's own whose only
# output is a null sink, and a recording of what is played to it.
require_tools pulseaudio parec python3

# start_sound_server: the server, on a socket in the test's folder, named in PULSE_SERVER. Its
# sink never rewinds: a new stream would rewrite what the sink had rendered ahead, and the
# recording, which has that part already, would miss the sound.
start_sound_server() {
  local dir="$E2E_TMP/pulse"
  mkdir -p "$dir" "$E2E_TMP/pulse-home"
  HOME="$E2E_TMP/pulse-home" PULSE_RUNTIME_PATH="$dir" pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --disable-shm=yes --use-pid-file=no --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
    --load="module-null-sink sink_name=recorded norewinds=1" >"$E2E_TMP/pulse.log" 2>&1 &
  E2E_PIDS+=($!)
  export PULSE_SERVER="unix:$dir/native"
  poll 20 "the sound server did not start" pactl_ready
}

pactl_ready() { pactl info >/dev/null 2>&1; }

# start_recording <file>: records the null sink's monitor into the file (16-bit mono samples),
# once the server has the recording stream.
start_recording() {
  # At a short latency, so that the sink renders little ahead.
  parec -d recorded.monitor --latency-msec=20 --raw --format=s16le --rate=44100 --channels=1 >"$1" 2>"$E2E_TMP/parec.log" &
  E2E_RECORDER=$!
  E2E_PIDS+=("$E2E_RECORDER")
  # Recording before the caller goes on: what is played meanwhile would be lost.
  poll 10 "the recording did not start" recording
}

recording() { [ -n "$(pactl list short source-outputs 2>/dev/null)" ]; }

stop_recording() {
  kill "$E2E_RECORDER" 2>/dev/null || true
  wait "$E2E_RECORDER" 2>/dev/null || true
  poll 10 "the recording did not stop" not_recording
}

not_recording() { ! recording; }

# heard <file>: the recording holds a sound (a few hundred samples well above silence).
heard() {
  python3 - "$1" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
loud = sum(1 for s in samples if abs(s) > 300)
sys.exit(0 if loud > 400 else 1)
PY
}
