// Any bytes at all as what is typed: the dialogue must keep its shape, the
// prompt, the echo, exactly one outcome and the closing line, echo the
// numbers that the read takes from those bytes, and give the same output
// every time for the same bytes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dialogue.h"
#include "messages.h"
#include "reading.h"

namespace {

std::string
converse(const std::uint8_t *data, std::size_t size)
{
	std::vector<char> typed(data, data + size);
	typed.push_back('\0');	/* fmemopen wants a buffer even for no bytes */
	std::FILE *in = fmemopen(typed.data(), size, "r");
	char *printed = nullptr;
	std::size_t length = 0;
	std::FILE *out = open_memstream(&printed, &length);
	if (in == nullptr || out == nullptr)
		std::abort();
	int write_error = 0;
	if (!dialogue(in, out, write_error) || write_error != 0)	/* memory always reads and takes */
		std::abort();
	std::fclose(in);
	std::fclose(out);
	std::string text(printed, length);
	std::free(printed);
	return text;
}

[[noreturn]] void
broken(const char *why, const std::string &text)
{
	std::fprintf(stderr, "dialogue broken: %s\n--- printed:\n%s---\n", why, text.c_str());
	std::abort();
}

// Whether TEXT, from AT on, reads as FORMAT prints: its literal text, and
// for each %[width][.N]f a number with N decimals (six where none is given),
// inf or nan, signed but never -nan.  AT is left past what was read.
class format_reader {
public:
	explicit format_reader(const std::string &text) : text_(text) {}

	bool read(const char *format)
	{
		while (*format != '\0') {
			if (*format != '%') {
				if (!literal(*format++))
					return false;
				continue;
			}
			format++;
			while (std::isdigit(static_cast<unsigned char>(*format)))
				format++;
			int decimals = 6;
			if (*format == '.') {
				decimals = 0;
				while (std::isdigit(static_cast<unsigned char>(*++format)))
					decimals = decimals * 10 + (*format - '0');
			}
			if (*format++ != 'f' || !number(decimals))
				return false;
		}
		return true;
	}

	bool done() const { return at_ == text_.size(); }

private:
	bool literal(char c)
	{
		if (at_ >= text_.size() || text_[at_] != c)
			return false;
		at_++;
		return true;
	}

	bool word(const char *w)
	{
		const std::size_t n = std::strlen(w);
		if (text_.compare(at_, n, w) != 0)
			return false;
		at_ += n;
		return true;
	}

	bool number(int decimals)
	{
		const bool negative = literal('-');
		if (word("inf"))
			return true;
		if (word("nan"))
			return !negative;	/* never -nan */
		if (!digits(1))
			return false;
		while (digits(1)) {
		}
		return literal('.') && digits(decimals) && !digits(1);
	}

	bool digits(int n)
	{
		for (int i = 0; i < n; i++, at_++)
			if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9')
				return false;
		return true;
	}

	const std::string &text_;
	std::size_t at_ = 0;
};

// The bytes as the read takes them, straight from memory.
struct typed_bytes {
	const std::uint8_t *data;
	std::size_t size;
	std::size_t at = 0;

	int get() { return at < size ? data[at++] : EOF; }
	void unget(int) { at--; }
};

// The echo of the numbers the read gives the bytes, as the dialogue prints it.
std::string
echo_of(const std::uint8_t *data, std::size_t size)
{
	float fields[3];
	for (float &x : fields)
		x = std::numeric_limits<float>::quiet_NaN();
	typed_bytes typed{data, size};
	read_numbers(typed, fields, 3);
	char line[256];
	std::snprintf(line, sizeof line, KWADRAT_ECHO,
	    shown(fields[0]), shown(fields[1]), shown(fields[2]));
	return line;
}

// The prompt, the echo, one outcome and the closing line, nothing else.
void
check_shape(const std::string &text)
{
	static const std::vector<std::vector<const char *>> outcomes = {
		{KWADRAT_NO_EQUATION},
		{KWADRAT_COMPLEX, KWADRAT_COMPLEX_ROOTS},
		{KWADRAT_LINEAR, KWADRAT_LINEAR_ROOT},
		{KWADRAT_ONE_ROOT},
		{KWADRAT_TWO_ROOTS},
	};
	for (const auto &outcome : outcomes) {
		format_reader printed(text);
		bool ok = printed.read(KWADRAT_PROMPT) && printed.read(KWADRAT_ECHO);
		for (const char *line : outcome)
			ok = ok && printed.read(line);
		if (ok && printed.read(KWADRAT_CLOSING) && printed.done())
			return;
	}
	broken("not the prompt, the echo, one outcome and the closing line", text);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string text = converse(data, size);
	check_shape(text);
	const std::size_t echo = text.find('\n') + 1;
	if (text.compare(echo, text.find('\n', echo) + 1 - echo, echo_of(data, size)) != 0)
		broken("the echo is not of the numbers read", text);
	if (converse(data, size) != text)
		broken("a second run printed something else", text);
	return 0;
}
