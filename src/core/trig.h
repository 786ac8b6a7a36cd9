// Sine and cosine rounded correctly to the nearest double, the same on every
// platform. The C libraries differ here: glibc and musl (WebAssembly)
// disagree in the last bit for about one whole degree in sixteen, and glibc
// itself answers differently with and without fused multiply-add; one last
// bit decides some pictures.
#pragma once

// The argument is reduced exactly against 216 bits of pi/2 and the series is
// summed in double-double (about 100 correct bits), which decides the
// rounding of every whole degree the panel can give. |x| must be below 2^26
// (every angle of 32-bit whole degrees is); beyond that the C library's
// functions answer.
double RoundedSin(double x);
double RoundedCos(double x);
