#ifndef KWADRAT_ROOTS_H
#define KWADRAT_ROOTS_H

/* The two real roots, x1 formed with -sqrt(D) and always given first. */
struct real_roots {
	float x1;
	float x2;
};

/* The conjugate pair r1 + i1*i and r2 + i2*i; i1 has the sign of -1/a. */
struct complex_roots {
	double r1;
	double i1;
	double r2;
	double i2;
};

float discriminant(float a, float b, float c);
float linear_root(float b, float c);
real_roots real_pair(float a, float b, float D);
complex_roots complex_pair(float a, float b, float D);

#endif
