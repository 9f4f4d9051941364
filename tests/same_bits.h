/*
 * Checks a computed value against the expected one for the tests, and reports a mismatch in
 * hexadecimal, where no digit is rounded away.
 */
#ifndef KWADRAT_SAME_BITS_H
#define KWADRAT_SAME_BITS_H

#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

// Equal as bit patterns, except that any NaN matches any NaN.
template <typename T>
::testing::AssertionResult
same(T expected, T got)
{
	if (std::isnan(expected) && std::isnan(got))
		return ::testing::AssertionSuccess();
	// Comparing bytes tells -0 from +0, which == does not.
	if (std::memcmp(&expected, &got, sizeof(T)) == 0)
		return ::testing::AssertionSuccess();
	char text[96];
	std::snprintf(text, sizeof text, "expected %a, got %a",
	    static_cast<double>(expected), static_cast<double>(got));
	return ::testing::AssertionFailure() << text;
}

#endif
