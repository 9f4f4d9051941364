#!/bin/sh
# What the release scripts take from the machine, each from a small
# fixture: debian-root.sh's mirrors from one-line and deb822 apt sources
# alike, other vendors' and disabled entries left out; apt's own error lines
# shown when no root can be made; and checkout.sh reading another user's
# checkout without running the core.fsmonitor of its configuration.  As
# root, as CI runs.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/var/tmp}/release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Readable by the other user of the checkout below.
chmod 755 "$work"

fail() {
	echo "release-test.sh: $*" >&2
	exit 1
}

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
[ "$status" -eq 2 ] && grep -q '^E: Failed to fetch http://127.0.0.1:9/' "$work/unreachable.log" || {
	cat "$work/unreachable.log"
	fail "debian-root.sh with a mirror it cannot reach: status $status, without apt's error"
}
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
ran() {
	[ ! -e "$marks/ran" ] || fail "checkout.sh ran core.fsmonitor of $repo (as user $(paste -sd ' ' "$marks/ran"))"
}
ran
sh release/checkout.sh "$repo" export "$commit" "$work/exported"
[ "$(cat "$work/exported/file")" = one ] || fail "checkout.sh exports no commit $commit"
ran
echo "checkout.sh: another user's checkout read, its core.fsmonitor never run"
