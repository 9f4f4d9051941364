#include "exact_fp.h"

#include "roots.h"

#include <cmath>
#include <complex>

float
discriminant(float a, float b, float c)
{
	const float p = fp_barrier(b * b);
	const float q = fp_barrier(fp_barrier(a * 4.0f) * c);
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
	return {static_cast<float>((n - s) / fp_barrier(d)), static_cast<float>((n + s) / fp_barrier(d))};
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
	return {(n - rho) / fp_barrier(d), -sigma / fp_barrier(d), (n + rho) / fp_barrier(d),
	    sigma / fp_barrier(d)};
}
