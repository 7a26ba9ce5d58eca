#!/bin/sh
# Regenerates the pictures of the user manual (help/images) from the program
# itself, in English and in Chinese:
#   scripts/help-screenshots.sh [BUILD_DIR]      (default: build)
# The main window is shown with a small sample channel list. Dialog pictures
# are made with "tev --screenshot FILE --dialog NAME" where the program offers
# that option; a dialog it cannot show is reported and skipped.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
bin="$build/bin"
out="$root/help/images"
dialogs="port transfer about e2map ani fm login tune adjust print"

for program in tev tevcli; do
    if [ ! -x "$bin/$program" ]; then
        echo "help-screenshots: $bin/$program not found; build first" >&2
        exit 1
    fi
done
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# A program folder of its own per language: the settings and language files
# beside a copy of the program, so nothing of the build folder is changed.
program_folder() {
    folder="$work/$1"
    mkdir -p "$folder"
    cp "$bin/tev" "$bin/tevcli" "$root"/res/*.lng "$folder/"
    sed -e "s/^Language=.*/Language=$2/" -e "s/^FreqRange=.*/FreqRange=2/" \
        "$root/res/Settings.ini" >"$folder/Settings.ini"
}

# A sample document: a few channels of a small team. Made once with the
# English settings (tevcli takes values in the language of its settings).
sample() {
    cli="$1/tevcli --settings $1/Settings.ini"
    $cli new -o "$1/sample.dat" --range 2 >/dev/null
    $cli set "$1/sample.dat" 1 rx=446.00625 tx=446.00625 rxtone=67.0 txtone=67.0 name=PMR1 >/dev/null
    $cli set "$1/sample.dat" 2 rx=446.01875 rxtone=88.5 txtone=88.5 name=PMR2 >/dev/null
    $cli set "$1/sample.dat" 3 rx=446.03125 power=LOW wide=NARROW name=TEAM >/dev/null
    $cli set "$1/sample.dat" 4 rx=438.50000 tx=431.10000 rxtone=D023N txtone=D023N \
        name=RPT1 >/dev/null
    $cli set "$1/sample.dat" 5 rx=145.50000 name=CALL >/dev/null
    $cli set "$1/sample.dat" 6 rx=156.80000 bcl=ON name=MARINE >/dev/null
}

has_dialog_option() {
    "$1/tev" --help 2>&1 | grep -q -- '--dialog'
}

export QT_QPA_PLATFORM=offscreen
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-/usr/share/fonts}"

program_folder en 0
sample "$work/en"
program_folder zh 1

for pair in en:0 zh:1; do
    lang=${pair%%:*}
    folder="$work/$lang"
    timeout 60 "$folder/tev" --screenshot "$out/main-window-$lang.png" "$work/en/sample.dat"
    echo "help-screenshots: main-window-$lang.png"
    if ! has_dialog_option "$folder"; then
        echo "help-screenshots: tev has no --dialog option yet; dialog pictures skipped"
        continue
    fi
    for dialog in $dialogs; do
        if timeout 60 "$folder/tev" --screenshot "$work/shot.png" --dialog "$dialog" \
            "$work/en/sample.dat" >/dev/null 2>&1 && [ -s "$work/shot.png" ]; then
            mv "$work/shot.png" "$out/dialog-$dialog-$lang.png"
            echo "help-screenshots: dialog-$dialog-$lang.png"
        else
            echo "help-screenshots: dialog $dialog not offered; skipped"
        fi
    done
done
