#!/bin/sh
# Makes CI's throwaway OpenPGP key in DIR, anew: its GnuPG home DIR/gnupg
# (for sums.sh and git tag -s, with GNUPGHOME set to it), the public key in
# DIR/key.asc (armoured, for sqv and rebuild.sh -K) and DIR/key.gpg (for
# gpgv); prints its fingerprint.  It signs for a day and is nobody's: a
# release signed by it is a test's.  The caller ends the agent gpg starts
# (gpgconf --kill gpg-agent, with the same GNUPGHOME).
#
#   throwaway-key.sh DIR
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/release/common.sh"
dir=$1
rm -rf "$dir"
mkdir -p "$dir/gnupg"
chmod 700 "$dir/gnupg"
export GNUPGHOME="$dir/gnupg"
if ! gpg --batch --passphrase '' --quick-gen-key 'kwadrat CI throwaway <ci@kwadrat.invalid>' ed25519 sign 1d \
    2>"$dir/key.log"; then
	cat "$dir/key.log" >&2
	fail "gpg makes no key"
fi
key=$(gpg --batch --with-colons --list-secret-keys 2>>"$dir/key.log" | awk -F: '$1 == "fpr" { print $10; exit }')
gpg --batch --export "$key" >"$dir/key.gpg"
gpg --batch --armor --export "$key" >"$dir/key.asc"
echo "$key" | tee "$dir/fingerprint"
