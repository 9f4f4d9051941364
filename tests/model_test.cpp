// The root formulas against an independent model: every step worked out in
// MPFR, with integer arithmetic only, and rounded once to the IEEE-754 format
// the step is defined in.  A million triples by default, drawn with weight
// where faults hide; the same triples every run unless KWADRAT_SEED says
// otherwise, and KWADRAT_TRIPLES sets how many (whole numbers, 5e7 too).
#include "exact_fp.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "roots.h"
#include "same_bits.h"
#include "setting.h"

namespace {

// An IEEE-754 binary format in MPFR's terms: significand bits and the
// exponent range of x = m * 2^e, 1/2 <= m < 1, subnormals included.
struct format {
	mpfr_prec_t precision;
	mpfr_exp_t emin, emax;
};
constexpr format binary32{24, -148, 128};
constexpr format binary64{53, -1073, 1024};

// Each step of the formulas, exactly as IEEE-754 defines it.  Arguments and
// results are native values: every one of them is exact in 53 bits.
class ieee_model {
public:
	ieee_model()
	{
		mpfr_set_emin(mpfr_get_emin_min());
		mpfr_set_emax(mpfr_get_emax_max());
		mpfr_inits2(53, x_, y_, r_, static_cast<mpfr_ptr>(nullptr));
	}
	~ieee_model() { mpfr_clears(x_, y_, r_, static_cast<mpfr_ptr>(nullptr)); }
	ieee_model(const ieee_model &) = delete;
	ieee_model &operator=(const ieee_model &) = delete;

	float mul(float x, float y) { return to_float(binary32, mpfr_mul, x, y); }
	float sub(float x, float y) { return to_float(binary32, mpfr_sub, x, y); }
	float add(float x, float y) { return to_float(binary32, mpfr_add, x, y); }
	float div(float x, float y) { return to_float(binary32, mpfr_div, x, y); }
	float sqrt(float x) { return to_float(binary32, sqrt_op, x, 0); }
	double sub(double x, double y) { return to_double(binary64, mpfr_sub, x, y); }
	double add(double x, double y) { return to_double(binary64, mpfr_add, x, y); }
	double div(double x, double y) { return to_double(binary64, mpfr_div, x, y); }
	double sqrt(double x) { return to_double(binary64, sqrt_op, x, 0); }
	float narrow(double x) { return to_float(binary32, set_op, x, 0); }

private:
	using operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

	static int sqrt_op(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t rnd)
	{
		return mpfr_sqrt(r, x, rnd);
	}
	static int set_op(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t rnd)
	{
		return mpfr_set(r, x, rnd);
	}

	// r = op(x, y) rounded to f: first to f's precision in an unbounded
	// exponent range, then into f's range, overflow, underflow and
	// subnormals included, without rounding twice.
	void apply(format f, operation op, double x, double y)
	{
		mpfr_set_d(x_, x, MPFR_RNDN);
		mpfr_set_d(y_, y, MPFR_RNDN);
		mpfr_set_prec(r_, f.precision);
		int inexact = op(r_, x_, y_, MPFR_RNDN);
		mpfr_set_emin(f.emin);
		mpfr_set_emax(f.emax);
		inexact = mpfr_check_range(r_, inexact, MPFR_RNDN);
		mpfr_subnormalize(r_, inexact, MPFR_RNDN);
		mpfr_set_emin(mpfr_get_emin_min());
		mpfr_set_emax(mpfr_get_emax_max());
	}
	float to_float(format f, operation op, double x, double y)
	{
		apply(f, op, x, y);
		return mpfr_get_flt(r_, MPFR_RNDN);
	}
	double to_double(format f, operation op, double x, double y)
	{
		apply(f, op, x, y);
		return mpfr_get_d(r_, MPFR_RNDN);
	}

	mpfr_t x_, y_, r_;
};

// The formulas of roots.cpp, step by step in the model.
float
model_discriminant(ieee_model &m, float a, float b, float c)
{
	return m.sub(m.mul(b, b), m.mul(m.mul(a, 4.0f), c));
}

float
model_linear_root(ieee_model &m, float b, float c)
{
	return m.div(-c, b);
}

real_roots
model_real_pair(ieee_model &m, float a, float b, float D)
{
	const double n = -b;
	const double s = m.sqrt(static_cast<double>(D));
	const double d = m.add(a, a);
	return {m.narrow(m.div(m.sub(n, s), d)), m.narrow(m.div(m.add(n, s), d))};
}

// Only for D < 0, where the principal square root of D + 0i is (+0, sqrt(-D)).
complex_roots
model_complex_pair(ieee_model &m, float a, float b, float D)
{
	const double rho = 0.0;
	const double sigma = m.sqrt(-D);
	const double n = -b;
	const double d = m.add(a, a);
	return {m.div(m.sub(n, rho), d), m.div(-sigma, d),
	    m.div(m.add(n, rho), d), m.div(sigma, d)};
}

// Coefficients, most of them from the values where rounding, overflow,
// underflow, signed zeros and NaNs meet; the rest any of the 2^32 patterns.
class coefficient_source {
public:
	explicit coefficient_source(std::uint64_t seed) : random_(seed) {}

	float any() { return bit_cast<float>(static_cast<std::uint32_t>(random_())); }

	float coefficient()
	{
		const std::uint64_t r = random_();
		const std::uint32_t sign = (r >> 63) << 31;
		const std::uint32_t mantissa = (r >> 8) & 0x7fffff;
		switch (r % 8) {
		case 0:
		case 1:
			return any();
		case 2:
			return special[(r >> 3) % (sizeof special / sizeof special[0])];
		case 3: /* a power of two, subnormals and 2^127 included */
			return std::copysign(std::ldexp(1.0f, static_cast<int>((r >> 3) % 277) - 149), bit_cast<float>(sign));
		case 4: /* a small integer */
			return static_cast<float>(static_cast<int>((r >> 3) % 33) - 16);
		case 5: /* where b*b or a*4*c over- or underflows */
			return bit_cast<float>(sign | mantissa | exponent_near_limits[(r >> 3) % 8] << 23);
		default: /* an everyday number */
			return bit_cast<float>(sign | mantissa | static_cast<std::uint32_t>(123 + (r >> 3) % 9) << 23);
		}
	}

	// b*b = 4ac exactly, so D is 0 unless the products over- or underflow.
	void perfect_square(float &a, float &b, float &c)
	{
		const std::uint64_t r = random_();
		const float k = static_cast<float>(1 + (r & 0x7ff));
		const float l = static_cast<float>(1 + ((r >> 11) & 0x7ff));
		const float s = std::ldexp((r >> 63) ? -1.0f : 1.0f, static_cast<int>((r >> 22) % 160) - 90);
		a = s * k * k;
		b = ((r >> 62) & 1 ? -2.0f : 2.0f) * s * k * l;
		c = s * l * l;
	}

	// c close to b*b/4a, where D cancels to a few ulps or to nothing.
	void near_cancelling(float &a, float &b, float &c)
	{
		a = coefficient();
		b = coefficient();
		const float next = (random_() & 1) ? std::numeric_limits<float>::infinity() : 0.0f;
		c = std::nextafter(b * b / (a * 4.0f), next);
	}

	std::uint64_t shape() { return random_() % 16; }

private:
	static constexpr float special[] = {
		0.0f, -0.0f,
		std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
		std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
		std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
		0x1.fffffcp-127f, std::numeric_limits<float>::min(),
		std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
		1.0f, -1.0f, 0.5f, 2.0f, 4.0f, 0.1f,
	};
	// Biased exponents about 2^64 and 2^-75 (b*b) and 2^63 and 2^-63 (a*4*c).
	static constexpr std::uint32_t exponent_near_limits[8] = {189, 190, 191, 192, 52, 53, 64, 65};

	std::mt19937_64 random_;
};

std::string
describe(std::uint64_t seed, std::uint64_t index, float a, float b, float c)
{
	char text[256];
	std::snprintf(text, sizeof text,
	    "seed %llu, triple %llu: a = %a (0x%08x), b = %a (0x%08x), c = %a (0x%08x)",
	    static_cast<unsigned long long>(seed), static_cast<unsigned long long>(index),
	    static_cast<double>(a), representation(a), static_cast<double>(b), representation(b),
	    static_cast<double>(c), representation(c));
	return text;
}

std::string
mismatch(const char *what, double model, double solver)
{
	char text[160];
	std::snprintf(text, sizeof text, "%s: model %a, solver %a", what,
	    std::isnan(model) ? std::fabs(model) : model,
	    std::isnan(solver) ? std::fabs(solver) : solver);
	return text;
}

TEST(Model, SettingsAreWholeNumbers)
{
	constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
	const struct {
		const char *text;
		bool taken;
		std::uint64_t value;
	} cases[] = {
		{"7", true, 7},
		{"0", true, 0},
		{"50000000", true, 50000000},
		{"5e7", true, 50000000},
		{"5E0", true, 5},
		{"18446744073709551615", true, most},
		{"18446744073709551616", false, 0},
		{"2e19", false, 0},
		{"abc", false, 0},
		{"12abc", false, 0},
		{"1.5", false, 0},
		{"5e", false, 0},
		{"e7", false, 0},
		{"-5", false, 0},
		{" 5", false, 0},
		{"0x10", false, 0},
	};
	for (const auto &c : cases) {
		std::uint64_t value = 12345;
		EXPECT_EQ(whole_number(c.text, value), c.taken) << c.text;
		EXPECT_EQ(value, c.taken ? c.value : 12345) << c.text;
	}
}

TEST(Model, EveryRootBitForBit)
{
	const std::optional<std::uint64_t> seed_setting = setting("KWADRAT_SEED", 20261221);
	ASSERT_TRUE(seed_setting) << "KWADRAT_SEED=" << std::getenv("KWADRAT_SEED")
	    << ": give the seed as a whole number, such as 7";
	const std::optional<std::uint64_t> triples_setting = setting("KWADRAT_TRIPLES", 1000000);
	ASSERT_TRUE(triples_setting && *triples_setting > 0) << "KWADRAT_TRIPLES="
	    << std::getenv("KWADRAT_TRIPLES") << ": give how many triples as a whole number above 0, such as 50000000 or 5e7";
	const std::uint64_t seed = *seed_setting;
	const std::uint64_t triples = *triples_setting;
	coefficient_source source(seed);
	ieee_model m;
	std::uint64_t real_pairs = 0, complex_pairs = 0;

	for (std::uint64_t i = 0; i < triples; i++) {
		float a, b, c;
		const std::uint64_t shape = source.shape();
		if (shape < 2) {
			source.perfect_square(a, b, c);
		} else if (shape < 4) {
			source.near_cancelling(a, b, c);
		} else {
			a = shape == 4 ? 0.0f : source.coefficient();
			b = shape == 5 ? 0.0f : source.coefficient();
			c = source.coefficient();
		}

		const float D = model_discriminant(m, a, b, c);
		const float solver_D = discriminant(a, b, c);
		ASSERT_TRUE(same(D, solver_D)) << describe(seed, i, a, b, c) << "\n"
		    << mismatch("D", D, solver_D);

		const float x = model_linear_root(m, b, c);
		const float solver_x = linear_root(b, c);
		ASSERT_TRUE(same(x, solver_x)) << describe(seed, i, a, b, c) << "\n"
		    << mismatch("linear root", x, solver_x);

		if (D < 0.0f) {
			const complex_roots z = model_complex_pair(m, a, b, D);
			const complex_roots solver_z = complex_pair(a, b, D);
			const double parts[][2] = {{z.r1, solver_z.r1}, {z.i1, solver_z.i1},
			    {z.r2, solver_z.r2}, {z.i2, solver_z.i2}};
			const char *names[] = {"r1", "i1", "r2", "i2"};
			for (int k = 0; k < 4; k++)
				ASSERT_TRUE(same(parts[k][0], parts[k][1])) << describe(seed, i, a, b, c)
				    << "\n" << mismatch(names[k], parts[k][0], parts[k][1]);
			complex_pairs++;
		} else {
			const real_roots r = model_real_pair(m, a, b, D);
			const real_roots solver_r = real_pair(a, b, D);
			ASSERT_TRUE(same(r.x1, solver_r.x1)) << describe(seed, i, a, b, c) << "\n"
			    << mismatch("x1", r.x1, solver_r.x1);
			ASSERT_TRUE(same(r.x2, solver_r.x2)) << describe(seed, i, a, b, c) << "\n"
			    << mismatch("x2", r.x2, solver_r.x2);
			real_pairs++;
		}
	}
	std::printf("%llu triples (seed %llu): D and the linear root of each, "
	    "%llu real pairs, %llu complex pairs, all bit for bit\n",
	    static_cast<unsigned long long>(triples), static_cast<unsigned long long>(seed),
	    static_cast<unsigned long long>(real_pairs),
	    static_cast<unsigned long long>(complex_pairs));
}

} // namespace
