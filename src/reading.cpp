#include "exact_fp.h"

#include "reading.h"

#include <cstdint>

/*
 * The subject sequence of strtod (C11 7.22.1.3), which "%f" matches: an
 * optional sign, then decimal digits with an optional point and e exponent,
 * 0x and hexadecimal digits with an optional point and p exponent, INF,
 * INFINITY, NAN or NAN(n-char-sequence), letters in either case.  A number
 * needs a digit before its exponent, and an exponent a digit after its sign.
 */
using part = number_item::part;

/*
 * The scale counts the digits read and stops at scale_limit (2^59
 * hexadecimal digits, 2^61 decimal ones), which only an endless input
 * reaches; an exponent as typed stops at twice that, where no count of
 * digits can bring it back within a binary32 value's reach.  Their sum fits
 * the type.
 */
constexpr std::int64_t scale_limit = std::int64_t{1} << 61;
constexpr std::int64_t exponent_limit = std::int64_t{1} << 62;

static int
lower(int c)
{
	return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

static int
decimal_value(int c)
{
	return c >= '0' && c <= '9' ? c - '0' : -1;
}

static int
hex_value(int c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (lower(c) >= 'a' && lower(c) <= 'f')
		return lower(c) - 'a' + 10;
	return -1;
}

static void
move_scale(number_item &n, int places)
{
	if (n.scale > -scale_limit && n.scale < scale_limit)
		n.scale += places;
}

/*
 * Leading zeros only move the point.  Past the kept digits, an integer
 * digit still multiplies the number by the radix, and any digit tells
 * whether the number lies above the kept ones.
 */
static void
add_digit(number_item &n, int value, bool in_fraction)
{
	const bool hex = n.hexadecimal;
	const int places = hex ? 4 : 1;
	if (n.digits == 0 && value == 0) {
		if (in_fraction)
			move_scale(n, -places);
	} else if (n.digits < (hex ? number_item::kept_hex_digits : number_item::kept_digits)) {
		if (hex)
			n.hex_digits = n.hex_digits << 4 | static_cast<std::uint64_t>(value);
		else
			n.digit[n.digits] = static_cast<std::uint8_t>(value);
		n.digits++;
		if (in_fraction)
			move_scale(n, -places);
	} else {
		n.sticky = n.sticky || value != 0;
		if (!in_fraction)
			move_scale(n, places);
	}
}

static void
add_exponent_digit(number_item &n, int value)
{
	if (n.exponent > (exponent_limit - value) / 10)
		n.exponent = exponent_limit;
	else
		n.exponent = n.exponent * 10 + value;
}

static bool
begin_word(number_item &n, const char *word)
{
	n.word = word;
	n.word_length = 1;
	n.at = part::word;
	return true;
}

bool
take(number_item &n, int c)
{
	const int d = decimal_value(c);
	const int h = hex_value(c);
	switch (n.at) {
	case part::start:
		if (c == '+' || c == '-') {
			n.negative = c == '-';
			n.at = part::sign;
			return true;
		}
		[[fallthrough]];
	case part::sign:
		if (c == '0') {
			n.at = part::zero;
			return true;
		}
		if (d >= 0) {
			n.at = part::integer;
			add_digit(n, d, false);
			return true;
		}
		if (c == '.') {
			n.at = part::point;
			return true;
		}
		if (lower(c) == 'i')
			return begin_word(n, "infinity");
		if (lower(c) == 'n')
			return begin_word(n, "nan");
		return false;
	case part::zero:
		if (lower(c) == 'x') {
			n.at = part::hex_mark;
			n.hexadecimal = true;
			return true;
		}
		n.at = part::integer;
		[[fallthrough]];
	case part::integer:
		if (d >= 0) {
			add_digit(n, d, false);
			return true;
		}
		if (c == '.') {
			n.at = part::fraction;
			return true;
		}
		if (lower(c) == 'e') {
			n.at = part::exponent_mark;
			return true;
		}
		return false;
	case part::point:
		if (d < 0)
			return false;
		n.at = part::fraction;
		add_digit(n, d, true);
		return true;
	case part::fraction:
		if (d >= 0) {
			add_digit(n, d, true);
			return true;
		}
		if (lower(c) == 'e') {
			n.at = part::exponent_mark;
			return true;
		}
		return false;
	case part::exponent_mark:
	case part::binary_mark:
		if (c == '+' || c == '-') {
			n.exponent_negative = c == '-';
			n.at = n.at == part::exponent_mark ? part::exponent_sign : part::binary_sign;
			return true;
		}
		[[fallthrough]];
	case part::exponent_sign:
	case part::binary_sign:
	case part::exponent:
	case part::binary_exponent:
		if (d < 0)
			return false;
		add_exponent_digit(n, d);
		if (n.at == part::exponent_mark || n.at == part::exponent_sign)
			n.at = part::exponent;
		else if (n.at == part::binary_mark || n.at == part::binary_sign)
			n.at = part::binary_exponent;
		return true;
	case part::hex_mark:
		if (c == '.') {
			n.at = part::hex_point;
			return true;
		}
		if (h < 0)
			return false;
		n.at = part::hex_integer;
		add_digit(n, h, false);
		return true;
	case part::hex_point:
		if (h < 0)
			return false;
		n.at = part::hex_fraction;
		add_digit(n, h, true);
		return true;
	case part::hex_integer:
	case part::hex_fraction:
		if (h >= 0) {
			add_digit(n, h, n.at == part::hex_fraction);
			return true;
		}
		if (c == '.' && n.at == part::hex_integer) {
			n.at = part::hex_fraction;
			return true;
		}
		if (lower(c) == 'p') {
			n.at = part::binary_mark;
			return true;
		}
		return false;
	case part::word:
		if (n.word[n.word_length] != '\0' && lower(c) == n.word[n.word_length]) {
			n.word_length++;
			return true;
		}
		if (c == '(' && n.word[n.word_length] == '\0' && n.word[0] == 'n') {
			n.at = part::nan_sequence;
			return true;
		}
		return false;
	case part::nan_sequence:
		if (c == ')') {
			n.at = part::nan_closed;
			return true;
		}
		return d >= 0 || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_';
	case part::nan_closed:
		return false;
	}
	return false;
}

bool
is_number(const number_item &n)
{
	switch (n.at) {
	case part::zero:
	case part::integer:
	case part::fraction:
	case part::exponent:
	case part::hex_integer:
	case part::hex_fraction:
	case part::binary_exponent:
	case part::nan_closed:
		return true;
	case part::word:
		return n.word_length == 3 || n.word[n.word_length] == '\0';
	default:
		return false;
	}
}

// --- rounding -----------------------------------------------------------------

constexpr std::uint32_t infinity_bits = 0x7f800000;
constexpr std::uint32_t quiet_nan_bits = 0x7fc00000;

static int
bit_length(std::uint64_t x)
{
	int n = 0;
	for (; x != 0; x >>= 1)
		n++;
	return n;
}

/*
 * The binary32 magnitude nearest to (q + t) * 2^s, where t is 0 unless above
 * says it lies in (0, 1): ties to even, subnormals, overflow to infinity.  q
 * is not 0 and, where above is set, has more bits than binary32 keeps.
 */
static std::uint32_t
rounded(std::uint64_t q, std::int64_t s, bool above)
{
	const int b = bit_length(q);
	if (s + b - 1 >= 128)
		return infinity_bits;
	if (s + b <= -150)	/* below half the least subnormal, 2^-150 */
		return 0;
	const std::int64_t top = s + b - 1;
	const std::int64_t ulp = (top < -126 ? -126 : top) - 23;
	std::uint64_t m;
	if (ulp > s) {
		const int shift = static_cast<int>(ulp - s);
		const std::uint64_t rest = shift < 64 ? q & ((std::uint64_t{1} << shift) - 1) : q;
		const std::uint64_t half = std::uint64_t{1} << (shift - 1);
		m = shift < 64 ? q >> shift : 0;
		if (rest > half || (rest == half && (above || (m & 1) != 0)))
			m++;
	} else {
		m = q << (s - ulp);
	}
	std::int64_t e = ulp;
	if (m == std::uint64_t{1} << 24) {
		m >>= 1;
		e++;
	}
	if (m < std::uint64_t{1} << 23)
		return static_cast<std::uint32_t>(m);	/* subnormal, e is -149 */
	const std::int64_t biased = e + 23 + 127;
	if (biased >= 255)
		return infinity_bits;
	return static_cast<std::uint32_t>(biased) << 23 | static_cast<std::uint32_t>(m & 0x7fffff);
}

/*
 * Natural numbers of up to 640 bits, enough for the kept digits times the
 * powers of ten and two that a binary32 value can need, least limb first.
 */
struct natural {
	static constexpr int capacity = 20;
	std::uint32_t limb[capacity] = {};
	int size = 0;
};

static void
multiply_add(natural &x, std::uint32_t factor, std::uint32_t addend)
{
	std::uint64_t carry = addend;
	for (int i = 0; i < x.size; i++) {
		const std::uint64_t t = std::uint64_t{x.limb[i]} * factor + carry;
		x.limb[i] = static_cast<std::uint32_t>(t);
		carry = t >> 32;
	}
	if (carry != 0)
		x.limb[x.size++] = static_cast<std::uint32_t>(carry);
}

static void
multiply_by_power_of_ten(natural &x, std::int64_t power)
{
	for (; power >= 9; power -= 9)
		multiply_add(x, 1000000000, 0);
	static constexpr std::uint32_t small[9] = {1, 10, 100, 1000, 10000, 100000, 1000000,
	    10000000, 100000000};
	multiply_add(x, small[power], 0);
}

static int
bit_length(const natural &x)
{
	return x.size == 0 ? 0 : (x.size - 1) * 32 + bit_length(std::uint64_t{x.limb[x.size - 1]});
}

static void
shift_left(natural &x, int bits)
{
	if (x.size == 0)
		return;
	const int limbs = bits / 32, rest = bits % 32;
	const int size = x.size + limbs + 1;
	for (int i = size - 1; i >= limbs; i--) {
		const int from = i - limbs;
		std::uint64_t t = from < x.size ? std::uint64_t{x.limb[from]} << rest : 0;
		if (rest != 0 && from >= 1 && from - 1 < x.size)
			t |= x.limb[from - 1] >> (32 - rest);
		x.limb[i] = static_cast<std::uint32_t>(t);
	}
	for (int i = 0; i < limbs; i++)
		x.limb[i] = 0;
	x.size = size;
	while (x.size > 0 && x.limb[x.size - 1] == 0)
		x.size--;
}

static void
halve(natural &x)
{
	for (int i = 0; i < x.size; i++)
		x.limb[i] = x.limb[i] >> 1 | (i + 1 < x.size ? x.limb[i + 1] << 31 : 0);
	while (x.size > 0 && x.limb[x.size - 1] == 0)
		x.size--;
}

static bool
at_least(const natural &x, const natural &y)
{
	if (x.size != y.size)
		return x.size > y.size;
	for (int i = x.size - 1; i >= 0; i--)
		if (x.limb[i] != y.limb[i])
			return x.limb[i] > y.limb[i];
	return true;
}

static void
subtract(natural &x, const natural &y)
{
	std::uint32_t borrow = 0;
	for (int i = 0; i < x.size; i++) {
		const std::uint64_t t = std::uint64_t{x.limb[i]} - (i < y.size ? y.limb[i] : 0) - borrow;
		x.limb[i] = static_cast<std::uint32_t>(t);
		borrow = static_cast<std::uint32_t>(t >> 63);
	}
	while (x.size > 0 && x.limb[x.size - 1] == 0)
		x.size--;
}

/* The top 64 bits of x, whether any bit below them is set, and their power of two. */
static std::uint64_t
top_bits(const natural &x, bool &below, std::int64_t &power)
{
	const int drop = bit_length(x) > 64 ? bit_length(x) - 64 : 0;
	std::uint64_t q = 0;
	for (int bit = bit_length(x) - 1; bit >= drop; bit--)
		q = q << 1 | ((x.limb[bit / 32] >> (bit % 32)) & 1);
	for (int bit = 0; bit < drop && !below; bit++)
		below = ((x.limb[bit / 32] >> (bit % 32)) & 1) != 0;
	power = drop;
	return q;
}

/*
 * digits * 10^power: a whole number brought to its top 64 bits, or a
 * fraction divided out to between 2^26 and 2^28, the remainder telling
 * whether the value lies above the quotient.
 */
static std::uint32_t
decimal_magnitude(const number_item &n, std::int64_t power)
{
	if (n.digits + power <= -46)	/* below 10^-46, under half the least subnormal */
		return 0;
	if (n.digits - 1 + power >= 39)	/* 10^39 or more, beyond the largest binary32 */
		return infinity_bits;
	natural x;
	for (int i = 0; i < n.digits; i++)
		multiply_add(x, 10, n.digit[i]);
	bool above = n.sticky;
	std::int64_t s;
	std::uint64_t q;
	if (power >= 0) {
		multiply_by_power_of_ten(x, power);
		q = top_bits(x, above, s);
	} else {
		natural divisor;
		multiply_add(divisor, 1, 1);
		multiply_by_power_of_ten(divisor, -power);
		const int k = bit_length(divisor) - bit_length(x) + 27;
		if (k >= 0)
			shift_left(x, k);
		else
			shift_left(divisor, -k);
		shift_left(divisor, 27);
		q = 0;
		for (int bit = 27; bit >= 0; bit--, halve(divisor)) {
			if (at_least(x, divisor)) {
				subtract(x, divisor);
				q |= std::uint64_t{1} << bit;
			}
		}
		above = above || x.size != 0;
		s = -k;
	}
	return rounded(q, s, above);
}

float
binary32(const number_item &n)
{
	std::uint32_t magnitude;
	if (n.at == part::word || n.at == part::nan_closed)
		magnitude = n.word[0] == 'n' ? quiet_nan_bits : infinity_bits;
	else if (n.digits == 0)
		magnitude = 0;
	else {
		const std::int64_t power = n.scale + (n.exponent_negative ? -n.exponent : n.exponent);
		if (n.hexadecimal)
			magnitude = rounded(n.hex_digits, power, n.sticky);
		else
			magnitude = decimal_magnitude(n, power);
	}
	return bit_cast<float>(magnitude | (n.negative ? 0x80000000u : 0u));
}
