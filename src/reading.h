#ifndef KWADRAT_READING_H
#define KWADRAT_READING_H

#include <cstdint>
#include <cstdio>

/*
 * The input item of one "%f" field as the C standard defines it: the longest
 * run of characters that is a number or the beginning of one, taken a
 * character at a time.  Of its digits only those that can decide the
 * rounding to binary32 are kept, so any length of number fits.
 */
struct number_item {
	enum class part : std::uint8_t {
		start, sign, zero, integer, point, fraction,
		exponent_mark, exponent_sign, exponent,
		hex_mark, hex_point, hex_integer, hex_fraction,
		binary_mark, binary_sign, binary_exponent,
		word, nan_sequence, nan_closed,
	};
	/*
	 * A halfway point between two binary32 values has at most 113
	 * significant digits, so a number cut short after them lies on the
	 * same side of every one as the whole number.
	 */
	static constexpr int kept_digits = 113;
	static constexpr int kept_hex_digits = 16;

	part at = part::start;
	bool negative = false;
	bool hexadecimal = false;
	bool exponent_negative = false;
	bool sticky = false;		/* a nonzero digit beyond those kept */
	const char *word = nullptr;	/* "infinity" or "nan", matched up to word_length */
	int word_length = 0;
	int digits = 0;			/* significant digits kept */
	std::int64_t scale = 0;		/* the kept digits, a whole number, times 10^scale (2^scale in hexadecimal) */
	std::int64_t exponent = 0;	/* as typed, up to exponent_limit */
	std::uint64_t hex_digits = 0;		/* the kept digits of a hexadecimal number */
	std::uint8_t digit[kept_digits] = {};	/* those of a decimal one */
};

/* Whether c continues the item; if it does, the item takes it. */
bool take(number_item &item, int c);
/* Whether the item is a whole number rather than the beginning of one. */
bool is_number(const number_item &item);
/* The item's value rounded once to binary32, ties to even. */
float binary32(const number_item &item);

/* White space of the C locale, which kwadrat never leaves. */
inline bool
is_white_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

/*
 * "%f %f %f" read from in, which gives a character at a time (EOF at the end)
 * and takes one back: each field after white space, one character read past
 * its item and pushed back.  A field whose item is no number stops the read,
 * and it and the fields after it keep their values.  Returns how many fields
 * were converted.
 */
template <typename Input>
int
read_numbers(Input &in, float *fields, int count)
{
	int converted = 0;
	for (; converted < count; converted++) {
		int c = in.get();
		while (is_white_space(c))
			c = in.get();
		number_item item;
		while (c != EOF && take(item, c))
			c = in.get();
		if (c != EOF)
			in.unget(c);
		if (!is_number(item))
			break;
		fields[converted] = binary32(item);
	}
	return converted;
}

#endif
