/*
 * Holds the vocabulary of the expression language as constant data: names, inverses, spreadsheet
 * names, argument counts, categories and help texts. Names are grouped by length, so
 * BuiltinNameStart and BuiltinNamesPerLength give the slice of BuiltinFunctionTable that can hold
 * a name of a given length, and the position in the table is the entry's BuiltinIndex. The rows
 * must therefore follow that enumeration exactly. A row's Category in turn selects a row of
 * FunctionCategoryTexts. The arrays refer to one another by position alone, and a compile-time
 * check ties the two length arrays to the named entries.
 */
#include "expr/BuiltinFunctionTable.h"

#include "expr/Translatable.h"

#include <string>

// constexpr guarantees constant initialisation: the table is ready before any other static
// initialiser can look at it.
constexpr BuiltinFunctionRec BuiltinFunctionTable[BuiltinCount] = {
    {L"", L"", L"", 0, CategoryAll, L""},
    // 1: one letter
    {L"X", L"", L"$", 0, CategoryVariables,
     QM_TRANSLATABLE(L"Variable. Holds the x-values during calculation.")},
    {L"F", L"", L"$", 0, CategoryVariables,
     QM_TRANSLATABLE(L"Variable. Holds the x-values during calculation.")},
    {L"T", L"", L"$", 0, CategoryVariables,
     QM_TRANSLATABLE(L"Variable. Holds the x-values during calculation.")},
    {L"W", L"", L"$", 0, CategoryVariables,
     QM_TRANSLATABLE(L"Variable. Holds 2*PI*X during calculation.")},
    {L"J", L"", L"ERROR", 0, CategoryConstants,
     QM_TRANSLATABLE(L"Imaginary Number. (J*J = -1).")},
    {L"Y", L"", L"ERROR", 0, CategoryVariables,
     QM_TRANSLATABLE(L"Current result for the PostProc function or S (DIFF) function.")},
    {L"E", L"", L"exp(1)", 0, CategoryConstants,
     QM_TRANSLATABLE(L"Constant. E = 2.718281828.")},
    {L"S", L"", L"ERROR", 2, CategoryGeneral,
     QM_TRANSLATABLE(L"Integrates function Arg2. Arg1 is the start value.")},
    {L"D", L"", L"ERROR", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Differentiates function Arg1, using the values of Arg1 at the "
                      "current and the previous x value.")},
    // 10: two letters
    {L"PI", L"", L"pi()", 0, CategoryConstants,
     QM_TRANSLATABLE(L"Constant. PI = 3.141592654.")},
    {L"HI", L"", L"$", 0, CategoryVariables,
     QM_TRANSLATABLE(L"Helper variable. Holds the values from the Calculation "
                      "Options-Window during calculation.")},
    {L"IM", L"", L"imaginary", 1, CategoryComplex,
     QM_TRANSLATABLE(L"Returns imaginary part of Arg1.")},
    {L"RE", L"", L"imreal", 1, CategoryComplex,
     QM_TRANSLATABLE(L"Returns real part of Arg1.")},
    {L"DB", L"", L"ERROR", 1, CategoryConversion,
     QM_TRANSLATABLE(L"Converts Arg1 to deziBel 20*LOG(ABS(Arg1)).")},
    {L"LN", L"EXP", L"ln", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns natural logarithm of Arg1.")},
    {L"XC", L"", L"ERROR", 1, CategoryComplex,
     QM_TRANSLATABLE(L"Returns the impedance of a capacitor of value Arg1 [Farad] at "
                      "frequency F.")},
    {L"XL", L"", L"ERROR", 1, CategoryComplex,
     QM_TRANSLATABLE(L"Returns the impedance of a inductor of value Arg1 [Henry] at frequency F.")},
    {L"IF", L"", L"if", 3, CategoryGeneral,
     QM_TRANSLATABLE(L"Condition. Is Arg1 valid, returns Arg2, else Arg3.")},
    // 19: three letters
    {L"CPX", L"", L"ERROR", 2, CategoryObsolete,
     QM_TRANSLATABLE(L"Defines complex number with real part Arg1 and imaginary part Arg2.")},
    {L"CDV", L"", L"ERROR", 2, CategoryComplex,
     QM_TRANSLATABLE(L"Returns the value of the complex divider Arg1/(Arg1+Arg2).")},
    {L"CPA", L"", L"ERROR", 2, CategoryObsolete,
     QM_TRANSLATABLE(L"Returns the parallel value of  Arg1 and Arg2 Arg1|Arg2.")},
    {L"MAX", L"", L"max", 2, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the larger value out of Arg1 and Arg2.")},
    {L"MIN", L"", L"min", 2, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the smaller value out of Arg1 and Arg2.")},
    {L"LOG", L"", L"log10", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the logarithm of base 10 of Arg1.")},
    {L"SIN", L"ASIN", L"sin", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the sine of Arg1 (in radians).")},
    {L"COS", L"ACOS", L"cos", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the cosine of Arg1 (in radians).")},
    {L"TAN", L"ATAN", L"tan", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the tangens of Arg1 (in radians).")},
    {L"EXP", L"LN", L"exp", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns E^Arg1 (E = 2.718281828).")},
    {L"SQT", L"SQR", L"sqrt", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Returns the square root of Arg1.")},
    {L"SQR", L"SQRT", L"ERROR", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the square of Arg1.")},
    {L"ABS", L"", L"abs", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the absolute Arg1 (also for complex arguments).")},
    {L"FAC", L"", L"fact", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the Fakultaet of Arg1.")},
    {L"SGN", L"", L"ERROR", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns 1 if Arg1 positiv, -1 if Arg1 negativ or 0 if Arg1 = 0.")},
    {L"ODD", L"", L"ERROR", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns -1 if Arg1 odd or 1 if Arg1 even.")},
    {L"INT", L"", L"trunc", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the  Arg1.")},
    {L"CXC", L"", L"ERROR", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Identical with XC.")},
    {L"CXL", L"", L"ERROR", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Identical with XL.")},
    {L"VAL", L"", L"ERROR", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Returns the value of the function with number Arg1.")},
    {L"CEX", L"", L"imexp", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Identical with EXP.")},
    {L"CAB", L"", L"imabs", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Identical with ABS.")},
    {L"CTI", L"", L"ERROR", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Returns the delay time of the complex argument Arg1.")},
    {L"CAN", L"", L"ERROR", 1, CategoryObsolete,
     QM_TRANSLATABLE(L"Identical ANG.")},
    {L"RAD", L"", L"radians", 1, CategoryConversion,
     QM_TRANSLATABLE(L"Converts the value of Arg1 in angles into radians Arg1*2*PI/360.")},
    {L"DEG", L"", L"degrees", 1, CategoryConversion,
     QM_TRANSLATABLE(L"Converts the value of Arg1 im radians into angles Arg1*360/2/PI.")},
    {L"XCF", L"", L"ERROR", 2, CategoryComplex,
     QM_TRANSLATABLE(L"Like XC, Arg2 is frequency F.")},
    {L"XLF", L"", L"ERROR", 2, CategoryComplex,
     QM_TRANSLATABLE(L"Like XL, Arg2 is frequency F.")},
    {L"ANG", L"", L"ERROR", 1, CategoryComplex,
     QM_TRANSLATABLE(L"Returns the angle of complex argument Arg1.")},
    {L"AVG", L"", L"ERROR", 2, CategoryGeneral,
     QM_TRANSLATABLE(L"Calculates the average for argument Arg2. Arg1 is the start value "
                      "(mostly 0).")},
    // 49: four letters
    {L"ASIN", L"SIN", L"arcsin", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Arcus sine of Arg1 (in radians).")},
    {L"ACOS", L"COS", L"arccos", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Arcus cosine of Arg1 (in radians).")},
    {L"ATAN", L"TAN", L"arctan", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Arcus Tangens of Arg1 (in radians).")},
    {L"SINH", L"ARSINH", L"sinhyp", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Sinus Hyperbolicus of Arg1.")},
    {L"COSH", L"ARCOSH", L"coshyp", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Cosinus Hyperbolicus of Arg1.")},
    {L"TANH", L"ARTANH", L"tanhyp", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Tangens Hyperbolicus of Arg1.")},
    {L"SQRT", L"SQR", L"sqrt", 1, CategoryGeneral,
     QM_TRANSLATABLE(L"Returns the square root of Arg1.")},
    {L"DIFF", L"", L"ERROR", 2, CategoryObsolete,
     QM_TRANSLATABLE(L"Defines Arg1 as start value of the differential equation Arg2 in "
                      "the form Arg2 = y' = f(y,x). Identical with S.")},
    // 57: six letters
    {L"ARSINH", L"SINH", L"arcsinhyp", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Area Sinus Hyperbolicus of Arg1.")},
    {L"ARCOSH", L"COSH", L"arccoshyp", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Area Cosinus Hyperbolicus of Arg1.")},
    {L"ARTANH", L"TANH", L"arctanhyp", 1, CategoryAngular,
     QM_TRANSLATABLE(L"Returns the Area Tangens Hyperbolicus of Arg1.")},
    {L"POLDEG", L"", L"ERROR", 1, CategoryConversion,
     QM_TRANSLATABLE(L"Converts the value of Arg1 in polar coordinates. Real "
                      "part:absolute, Imaginary part:angle in degrees.")},
    {L"POLRAD", L"", L"ERROR", 1, CategoryConversion,
     QM_TRANSLATABLE(L"Converts the value of Arg1 in polar coordinates. Real "
                      "part:absolute, Imaginary part:angle in radians.")},
    {L"KRTDEG", L"", L"ERROR", 1, CategoryConversion,
     QM_TRANSLATABLE(L"Converts the value of Arg1 in the format of POLDEG back into "
                      "karthesian coordinates.")},
    {L"KRTRAD", L"", L"ERROR", 1, CategoryConversion,
     QM_TRANSLATABLE(L"Converts the value of Arg1 in the format of POLRAD back into "
                      "karthesian coordinates.")},
    // 64: operators
    {L"+", L"", L"+", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Addition.")},
    {L"-", L"", L"-", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Subtraction.")},
    {L"*", L"", L"*", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Multiplication.")},
    {L"/", L"", L"/", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Division.")},
    {L"\\", L"", L"/", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Division. Fraction stroke.")},
    {L"|", L"", L"ERROR", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Parallel operator. A|B = (A*B)/(A+B).")},
    {L"^", L"", L"^", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Exponential operator. A^B = EXP(B*LN(A)).")},
    {L"(", L"", L"(", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Bracket open.")},
    {L")", L"", L")", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Bracket closed.")},
    {L"=", L"", L"=", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Separates function label from term. Or equal operator (Use only "
                      "within brackets !).")},
    {L"<>", L"", L"<>", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Not equal operator. If Arg1 <> Arg2 returns 1, else 0.")},
    {L"<=", L"", L"<=", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Smaller or equal operator. If Arg1 <= Arg2 returns 1, else 0 (Use "
                      "only within brackets !).")},
    {L">=", L"", L">=", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Larger or equal Operator. If Arg1 >= Arg2 returns 1, else 0 (Use "
                      "only within brackets !).")},
    {L"<", L"", L"<", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Smaller operator. If Arg1 < Arg2 returns 1, else 0.")},
    {L">", L"", L">", 0, CategoryOperators,
     QM_TRANSLATABLE(L"Larger operator. If Arg1 > Arg2 returns 1, else 0.")},
};

// Indexed by the length itself, so lengths 0 and 5 keep a slot although no name has them. The
// counts cover the named entries only: 9 + 9 + 30 + 8 + 7 = 63, which is BuiltinLastName.
// Operators are left out even though "+" has one character and "<=" has two, because they lie
// behind the named entries and would not be adjacent to the group of their length. The header's
// extern declarations give these constexpr arrays external linkage; without them each would be
// private to this source file.
constexpr unsigned char BuiltinNamesPerLength[BuiltinMaxNameLength + 1] = {0, 9, 9, 30, 8, 0, 7};
// Each value is the sum of the counts before it, which is the index just before the first entry of
// the group. For length 3 that is 0 + 9 + 9 = 18, so the names run from 19 (CPX) to 18 + 30 = 48
// (AVG). Length 5 has no names and shares the value 56 with length 6, whose names run from 57
// (ARSINH) to 63 (KRTRAD). A changed count therefore shifts the start of every greater length.
constexpr unsigned char BuiltinNameStart[BuiltinMaxNameLength + 1] = {0, 0, 9, 18, 48, 56, 56};

// The row number is the FunctionCategory value, so the rows must stay in the order of that
// enumeration: CategoryConversion is 8 and finds "Conversion Functions" in the ninth row. The
// array size comes from FunctionCategoryCount, so a surplus row does not compile, but a missing
// one would be filled with null pointers without an error. A new category needs its enumerator and
// its row at the same position. The first and third rows describe categories that no table entry
// carries: everything together, and the labels.
constexpr FunctionCategoryRec FunctionCategoryTexts[FunctionCategoryCount] = {
    {QM_TRANSLATABLE(L"All"),
     QM_TRANSLATABLE(L"All available funktions, Operators and Labels.")},
    {QM_TRANSLATABLE(L"General Functions"),
     QM_TRANSLATABLE(L"General mathematical funktions.")},
    {QM_TRANSLATABLE(L"Labels"),
     QM_TRANSLATABLE(L"All Labels of entered equations.")},
    {QM_TRANSLATABLE(L"Complex Functions"),
     QM_TRANSLATABLE(L"Special function for complex numbers.")},
    {QM_TRANSLATABLE(L"Constants"),
     QM_TRANSLATABLE(L"General mathematical constants.")},
    {QM_TRANSLATABLE(L"Variables"),
     QM_TRANSLATABLE(L"Variables that get set during calculation.")},
    {QM_TRANSLATABLE(L"Obsolete"),
     QM_TRANSLATABLE(L"Functions for compatibility with older program versions.")},
    {QM_TRANSLATABLE(L"Operators"),
     QM_TRANSLATABLE(L"All available operators.")},
    {QM_TRANSLATABLE(L"Conversion Functions"),
     QM_TRANSLATABLE(L"Functions for conversion of numbers in other systems.")},
    {QM_TRANSLATABLE(L"Angular Functions"),
     QM_TRANSLATABLE(L"All available triangular functions.")},
};

// Labels have no row in BuiltinFunctionTable and so no HelpText of their own; this one text serves
// them all. The pointer itself is const too, so it cannot be redirected at run time.
const wchar_t* const LabelHelpText =
    QM_TRANSLATABLE(L"Returns the value of the function with the specified name.");

namespace {

// The name lookup trusts the grouping by length; a misplaced entry would make a name
// unreachable, so the build checks it.
constexpr bool NameGroupsMatchTable() {
    // The table index expected next. It starts at 1 because entry 0 is the empty one, and it runs
    // on through all the groups instead of restarting, which is how gaps and overlaps between
    // groups come to light.
    unsigned next = 1;
    for (unsigned length = 0; length <= BuiltinMaxNameLength; ++length) {
        // The stored start must be one less than the entry reached by counting. Before length 4,
        // for instance, 9 + 9 + 30 names have passed, next is 49, and the start must be 48. Groups
        // without names are tested as well, so the start for length 5 has to be 56 even though no
        // entry uses it. The 1u keeps the comparison unsigned, like next.
        if (BuiltinNameStart[length] + 1u != next) return false;
        // Both counters advance together: k limits the walk to this group, while next keeps its
        // value for the group after it. A count of 0 leaves next unchanged.
        for (unsigned k = 0; k < BuiltinNamesPerLength[length]; ++k, ++next) {
            // The length is measured during compilation, so the names must be literals and the
            // table must be constexpr and defined above. If the counts ran past the end of the
            // table, this read would not be a constant expression and the build would stop here
            // instead of reading foreign memory. Only the length is compared: two names of equal
            // length in exchanged rows pass, so their order has to be kept by hand to match
            // BuiltinIndex.
            if (std::char_traits<wchar_t>::length(BuiltinFunctionTable[next].Name) != length)
                return false;
        }
    }
    // After the last group the walk must stand exactly on the first operator: 1 + 63 = 64. This
    // catches a last count that is too small, which the loop alone would accept; with 6 instead of
    // 7 for length 6, next would end at 63 and KRTRAD would fall outside its group.
    return next == BuiltinFirstOperator;
}
// Evaluated by the compiler, so it costs nothing at run time and a wrong table cannot be built. It
// covers entries 1 to 63 and the two length arrays. The operators, the other columns and the
// category texts are outside it and depend on careful editing.
static_assert(NameGroupsMatchTable(), "built-in names are not grouped by length");

}  // namespace
