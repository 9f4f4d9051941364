# What node resets as it starts, read by the shell that starts it, which
# sources this: the standard streams closed here, as closed (0,1,2, and so
# on), and the signals ignored here, as ignored (Linux's SigIgn mask, or
# empty where there is no /proc).  wasi-run.mjs sets them again.
closed=
(exec 3<&0) 2>/dev/null || closed=${closed}0,
(exec 3>&1) 2>/dev/null || closed=${closed}1,
# Where 2 is closed, the shell's complaint goes nowhere.
(exec 3>&2) || closed=${closed}2,
ignored=
if [ -r /proc/$$/status ]; then
	while read -r field value; do
		[ "$field" = SigIgn: ] && ignored=$value
	done </proc/$$/status
fi
