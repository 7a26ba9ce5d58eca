#!/bin/sh
# Checks of the installed program, one per CTest test:
#   check-install.sh STEP BUILD_DIR SOURCE_DIR
# "layout" installs the build with DESTDIR into BUILD_DIR/install-check/root
# (prefix /usr) and checks the files are there; the other steps use that tree.
set -eu

step=$1
build=$2
src=$3
check=$build/install-check
dest=$check/root
root=$dest/usr
appid=org.tessaline.tev

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Every file and folder below the install root with size, time and mode.
snapshot() {
    (cd "$dest" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort)
}

# Runs an installed program with nothing of the caller's environment but the
# path, on an empty home and configuration folder.
run_installed() {
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home" LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=/usr/share/fonts "$@"
}

# The value of "key: value" in the output of tev --paths.
path_of() {
    printf '%s\n' "$1" | sed -n "s/^$2: //p"
}

case $step in
layout)
    rm -rf "$check"
    mkdir -p "$check"
    DESTDIR=$dest cmake --install "$build" --prefix /usr >"$check/install.log"
    for f in bin/tev bin/tevcli share/tev/QLB_EN.lng share/tev/QLB_CN.lng \
        share/tev/Settings.ini share/tev/templates/101.dlg \
        share/applications/$appid.desktop share/metainfo/$appid.metainfo.xml \
        share/mime/packages/$appid.xml share/icons/hicolor/scalable/apps/$appid.svg \
        share/icons/hicolor/48x48/apps/$appid.png share/icons/hicolor/256x256/apps/$appid.png \
        share/man/man1/tev.1.gz share/man/man1/tevcli.1.gz share/doc/tev/copyright \
        lib/udev/rules.d/70-tev-serial-cables.rules; do
        [ -f "$root/$f" ] || fail "not installed: $f"
    done
    [ -x "$root/bin/tev" ] && [ -x "$root/bin/tevcli" ] || fail "programs not executable"
    if [ -d "$src/help" ]; then
        [ -n "$(ls -A "$root/share/tev/help")" ] || fail "help manual not installed"
    fi
    # Nothing of the build folder's own run-time files reaches bin/.
    [ ! -e "$root/bin/Settings.ini" ] || fail "Settings.ini installed beside the program"
    ;;

runs)
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    before=$(snapshot)

    paths=$(run_installed "$root/bin/tev" --paths) || fail "tev --paths"
    [ "$(path_of "$paths" settings)" = "$home/TEV/Settings.ini" ] ||
        fail "settings not in the user's folder: $paths"
    [ "$(path_of "$paths" data)" = "$root/share/tev/" ] || fail "data folder: $paths"
    [ "$(path_of "$paths" language)" = "$root/share/tev/QLB_EN.lng" ] || fail "language: $paths"
    [ -f "$root/share/tev/templates/101.dlg" ] &&
        [ "$(path_of "$paths" templates)" = "$root/share/tev/templates/" ] ||
        fail "templates: $paths"
    [ "$(path_of "$paths" help)" = "$root/share/tev/help/" ] || fail "help: $paths"
    if [ -d "$src/help" ]; then
        [ -f "$(path_of "$paths" help)en/index.html" ] || fail "help manual not found: $paths"
    fi
    # The first start made the user's copy of the shipped default.
    cmp -s "$home/TEV/Settings.ini" "$root/share/tev/Settings.ini" ||
        fail "the user's Settings.ini is not the shipped default"

    mkdir -m 0700 "$home/run"
    run_installed "$root/bin/tev" --screenshot "$home/shot.png" 2>"$home/tev.err" ||
        fail "tev --screenshot: $(cat "$home/tev.err")"
    # A message box would print its text; the offscreen platform's own notes
    # are no messages of the program.
    messages=$(grep -v 'does not support propagateSizeHints' "$home/tev.err" || true)
    [ -z "$messages" ] || fail "tev --screenshot showed messages: $messages"
    head -c 8 "$home/shot.png" | od -An -c | grep -q 'P   N   G' || fail "no PNG written"
    grep -q '^ComPort=' "$home/TEV/Settings.ini" || fail "nothing written back at exit"

    run_installed "$root/bin/tevcli" new -o "$home/new.dat" || fail "tevcli new"
    info=$(run_installed "$root/bin/tevcli" info "$home/new.dat") || fail "tevcli info"
    printf '%s\n' "$info" | grep -q 'KV240' || fail "tevcli did not read the settings: $info"

    # Language=1 takes the Chinese file from share/tev, and a copy in the
    # settings folder wins over the shipped one.
    sed -i 's/^Language=.*/Language=1/' "$home/TEV/Settings.ini"
    paths=$(run_installed "$root/bin/tev" --paths)
    [ "$(path_of "$paths" language)" = "$root/share/tev/QLB_CN.lng" ] || fail "Chinese: $paths"
    cp "$root/share/tev/QLB_CN.lng" "$home/TEV/QLB_CN.lng"
    paths=$(run_installed "$root/bin/tev" --paths)
    [ "$(path_of "$paths" language)" = "$home/TEV/QLB_CN.lng" ] || fail "own copy: $paths"

    # A settings file named with --settings: used as it is, and it must exist.
    cp "$root/share/tev/Settings.ini" "$home/dealer.ini"
    paths=$(run_installed "$root/bin/tev" --settings "$home/dealer.ini" --paths)
    [ "$(path_of "$paths" settings)" = "$home/dealer.ini" ] || fail "--settings: $paths"
    if run_installed "$root/bin/tev" --settings "$home/missing.ini" --paths 2>/dev/null; then
        fail "tev --settings accepted a missing file"
    fi

    [ "$(snapshot)" = "$before" ] || fail "the programs wrote under the install prefix"
    ;;

validate)
    desktop-file-validate "$root/share/applications/$appid.desktop"
    appstreamcli validate --no-net "$root/share/metainfo/$appid.metainfo.xml"
    rules=$root/lib/udev/rules.d/70-tev-serial-cables.rules
    if udevadm verify --help >/dev/null 2>&1; then
        udevadm verify "$rules"
    fi
    # Without udevadm verify (systemd before 253): every rule line is a list
    # of KEY==, !=, = or += "value" pairs, and the rule does what it is for.
    bad=$(grep -v -e '^#' -e '^$' "$rules" |
        grep -v -E '^([A-Z_]+(\{[A-Za-z_]+\})?(==|!=|=|\+=)"[^"]*"(, )?)+$' || true)
    [ -z "$bad" ] || fail "malformed udev rule lines: $bad"
    grep -q 'GROUP="dialout"' "$rules" || fail "udev rule gives no group access"
    grep -q 'ENV{ID_MM_DEVICE_IGNORE}="1"' "$rules" || fail "udev rule lets ModemManager probe"
    ;;

mime)
    # A mime database of the installed type alone, as update-mime-database
    # builds it on the user's machine.
    share=$check/mime-share
    rm -rf "$share"
    mkdir -p "$share/mime/packages"
    cp "$root/share/mime/packages/$appid.xml" "$share/mime/packages/"
    XDG_DATA_HOME="$share" update-mime-database "$share/mime"
    sample=$check/samples
    rm -rf "$sample"
    mkdir -p "$sample"
    "$root/bin/tevcli" new -o "$sample/radio.dat" >/dev/null
    printf 'GAME SAVE DATA, another program\000\001\002' >"$sample/other.dat"
    query() {
        env -i PATH=/usr/bin:/bin XDG_DATA_HOME="$share" XDG_DATA_DIRS="$share:/usr/share" \
            xdg-mime query filetype "$1"
    }
    [ "$(query "$sample/radio.dat")" = application/x-tev-data ] ||
        fail "a TEV data file is $(query "$sample/radio.dat")"
    [ "$(query "$sample/other.dat")" != application/x-tev-data ] ||
        fail "another program's .dat is taken for a TEV data file"
    # A file that starts like the header but differs inside the 41 bytes.
    printf 'PC Program for KV240. Tessaline 20100118.' >"$sample/near.dat"
    [ "$(query "$sample/near.dat")" != application/x-tev-data ] ||
        fail "a near miss of the header is taken for a TEV data file"
    ;;

manpages)
    man1=$root/share/man/man1
    for page in tev tevcli; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man1/$page.1.gz" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page.1: $warnings"
    done
    # The manual page source with its escaped hyphens as typed.
    text=$(zcat "$man1/tevcli.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
    # Verb lines start with two blanks; a long usage puts its summary on an
    # indented line of its own.
    verbs=$("$root/bin/tevcli" --help | sed -n '/^Verbs:/,/^$/p' | awk '/^  [^ ]/ {print $1}')
    [ -n "$verbs" ] || fail "tevcli --help lists no verbs"
    for verb in $verbs; do
        printf '%s\n' "$text" | grep -q "^\.BI \"$verb " || fail "tevcli.1 has no entry for $verb"
        usage=$("$root/bin/tevcli" "$verb" --help | sed -n 's/^usage: tevcli \[--settings FILE\] //p')
        [ -n "$usage" ] || fail "tevcli $verb --help prints no usage"
        for word in $(printf '%s\n' "$usage" | tr ' []|' '\n\n\n\n' | grep '^-'); do
            printf '%s\n' "$text" | grep -q -- "$word" || fail "tevcli.1 lacks $word of $verb"
        done
    done
    for option in --settings --help --version; do
        printf '%s\n' "$text" | grep -q -- "$option" || fail "tevcli.1 lacks $option"
    done
    text=$(zcat "$man1/tev.1.gz" | sed 's/\\-/-/g')
    for option in $("$root/bin/tev" --help | grep -o -- '--[a-z]*' | sort -u); do
        printf '%s\n' "$text" | grep -q -- "$option" || fail "tev.1 lacks $option"
    done
    ;;

package)
    # make package in the build folder, then what the package holds and what
    # lintian says of it.
    rm -f "$build"/tev_*.deb
    (cd "$build" && cpack -G DEB >"$check/cpack.log" 2>&1) || { cat "$check/cpack.log"; fail "cpack"; }
    deb=$(ls "$build"/tev_*.deb)
    listing=$(dpkg -c "$deb" | awk '{print $6}')
    for f in ./usr/bin/tev ./usr/bin/tevcli ./usr/share/tev/QLB_CN.lng ./usr/share/tev/Settings.ini \
        ./usr/share/applications/$appid.desktop ./usr/share/mime/packages/$appid.xml \
        ./usr/share/metainfo/$appid.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$appid.svg \
        ./usr/share/man/man1/tev.1.gz ./usr/share/man/man1/tevcli.1.gz \
        ./usr/lib/udev/rules.d/70-tev-serial-cables.rules ./usr/share/doc/tev/copyright; do
        printf '%s\n' "$listing" | grep -qx -- "$f" || fail "the package lacks $f"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    printf '%s\n' "$depends" | grep -q 'libqt6widgets6' || fail "no library dependencies: $depends"
    lintian --tag-display-limit 0 "$deb" >"$check/lintian.log" 2>&1 || true
    if grep -q '^E: ' "$check/lintian.log"; then
        cat "$check/lintian.log"
        fail "lintian reports errors"
    fi
    ;;

*)
    fail "unknown step $step"
    ;;
esac
echo "$step: ok"
