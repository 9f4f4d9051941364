#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <cstring>

#include "dialogue.h"

int
main()
{
	/*
	 * The start-up code that -ffast-math and its kin link in flushes
	 * subnormals to zero; the roots are defined in the default environment.
	 */
	std::fesetenv(FE_DFL_ENV);

#ifdef KWADRAT_HAS_SLEEP_FOR
	/* Each line written as it is made (see dialogue.h). */
	std::setvbuf(stdout, nullptr, _IONBF, 0);
#endif

	int status = 0;
	int write_error = 0;
	/* Input that could not be read must not pass for no input. */
	if (!dialogue(stdin, stdout, write_error)) {
		std::fprintf(stderr, "kwadrat: read error: %s\n", std::strerror(errno));
		status = 1;
	}

	/* A report that never reached its reader must not end as a success. */
	if (write_error != 0) {
		std::fprintf(stderr, "kwadrat: write error: %s\n", std::strerror(write_error));
		status = 1;
	}
	return status;
}
