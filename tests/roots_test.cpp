// The root formulas, bit for bit: signed zeros, infinities, NaNs, subnormals.
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "roots.h"
#include "same_bits.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr double inf64 = std::numeric_limits<double>::infinity();
constexpr double nan64 = std::numeric_limits<double>::quiet_NaN();

// A negative zero has to be written -0.0f, since -0 is an int and equals plain 0.
struct discriminant_case {
	float a, b, c, D;
};

// GoogleTest prints a failing case through this; the expected D is left out because same() reports
// it.
std::ostream &
operator<<(std::ostream &os, const discriminant_case &t)
{
	return os << t.a << ' ' << t.b << ' ' << t.c;
}

class Discriminant : public ::testing::TestWithParam<discriminant_case> {};

TEST_P(Discriminant, IsBSquaredMinusFourAC)
{
	const discriminant_case &t = GetParam();
	// EXPECT_EQ would take -0 for +0 and refuse an expected NaN.
	EXPECT_TRUE(same(t.D, discriminant(t.a, t.b, t.c)));
}

// In the last rows 4ac for a = c = 1e38 passes binary32's largest value, about 3.4e38, so D is 0 -
// inf = -inf; with 1e20 throughout, b*b overflows too, and inf - inf is NaN.
INSTANTIATE_TEST_SUITE_P(Table, Discriminant, ::testing::Values(
	discriminant_case{1, -3, 2, 1},
	discriminant_case{1, 2, 5, -16},
	discriminant_case{1, 2, 1, 0.0f},
	// 0 - 4 * -0 is +0, not -0
	discriminant_case{1, 0, -0.0f, 0.0f},
	// b*b rounds to exactly 4ac; a fused multiply-add would leave 2^-24
	discriminant_case{1, 0x1.001p0f, 0x1.002p-2f, 0.0f},
	// 4ac rounds (to even) to exactly b*b; fused, D would be -2^-24
	discriminant_case{0x1.8584p-3f, 1, 0x1.508p0f, 0.0f},
	discriminant_case{1e-39f, 1, 1, 1},
	discriminant_case{1e38f, 0, 1e38f, -inf},
	discriminant_case{1e20f, 1e20f, 1e20f, nan},
	discriminant_case{nan, 1, 1, nan}));

struct linear_case {
	float b, c, x;
};

std::ostream &
operator<<(std::ostream &os, const linear_case &t)
{
	return os << t.b << ' ' << t.c;
}

class LinearRoot : public ::testing::TestWithParam<linear_case> {};

TEST_P(LinearRoot, IsMinusCOverB)
{
	const linear_case &t = GetParam();
	EXPECT_TRUE(same(t.x, linear_root(t.b, t.c)));
}

// c = 0 gives -0 / 2 = -0, and b = -2 turns that into +0. Dividing -1 by the smallest subnormal,
// 2^-149, overflows to -inf.
INSTANTIATE_TEST_SUITE_P(Table, LinearRoot, ::testing::Values(
	linear_case{2, -4, 2},
	linear_case{3, 1, -0x1.555556p-2f},
	linear_case{2, 0, -0.0f},
	linear_case{-2, 0, 0.0f},
	linear_case{inf, 1, -0.0f},
	linear_case{0x1p-149f, 1, -inf},
	linear_case{nan, 1, nan}));

// D is an input here, not worked out from a c, so a fault in discriminant() cannot disturb these
// rows.
struct real_case {
	float a, b, D, x1, x2;
};

std::ostream &
operator<<(std::ostream &os, const real_case &t)
{
	return os << t.a << ' ' << t.b << " D=" << t.D;
}

class RealPair : public ::testing::TestWithParam<real_case> {};

TEST_P(RealPair, MinusRootFirstRoundedOnceToBinary32)
{
	const real_case &t = GetParam();
	const real_roots x = real_pair(t.a, t.b, t.D);
	EXPECT_TRUE(same(t.x1, x.x1)) << "x1";
	EXPECT_TRUE(same(t.x2, x.x2)) << "x2";
}

// x1 takes -b - sqrt(D) whatever the sign of a: for a = -1, D = 16 it is -4 / -2 = 2, the larger
// root. With b = 0 and D = 0, -0 - 0 stays -0 but -0 + 0 is +0.
INSTANTIATE_TEST_SUITE_P(Table, RealPair, ::testing::Values(
	real_case{1, -3, 1, 1, 2},
	real_case{1, 2, 0, -1, -1},
	real_case{3, 5, 49, -2, 0x1.555556p-2f},
	real_case{-1, 0, 16, 2, -2},
	real_case{1, 0, 0.0f, -0.0f, 0.0f},
	// worked in binary32 throughout, x2 would be 0x1.a82798p-3
	real_case{1, 1, 2, -0x1.3504f4p0f, 0x1.a8279ap-3f},
	// divided through one reciprocal of d, x2 would be 0x1.5611a2p+6 and x1
	// 0x1.5878dep+8: about one triple in 10^9 shows it
	real_case{0x1.893ff2p+3f, -0x1.06bbd4p+10f, 0x1.0da2a4p+20f, 0x1.7ef614p-11f, 0x1.5611ap+6f},
	real_case{-0x1.efdadap-11f, -0x1.22c80ep-17f, 0x1.b2c27p-2f, 0x1.5878ep+8f, -0x1.587b38p+8f},
	real_case{1e-39f, 1, 1, -inf, 0.0f},
	real_case{1, 1, inf, -inf, inf},
	real_case{nan, 1, nan, nan, nan}));

struct complex_case {
	float a, b, D;
	// Double like the parts complex_pair returns, since same() deduces one type for both
	// arguments.
	double r1, i1, r2, i2;
};

std::ostream &
operator<<(std::ostream &os, const complex_case &t)
{
	return os << t.a << ' ' << t.b << " D=" << t.D;
}

class ComplexPair : public ::testing::TestWithParam<complex_case> {};

TEST_P(ComplexPair, ConjugatesWithSignedZeros)
{
	const complex_case &t = GetParam();
	const complex_roots z = complex_pair(t.a, t.b, t.D);
	EXPECT_TRUE(same(t.r1, z.r1)) << "r1";
	EXPECT_TRUE(same(t.i1, z.i1)) << "i1";
	EXPECT_TRUE(same(t.r2, z.r2)) << "r2";
	EXPECT_TRUE(same(t.i2, z.i2)) << "i2";
}

// The real parts are -b minus and plus a zero, over 2a: b = 0 with a = 1 gives -0 and then +0,
// while b = -0 gives +0 twice. In the last two rows 2a is 2e38, still finite, so inf / 2a is inf;
// then 6e38, which overflows binary32, and inf / inf is NaN.
INSTANTIATE_TEST_SUITE_P(Table, ComplexPair, ::testing::Values(
	complex_case{1, 2, -16, -1, -2, -1, 2},
	complex_case{1, 0, -4, -0.0, -1, 0.0, 1},
	complex_case{-1, 0, -4, 0.0, 1, -0.0, -1},
	complex_case{1, -0.0f, -4, 0.0, -1, 0.0, 1},
	complex_case{-1, -0.0f, -4, -0.0, 1, -0.0, -1},
	// sqrt(15) rounded to binary32, then divided by 8 exactly
	complex_case{4, -1, -15, 0.125, -0x1.efbdecp-2, 0.125, 0x1.efbdecp-2},
	complex_case{1, 0, -0x1p-149f, -0.0, -0x1.6a09e6p-76, 0.0, 0x1.6a09e6p-76},
	complex_case{1e38f, 0, -inf, -0.0, -inf64, 0.0, inf64},
	complex_case{3e38f, 0, -inf, -0.0, nan64, 0.0, nan64}));

} // namespace
