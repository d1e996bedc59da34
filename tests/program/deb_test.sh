#!/usr/bin/env bash
# deb_test.sh SOURCE_DIR BUILD_DIR AUDIO_PROBE: the Debian package as a user
# of the machine meets it. Builds the package from the build, installs it with
# apt, checks that every installed file is root's and read-only to users and
# that the menu entry and metainfo validate; then an ordinary user starts
# `verdanel` on a private desktop and sound server, hears a scene and closes
# it (tests/program/e2e/deb_user.sh); no installed file may have changed; finally the
# package is removed. Installing needs root: as another user the test is
# skipped (status 77).
set -uo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
probe=$3
user=verdanel-test
fail() { echo "FAIL: $*" >&2; exit 1; }

if (($(id -u) != 0)); then
    echo "SKIP: installing the package needs root (run make test as root)"
    exit 77
fi

# The package and the user are the machine's: one run at a time (other
# checkouts on the same machine run this test too).
exec 8>/tmp/verdanel-deb-test.lock
flock 8

work=$(mktemp -d /tmp/verdanel-deb.XXXXXX)
installed=
made_user=
cleanup() {
    local status=$?
    if [[ -n $installed ]]; then
        apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=300 verdanel >/dev/null 2>&1 || true
    fi
    if [[ -n $made_user ]]; then
        userdel --remove "$user" 2>/dev/null || true
    fi
    if ((status == 0)); then rm -rf "$work"; else echo "kept for inspection: $work" >&2; fi
}
trap cleanup EXIT

package=$("$src/scripts/deb.sh" "$build" "$work") || fail "the package was not built"
echo "ok: built $(basename "$package") ($(du -h "$package" | cut -f1))"

export DEBIAN_FRONTEND=noninteractive
# A package left by a run that was killed is removed first, so that this run
# installs the package it has just built.
if dpkg-query -W -f='${Status}' verdanel 2>/dev/null | grep -q 'install ok installed'; then
    echo "note: removing the verdanel package installed before this test"
    apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=300 verdanel >/dev/null 2>&1 ||
        fail "cannot remove the verdanel package installed before"
fi
installed=yes
apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 "$package" \
    >"$work/apt.log" 2>&1 || fail "apt could not install it: $(cat "$work/apt.log")"
[[ $(readlink -f "$(command -v verdanel)") == /usr/lib/verdanel/verdanel ]] ||
    fail "verdanel on the PATH is $(command -v verdanel)"
echo "ok: installed with apt"

# What the package installed, and its state now: mode, owner, checksum.
mapfile -t files < <(dpkg -L verdanel | while read -r f; do [[ -f $f && ! -L $f ]] && echo "$f"; done)
((${#files[@]} > 30)) || fail "the package installed only ${#files[@]} files"
snapshot() {
    stat -c '%a %U:%G %n' "${files[@]}" /usr/lib/verdanel /usr/lib/verdanel/DATA
    md5sum "${files[@]}"
    find /usr/lib/verdanel | sort
}
snapshot >"$work/before.txt"
bad=$(stat -c '%a %U %n' "${files[@]}" | awk '$2 != "root" || $1 !~ /^[67][0-5][0-5]$/')
[[ -z $bad ]] || fail "installed files not root's or writable by users: $bad"
appstreamcli validate --no-net /usr/share/metainfo/org.verdanel.Verdanel.metainfo.xml >"$work/appstream.log" 2>&1 ||
    fail "metainfo: $(cat "$work/appstream.log")"
desktop-file-validate /usr/share/applications/verdanel.desktop || fail "desktop entry does not validate"
for size in 16x16 48x48 256x256 scalable; do
    ls /usr/share/icons/hicolor/$size/apps/verdanel.* >/dev/null 2>&1 || fail "no $size icon"
done
[[ -f /usr/share/man/man1/verdanel.1.gz ]] || fail "no manual page"
for language in de es fr; do
    for f in /usr/lib/verdanel/translations/verdanel_$language.qm /usr/lib/verdanel/Help.$language.htm \
        /usr/share/man/$language/man1/verdanel.1.gz; do
        [[ -f $f ]] || fail "no $f"
    done
done
echo "ok: ${#files[@]} files, all root's and read-only to users; menu entry, icons, metainfo and manual page"

# An ordinary user of the machine, and what the user's run needs, where the
# user can read it.
if ! id "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/bash "$user" || fail "cannot make the user $user"
    made_user=yes
fi
kit=$work/kit
mkdir -p "$kit"
cp "$src/scripts/test-env.sh" "$src/tests/program/e2e/lib.sh" "$src/tests/program/e2e/deb_user.sh" "$probe" "$kit/"
chmod 755 "$work" "$kit"
chmod -R a+rX "$kit"
runuser -u "$user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
    VERDANEL_TIME_FACTOR="${VERDANEL_TIME_FACTOR:-1}" \
    "$kit/test-env.sh" desktop "$kit/deb_user.sh" /usr/lib/verdanel "$kit/$(basename "$probe")" ||
    fail "the user's run failed"

snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >"$work/changed.txt" || fail "installed files changed: $(cat "$work/changed.txt")"
dpkg --verify verdanel >"$work/verify.txt" 2>&1
[[ ! -s $work/verify.txt ]] || fail "dpkg --verify: $(cat "$work/verify.txt")"
echo "ok: no installed file changed (dpkg --verify, modes, owners, checksums, no new files)"

apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=300 verdanel >"$work/apt.log" 2>&1 ||
    fail "apt could not remove it: $(cat "$work/apt.log")"
installed=
[[ ! -e /usr/lib/verdanel && ! -e /usr/bin/verdanel ]] || fail "files left after the removal"
echo "ok: removed"
