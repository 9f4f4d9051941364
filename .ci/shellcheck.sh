#!/usr/bin/env bash
# Runs shellcheck, at its default level, over every shell file of the
# checkout: named .sh, or whose first line runs sh or bash.
set -eu -o pipefail
cd "$(dirname "$0")/.."

checked=()
while read -r file; do
	case $file in
	*.sh) ;;
	*) head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh( |$)' || continue ;;
	esac
	checked+=("$file")
done < <(git ls-files)
# Sourced files by the path they are sourced by, from here.
shellcheck -x "${checked[@]}"
echo "shellcheck: ${#checked[@]} files clean"
