// Any bytes at all as what is typed: the dialogue must keep its shape, the
// prompt, the echo, exactly one outcome and the closing line, echo the
// numbers that the read takes from those bytes, and give the same output
// every time for the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dialogue.h"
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

// Reads one line of the dialogue: literal text and numbers as "%.Nf" prints them.
class line_reader {
public:
	explicit line_reader(const std::string &line) : line_(line) {}

	bool text(const char *literal)
	{
		const std::size_t n = std::strlen(literal);
		if (line_.compare(at_, n, literal) != 0)
			return false;
		at_ += n;
		return true;
	}

	bool number(int decimals)
	{
		const bool negative = text("-");
		if (text("inf"))
			return true;
		if (text("nan"))
			return !negative;	/* never -nan */
		if (!digits(1))
			return false;
		while (digits(1)) {
		}
		return text(".") && digits(decimals) && !digits(1);
	}

	bool done() const { return at_ == line_.size(); }

private:
	bool digits(int n)
	{
		for (int i = 0; i < n; i++, at_++)
			if (at_ >= line_.size() || line_[at_] < '0' || line_[at_] > '9')
				return false;
		return true;
	}

	const std::string &line_;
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

// The echo of the numbers the read gives the bytes, in the echo's formats.
std::string
echo_of(const std::uint8_t *data, std::size_t size)
{
	float fields[3];
	for (float &x : fields)
		x = std::numeric_limits<float>::quiet_NaN();
	typed_bytes typed{data, size};
	read_numbers(typed, fields, 3);
	double shown[3];
	for (int i = 0; i < 3; i++)
		shown[i] = std::isnan(fields[i]) ? std::fabs(fields[i]) : fields[i];
	char line[256];
	std::snprintf(line, sizeof line, "a wiec szukasz %.2fx^2+%.2fx+%2f", shown[0], shown[1], shown[2]);
	return line;
}

void
check_shape(const std::string &text)
{
	if (text.empty() || text.back() != '\n')
		broken("output does not end with a newline", text);
	std::vector<std::string> lines;
	for (std::size_t from = 0, to; from < text.size(); from = to + 1) {
		to = text.find('\n', from);
		lines.push_back(text.substr(from, to - from));
	}

	if (lines.size() < 4 || lines.size() > 5)
		broken("not four or five lines", text);
	if (lines.front() != "podaj mi swoje 3 wspolczynniki")
		broken("no prompt first", text);
	if (lines.back() != "i tyle dobranoc")
		broken("no closing line last", text);

	line_reader echo(lines[1]);
	if (!(echo.text("a wiec szukasz ") && echo.number(2) && echo.text("x^2+") &&
	    echo.number(2) && echo.text("x+") && echo.number(6) && echo.done()))
		broken("no echo of the equation", text);

	line_reader first(lines[2]);
	if (lines.size() == 4) {
		bool ok = lines[2] == "nieoznaczonosc detected fr fr";
		if (!ok && first.text("to takie smieszne z jednym punktem kolo x "))
			ok = first.number(6) && first.done();
		else if (!ok && first.text("wyjdzie przyjemne "))
			ok = first.number(6) && first.text(" i ") && first.number(6) && first.done();
		if (!ok)
			broken("no one-line outcome", text);
		return;
	}
	line_reader second(lines[3]);
	bool ok = false;
	if (lines[2] == "dude to sie sprzeczy")
		ok = second.text("ale co mi tam wyszlo ") && second.number(2) &&
		    second.text("+") && second.number(2) && second.text("i i ") &&
		    second.number(2) && second.text("+") && second.number(2) &&
		    second.text("i") && second.done();
	else if (lines[2] == "to taka kreska linijka jest")
		ok = second.text("a zeruje sie na ") && second.number(6) && second.done();
	if (!ok)
		broken("no two-line outcome", text);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string text = converse(data, size);
	check_shape(text);
	const std::size_t echo = text.find('\n') + 1;
	if (text.compare(echo, text.find('\n', echo) - echo, echo_of(data, size)) != 0)
		broken("the echo is not of the numbers read", text);
	if (converse(data, size) != text)
		broken("a second run printed something else", text);
	return 0;
}
