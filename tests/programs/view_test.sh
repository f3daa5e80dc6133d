#!/usr/bin/env bash
# `lumo-drive view` photographs the showcases, and says in one line what it cannot do.
set -euo pipefail
drive=$1/lumo-drive
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

refuses() {
    local message=$1
    shift
    if "$@" 2>"$work/said"; then
        echo "should have failed: $*"
        exit 1
    fi
    cat "$work/said"
    grep -q "$message" "$work/said"
    [ "$(wc -l <"$work/said")" -eq 1 ]
}

export SDL_VIDEODRIVER=offscreen
for path in Showcase/World Showcase/Walker Showcase/Ui; do
    "$drive" view $path --shot "$work/shot.png" --size 320x180 --quality medium 2>"$work/said"
    cat "$work/said"
    [ ! -s "$work/said" ]
    # A blank picture packs into far less.
    [ "$(stat -c %s "$work/shot.png")" -gt 15000 ]
done

refuses "Showcase/Nothing" "$drive" view Showcase/Nothing --shot "$work/shot.png"
refuses "Cannot write" "$drive" view Showcase/Walker --size 64x64 --shot "$work/missing/shot.png"
refuses "no display" env -u SDL_VIDEODRIVER -u DISPLAY WAYLAND_DISPLAY=none XDG_RUNTIME_DIR="$work" "$drive" view Showcase/World
refuses "OpenGL 3.3" env MESA_GL_VERSION_OVERRIDE=2.1 LIBGL_ALWAYS_SOFTWARE=1 "$drive" view Showcase/World
