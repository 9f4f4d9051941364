/*
 * On 32-bit x86 kwadrat's arithmetic is SSE2's, which the i686 baseline
 * (Debian i386's) lacks: there the first SSE2 instruction would kill the
 * program with SIGILL.  This file is compiled without SSE2 and runs before
 * every constructor of default priority, so such a processor hears why.
 */
#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor(101)]] void
require_sse2()
{
	// Before libgcc's own constructor has filled in what the CPU has.
	__builtin_cpu_init();
	if (__builtin_cpu_supports("sse2"))
		return;
	std::fputs("kwadrat: this program needs a processor with SSE2\n", stderr);
	std::exit(1);
}

}
