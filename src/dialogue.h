#ifndef KWADRAT_DIALOGUE_H
#define KWADRAT_DIALOGUE_H

#include <cstdio>

/* Asks for a, b and c on out, reads them from in and reports the roots on out. */
void dialogue(std::FILE *in, std::FILE *out);

#endif
