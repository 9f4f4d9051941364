/* The yardstick: the same stdio and libm calls as kwadrat, in plain C. */
#include <complex.h>
#include <math.h>
#include <stdio.h>

static double
shown(double x)
{
	return isnan(x) ? fabs(x) : x;
}

int
main(void)
{
	/* scanf stops at the first field it cannot convert, so that one and those after it stay NaN. */
	float a = NAN, b = NAN, c = NAN;

	fputs("podaj mi swoje 3 wspolczynniki\n", stdout);
	fflush(stdout);
	(void)scanf("%f %f %f", &a, &b, &c);
	printf("a wiec szukasz %.2fx^2+%.2fx+%2f\n", shown(a), shown(b), shown(c));
	float D = b * b - (a * 4.0f) * c;
	/* This has to come before the linear case, which divides by b. */
	if (a == 0.0f && b == 0.0f) {
		fputs("nieoznaczonosc detected fr fr\n", stdout);
	} else if (D < 0.0f) {
		float complex z = csqrtf(D);
		double d = a + a;
		fputs("dude to sie sprzeczy\n", stdout);
		/* For 1, 2 and 5, D is -16, z is 4i and d is 2, giving -1.00+-2.00i i -1.00+2.00i. */
		printf("ale co mi tam wyszlo %.2f+%.2fi i %.2f+%.2fi\n",
		    shown((-b - crealf(z)) / d), shown(-cimagf(z) / d),
		    shown((-b + crealf(z)) / d), shown(cimagf(z) / d));
	} else if (a == 0.0f) {
		fputs("to taka kreska linijka jest\n", stdout);
		printf("a zeruje sie na %f\n", shown(-c / b));
	} else {
		double s = sqrt(D), d = a + a;
		float x1 = (-b - s) / d, x2 = (-b + s) / d;
		/* Both roots are already narrowed to float, so a difference visible only in double counts
		   as one point; NaN roots compare unequal and print as two. */
		if (x1 == x2)
			printf("to takie smieszne z jednym punktem kolo x %f\n", shown(x1));
		else
			printf("wyjdzie przyjemne %f i %f\n", shown(x1), shown(x2));
	}
	fputs("i tyle dobranoc\n", stdout);
	return fflush(stdout) != 0;
}
