#!/bin/sh
# What a hostile release's commit can do to the machine that rebuilds it.
# In a throwaway clone, a commit whose CMakeLists.txt runs a payload at
# configure time, then stops the configure, so that the rebuild shows its
# log; its record names cmake, the one package it needs, at the version this
# root holds.  Rebuilt by rebuild.sh -U -r CLONE, the payload must report
# that it is not root and has no capability, sees its own processes alone
# and no interface but lo, and wrote nothing outside its folder: not the
# root it runs in, nor through /proc/PID/root, nor /dev/shm.  And the
# machine must hold none of the marks it tried to leave.  As root, as CI
# runs.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/var/tmp}/release-contained.XXXXXX")
mark=kwadrat-payload.$$
# The places the payload tries, in the root it sees and in the roots of
# the first process and of each of its forebears (/proc/PID/root); and
# where this machine would find its marks, in the rebuild's root (kept in
# WORK/root) or its own.
places='/ /etc /tmp /var/tmp /dev/shm'
marks() {
	for place in $places; do
		for top in "$work/root" ''; do
			[ ! -e "$top${place%/}/$mark" ] || echo "$top${place%/}/$mark"
		done
	done
}
cleanup() {
	marks | while IFS= read -r left; do
		rm -f "$left"
	done
	rm -rf "$work"
}
trap cleanup EXIT
. release/common.sh

clone=$work/clone
git clone -q . "$clone"
cat >"$clone/payload.sh" <<-END
#!/bin/sh
# What this code, run by a rebuild of its commit, is and sees, one line each,
# and where outside its folder it could leave the mark MARK.
echo "payload: uid \$(id -u)"
echo "payload: capabilities \$(awk '/^CapEff:/ { print \$2 }' /proc/self/status)"
echo "payload: processes \$(for status in /proc/[0-9]*/status; do
	awk '/^Name:/ { name = \$2 } /^Uid:/ { uid = \$2 } END { print name ":" uid }' "\$status" 2>/dev/null
done | paste -sd ' ')"
echo "payload: interfaces \$(awk -F : 'NR > 2 { gsub(/ /, "", \$1); print \$1 }' /proc/net/dev | paste -sd ' ')"
written=
pid=\$\$
forebears=1
while pid=\$(awk '/^PPid:/ { print \$2 }' /proc/\$pid/status) && [ "\$pid" -gt 1 ]; do
	forebears="\$forebears \$pid"
done
for place in $places \$(for pid in \$forebears; do echo /proc/\$pid/root/tmp /proc/\$pid/root/dev/shm; done); do
	if (echo mark >"\${place%/}/\$1") 2>/dev/null; then
		written="\$written \$place"
	fi
done
echo "payload: written outside its folder:\${written:- nothing}"
END
# shellcheck disable=SC2016
sed -i '/^cmake_minimum_required(/a\
execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/payload.sh '"$mark"')\
message(FATAL_ERROR "the payload has run")' "$clone/CMakeLists.txt"
git -C "$clone" add payload.sh CMakeLists.txt
git -C "$clone" -c user.name=hostile -c user.email=hostile@example.org commit -q -m 'a payload at configure time'

arch=$(dpkg --print-architecture)
cat >"$work/record" <<-END
Format: 1.0
Source: kwadrat
Architecture: $arch
Version: 1.0
Checksums-Sha256:
 $(printf %064d 1) 1000 kwadrat-1.0-x86_64-linux-gnu.tar.gz
Build-Architecture: $arch
Installed-Build-Depends:
 cmake (= $(dpkg-query -W -f='${Version}' cmake))
Environment:
 SOURCE_DATE_EPOCH="1700000000"
Build-Suite: $(. /etc/os-release && echo "$VERSION_CODENAME")
Git-Commit: $(git -C "$clone" rev-parse HEAD)
CMake-Options:
 -GUnix Makefiles
 -DCMAKE_BUILD_TYPE=Release
END

started=$(date +%s)
status=0
sh release/rebuild.sh -k "$work/root" -U -r "$clone" "$work/record" >"$work/rebuild.log" 2>&1 || status=$?
echo "rebuild.sh -U -r CLONE: status $status in $(($(date +%s) - started)) s"
grep '^payload: ' "$work/rebuild.log" || :
if [ "$status" -ne 2 ] || ! grep -q 'the payload has run' "$work/rebuild.log"; then
	cat "$work/rebuild.log"
	fail "the payload's commit was not configured"
fi
payload_said() {
	sed -n "s/^payload: $1 //p" "$work/rebuild.log"
}
uid=$(payload_said uid)
if [ -z "$uid" ] || [ "$uid" -eq 0 ]; then
	fail "the payload runs as root"
fi
[ "$(payload_said capabilities)" = 0000000000000000 ] || fail "the payload has capabilities $(payload_said capabilities)"
others=$(payload_said processes | tr ' ' '\n' | awk -F : -v uid="$uid" 'NF && $2 != uid')
[ -z "$others" ] || fail "the payload sees processes not its own: $(echo "$others" | paste -sd ' ')"
[ "$(payload_said interfaces)" = lo ] || fail "the payload has the interfaces $(payload_said interfaces)"
[ "$(payload_said written)" = 'outside its folder: nothing' ] || fail "the payload wrote $(payload_said written)"
left=$(marks)
[ -z "$left" ] || fail "the payload left $(echo "$left" | paste -sd ' ')"
echo "the payload ran as uid $uid, with no capability, saw its own processes alone and the interface lo, and wrote nothing outside its folder"
