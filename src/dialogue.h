#ifndef KWADRAT_DIALOGUE_H
#define KWADRAT_DIALOGUE_H

#include <cstdio>

/*
 * Asks for a, b and c on out, reads them from in and reports the roots on
 * out.  Returns false where in could not be read: nothing follows the prompt,
 * and errno says why.  write_error is the errno of the first write to out
 * that failed, 0 if none did; out is flushed.  Where the program can wait
 * for a full non-blocking descriptor (KWADRAT_HAS_SLEEP_FOR), out is to be
 * unbuffered, so that a write says how much of a line went.
 */
bool dialogue(std::FILE *in, std::FILE *out, int &write_error);

/*
 * X as the dialogue shows it: the C library writes a NaN whose sign bit is
 * set as -nan, and every NaN is to read nan.
 */
double shown(double x);

#endif
