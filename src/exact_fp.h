#ifndef KWADRAT_EXACT_FP_H
#define KWADRAT_EXACT_FP_H

/*
 * The roots are defined operation by operation in IEEE-754 arithmetic, and
 * the dialogue compares and shows them as IEEE-754 has them, NaNs included.
 * Whatever flags compile this file, what follows keeps the compiler to that
 * or stops the compile.  Include it first in every file that computes or
 * compares the numbers, never from a header: its pragmas hold to the end of
 * the file.
 */

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559,
    "kwadrat needs float to be IEEE-754 binary32");
static_assert(std::numeric_limits<double>::is_iec559,
    "kwadrat needs double to be IEEE-754 binary64");

/*
 * x87 arithmetic keeps intermediates in 80 bits and rounds them twice.  Each
 * message names what the user must drop in their compiler's terms.
 */
#if defined(__clang__)
/*
 * clang 15 says -1, "indeterminable", whenever it may reassociate or take
 * reciprocals, whatever the machine rounds to; that is to its own type but
 * on x87.
 */
#if FLT_EVAL_METHOD == -1 && (!defined(__i386__) || defined(__SSE2_MATH__))
#define KWADRAT_FLT_EVAL_METHOD 0
#else
#define KWADRAT_FLT_EVAL_METHOD FLT_EVAL_METHOD
#endif
static_assert(KWADRAT_FLT_EVAL_METHOD == 0,
    "kwadrat needs every operation rounded to its own type: "
    "drop -ffp-eval-method=double and -ffp-eval-method=extended (on 32-bit x86 build with -msse2 -mfpmath=sse)");
#else
static_assert(FLT_EVAL_METHOD == 0,
    "kwadrat needs every operation rounded to its own type: "
    "drop -mfpmath=387 and -mfpmath=sse,387 (on 32-bit x86 build with -msse2 -mfpmath=sse)");
#endif

/*
 * These let the compiler assume that no NaN or infinity ever occurs, in the
 * library's headers as much as here, and no pragma takes that back.  From
 * clang 20 on, -ffp-model=fast no longer means fast math and
 * -ffp-model=aggressive does.
 */
#if defined(__FAST_MATH__) && defined(__clang__) && __clang_major__ >= 20
#error "-ffast-math changes the roots (it comes with -Ofast and -ffp-model=aggressive too): drop it"
#elif defined(__FAST_MATH__) && defined(__clang__)
#error "-ffast-math changes the roots (it comes with -Ofast and -ffp-model=fast too): drop it"
#elif defined(__FAST_MATH__)
#error "-ffast-math changes the roots (it comes with -Ofast too): drop it"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__ && defined(__clang__)
#error "-ffinite-math-only (or -fno-honor-nans with -fno-honor-infinities) changes the roots of NaNs and infinities: drop it"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "-ffinite-math-only changes the roots of NaNs and infinities: drop it"
#endif

/* Without -mieee, Alpha traps on NaNs, infinities and subnormals. */
#if defined(__alpha__) && !defined(_IEEE_FP)
#error "on Alpha the roots need IEEE-754 special values: build with -mieee"
#endif

/*
 * msvcrt's printf prints inf as 1.#INF00 and rounds 0.125 to 0.13; mingw-w64
 * has its own, which libstdc++ turns on.
 */
#if defined(__MINGW32__) && !__USE_MINGW_ANSI_STDIO
#error "msvcrt's printf does not give these digits: build with __USE_MINGW_ANSI_STDIO=1"
#endif

/*
 * The flags that let a compiler reassociate, share reciprocals, ignore the
 * sign of zero or assume NaNs away (-funsafe-math-optimizations and its
 * parts; clang's -fno-honor-nans, -fno-honor-infinities and -fapprox-func)
 * need no pragma: fp_barrier() and the comparisons below leave them nothing to
 * change.  But from clang 18 on, -fno-honor-nans assumes NaNs away wherever
 * they occur, and clang 19 and later drop them from the roots; clang says so
 * only by this warning: made an error, the constant stops the compile.
 */
#if defined(__clang__)
#if __has_warning("-Wnan-infinity-disabled")
#pragma clang diagnostic error "-Wnan-infinity-disabled"
inline constexpr float drop_fno_honor_nans = __builtin_nanf(""); /* kwadrat needs NaNs: drop -fno-honor-nans */
#endif
#endif

/* The bits of x as another type of its size: C++20's std::bit_cast. */
template <typename To, typename From>
inline To
bit_cast(From x)
{
	static_assert(sizeof(To) == sizeof(From), "bit_cast between types of one size");
	To to;
	std::memcpy(&to, &x, sizeof to);
	return to;
}

/*
 * x, behind a barrier no optimisation crosses.  A compiler may fuse a product
 * into the sum that uses it, regroup it with the next product, or divide by
 * one reciprocal where the formula divides twice: GCC fuses by default on
 * every machine with fused multiply-add, clang under -ffp-contract=fast, and
 * neither then heeds a pragma against it.  No compiler sees through a
 * volatile object, so each fp_barrier(d) is a divisor of its own.
 */
template <typename T>
inline T
fp_barrier(T x)
{
	volatile T stored = x;
	return stored;
}

/*
 * The IEEE-754 comparisons with zero and with each other, NaNs included,
 * worked on the representation: under -fno-honor-nans clang on ARM took a NaN
 * discriminant for a negative one, and no pragma there says otherwise.
 */
inline std::uint32_t
representation(float x)
{
	return bit_cast<std::uint32_t>(x);
}

inline bool
is_nan(float x)
{
	return (representation(x) & 0x7fffffffu) > 0x7f800000u;
}

/* x == 0: either zero. */
inline bool
is_zero(float x)
{
	return (representation(x) & 0x7fffffffu) == 0;
}

/* x < 0: a sign, and neither a zero nor a NaN. */
inline bool
is_below_zero(float x)
{
	return representation(x) > 0x80000000u && representation(x) <= 0xff800000u;
}

/* x == y: the same number, or both zeros. */
inline bool
equal(float x, float y)
{
	return !is_nan(x) && (representation(x) == representation(y) || (is_zero(x) && is_zero(y)));
}

#endif
