#ifndef KWADRAT_DIALOGUE_H
#define KWADRAT_DIALOGUE_H

#include <cstdio>

/*
 * Asks for a, b and c on out, reads them from in and reports the roots on
 * out.  Returns false where in could not be read: nothing follows the prompt,
 * and errno says why.
 */
bool dialogue(std::FILE *in, std::FILE *out);

/*
 * X as the dialogue shows it: the C library writes a NaN whose sign bit is
 * set as -nan, and every NaN is to read nan.
 */
double shown(double x);

#endif
