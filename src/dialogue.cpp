#include "exact_fp.h"

#include "dialogue.h"
#include "messages.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#ifdef KWADRAT_HAS_SLEEP_FOR
#include <chrono>
#include <thread>
#endif

#include "reading.h"
#include "roots.h"

/* On the representation, like the comparisons. */
double
shown(double x)
{
	std::uint64_t bits = bit_cast<std::uint64_t>(x);
	if ((bits & 0x7fffffffffffffffu) > 0x7ff0000000000000u)
		bits &= 0x7fffffffffffffffu;
	return bit_cast<double>(bits);
}

/* What is typed, as the read takes it: a character at a time, at most one pushed back. */
struct typed_stream {
	std::FILE *stream;
	int get();
	void unget(int c) { std::ungetc(c, stream); }
};

/*
 * A descriptor left non-blocking has nothing yet rather than nothing more,
 * and a signal may cut a read short: neither is the end of the input, and
 * the read is tried again, after a moment where nothing has come yet.  (A
 * WASI build cannot sleep; its runner waits instead.)  After a read that
 * failed, nothing more is read.
 */
int
typed_stream::get()
{
	if (std::ferror(stream))
		return EOF;
	for (;;) {
		const int c = std::getc(stream);
		if (c != EOF || !std::ferror(stream))
			return c;
		const int cause = errno;
		if (cause != EAGAIN && cause != EWOULDBLOCK && cause != EINTR)
			return EOF;
		std::clearerr(stream);
#ifdef KWADRAT_HAS_SLEEP_FOR
		if (cause != EINTR)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
#endif
	}
}

bool
dialogue(std::FILE *in, std::FILE *out)
{
	/* A field the read does not convert stays NaN rather than pass for a number. */
	float coefficients[3];
	for (float &x : coefficients)
		x = std::numeric_limits<float>::quiet_NaN();

	std::fputs(KWADRAT_PROMPT, out);
	std::fflush(out);	/* a driver on a pipe waits for the prompt */
	typed_stream typed{in};
	read_numbers(typed, coefficients, 3);
	if (std::ferror(in))
		return false;
	const float a = coefficients[0], b = coefficients[1], c = coefficients[2];
	std::fprintf(out, KWADRAT_ECHO, shown(a), shown(b), shown(c));

	if (is_zero(a) && is_zero(b)) {
		std::fputs(KWADRAT_NO_EQUATION, out);
	} else if (const float D = discriminant(a, b, c); is_below_zero(D)) {
		const complex_roots z = complex_pair(a, b, D);
		std::fputs(KWADRAT_COMPLEX, out);
		std::fprintf(out, KWADRAT_COMPLEX_ROOTS,
		    shown(z.r1), shown(z.i1), shown(z.r2), shown(z.i2));
	} else if (is_zero(a)) {
		std::fputs(KWADRAT_LINEAR, out);
		std::fprintf(out, KWADRAT_LINEAR_ROOT, shown(linear_root(b, c)));
	} else {
		const real_roots x = real_pair(a, b, D);
		if (equal(x.x1, x.x2))
			std::fprintf(out, KWADRAT_ONE_ROOT, shown(x.x1));
		else
			std::fprintf(out, KWADRAT_TWO_ROOTS, shown(x.x1), shown(x.x2));
	}
	std::fputs(KWADRAT_CLOSING, out);
	return true;
}
