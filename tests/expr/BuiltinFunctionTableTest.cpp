/*
 * Checks the table of built-in functions: its layout, the rules its entries share, and the exact
 * texts of a sample. The expected order is an empty entry at index 0, then the names grouped by
 * length, then the operators. The length groups are checked first by walking the names with a
 * running index, then the entries one by one, and last come fixed index values and the category
 * texts. The tests only read the table, so their order does not matter.
 */
#include "expr/BuiltinFunctionTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

// Copies the name into a wstring, so that EXPECT_EQ compares text and not pointers. The index is
// not checked and must stay below the table's 79 entries.
std::wstring Name(unsigned index) { return BuiltinFunctionTable[index].Name; }

}  // namespace

TEST(BuiltinFunctionTable, LengthGroupsHoldEveryNamedEntryOnce) {
    ASSERT_EQ(79u, std::size(BuiltinFunctionTable));
    unsigned next = 1;
    for (unsigned length = 1; length <= BuiltinMaxNameLength; ++length) {
        // The start value is one less than the index of the group's first name: for length 1 next
        // is 1, so the start must be 0. An empty group is checked too, so length 5 must have the
        // same start as length 6.
        EXPECT_EQ(next, BuiltinNameStart[length] + 1u) << "length " << length;
        for (unsigned k = 0; k < BuiltinNamesPerLength[length]; ++k, ++next)
            EXPECT_EQ(length, Name(next).size()) << Name(next);
    }
    // The groups hold 63 names at indexes 1 to 63, which leaves 64 to 78 for the operators.
    EXPECT_EQ(64u, next);
    // The loop above begins at length 1, so the unused slot for length 0 needs its own check.
    EXPECT_EQ(0, BuiltinNamesPerLength[0]);
    EXPECT_EQ(0, BuiltinNamesPerLength[5]);
}

TEST(BuiltinFunctionTable, EntriesAreWellFormed) {
    const BuiltinFunctionRec& empty = BuiltinFunctionTable[BiEmpty];
    // The joined text is empty only if all four texts are empty.
    EXPECT_EQ(std::wstring(), std::wstring(empty.Name) + empty.InverseName +
                                  empty.SpreadsheetName + empty.HelpText);
    EXPECT_EQ(0, empty.ArgCount);
    EXPECT_EQ(CategoryAll, empty.Category);

    std::set<std::wstring> names;
    for (unsigned i = 1; i < BuiltinCount; ++i) {
        const BuiltinFunctionRec& e = BuiltinFunctionTable[i];
        SCOPED_TRACE(Name(i));
        // insert reports false in second when the name is already in the set, so a duplicate name
        // fails here.
        EXPECT_TRUE(names.insert(e.Name).second);
        EXPECT_NE(std::wstring(), e.SpreadsheetName);
        EXPECT_NE(std::wstring(), e.HelpText);
        EXPECT_GE(e.Category, CategoryGeneral);
        EXPECT_LT(e.Category, FunctionCategoryCount);
        EXPECT_NE(CategoryLabels, e.Category);
        EXPECT_LE(e.ArgCount, 3);
        if (i <= BuiltinLastName) {
            for (wchar_t c : Name(i)) EXPECT_TRUE(c >= L'A' && c <= L'Z');
        } else {
            // ArgCount is 0 for X and E as well, so a zero count does not tell an operator from a
            // constant; the index or the category does.
            EXPECT_EQ(std::wstring(), e.InverseName);
            EXPECT_EQ(0, e.ArgCount);
            EXPECT_EQ(CategoryOperators, e.Category);
        }
    }
    // The solver looks inverse names up as names of the table.
    for (unsigned i = 1; i <= BuiltinLastName; ++i) {
        // This needs a loop of its own after the set is complete, because an inverse may stand at
        // a higher index: SQR has three letters and names SQRT, which has four.
        std::wstring inverse = BuiltinFunctionTable[i].InverseName;
        if (!inverse.empty()) {
            EXPECT_EQ(1u, names.count(inverse)) << Name(i);
        }
    }
}

TEST(BuiltinFunctionTable, SampleEntriesAreExact) {
    struct Case {
        unsigned index;
        const wchar_t* name;
        const wchar_t* inverse;
        const wchar_t* spreadsheet;
        // Both numbers are written out in the cases instead of using the category names, so
        // renumbering the categories fails here although the names would still compile.
        int args;
        int category;
        const wchar_t* help;
    };
    const Case cases[] = {
        {BiX, L"X", L"", L"$", 0, 5, L"Variable. Holds the x-values during calculation."},
        {BiE, L"E", L"", L"exp(1)", 0, 4, L"Constant. E = 2.718281828."},
        {BiS, L"S", L"", L"ERROR", 2, 1, L"Integrates function Arg2. Arg1 is the start value."},
        {BiLN, L"LN", L"EXP", L"ln", 1, 1, L"Returns natural logarithm of Arg1."},
        {BiIF, L"IF", L"", L"if", 3, 1, L"Condition. Is Arg1 valid, returns Arg2, else Arg3."},
        {BiCPA, L"CPA", L"", L"ERROR", 2, 6,
         L"Returns the parallel value of  Arg1 and Arg2 Arg1|Arg2."},
        {BiSQR, L"SQR", L"SQRT", L"ERROR", 1, 1, L"Returns the square of Arg1."},
        {BiINT, L"INT", L"", L"trunc", 1, 1, L"Returns the  Arg1."},
        {BiAVG, L"AVG", L"", L"ERROR", 2, 1,
         L"Calculates the average for argument Arg2. Arg1 is the start value (mostly 0)."},
        {BiSQRT, L"SQRT", L"SQR", L"sqrt", 1, 1, L"Returns the square root of Arg1."},
        {BiDIFF, L"DIFF", L"", L"ERROR", 2, 6,
         L"Defines Arg1 as start value of the differential equation Arg2 in the form "
         L"Arg2 = y' = f(y,x). Identical with S."},
        {BiARSINH, L"ARSINH", L"SINH", L"arcsinhyp", 1, 9,
         L"Returns the Area Sinus Hyperbolicus of Arg1."},
        {BiKRTRAD, L"KRTRAD", L"", L"ERROR", 1, 8,
         L"Converts the value of Arg1 in the format of POLRAD back into karthesian "
         L"coordinates."},
        {BiPlus, L"+", L"", L"+", 0, 7, L"Addition."},
        {BiFractionStroke, L"\\", L"", L"/", 0, 7, L"Division. Fraction stroke."},
        {BiParallel, L"|", L"", L"ERROR", 0, 7, L"Parallel operator. A|B = (A*B)/(A+B)."},
        {BiNotEqual, L"<>", L"", L"<>", 0, 7,
         L"Not equal operator. If Arg1 <> Arg2 returns 1, else 0."},
        {BiGreater, L">", L"", L">", 0, 7, L"Larger operator. If Arg1 > Arg2 returns 1, else 0."},
    };
    for (const Case& c : cases) {
        const BuiltinFunctionRec& e = BuiltinFunctionTable[c.index];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::wstring(c.name), e.Name);
        EXPECT_EQ(std::wstring(c.inverse), e.InverseName);
        EXPECT_EQ(std::wstring(c.spreadsheet), e.SpreadsheetName);
        EXPECT_EQ(c.args, e.ArgCount);
        EXPECT_EQ(c.category, e.Category);
        EXPECT_EQ(std::wstring(c.help), e.HelpText);
    }
}

TEST(BuiltinFunctionTable, NamedIndexesFollowTheTable) {
    EXPECT_EQ(L"SIN", Name(BiSIN));
    // Index 25 must fall among the three-letter names and 52 among the four-letter ones. A name
    // added to an earlier group, or earlier in the same one, shifts these numbers.
    EXPECT_EQ(25, BiSIN);
    EXPECT_EQ(L"SINH", Name(BiSINH));
    EXPECT_EQ(52, BiSINH);
    EXPECT_EQ(L"KRTRAD", Name(BuiltinLastName));
    EXPECT_EQ(L"(", Name(BiOpenBracket));
    EXPECT_EQ(L">=", Name(BiGreaterEqual));
    EXPECT_EQ(79, BuiltinCount);
}

TEST(BuiltinFunctionTable, MendedSpreadsheetNamesAndOddHelp) {
    EXPECT_EQ(std::wstring(L"imaginary"), BuiltinFunctionTable[BiIM].SpreadsheetName);
    EXPECT_EQ(std::wstring(L"imreal"), BuiltinFunctionTable[BiRE].SpreadsheetName);
    EXPECT_EQ(std::wstring(L"ERROR"), BuiltinFunctionTable[BiODD].SpreadsheetName);
    EXPECT_EQ(std::wstring(L"Returns -1 if Arg1 odd or 1 if Arg1 even."),
              BuiltinFunctionTable[BiODD].HelpText);
}

TEST(BuiltinFunctionTable, CategoryTexts) {
    EXPECT_EQ(std::wstring(L"All"), FunctionCategoryTexts[CategoryAll].Name);
    EXPECT_EQ(std::wstring(L"All available funktions, Operators and Labels."),
              FunctionCategoryTexts[CategoryAll].Description);
    EXPECT_EQ(std::wstring(L"Conversion Functions"),
              FunctionCategoryTexts[CategoryConversion].Name);
    EXPECT_EQ(std::wstring(L"All available triangular functions."),
              FunctionCategoryTexts[CategoryAngular].Description);
    EXPECT_EQ(std::wstring(L"Returns the value of the function with the specified name."),
              LabelHelpText);
}
