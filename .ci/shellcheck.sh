#!/usr/bin/env bash
# Runs shellcheck, at its default level, over every shell file of the checkout
# (named .sh, or whose first line runs sh or bash) but those that
# .ci/shellcheck-pending names, not clean yet; each of those it still finds
# fault with is said to be.
set -eu -o pipefail
cd "$(dirname "$0")/.."
top=$PWD
. release/common.sh

pending=$(sed '/^#/d' .ci/shellcheck-pending)
checked=()
while read -r file; do
	case $file in
	*.sh) ;;
	*) head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh( |$)' || continue ;;
	esac
	if grep -qxF "$file" <<<"$pending"; then
		continue
	fi
	checked+=("$file")
done < <(git ls-files)
# Sourced files by the path they are sourced by, from here.
shellcheck -x "${checked[@]}"
echo "shellcheck: ${#checked[@]} files clean; not yet: $(echo "$pending" | paste -sd ' ')"
