#include "exact_fp.h"

#include "dialogue.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <limits>
#include <vector>
#ifdef KWADRAT_HAS_SLEEP_FOR
#include <chrono>
#include <thread>
#endif

#include "reading.h"
#include "roots.h"

/*
 * The C library shows a NaN whose sign bit is set as -nan; every NaN reads nan.
 * On the representation, like the comparisons.
 */
static double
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

/*
 * What is shown, a line at a time.  A descriptor left non-blocking may take
 * none or part of a line while its reader is slow: not a failure, and the
 * rest is written again after a moment, as a read is.  stdio forgets what a
 * failed write of its buffer left, so the line is made here and handed to
 * the stream, which says how much of it went (whole where the stream is
 * unbuffered, as main() has it).  The first failure's errno is kept, since a
 * read error after it would take its place, and nothing more is written.
 */
struct output_stream {
	std::FILE *stream;
	int error;
	void print(const char *format, ...);
};

void
output_stream::print(const char *format, ...)
{
	std::va_list ap;
	va_start(ap, format);
	std::va_list again;
	va_copy(again, ap);
	const int length = std::vsnprintf(nullptr, 0, format, ap);
	va_end(ap);
	std::vector<char> line(length > 0 ? length + 1 : 1);
	std::vsnprintf(line.data(), line.size(), format, again);
	va_end(again);

	const char *left = line.data();
	std::size_t n = line.size() - 1;
	while (error == 0 && n > 0) {
		const std::size_t written = std::fwrite(left, 1, n, stream);
		left += written;
		n -= written;
		if (n == 0)
			break;
		const int cause = errno;
		if (cause != EAGAIN && cause != EWOULDBLOCK && cause != EINTR) {
			error = cause != 0 ? cause : EIO;
			break;
		}
		std::clearerr(stream);
#ifdef KWADRAT_HAS_SLEEP_FOR
		if (cause != EINTR)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
#endif
	}
}

bool
dialogue(std::FILE *in, std::FILE *out, int &write_error)
{
	/* A field the read does not convert stays NaN rather than pass for a number. */
	float coefficients[3];
	for (float &x : coefficients)
		x = std::numeric_limits<float>::quiet_NaN();

	output_stream output{out, 0};
	output.print("podaj mi swoje 3 wspolczynniki\n");
	std::fflush(out);	/* a driver on a pipe waits for the prompt */
	typed_stream typed{in};
	read_numbers(typed, coefficients, 3);
	write_error = output.error;
	if (std::ferror(in))
		return false;
	const float a = coefficients[0], b = coefficients[1], c = coefficients[2];
	/* %2f, not %.2f: c is echoed with six decimals, a and b with two. */
	output.print("a wiec szukasz %.2fx^2+%.2fx+%2f\n",
	    shown(a), shown(b), shown(c));

	if (is_zero(a) && is_zero(b)) {
		output.print("nieoznaczonosc detected fr fr\n");
	} else if (const float D = discriminant(a, b, c); is_below_zero(D)) {
		const complex_roots z = complex_pair(a, b, D);
		output.print("dude to sie sprzeczy\n");
		output.print("ale co mi tam wyszlo %.2f+%.2fi i %.2f+%.2fi\n",
		    shown(z.r1), shown(z.i1), shown(z.r2), shown(z.i2));
	} else if (is_zero(a)) {
		output.print("to taka kreska linijka jest\n");
		output.print("a zeruje sie na %f\n", shown(linear_root(b, c)));
	} else {
		const real_roots x = real_pair(a, b, D);
		if (equal(x.x1, x.x2))
			output.print("to takie smieszne z jednym punktem kolo x %f\n",
			    shown(x.x1));
		else
			output.print("wyjdzie przyjemne %f i %f\n",
			    shown(x.x1), shown(x.x2));
	}
	output.print("i tyle dobranoc\n");
	write_error = output.error;
	return true;
}
