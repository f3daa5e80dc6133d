#!/usr/bin/env bash
# `lumo-drive battle` plays whole matches without a logged error or warning, and the same seed gives the same match.
set -euo pipefail
drive=$1/lumo-drive
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {
    "$drive" battle --autopilot --report "$work/report.json" "$@"
}

# The report must meet a condition, in which `r` is the report and `p` its players.
expect() {
    python3 -c "import json, sys; r = json.load(open(sys.argv[1])); p = r['players']; sys.exit(not ($1))" \
        "$work/report.json" || { echo "does not hold: $1"; exit 1; }
}

expect_a_fought_match() {
    expect "r['finished'] and r['winner'] in ('A', 'B') and sum(x['bot'] for x in p) == 9"
    expect_everyone_fights
    expect "10 < sum(x['kills'] for x in p) <= sum(x['deaths'] for x in p)"
    expect "sum(x['abilities_used'] for x in p) > 10 and p[0]['abilities_used'] > 0"
}

expect_everyone_fights() {
    expect "r['errors_logged'] == 0 and r['warnings_logged'] == 0"
    expect "len(p) == 10 and sum(x['team'] == 'A' for x in p) == 5"
    expect "all(x['distance'] > 50 and x['shots'] > 0 and x['damage'] > 0 for x in p)"
}

# A battle played headless opens no window and no speakers: the libraries of both, and the forty under them, are
# loaded only for those, and stay out of its memory.
LD_DEBUG=files "$drive" battle --mode ffa --map Suburb --seconds 1 --report "$work/report.json" >/dev/null 2>"$work/loaded"
grep -q "file=libc.so.6" "$work/loaded"
if grep -E "file=lib(SDL2|openal)" "$work/loaded"; then
    exit 1
fi

# Under the sanitizers a game runs several times slower, so there a minute and a half of beacon rush must do.
if grep -qE '__[at]san_init' "$drive"; then
    play --mode br --map VezavidTerminal --seconds 90
    expect_everyone_fights
    expect "r['score_a'] > 0 and r['score_b'] > 0 and r['beacons_taken'] > 0"
    exit 0
fi

play --mode tdm --map Suburb_TDM
expect_a_fought_match
expect "r['score_a'] > 0 and r['score_b'] > 0"
# The game runs on one thread, which takes no more of the processor than the frame's time; the room runs its frames on
# another, beside the game's and within its frames.
expect "0 < r['frame_cpu_ms_mean'] <= r['frame_ms_mean'] and r['frame_cpu_ms_mean'] <= r['frame_cpu_ms_p99']"
expect "0 < r['room_cpu_ms_mean'] < r['frame_ms_mean'] and r['room_cpu_ms_mean'] <= r['room_cpu_ms_p99']"
play --mode br --map VezavidTerminal
expect_a_fought_match
expect "all(sum(x['captures'] for x in p if x['team'] == team) > 0 for team in 'AB')"
expect "r['score_a'] > 0 and r['score_b'] > 0 and r['beacons_taken'] > 0"

# The last line has the frame times.
figures() {
    play --mode tdm --map VezavidTerminal_TDM --seconds 30 --seed "$1" | sed '$d'
}
first=$(figures 7)
[ "$first" = "$(figures 7)" ]
[ "$first" != "$(figures 8)" ]

play --mode ffa --map Suburb --seconds 10 --size 320x180 --shot "9:$work/shot.png" --frames "$work/frames"
expect "not r['finished'] and len(p) == 1 and p[0]['distance'] > 10"
# A line a frame, its start after the one before, and the processor's time within the wall's.
awk '{ bad = bad || NF != 3 || $1 <= last || $2 <= 0 || $3 > $2; last = $1 } END { exit bad || NR < 590 }' "$work/frames"
# A blank picture packs into far less.
[ "$(stat -c %s "$work/shot.png")" -gt 15000 ]

# Measured pictures: without a window a frame draws nothing and each picture is photographed apart, so a frame shown
# would take both times; in a window each frame draws and shows its own, and its draw calls are counted, not those of
# a photograph that would serve the same world's kept picture again under the UI. The graphics card's time of a frame
# comes from the driver's timer queries, in both.
play --mode br --map VezavidTerminal --seconds 3 --size 320x180 --draw low
expect "r['picture_ms_mean'] > 0 and r['draw_calls_max'] > 40 and r['gpu_ms_mean'] > 0"
expect "abs(r['frames_per_second'] - 1000 / (r['frame_ms_mean'] + r['picture_ms_mean'])) < 1e-6"
SDL_VIDEODRIVER=offscreen play --mode br --map VezavidTerminal --seconds 3 --size 320x180 --draw low --window
expect "r['picture_ms_mean'] == 0 and r['draw_calls_max'] > 40 and r['gpu_ms_mean'] > 0"
expect "abs(r['frames_per_second'] - 1000 / r['frame_ms_mean']) < 1e-6"

for wrong in "--map Nowhere" "--map Suburb --shot soon"; do
    if "$drive" battle --mode br $wrong 2>"$work/said"; then
        echo "should have failed: $wrong"
        exit 1
    fi
    [ "$(wc -l <"$work/said")" -eq 1 ]
done
