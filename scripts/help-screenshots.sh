#!/bin/sh
# Regenerates the pictures of the user manual (help/images) from the program
# itself, in English and in Chinese:
#   scripts/help-screenshots.sh [BUILD_DIR]      (default: build)
# The main window is shown with a small sample channel list. Dialog pictures
# are made with "tev --screenshot FILE --dialog NAME" and cut down to the
# dialog alone (with python3; without it they keep the whole window); a
# dialog the program cannot show is reported and skipped.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
bin="$build/bin"
out="$root/help/images"
dialogs="about port transfer e2map ani fm login adjust tune print printsetup printpreview"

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

# Cuts a dialog picture down to the dialog: the part that differs from the
# main window alone around the picture's centre.
cat >"$work/crop.py" <<'PYTHON'
# crop.py BASE.png SHOT.png OUT.png: OUT is the part of SHOT that differs from
# BASE around the picture's centre (the dialog drawn over the main window).
# Plain Python (zlib only): 8-bit RGB or RGBA PNG files, not interlaced.
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, head = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    width, height, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unsupported PNG layout")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, colour, bpp, rows


def write_png(path, width, height, colour, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw, prev = bytearray(), bytes(len(rows[0]))
    for row in rows:  # filter "Up": flat dialog areas compress well
        raw.append(2)
        raw += bytes((a - b) & 255 for a, b in zip(row, prev))
        prev = row
    head = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def run_around(flags, centre):
    """The run of True values that holds centre, as (first, last), or None."""
    if not flags[centre]:
        return None
    first = last = centre
    while first > 0 and flags[first - 1]:
        first -= 1
    while last + 1 < len(flags) and flags[last + 1]:
        last += 1
    return first, last


def main():
    base_path, shot_path, out_path = sys.argv[1:4]
    w, h, colour, bpp, shot = read_png(shot_path)
    bw, bh, _, bbpp, base = read_png(base_path)
    if (bw, bh, bbpp) != (w, h, bpp):
        raise ValueError("pictures of different sizes")
    rows = run_around([a != b for a, b in zip(shot, base)], h // 2)
    if not rows:
        raise ValueError("nothing drawn over the centre")
    top, bottom = rows
    columns = [False] * w
    for y in range(top, bottom + 1):
        a, b = shot[y], base[y]
        for x in range(w):
            if not columns[x] and a[x * bpp:(x + 1) * bpp] != b[x * bpp:(x + 1) * bpp]:
                columns[x] = True
    cols = run_around(columns, w // 2)
    if not cols:
        raise ValueError("nothing drawn over the centre")
    left, right = cols
    # The dialog is centred: its box is as far from either edge.
    left = min(left, w - 1 - right)
    right = w - 1 - left
    top = min(top, h - 1 - bottom)
    bottom = h - 1 - top
    out = [shot[y][left * bpp:(right + 1) * bpp] for y in range(top, bottom + 1)]
    write_png(out_path, right - left + 1, bottom - top + 1, colour, out)


if __name__ == "__main__":
    try:
        main()
    except (OSError, ValueError, zlib.error, struct.error) as e:
        sys.stderr.write("crop: %s\n" % e)
        sys.exit(1)
PYTHON

crop_dialog() {
    if command -v python3 >/dev/null 2>&1 &&
        python3 "$work/crop.py" "$1" "$2" "$work/crop.png"; then
        mv "$work/crop.png" "$2"
    fi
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
            crop_dialog "$out/main-window-$lang.png" "$work/shot.png"
            mv "$work/shot.png" "$out/dialog-$dialog-$lang.png"
            echo "help-screenshots: dialog-$dialog-$lang.png"
        else
            echo "help-screenshots: dialog $dialog not offered; skipped"
        fi
    done
done
