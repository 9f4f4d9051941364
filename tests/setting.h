#ifndef KWADRAT_SETTING_H
#define KWADRAT_SETTING_H

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

// A whole number written in decimal digits, with a decimal exponent if it
// likes (5e7): nothing else, so that a mistyped setting stops the test
// instead of choosing other triples, or none, and passing.
inline bool
whole_number(const char *text, std::uint64_t &value)
{
	constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
	std::uint64_t n = 0;
	const char *p = text;
	for (; *p >= '0' && *p <= '9'; p++) {
		const std::uint64_t digit = static_cast<std::uint64_t>(*p - '0');
		if (n > (most - digit) / 10)
			return false;
		n = n * 10 + digit;
	}
	if (p == text)
		return false;
	if (*p == 'e' || *p == 'E') {
		const char *exponent = ++p;
		unsigned tens = 0;
		for (; *p >= '0' && *p <= '9' && tens <= 20; p++)
			tens = tens * 10 + static_cast<unsigned>(*p - '0');
		if (p == exponent)
			return false;
		for (; tens > 0 && n != 0; tens--) {
			if (n > most / 10)
				return false;
			n *= 10;
		}
	}
	if (*p != '\0')
		return false;
	value = n;
	return true;
}

// The setting NAME of the environment, or otherwise where it is not set.
inline std::optional<std::uint64_t>
setting(const char *name, std::uint64_t otherwise)
{
	const char *text = std::getenv(name);
	std::uint64_t value = otherwise;
	if (text != nullptr && *text != '\0' && !whole_number(text, value))
		return std::nullopt;
	return value;
}

#endif
