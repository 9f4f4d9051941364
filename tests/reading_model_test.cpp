// The read's conversion against MPFR's, bit for bit: numbers written where a
// conversion goes wrong, halfway between two binary32 values and a digit to
// either side of it, far past the digits that decide, at the subnormal and
// overflow edges, in decimal and hexadecimal, and any digits at all.  MPFR
// rounds each to 24 bits in binary32's exponent range, subnormals included.
// The same texts every run unless KWADRAT_SEED says otherwise;
// KWADRAT_TEXTS sets how many (300,000 by default, fewer under an emulator).
#include "exact_fp.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "reading.h"
#include "same_bits.h"
#include "setting.h"

namespace {

// MPFR's reading of text, as binary32.
float
mpfr_binary32(const std::string &text)
{
	mpfr_t x;
	mpfr_init2(x, 24);
	mpfr_set_emin(-148);
	mpfr_set_emax(128);
	char *end = nullptr;
	const int inexact = mpfr_strtofr(x, text.c_str(), &end, 0, MPFR_RNDN);
	mpfr_subnormalize(x, inexact, MPFR_RNDN);
	const float value = mpfr_get_flt(x, MPFR_RNDN);
	mpfr_set_emin(mpfr_get_emin_min());
	mpfr_set_emax(mpfr_get_emax_max());
	mpfr_clear(x);
	EXPECT_EQ(*end, '\0') << "MPFR did not read all of " << text;
	return value;
}

// Ours: the text as one field's item, every character of it taken.
float
read_binary32(const std::string &text)
{
	number_item item;
	for (const char c : text)
		EXPECT_TRUE(take(item, static_cast<unsigned char>(c))) << text;
	EXPECT_TRUE(is_number(item)) << text;
	return binary32(item);
}

class text_source {
public:
	explicit text_source(std::uint64_t seed) : random_(seed) {}

	std::string next()
	{
		const std::uint64_t kind = below(8);
		std::string sign = below(4) == 0 ? "-" : below(8) == 0 ? "+" : "";
		if (kind == 0)
			return sign + any_decimal();
		if (kind == 1)
			return sign + any_hexadecimal();
		// A binary32 value or the halfway point above it, as k * 2^power.
		std::uint64_t k;
		long power;
		near_edge(k, power);
		if (below(2) == 0) {
			k = 2 * k + 1;
			power--;
		}
		if (kind < 5)
			return sign + decimal(k, power);
		return sign + hexadecimal(k, power);
	}

private:
	std::uint64_t below(std::uint64_t n) { return random_() % n; }

	std::string digits(std::uint64_t count, const char *alphabet, std::uint64_t radix)
	{
		std::string s;
		for (std::uint64_t i = 0; i < count; i++)
			s += alphabet[below(radix)];
		return s;
	}

	// A significand of 24 bits and a power of two, most of them at the
	// edges of the range and of the significand.
	void near_edge(std::uint64_t &k, long &power)
	{
		static const int biased[] = {0, 0, 1, 1, 2, 125, 126, 127, 150, 253, 254, 254};
		const int exponent = below(3) == 0 ? static_cast<int>(below(254)) + 1 :
		    biased[below(sizeof biased / sizeof biased[0])];
		std::uint64_t m;
		switch (below(4)) {
		case 0: m = below(1 << 23); break;
		case 1: m = (1 << 23) - 1 - below(4); break;
		case 2: m = below(4); break;
		default: m = below(1 << 23) | 1; break;
		}
		if (exponent == 0) {
			k = m == 0 ? 1 : m;
			power = -149;
		} else {
			k = m | std::uint64_t{1} << 23;
			power = exponent - 150;
		}
	}

	// The decimal digits of k * 2^power, exact, and the power of ten of the first.
	static std::string exact_digits(std::uint64_t k, long power, long &point)
	{
		mpfr_t x;
		mpfr_init2(x, 64);
		mpfr_set_ui_2exp(x, static_cast<unsigned long>(k), power, MPFR_RNDN);
		mpfr_exp_t e;
		char *s = mpfr_get_str(nullptr, &e, 10, 200, x, MPFR_RNDN);
		std::string d = s;
		mpfr_free_str(s);
		mpfr_clear(x);
		d.erase(d.find_last_not_of('0') + 1);
		point = static_cast<long>(e);
		return d;
	}

	// Significand digits d standing for 0.d * 10^point, laid out with a point
	// somewhere, leading zeros or an exponent.
	std::string layout(const std::string &d, long point, char exponent_mark)
	{
		const long shift = static_cast<long>(below(d.size() + 3)) - 1;
		std::string integer = shift <= 0 ? "0" : d.substr(0, static_cast<std::size_t>(shift));
		std::string fraction = shift <= 0 ? std::string(static_cast<std::size_t>(-shift), '0') + d :
		    d.substr(std::min(d.size(), static_cast<std::size_t>(shift)));
		if (shift > static_cast<long>(d.size()))
			integer += std::string(static_cast<std::size_t>(shift) - d.size(), '0');
		const long exponent = point - shift;
		std::string text = std::string(below(4) == 0 ? below(3) : 0, '0') + integer;
		if (!fraction.empty() || below(2) == 0)
			text += "." + fraction;
		if (exponent != 0 || below(2) == 0)
			text += (below(2) == 0 ? exponent_mark : static_cast<char>(exponent_mark - 'a' + 'A')) +
			    std::to_string(exponent);
		return text;
	}

	// k * 2^power exact, cut short, or a digit to either side of it.
	std::string decimal(std::uint64_t k, long power)
	{
		long point;
		std::string d = exact_digits(k, power, point);
		switch (below(5)) {
		case 0: break;
		case 1: d += std::string(below(200), '0') + "1"; break;	/* just above */
		case 2: d.resize(1 + below(d.size())); break;		/* at or below */
		case 3:								/* just below */
			for (std::size_t i = d.size(); i-- > 0;) {
				if (d[i] != '0') {
					d[i]--;
					break;
				}
				d[i] = '9';
			}
			d += std::string(below(150), '9');
			break;
		default: {						/* a digit further up */
			d.resize(1 + below(d.size()));
			std::size_t i = d.size();
			while (i > 0 && d[i - 1] == '9')
				d[--i] = '0';
			if (i == 0) {
				d.insert(0, "1");
				point++;
			} else {
				d[i - 1]++;
			}
			break;
		}
		}
		if (d.find_first_not_of('0') == std::string::npos)
			d = "0";
		return layout(d, point, 'e');
	}

	// k * 2^power in hexadecimal, its first digit any of 1 to f, perhaps
	// with a nonzero digit far past the significand.
	std::string hexadecimal(std::uint64_t k, long power)
	{
		const int t = static_cast<int>(below(4));
		k <<= t;
		power -= t;
		char h[32];
		std::snprintf(h, sizeof h, "%llx", static_cast<unsigned long long>(k));
		std::string d = h;
		long past = 0;
		if (below(3) == 0) {
			d += std::string(below(40), '0') + "1";
			past = static_cast<long>(d.size() - std::string(h).size());
		}
		const std::size_t point = below(d.size() + 1);
		std::string text = "0x" + d.substr(0, point) + (point < d.size() || below(2) == 0 ? "." : "") +
		    d.substr(point);
		if (point == 0)
			text.insert(2, "0");
		return text + "p" + std::to_string(power + 4 * (static_cast<long>(d.size() - point) - past));
	}

	std::string any_decimal()
	{
		const std::uint64_t count = below(8) == 0 ? 1 + below(300) : 1 + below(30);
		std::string d = digits(count, "0123456789", 10);
		const long point = static_cast<long>(below(110)) - 60;
		return layout(d, point, 'e');
	}

	std::string any_hexadecimal()
	{
		const std::uint64_t count = below(8) == 0 ? 1 + below(60) : 1 + below(12);
		const std::string d = digits(count, "0123456789abcdefABCDEF", 22);
		return "0x" + d + "p" + std::to_string(static_cast<long>(below(340)) - 200);
	}

	std::mt19937_64 random_;
};

TEST(Model, EveryReadNumberBitForBit)
{
	const std::optional<std::uint64_t> seed = setting("KWADRAT_SEED", 20261225);
	ASSERT_TRUE(seed) << "KWADRAT_SEED=" << std::getenv("KWADRAT_SEED")
	    << ": give the seed as a whole number, such as 7";
	const std::optional<std::uint64_t> texts = setting("KWADRAT_TEXTS", 300000);
	ASSERT_TRUE(texts && *texts > 0) << "KWADRAT_TEXTS=" << std::getenv("KWADRAT_TEXTS")
	    << ": give how many numbers as a whole number above 0, such as 300000 or 3e5";
	text_source source(*seed);
	for (std::uint64_t i = 0; i < *texts; i++) {
		const std::string text = source.next();
		ASSERT_TRUE(same(mpfr_binary32(text), read_binary32(text)))
		    << "seed " << *seed << ", number " << i << ": " << text;
	}
	std::printf("%llu numbers (seed %llu) read bit for bit as MPFR reads them\n",
	    static_cast<unsigned long long>(*texts), static_cast<unsigned long long>(*seed));
}

} // namespace
