#!/bin/sh
# Writes SHA256SUMS over every file of a release folder and signs it with
# the releaser's OpenPGP key: SHA256SUMS.asc, a detached signature, made by
# gpg from the key it finds under the fingerprint or user ID given, in the
# releaser's own GNUPGHOME.  No key is kept with the source: whoever
# publishes a release signs it with a key of their own, which users take
# from where that publisher makes it known.
#
#   sums.sh RELEASE_DIR KEY
#
# A file's own .sha256 is left out of the sums, which cover it.
set -eu
release=$1 key=$2
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"
[ -n "$key" ] || fail "no key named to sign with"
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 ||
    fail "gpg has no secret key $key${GNUPGHOME:+ in $GNUPGHOME}"

cd "$release"
rm -f SHA256SUMS SHA256SUMS.asc
files=$(find . -maxdepth 1 -type f ! -name '*.sha256' | sed 's|^\./||' | sort)
[ -n "$files" ] || fail "$release holds no file to sum"
echo "$files" | xargs -d '\n' sha256sum >SHA256SUMS.new
mv SHA256SUMS.new SHA256SUMS
gpg --batch --yes --local-user "$key" --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS
echo "$release/SHA256SUMS: $(wc -l <SHA256SUMS) files, signed by $key in SHA256SUMS.asc"
