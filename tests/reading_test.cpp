// The read of the three numbers against the table of reading.cases, which the
// build hands in as one string (no file to find under an emulator); at most
// the one character read last pushed back; numbers of any length.
#include "exact_fp.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reading.h"

namespace {

const char reading_cases[] =
#include "reading_cases.inc"
    ;

struct reading_case {
	int line;
	std::string typed;
	std::string expected[3];
};

std::vector<reading_case>
table()
{
	std::vector<reading_case> cases;
	const std::string text = reading_cases;
	int line = 0;
	for (std::size_t from = 0, to; from < text.size(); from = to + 1) {
		to = text.find('\n', from);
		if (to == std::string::npos)
			to = text.size();
		line++;
		const std::string row = text.substr(from, to - from);
		if (row.empty() || row[0] == '#')
			continue;
		reading_case c{line, {}, {}};
		std::size_t at = 1;
		for (; at < row.size() && row[at] != '"'; at++) {
			if (row[at] != '\\') {
				c.typed += row[at];
				continue;
			}
			switch (row[++at]) {
			case 'n': c.typed += '\n'; break;
			case 't': c.typed += '\t'; break;
			case 'v': c.typed += '\v'; break;
			case 'f': c.typed += '\f'; break;
			case 'r': c.typed += '\r'; break;
			default: c.typed += row[at]; break;
			}
		}
		std::size_t field = 0;
		for (at++; at < row.size(); at++) {
			if (row[at] == ' ')
				continue;
			const std::size_t end = row.find(' ', at);
			if (field < 3)
				c.expected[field] = row.substr(at, end - at);
			field++;
			at = end == std::string::npos ? row.size() : end;
		}
		if (row[0] != '"' || field != 3)
			c.expected[0] = "a malformed row";
		cases.push_back(c);
	}
	return cases;
}

// What a string typed gives, with a record of what was pushed back.
struct typed_text {
	std::string text;
	std::size_t at = 0;
	int pushed_back_in_a_row = 0;
	int most_pushed_back = 0;

	int get()
	{
		pushed_back_in_a_row = 0;
		return at < text.size() ? static_cast<unsigned char>(text[at++]) : EOF;
	}
	void unget(int c)
	{
		if (at == 0 || static_cast<unsigned char>(text[at - 1]) != c)
			most_pushed_back = 99;	/* not the character read */
		at--;
		if (++pushed_back_in_a_row > most_pushed_back)
			most_pushed_back = pushed_back_in_a_row;
	}
};

// The exact value as the table writes it: the hexadecimal of the binary32
// value, normalised, or what stands for a special value.
std::string
exact(float x)
{
	const std::uint32_t bits = bit_cast<std::uint32_t>(x);
	const std::string sign = bits >> 31 ? "-" : "";
	const int biased = static_cast<int>(bits >> 23 & 0xff);
	std::uint32_t fraction = bits & 0x7fffff;
	if (biased == 0xff)
		return sign + (fraction == 0 ? "inf" : "nan");
	if (biased == 0 && fraction == 0)
		return sign + "0x0p+0";
	int exponent = biased - 127;
	if (biased == 0) {
		for (exponent = -126; fraction < 0x800000; exponent--)
			fraction <<= 1;
		fraction &= 0x7fffff;
	}
	char digits[8];
	std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(fraction << 1));
	std::string hex = digits;
	hex.erase(hex.find_last_not_of('0') + 1);
	char power[16];
	std::snprintf(power, sizeof power, "p%+d", exponent);
	return sign + "0x1" + (hex.empty() ? "" : "." + hex) + power;
}

// Test names show what was typed, not the bytes of the case.
void
PrintTo(const reading_case &c, std::ostream *os)
{
	*os << "\"" << c.typed.substr(0, 60) << (c.typed.size() > 60 ? "...\"" : "\"");
}

class Reading : public ::testing::TestWithParam<reading_case> {};

TEST_P(Reading, GivesEachFieldItsExactValue)
{
	const reading_case &c = GetParam();
	typed_text typed{c.typed};
	float fields[3] = {0.0f, 0.0f, 0.0f};
	const int converted = read_numbers(typed, fields, 3);
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(c.expected[i], i < converted ? exact(fields[i]) : "unconverted")
		    << "field " << i + 1 << " of line " << c.line;
	EXPECT_LE(typed.most_pushed_back, 1) << "pushed back more than the character read last";
}

INSTANTIATE_TEST_SUITE_P(Table, Reading, ::testing::ValuesIn(table()),
    [](const ::testing::TestParamInfo<reading_case> &info) {
	    return "line_" + std::to_string(info.param.line);
    });

// Digits far past those that decide still count: whole ones in the power,
// and any nonzero one in the rounding.  (tests/long-number.sh shows the
// memory this takes.)
TEST(ReadingBounds, ANumberOfAnyLengthIsItsRoundedValue)
{
	struct digits {
		std::string head;
		char repeated;
		std::size_t count;
		std::string tail;
		const char *expected;
	};
	const digits rows[] = {
		{"1", '0', 500000, "e-500000", "0x1p+0"},
		{"0.", '0', 500000, "1e500000", "0x1.99999ap-4"},
		{"", '9', 500000, "e-500000", "0x1p+0"},
		{"16777217", '0', 500000, "", "inf"},
		{"16777217.", '0', 500000, "1", "0x1.000002p+24"},
		{"0x1.000001", '0', 500000, "1p0", "0x1.000002p+0"},
		{"0x", '0', 500000, "1p-149", "0x1p-149"},
	};
	for (const digits &r : rows) {
		number_item item;
		const std::string typed = r.head + std::string(r.count, r.repeated) + r.tail;
		for (const char c : typed)
			ASSERT_TRUE(take(item, static_cast<unsigned char>(c))) << r.head;
		ASSERT_TRUE(is_number(item)) << r.head;
		EXPECT_EQ(r.expected, exact(binary32(item))) << r.head << " " << r.count << " x " << r.repeated;
	}
}

// Numbers whose zeros outweigh any exponent a fixed cap on it would keep,
// each of them exactly 1, without typing its gigabyte: the item takes the
// head and a few zeros, its scale moves as the zeros not typed would move
// it (each as the one typed last did), and it takes the tail.
TEST(ReadingBounds, NoLengthOfDigitsOutweighsTheExponent)
{
	struct shape {
		const char *head;
		std::int64_t zeros;
		const char *tail;
		const char *expected;
	};
	const shape rows[] = {
		{"0x0.", 250000001, "1p1000000008", "0x1p+0"},
		{"0x1", 1000000000, "p-4000000000", "0x1p+0"},
		{"0.", 1000000000, "1e1000000001", "0x1p+0"},
		{"0.", 4000000000, "1e4000000001", "0x1p+0"},
		{"0.", 1000000000, "1e99999999999999999999999", "inf"},
		{"1", 1000000000, "e-99999999999999999999999", "0x0p+0"},
	};
	constexpr int typed_zeros = number_item::kept_digits + 7;	/* past the digits kept */
	for (const shape &r : rows) {
		number_item item;
		for (const char *c = r.head; *c != '\0'; c++)
			ASSERT_TRUE(take(item, static_cast<unsigned char>(*c))) << r.head;
		std::int64_t before = item.scale;
		for (int i = 0; i < typed_zeros; i++) {
			before = item.scale;
			ASSERT_TRUE(take(item, '0')) << r.head;
		}
		const std::int64_t places = item.scale - before;
		ASSERT_NE(places, 0) << r.head;
		item.scale += places * (r.zeros - typed_zeros);
		for (const char *c = r.tail; *c != '\0'; c++)
			ASSERT_TRUE(take(item, static_cast<unsigned char>(*c))) << r.tail;
		ASSERT_TRUE(is_number(item)) << r.head;
		EXPECT_EQ(r.expected, exact(binary32(item))) << r.head << " " << r.zeros << " zeros " << r.tail;
	}
}

} // namespace
