/* The yardstick: the same stdio and libm calls as kwadrat, in plain C. */
#include <complex.h>
#include <math.h>
#include <stdio.h>

#include "../src/messages.h"

static double
shown(double x)
{
	return isnan(x) ? fabs(x) : x;
}

int
main(void)
{
	/* Fields scanf does not convert stay NaN; with no input every test below fails and two nan
	   roots are printed. */
	float a = NAN, b = NAN, c = NAN;

	fputs(KWADRAT_PROMPT, stdout);
	fflush(stdout);
	(void)scanf("%f %f %f", &a, &b, &c);
	printf(KWADRAT_ECHO, shown(a), shown(b), shown(c));
	float D = b * b - (a * 4.0f) * c;
	if (a == 0.0f && b == 0.0f) {
		fputs(KWADRAT_NO_EQUATION, stdout);
	} else if (D < 0.0f) {
		/* For 1 2 5, D is -16 and z is 4i, giving -1-2i, then -1+2i. */
		float complex z = csqrtf(D);
		double d = a + a;
		fputs(KWADRAT_COMPLEX, stdout);
		printf(KWADRAT_COMPLEX_ROOTS,
		    shown((-b - crealf(z)) / d), shown(-cimagf(z) / d),
		    shown((-b + crealf(z)) / d), shown(cimagf(z) / d));
	} else if (a == 0.0f) {
		/* With a zero, D is b*b or NaN, never negative, so the branch above cannot take this case. */
		fputs(KWADRAT_LINEAR, stdout);
		printf(KWADRAT_LINEAR_ROOT, shown(-c / b));
	} else {
		double s = sqrt(D), d = a + a;
		float x1 = (-b - s) / d, x2 = (-b + s) / d;
		/* Compared after rounding to float: roots that differ only in double count as one. */
		if (x1 == x2)
			printf(KWADRAT_ONE_ROOT, shown(x1));
		else
			printf(KWADRAT_TWO_ROOTS, shown(x1), shown(x2));
	}
	fputs(KWADRAT_CLOSING, stdout);
	return fflush(stdout) != 0;
}
