#pragma once
// An exact fraction as the solver combines them: numerator and denominator as doubles, and
// whether the text it came from was a mixed fraction such as 1 3/4.

struct FractionRec {
    double Numerator = 0.0;
    double Denominator = 1.0;
    bool Mixed = false;

    double Value() const { return Denominator != 1.0 ? Numerator / Denominator : Numerator; }
};

// Divides numerator and denominator by their greatest common integer divisor; a numerator or
// denominator of 0 then makes the denominator 1. Fractions that are not made of two integers
// are left as they are.
void ReduceFraction(FractionRec& fraction);
