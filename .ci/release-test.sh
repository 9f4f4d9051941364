#!/bin/sh
# What the release scripts take from the machine, each from a small
# fixture: debian-root.sh's mirrors from one-line and deb822 apt sources
# alike, other vendors' and disabled entries left out; apt's own error lines
# shown when no root can be made; checkout.sh reading another user's
# checkout without running the core.fsmonitor of its configuration;
# in-root.sh giving a root a /dev of its own, not the machine's; and
# rebuild.sh refusing a hostile record, one whose CMake options would run a
# command, unless it is the one the publisher's key signed and holds only
# settings a release records, before it makes or runs anything.  As root,
# as CI runs.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/var/tmp}/release-test.XXXXXX")
trap 'rm -rf "$work"; [ -z "${GNUPGHOME:-}" ] || gpgconf --kill gpg-agent' EXIT
# Readable by the other user of the checkout below.
chmod 755 "$work"
top=$PWD
. release/common.sh

# The same archives, written both ways.
expected='deb http://mirror.example/debian bookworm main
deb http://mirror.example/debian bookworm-updates main
deb http://mirror.example/debian-security bookworm-security main'
for format in one-line deb822; do
	system=$work/$format
	mkdir -p "$system/etc/apt/sources.list.d"
	echo 'VERSION_CODENAME=bookworm' >"$system/etc/os-release"
	case $format in
	one-line)
		cat >"$system/etc/apt/sources.list" <<-END
		deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm main
		deb-src http://mirror.example/debian bookworm main
		deb http://mirror.example/debian bookworm-updates main
		END
		echo 'deb http://mirror.example/debian-security bookworm-security main' \
		    >"$system/etc/apt/sources.list.d/security.list"
		echo 'deb http://other.example/vendor stable main' >"$system/etc/apt/sources.list.d/vendor.list" ;;
	deb822)
		cat >"$system/etc/apt/sources.list.d/debian.sources" <<-END
		Types: deb
		URIs: http://mirror.example/debian
		Suites: bookworm bookworm-updates
		Components: main

		Types: deb
		# a comment between the fields
		URIs: http://mirror.example/debian-security
		Suites: bookworm-security
		Components: main

		Types: deb
		URIs: http://disabled.example/debian
		Suites: bookworm
		Enabled: no
		END
		printf 'Types: deb\nURIs: http://other.example/vendor\nSuites: stable\n' \
		    >"$system/etc/apt/sources.list.d/vendor.sources" ;;
	esac
	got=$(sh release/debian-root.sh -n -s "$system" bookworm)
	[ "$got" = "$expected" ] || fail "the mirrors of $format sources are
$got
and not
$expected"
	echo "debian-root.sh: the mirrors of $format apt sources"
done

# No mirror to reach: apt's own words, not only mmdebstrap's verdict.
status=0
sh release/debian-root.sh -m http://127.0.0.1:9/debian bookworm "$work/unreachable" cmake \
    >"$work/unreachable.log" 2>&1 || status=$?
if [ "$status" -ne 2 ] || ! grep -q '^E: Failed to fetch http://127.0.0.1:9/' "$work/unreachable.log"; then
	cat "$work/unreachable.log"
	fail "debian-root.sh with a mirror it cannot reach: status $status, without apt's error"
fi
echo "debian-root.sh: a mirror it cannot reach is named in apt's own words"

# Another user's checkout, whose core.fsmonitor would leave a mark.
repo=$work/other
marks=$work/marks
mkdir -p "$repo" "$marks"
chmod 1777 "$marks"
git init -q "$repo"
echo one >"$repo/file"
git -C "$repo" add file
git -C "$repo" -c user.name=other -c user.email=other@example.org commit -q -m one
printf '#!/bin/sh\nid -u >>%s/ran\n' "$marks" >"$work/fsmonitor"
chmod 755 "$work/fsmonitor"
git -C "$repo" config core.fsmonitor "$work/fsmonitor"
echo two >"$repo/file"
chown -R nobody:nogroup "$repo"
commit=$(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/ git -C "$repo" rev-parse HEAD)
# The mark is real: git as root, told to trust the folder, runs it.
git -c safe.directory='*' -C "$repo" status --porcelain >/dev/null 2>&1
[ -s "$marks/ran" ] || fail "the fixture's core.fsmonitor leaves no mark"
rm -f "$marks/ran"
[ "$(sh release/checkout.sh "$repo" commit)" = "$commit" ] || fail "checkout.sh tells another commit of $repo"
[ "$(sh release/checkout.sh "$repo" changes)" = ' M file' ] || fail "checkout.sh misses the change in $repo"
check_fsmonitor_not_run() {
	[ ! -e "$marks/ran" ] || fail "checkout.sh ran core.fsmonitor of $repo (as user $(paste -sd ' ' "$marks/ran"))"
}
check_fsmonitor_not_run
sh release/checkout.sh "$repo" export "$commit" "$work/exported"
[ "$(cat "$work/exported/file")" = one ] || fail "checkout.sh exports no commit $commit"
check_fsmonitor_not_run
echo "checkout.sh: another user's checkout read, its core.fsmonitor never run"

# A root of the machine's own sh alone: what in-root.sh's /dev holds, and a
# file written to its /dev/shm, which must not reach the machine's.
tiny=$work/tiny
mkdir -p "$tiny/bin" "$tiny/proc" "$tiny/dev"
cp /bin/dash "$tiny/bin/sh"
for library in $(ldd /bin/dash | grep -o '/[^ ]*'); do
	mkdir -p "$tiny${library%/*}"
	cp "$library" "$tiny$library"
done
probe=kwadrat-in-root.$$
seen=$(cd "$work" && sh "$OLDPWD/release/in-root.sh" "$tiny" sh -c '
	echo written >"/dev/shm/$1" || exit 1
	echo taken >/dev/null || exit 1
	[ -c /dev/pts/ptmx ] || exit 1
	for node in /dev/*; do echo "${node#/dev/}"; done' sh "$probe" | paste -sd ' ')
[ "$seen" = 'fd full null ptmx pts random shm stderr stdin stdout tty urandom zero' ] ||
    fail "in-root.sh gives a root a /dev of $seen"
if [ -e "/dev/shm/$probe" ]; then
	rm -f "/dev/shm/$probe"
	fail "in-root.sh lets a root write the machine's /dev/shm"
fi
echo "in-root.sh: a /dev of the root's own: $seen"

# The record of a release, summed and signed by the publisher's key, and the
# same with one line added: a compiler launcher that would write a mark
# outside the root.
mark=/dev/shm/kwadrat-hostile.$$
records=$work/records
mkdir -p "$records/signed" "$records/resigned"
cat >"$records/signed/kwadrat-1.0-x86_64-linux-gnu.buildinfo" <<-END
Format: 1.0
Source: kwadrat
Architecture: amd64
Version: 1.0
Checksums-Sha256:
 $(printf %064d 1) 1000 kwadrat-1.0-x86_64-linux-gnu.tar.gz
Build-Architecture: amd64
Installed-Build-Depends:
 cmake (= 3.25.1-1),
 g++ (= 4:12.2.0-3)
Environment:
 LC_ALL="C"
 SOURCE_DATE_EPOCH="1700000000"
Target: x86_64-linux-gnu
Build-Suite: bookworm
Git-Commit: $(git rev-parse HEAD)
CMake-Options:
 -GUnix Makefiles
 -DCMAKE_BUILD_TYPE=Release
 -DKWADRAT_STATIC=ON
END
record=kwadrat-1.0-x86_64-linux-gnu.buildinfo
sed "/^ -DKWADRAT_STATIC=ON\$/a\\
 -DCMAKE_CXX_COMPILER_LAUNCHER=sh;-c;id > $mark \\&\\& exec \"\\\$@\";launcher" \
    "$records/signed/$record" >"$records/hostile.buildinfo"
grep -q CMAKE_CXX_COMPILER_LAUNCHER "$records/hostile.buildinfo" || fail "no hostile line in the record"
export GNUPGHOME="$work/publisher/gnupg"
publisher=$(sh .ci/throwaway-key.sh "$work/publisher")
sh release/sums.sh "$records/signed" "$publisher" >/dev/null
gpgconf --kill gpg-agent
# Another's key: the hostile record summed and signed anew by it.
cp "$records/hostile.buildinfo" "$records/resigned/$record"
export GNUPGHOME="$work/other/gnupg"
other=$(sh .ci/throwaway-key.sh "$work/other")
sh release/sums.sh "$records/resigned" "$other" >/dev/null
gpgconf --kill gpg-agent
unset GNUPGHOME
# The hostile record in place of the signed one, its sums and signature left.
cp -r "$records/signed" "$records/swapped"
cp "$records/hostile.buildinfo" "$records/swapped/$record"
# And signed by the publisher itself: the setting is refused all the same.
cp -r "$records/resigned" "$records/own"
export GNUPGHOME="$work/publisher/gnupg"
sh release/sums.sh "$records/own" "$publisher" >/dev/null
gpgconf --kill gpg-agent
unset GNUPGHOME

key=$work/publisher/key.asc
# What is given, and the refusal rebuild.sh must give (a pattern of grep).
while IFS='|' read -r what options given reason; do
	status=0
	# shellcheck disable=SC2086
	sh release/rebuild.sh -k "$work/rebuild-root" $options "$records/$given" http://127.0.0.1:9/debian \
	    >"$work/rebuild.log" 2>&1 || status=$?
	if ! grep -q "$reason" "$work/rebuild.log" || [ "$status" -ne 2 ]; then
		cat "$work/rebuild.log"
		fail "rebuild.sh on $what: status $status, without \"$reason\""
	fi
	if [ -e "$mark" ]; then
		rm -f "$mark"
		fail "rebuild.sh on $what ran the record's launcher"
	fi
	case $what in
	'the signed record') ;;
	*) [ ! -e "$work/rebuild-root" ] || fail "rebuild.sh on $what made a root" ;;
	esac
	echo "rebuild.sh, $what: $(grep -m 1 "$reason" "$work/rebuild.log")"
done <<-END
the hostile record with no key named||hostile.buildinfo|name the publisher's key with -K
the hostile record with no SHA256SUMS beside it|-K $key|hostile.buildinfo|no .*SHA256SUMS and
the hostile record in place of the signed one|-K $key|swapped/$record|is not the $record that .* lists
the hostile record signed by another key|-K $key|resigned/$record|is no signature of
the hostile record signed by the publisher|-K $key|own/$record|CMAKE_CXX_COMPILER_LAUNCHER is no setting a release records
the hostile record taken unchecked|-U|hostile.buildinfo|CMAKE_CXX_COMPILER_LAUNCHER is no setting a release records
the signed record|-K $key|signed/$record|Failed to fetch http://127.0.0.1:9/
END
