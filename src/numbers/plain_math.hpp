// The logarithm, the exponential and the power that the tool's derived values take (the ideal c*
// of the motor group, burn rates in other units), in double arithmetic of the tool's own: only
// additions, subtractions, multiplications and divisions, each rounded once (the build forbids
// fused multiply-add), and exact scalings by powers of two. The system's libm may round its
// functions otherwise on another system or in another version; these give the same bits on every
// CPU and compiler. The logarithm and the exponential are within two units in the last place of
// the exact value; a power carries the rounding of exponent x ln base besides (within 32 units
// for the tool's powers, whose exponent x ln base stays below 14).
#pragma once

namespace tornevix {

// ln x for a finite x > 0.
double natural_logarithm(double x);
// e^x for a finite x; 0 below about -745, infinity above about 709.78.
double natural_exponential(double x);
// base^exponent for a finite base > 0 and a finite exponent, as e^(exponent ln base).
double power_of(double base, double exponent);

}  // namespace tornevix
