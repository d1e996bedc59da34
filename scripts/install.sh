#!/usr/bin/env bash
# install.sh install|uninstall
# Installs the program folder of a build for the current user, with a launcher
# on the PATH, a desktop entry and the icons of the hicolor theme. Everything
# installed is listed in a manifest inside the program folder, so uninstall
# removes exactly that and leaves the user's settings file behind.
#
# Variables (all optional):
#   PREFIX   program folder                 (default ~/.local/share/verdanel)
#   BINDIR   folder of the launcher         (default ~/.local/bin)
#   DATADIR  folder of applications/, icons/ (default $XDG_DATA_HOME or ~/.local/share)
#   BUILD    the build tree to install from (default build/ beside this script's folder)
#   ICONDIR  the icon artwork: PNG files of any square size and an SVG (default the build's icons/)
set -euo pipefail
umask 022

src=$(cd "$(dirname "$0")/.." && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
PREFIX=${PREFIX:-$data_home/verdanel}
BINDIR=${BINDIR:-$HOME/.local/bin}
DATADIR=${DATADIR:-$data_home}
BUILD=${BUILD:-$src/build}
ICONDIR=${ICONDIR:-$BUILD/icons}
manifest=$PREFIX/.install-manifest
icon_sizes=(16 22 24 32 48 64 128 256)

die() { printf 'install.sh: %s\n' "$1" >&2; exit 1; }

for v in PREFIX BINDIR DATADIR; do
    path=${!v}
    [[ $path == /* ]] || die "$v must be an absolute path: $path"
    [[ $path != *$'\n'* ]] || die "$v must not contain a line break"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Paths created here, in creation order; the manifest is written from it.
created=()

put_file() { # put_file <mode> <source> <target>
    local dir
    dir=$(dirname "$3")
    make_dirs "$dir"
    install -m "$1" "$2" "$3"
    created+=("$3")
}

make_dirs() { # make_dirs <dir>: creates it and its missing parents, remembering each
    local missing=() d=$1
    while [[ ! -d $d ]]; do
        missing=("$d" "${missing[@]}")
        d=$(dirname "$d")
    done
    for d in "${missing[@]}"; do
        mkdir "$d"
        created+=("$d/")
    done
}

put_tree() { # put_tree <source dir> <target dir> [<file mode>]
    local f rel
    while IFS= read -r -d '' f; do
        rel=${f#"$1"/}
        put_file "${3:-644}" "$f" "$2/$rel"
    done < <(find "$1" -type f -print0 | sort -z)
}

sh_quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }

# Exec= of a desktop entry: the absolute path, quoted, with the escapes of a
# quoted argument applied under those of a string value.
desktop_exec() {
    printf '"%s"' "$(printf '%s' "$1" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')"
}

install_icons() {
    local apps=$DATADIR/icons/hicolor largest="" largest_size=0 f w h size
    declare -A have=()
    if [[ -d $ICONDIR ]]; then
        while IFS= read -r -d '' f; do
            read -r w h < <(identify -format '%w %h\n' "$f[0]")
            [[ $w == "$h" ]] || continue
            if ((w > largest_size)); then largest=$f; largest_size=$w; fi
            for size in "${icon_sizes[@]}"; do
                if ((w == size)); then
                    put_file 644 "$f" "$apps/${size}x${size}/apps/verdanel.png"
                    have[$size]=1
                fi
            done
        done < <(find "$ICONDIR" -maxdepth 1 -type f -iname '*.png' -print0 | sort -z)
        f=$(find "$ICONDIR" -maxdepth 1 -type f -iname '*.svg' | sort | head -n1)
        if [[ -n $f ]]; then
            put_file 644 "$f" "$apps/scalable/apps/verdanel.svg"
        fi
    fi
    [[ -n $largest ]] || { echo "install.sh: no icon artwork in $ICONDIR" >&2; return 0; }
    # Sizes the artwork lacks are scaled from its largest picture.
    for size in "${icon_sizes[@]}"; do
        [[ -z ${have[$size]:-} ]] || continue
        convert "$largest" -resize "${size}x${size}" "PNG32:$tmp/$size.png"
        put_file 644 "$tmp/$size.png" "$apps/${size}x${size}/apps/verdanel.png"
    done
}

do_uninstall() {
    [[ -f $manifest ]] || { echo "install.sh: nothing installed in $PREFIX"; return 0; }
    local line dirs=()
    while IFS= read -r line; do
        if [[ $line == */ ]]; then
            dirs=("${line%/}" "${dirs[@]}")
        elif [[ -f $line || -L $line ]]; then
            rm -f -- "$line"
        fi
    done <"$manifest"
    rm -f -- "$manifest"
    # Folders go only when empty: the settings file keeps the program folder.
    for line in "${dirs[@]}"; do
        rmdir -- "$line" 2>/dev/null || true
    done
}

do_install() {
    [[ -x $BUILD/verdanel ]] || die "no program in $BUILD: build it first"
    do_uninstall >/dev/null
    make_dirs "$PREFIX"
    put_file 755 "$BUILD/verdanel" "$PREFIX/verdanel"
    local item
    # The data files are the user's alone: the program holds a lock on them
    # while it rewrites their headers, which no other user may block.
    if [[ -d $BUILD/DATA ]]; then
        make_dirs "$PREFIX/DATA"
        chmod 700 "$PREFIX/DATA"
        put_tree "$BUILD/DATA" "$PREFIX/DATA" 600
    fi
    # icons/ serves the media controls' cover picture.
    for item in Music icons; do
        [[ ! -d $BUILD/$item ]] || put_tree "$BUILD/$item" "$PREFIX/$item"
    done
    # The help documents (English and translated) and the translations.
    for item in "$BUILD"/Help*.htm "$BUILD"/translations/*.qm; do
        [[ ! -f $item ]] || put_file 644 "$item" "$PREFIX/${item#"$BUILD"/}"
    done

    printf '#!/bin/sh\nexec %s "$@"\n' "$(sh_quote "$PREFIX/verdanel")" >"$tmp/verdanel"
    put_file 755 "$tmp/verdanel" "$BINDIR/verdanel"

    # The package's menu entry (with its translations), started by the launcher.
    local line
    while IFS= read -r line; do
        if [[ $line == Exec=* ]]; then
            line="Exec=$(desktop_exec "$BINDIR/verdanel")"
        fi
        printf '%s\n' "$line"
    done <"$src/packaging/deb/verdanel.desktop" >"$tmp/verdanel.desktop"
    put_file 644 "$tmp/verdanel.desktop" "$DATADIR/applications/verdanel.desktop"
    install_icons

    printf '%s\n' "${created[@]}" >"$manifest"
    echo "Installed Verdanel in $PREFIX, launcher $BINDIR/verdanel"
    [[ ":$PATH:" == *":$BINDIR:"* ]] || echo "Note: $BINDIR is not on your PATH"
}

case ${1:-} in
    install) do_install ;;
    uninstall) do_uninstall ;;
    *) die "usage: install.sh install|uninstall" ;;
esac
