#include "roots.h"

#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>

/*
 * Every result below is defined as a sequence of correctly rounded IEEE-754
 * operations.  Refuse to build where the compiler could not keep to that.
 */
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE-754 binary32");
static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE-754 binary64");
static_assert(FLT_EVAL_METHOD == 0, "intermediates must be rounded to their own type");
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "fast-math changes the roots: build without it"
#endif

float
discriminant(float a, float b, float c)
{
	const float p = b * b;
	const float q = (a * 4.0f) * c;
	return p - q;
}

float
linear_root(float b, float c)
{
	return -c / b;
}

real_roots
real_pair(float a, float b, float D)
{
	const double n = static_cast<double>(-b);
	const double s = std::sqrt(static_cast<double>(D));
	const double d = static_cast<double>(a + a);
	return {static_cast<float>((n - s) / d), static_cast<float>((n + s) / d)};
}

/*
 * For D < 0 the principal square root of D + 0i is (+0, sqrt(-D)) rounded once
 * to binary32.  libc++ takes it through polar form, where cos(pi/2) is not 0
 * (sqrt(-4 + 0i) gets a real part of about -8.7e-8), so with libc++ the root
 * is formed as it is defined.
 */
static std::complex<float>
principal_root(float D)
{
#if defined(_LIBCPP_VERSION)
	return {0.0f, std::sqrt(-D)};
#else
	return std::sqrt(std::complex<float>(D, 0.0f));
#endif
}

complex_roots
complex_pair(float a, float b, float D)
{
	const std::complex<float> z = principal_root(D);
	const double rho = static_cast<double>(z.real());
	const double sigma = static_cast<double>(z.imag());
	const double n = static_cast<double>(-b);
	const double d = static_cast<double>(a + a);
	return {(n - rho) / d, -sigma / d, (n + rho) / d, sigma / d};
}
