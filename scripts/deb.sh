#!/usr/bin/env bash
# deb.sh [BUILD_DIR [OUT_DIR]]: makes the Debian package of a built program.
# It installs the program for every user of the machine: the program folder
# /usr/lib/verdanel (owned by root, read-only to users, marked "system-wide"
# so that each user works on a private copy of the sound data), the command
# /usr/bin/verdanel and its manual page, the menu entry, the icons and the
# AppStream metainfo.
# Prints the package's path.
set -euo pipefail
umask 022
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
out=$(cd "${2:-$build}" && pwd)
die() { printf 'deb.sh: %s\n' "$1" >&2; exit 1; }

for item in verdanel DATA Music Help.htm translations/verdanel_de.qm icons/verdanel.svg icons/verdanel-256.png; do
    [[ -e $build/$item ]] || die "no $item in $build: build the program first (make program)"
done
version=$(sed -n 's/^project(Verdanel VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ -n $version ]] || die "no version in CMakeLists.txt"
arch=$(dpkg --print-architecture)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
lib=$root/usr/lib/verdanel
share=$root/usr/share

install -d "$lib" "$root/usr/bin" "$share/applications" "$share/metainfo" "$share/doc/verdanel"
install -m 755 --strip "$build/verdanel" "$lib/verdanel"
cp -r "$build/DATA" "$build/Music" "$build/icons" "$build"/Help*.htm "$lib/"
install -d "$lib/translations"
cp "$build"/translations/*.qm "$lib/translations/"
cat >"$lib/system-wide" <<'TEXT'
This program folder is shared by every user of the machine and is never
written. Each user's settings and private copy of the sound data are kept in
$XDG_DATA_HOME/verdanel (by default ~/.local/share/verdanel).
TEXT
ln -s ../lib/verdanel/verdanel "$root/usr/bin/verdanel"
install -m 644 "$src/packaging/deb/verdanel.desktop" "$share/applications/"
install -m 644 "$src/packaging/deb/org.verdanel.Verdanel.metainfo.xml" "$share/metainfo/"
install -m 644 "$src/packaging/deb/copyright" "$share/doc/verdanel/"
install -d "$share/man/man1"
gzip -9n <"$src/packaging/deb/verdanel.1" >"$share/man/man1/verdanel.1.gz"
# In each translated language the page's NAME line (what whatis and apropos
# show) is translated; the rest of the page is the English one.
while read -r language name_line; do
    [[ -n $language && $language != \#* ]] || continue
    install -d "$share/man/$language/man1"
    NAME_LINE=$name_line awk 'previous == ".SH NAME" { $0 = ENVIRON["NAME_LINE"] } { print; previous = $0 }' \
        "$src/packaging/deb/verdanel.1" | gzip -9n >"$share/man/$language/man1/verdanel.1.gz"
done <"$src/packaging/deb/verdanel.1.names"
for png in "$build"/icons/verdanel-*.png; do
    size=${png##*-}
    size=${size%.png}
    install -D -m 644 "$png" "$share/icons/hicolor/${size}x${size}/apps/verdanel.png"
done
install -D -m 644 "$build/icons/verdanel.svg" "$share/icons/hicolor/scalable/apps/verdanel.svg"
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f ! -path "$lib/verdanel" -exec chmod 644 {} +

# The libraries the program links, and those it loads when it needs them
# (the sound server's library is recommended: without it the output is ALSA's).
mkdir -p "$stage/debian"
printf 'Source: verdanel\n\nPackage: verdanel\nArchitecture: any\n' >"$stage/debian/control"
linked=$(cd "$stage" && dpkg-shlibdeps -O -e"$lib/verdanel" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[[ -n $linked ]] || die "dpkg-shlibdeps found no libraries"
depends="$linked, libasound2, libsndfile1, libfluidsynth3, timgm6mb-soundfont | fluid-soundfont-gm"

mkdir -p "$root/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@DEPENDS@/$depends/" \
    -e "s/@SIZE@/$(du -sk "$root/usr" | cut -f1)/" "$src/packaging/deb/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

package=$out/verdanel_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zgzip -z1 --build "$root" "$package" >/dev/null
echo "$package"
