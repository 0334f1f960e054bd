#!/bin/bash
# Makes doc/strips.png: both of ORVEN's tool strips with every optional
# button shown, each button named. A headless session shoots the strips
# (`orven --headless --script`), and ImageMagick's convert enlarges them
# and writes the names below.
#   tools/strip-picture.sh [ORVEN-BINARY]    (default: build/default/desktop/orven)
set -euo pipefail
cd "$(dirname "$0")/.."
orven=${1:-build/default/desktop/orven}
out=doc/strips.png
scale=3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/windows"
# Every optional button of both strips (format version 310, so the pen-mode
# mask is taken as it stands).
printf '[Settings]\r\nStarting Button=63\r\nPenmode Button=2047\r\nVersion=310\r\n' >"$work/windows/ORVEN.INI"
cat >"$work/strips.orv" <<SCRIPT
start orven
shot "$work/normal.png"
# The pen button: element 2 of the normal strip.
click 49 12
shot "$work/pen.png"
quit
SCRIPT
"$orven" --headless --windir "$work/windows" --screen 400x60 --script "$work/strips.orv"

# The strip's buttons: element 0 at x 8 to 31, an 8-pixel separator, then
# one button every 23 pixels from x 38; a strip with n buttons after the
# separator is 40 + 23 n pixels wide.
centre_of() {
    if [ "$1" -eq 0 ]; then echo 20; else echo $((50 + 23 * ($1 - 1))); fi
}

# label SHOT OUT TITLE NAME...: the strip of SHOT, enlarged, with TITLE above
# and each NAME slanting down from its button, left to right.
label() {
    local shot=$1 result=$2 title=$3
    shift 3
    local names=("$@")
    local width=$((40 + 23 * (${#names[@]} - 1)))
    local strip_height=$((24 * scale)) top=36 below=145
    local args=(-crop "${width}x24+0+0" +repage -filter point -resize "$((scale * 100))%"
        -background white -gravity north -splice "0x${top}" -gravity south -splice "0x${below}"
        -gravity northwest -extent "$(((width + 50) * scale))x$((top + strip_height + below))"
        -font DejaVu-Sans -fill black -pointsize 20 -annotate +8+6 "$title"
        -pointsize 16 -stroke '#606060' -strokewidth 1)
    local i x
    for i in "${!names[@]}"; do
        x=$(($(centre_of "$i") * scale))
        args+=(-draw "line $x,$((top + strip_height + 2)) $x,$((top + strip_height + 14))")
    done
    args+=(-stroke none)
    for i in "${!names[@]}"; do
        x=$(($(centre_of "$i") * scale))
        args+=(-annotate "50x50+$((x - 4))+$((top + strip_height + 18))" "${names[$i]}")
    done
    convert "$shot" "${args[@]}" "$result"
}

label "$work/normal.png" "$work/normal-named.png" "Normal strip" \
    "Operation dialog" "Pen mode" "Pen width" "Pen colour" "Clear screen" "Save screen" "Print screen" \
    "Cut out" "About"
label "$work/pen.png" "$work/pen-named.png" "Pen-mode strip" \
    "Leave pen mode" "Marker" "Eraser" "Pen width" "Pen colour" "Clear screen" "Whiteboard" "Save screen" \
    "Print screen" "Cut out" "Page forward" "Page back"
convert "$work/normal-named.png" "$work/pen-named.png" -background white -gravity northwest -append +repage -strip "$out"
echo "wrote $out"
