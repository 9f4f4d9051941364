#include "exact_fp.h"

#include "dialogue.h"
#include "messages.h"

#include <cerrno>
#include <cstdarg>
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
 * A descriptor left non-blocking has nothing yet, or no room yet, rather
 * than nothing more, and a signal may cut a read or write short: the call
 * is tried again, after a moment where the descriptor was not ready.  (A
 * WASI build cannot sleep; its runner waits instead.)  Whether the call
 * that failed on stream with errno cause is to be tried again.
 */
static bool
again(std::FILE *stream, int cause)
{
	if (cause != EAGAIN && cause != EWOULDBLOCK && cause != EINTR)
		return false;
	std::clearerr(stream);
#ifdef KWADRAT_HAS_SLEEP_FOR
	if (cause != EINTR)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
#endif
	return true;
}

/* After a read that failed, nothing more is read. */
int
typed_stream::get()
{
	if (std::ferror(stream))
		return EOF;
	for (;;) {
		const int c = std::getc(stream);
		if (c != EOF || !std::ferror(stream) || !again(stream, errno))
			return c;
	}
}

/*
 * What is shown, a line at a time, and the errno of the first write that
 * failed: a read error after it would take its place.  Nothing more is
 * written after it.
 */
struct output_stream {
	std::FILE *stream;
	int error;
	void print(const char *format, ...);
	void flush();
};

#ifdef KWADRAT_HAS_SLEEP_FOR
/*
 * What a slow reader's descriptor had no room for is written again.  stdio
 * forgets what a failed write of its buffer left, so the line is made here
 * and handed to the stream, unbuffered (main() has it so), which says
 * how much of it went.
 */
void
output_stream::print(const char *format, ...)
{
	/*
	 * The longest line, the complex pair's, holds four binary64 numbers of
	 * at most 309 integer digits each: some 1,300 characters.
	 */
	char line[2048];
	std::va_list ap;
	va_start(ap, format);
	const int length = std::vsnprintf(line, sizeof line, format, ap);
	va_end(ap);
	if (length < 0 || static_cast<std::size_t>(length) >= sizeof line) {
		if (error == 0)
			error = EOVERFLOW;
		return;
	}

	const char *left = line;
	std::size_t n = static_cast<std::size_t>(length);
	while (error == 0 && n > 0) {
		const std::size_t written = std::fwrite(left, 1, n, stream);
		left += written;
		n -= written;
		if (n > 0 && !again(stream, errno))
			error = errno;
	}
}
#else
/* A WASI build cannot wait; its runner does, and stdio's buffer may stand. */
void
output_stream::print(const char *format, ...)
{
	if (error != 0)
		return;
	std::va_list ap;
	va_start(ap, format);
	std::vfprintf(stream, format, ap);
	va_end(ap);
	if (std::ferror(stream))
		error = errno;
}
#endif

void
output_stream::flush()
{
	if (error == 0 && std::fflush(stream) != 0)
		error = errno;
}

bool
dialogue(std::FILE *in, std::FILE *out, int &write_error)
{
	/* A field the read does not convert stays NaN rather than pass for a number. */
	float coefficients[3];
	for (float &x : coefficients)
		x = std::numeric_limits<float>::quiet_NaN();

	output_stream output{out, 0};
	output.print(KWADRAT_PROMPT);
	output.flush();	/* a driver on a pipe waits for the prompt */
	typed_stream typed{in};
	read_numbers(typed, coefficients, 3);
	write_error = output.error;
	if (std::ferror(in))
		return false;
	const float a = coefficients[0], b = coefficients[1], c = coefficients[2];
	output.print(KWADRAT_ECHO, shown(a), shown(b), shown(c));

	if (is_zero(a) && is_zero(b)) {
		output.print(KWADRAT_NO_EQUATION);
	} else if (const float D = discriminant(a, b, c); is_below_zero(D)) {
		const complex_roots z = complex_pair(a, b, D);
		output.print(KWADRAT_COMPLEX);
		output.print(KWADRAT_COMPLEX_ROOTS,
		    shown(z.r1), shown(z.i1), shown(z.r2), shown(z.i2));
	} else if (is_zero(a)) {
		output.print(KWADRAT_LINEAR);
		output.print(KWADRAT_LINEAR_ROOT, shown(linear_root(b, c)));
	} else {
		const real_roots x = real_pair(a, b, D);
		if (equal(x.x1, x.x2))
			output.print(KWADRAT_ONE_ROOT, shown(x.x1));
		else
			output.print(KWADRAT_TWO_ROOTS, shown(x.x1), shown(x.x2));
	}
	output.print(KWADRAT_CLOSING);
	output.flush();
	write_error = output.error;
	return true;
}
