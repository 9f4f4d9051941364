// The comparisons the dialogue makes on the representation, against the
// IEEE-754 operators, for every pair of a set of values chosen at the edges:
// zeros, subnormals, infinities, NaNs of either sign and with payloads.
#include "exact_fp.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {

const std::uint32_t edges[] = {
	0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x007fffff, 0x807fffff,
	0x00800000, 0x80800000, 0x3f800000, 0xbf800000, 0x7f7fffff, 0xff7fffff,
	0x7f800000, 0xff800000, 0x7f800001, 0xff800001, 0x7fc00000, 0xffc00000,
	0x7fffffff, 0xffffffff,
};

TEST(Representation, ComparesAsIeee754)
{
	for (const std::uint32_t u : edges) {
		const float x = bit_cast<float>(u);
		char text[16];
		std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(u));
		EXPECT_EQ(x != x, is_nan(x)) << text;
		EXPECT_EQ(x == 0.0f, is_zero(x)) << text;
		EXPECT_EQ(x < 0.0f, is_below_zero(x)) << text;
		for (const std::uint32_t v : edges)
			EXPECT_EQ(x == bit_cast<float>(v), equal(x, bit_cast<float>(v))) << text << " " << std::hex << v;
	}
}

} // namespace
