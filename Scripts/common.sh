# shellcheck shell=bash
# Sourced by the other scripts.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# build PRESET [TARGET...]
build() {
    local preset=$1 folder=$root/build
    shift
    [ "$preset" = default ] || folder=$root/build-$preset
    [ -f "$folder/build.ninja" ] || cmake -S "$root" --preset "$preset" >&2
    ninja -C "$folder" "$@" >&2
}

# wait_until DESCRIPTION COMMAND...: gives up after a minute.
wait_until() {
    local description=$1 deadline=$((SECONDS + 60))
    shift
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS > deadline)); then
            echo "$description did not come up" >&2
            return 1
        fi
        sleep 0.02
    done
}

# start_sound_server FOLDER: starts, as a background job, a sound server that plays to nowhere, and points clients at it.
start_sound_server() {
    export PULSE_SERVER=unix:$1/pulse.socket
    PULSE_RUNTIME_PATH=$1/pulse PULSE_STATE_PATH=$1/pulse setpriv --pdeathsig KILL \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --realtime=no --disable-shm=yes \
        --load="module-null-sink sink_name=output format=float32le rate=48000 channels=2 norewinds=1" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$1/pulse.socket" >"$1/pulse.log" 2>&1 &
    wait_until "The sound server" pactl info
}
