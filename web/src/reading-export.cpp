/*
 * kwadrat's own reader of "%f %f %f" (src/reading.cpp), for the page: a
 * WebAssembly module of its own, with no imports, that reads the three
 * coefficients out of text the page writes at __heap_base, so that the
 * picture and the note under the line read what kwadrat reads, by the same
 * code.
 */
#include <cstdint>
#include <cstring>

#include "reading.h"

namespace {

struct text_input {
	const unsigned char *at;
	const unsigned char *end;

	int get() { return at < end ? *at++ : EOF; }
	void unget(int) { at--; }
};

float fields[3];
int stop = -1;

}

/*
 * Reads the LENGTH bytes at TEXT as kwadrat does; returns how many fields
 * were converted.  Where a field is no number, kwadrat_stop() is the offset
 * of its first byte, after white space, unless the text ended there.
 */
extern "C" __attribute__((export_name("kwadrat_read"))) int
kwadrat_read(const unsigned char *text, int length)
{
	text_input in{text, text + length};
	stop = -1;
	int converted = 0;
	while (converted < 3) {
		while (in.at < in.end && is_white_space(*in.at))
			in.at++;
		const unsigned char *start = in.at;
		if (read_numbers(in, &fields[converted], 1) == 0) {
			if (start < in.end)
				stop = static_cast<int>(start - text);
			break;
		}
		converted++;
	}
	return converted;
}

/* The bits of field I as read, binary32. */
extern "C" __attribute__((export_name("kwadrat_field"))) std::uint32_t
kwadrat_field(int i)
{
	std::uint32_t bits;
	std::memcpy(&bits, &fields[i], sizeof bits);
	return bits;
}

extern "C" __attribute__((export_name("kwadrat_stop"))) int
kwadrat_stop()
{
	return stop;
}
