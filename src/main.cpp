#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogue.h"

int
main()
{
	dialogue(stdin, stdout);

	/* A report that never reached its reader must not end as a success. */
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fprintf(stderr, "kwadrat: write error: %s\n", std::strerror(errno));
		return 1;
	}
	return 0;
}
