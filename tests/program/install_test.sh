#!/usr/bin/env bash
# install_test.sh <source dir>: installs a small program folder into a
# temporary home with a PREFIX that needs quoting, checks every piece, installs
# again over it, then uninstalls and checks that only the settings file and
# what the user had before are left.
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$tmp/user \$home"
unset XDG_DATA_HOME
mkdir -p "$HOME/.local/share/applications"
echo '[Desktop Entry]' >"$HOME/.local/share/applications/other.desktop"
export PREFIX="$tmp/it's a \"program\" \$dir/verdanel"

# A build tree in miniature: a program that shows where it runs and its arguments.
build=$tmp/build
mkdir -p "$build/DATA" "$build/Music/sub" "$build/tests" "$build/translations"
printf '#!/bin/sh\necho "ran $0 $*"\n' >"$build/verdanel"
chmod 755 "$build/verdanel"
echo data >"$build/DATA/A000.001"
echo music >"$build/Music/sub/Calm.mid"
echo help >"$build/Help.htm"
echo Hilfe >"$build/Help.de.htm"
echo Deutsch >"$build/translations/verdanel_de.qm"
echo not-installed >"$build/tests/some_test"

# The build's artwork: one standard size and one that is not, plus a scalable picture.
icons=$build/icons
mkdir -p "$icons"
convert -size 256x256 xc:'#2a7a4a' "$icons/logo-256.png"
convert -size 40x40 xc:'#2a7a4a' "$icons/odd.png"
echo '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"/>' >"$icons/verdanel.svg"

run_install() { BUILD=$build "$src/scripts/install.sh" "$@"; }
run_install install >/dev/null
run_install install >/dev/null

for f in verdanel DATA/A000.001 Music/sub/Calm.mid Help.htm Help.de.htm translations/verdanel_de.qm \
    icons/logo-256.png; do
    cmp -s "$build/$f" "$PREFIX/$f" || fail "program folder lacks $f"
done
[[ -x $PREFIX/verdanel ]] || fail "program not executable"
[[ $(stat -c %a "$PREFIX/DATA") == 700 ]] || fail "DATA is $(stat -c %a "$PREFIX/DATA"), not 700"
[[ $(stat -c %a "$PREFIX/DATA/A000.001") == 600 ]] || fail "a data file is not 600"
[[ ! -e $PREFIX/tests ]] || fail "build files outside the program folder were installed"

out=$("$HOME/.local/bin/verdanel" a 'b c')
[[ $out == "ran $PREFIX/verdanel a b c" ]] || fail "launcher ran: $out"

desktop=$HOME/.local/share/applications/verdanel.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Categories=AudioVideo;Audio;Player;' "$desktop" || fail "categories"
grep -qx 'Icon=verdanel' "$desktop" || fail "icon name"
grep -q '^Exec=".*/\.local/bin/verdanel"$' "$desktop" || fail "Exec: $(grep ^Exec= "$desktop")"
grep -q '^StartupWMClass=' "$desktop" || fail "StartupWMClass"
grep -qx 'Comment\[de\]=Entspannende Naturklänge abspielen' "$desktop" || fail "no German comment"

hicolor=$HOME/.local/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
    got=$(identify -format '%wx%h' "$hicolor/${size}x${size}/apps/verdanel.png") ||
        fail "icon $size missing"
    [[ $got == "${size}x${size}" ]] || fail "icon $size is $got"
done
cmp -s "$icons/logo-256.png" "$hicolor/256x256/apps/verdanel.png" || fail "256 not the artwork"
cmp -s "$icons/verdanel.svg" "$hicolor/scalable/apps/verdanel.svg" || fail "scalable icon"

echo '[sys]' >"$PREFIX/Sonvire.INI"
"$src/scripts/install.sh" uninstall >/dev/null

left=$(cd "$HOME" && find . -mindepth 1 | sort | tr '\n' ' ')
expected="./.local ./.local/share ./.local/share/applications ./.local/share/applications/other.desktop "
[[ $left == "$expected" ]] || fail "left in home: $left"
[[ $(ls -A "$PREFIX") == Sonvire.INI ]] || fail "program folder keeps: $(ls -A "$PREFIX")"
echo "install_test: ok"
