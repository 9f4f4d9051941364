#ifndef KWADRAT_MESSAGES_H
#define KWADRAT_MESSAGES_H

/*
 * What kwadrat writes, a line at a time: its fixed lines and the printf
 * formats of the others, each number a %f of double.  The fuzzer reads the
 * output back by these, and the yardstick in bench/ prints them, so that a
 * line is worded here alone.  Plain C, for the yardstick.
 */
#define KWADRAT_PROMPT		"podaj mi swoje 3 wspolczynniki\n"
/* %2f, not %.2f: c is echoed with six decimals, a and b with two. */
#define KWADRAT_ECHO		"a wiec szukasz %.2fx^2+%.2fx+%2f\n"
#define KWADRAT_NO_EQUATION	"nieoznaczonosc detected fr fr\n"
#define KWADRAT_COMPLEX		"dude to sie sprzeczy\n"
#define KWADRAT_COMPLEX_ROOTS	"ale co mi tam wyszlo %.2f+%.2fi i %.2f+%.2fi\n"
#define KWADRAT_LINEAR		"to taka kreska linijka jest\n"
#define KWADRAT_LINEAR_ROOT	"a zeruje sie na %f\n"
#define KWADRAT_ONE_ROOT	"to takie smieszne z jednym punktem kolo x %f\n"
#define KWADRAT_TWO_ROOTS	"wyjdzie przyjemne %f i %f\n"
#define KWADRAT_CLOSING		"i tyle dobranoc\n"

#endif
