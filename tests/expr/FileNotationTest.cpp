/*
 * Checks the conversion of formula text between the user's notation, with chosen list and decimal
 * separators, and the file notation, which uses "," between arguments and "." in numbers. Fixed
 * pairs are tested in both directions under several locales. A larger grid of notations and
 * awkward texts is then sent to the file form and back, where the text must survive apart from
 * leading zeros. The small replacement helpers are tested at the end.
 */
#include "expr/ZahlFormatObj.h"

#include "expr/TextReplace.h"

#include "NumberLocale.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Notation = ZahlFormatObj::NumListFormat;

// The conversion works in place on a string, so the text is copied into one first and the result
// returned as a standard string that the test can compare.
std::wstring ToFile(const Notation& notation, const wchar_t* text) {
    ZTPStr s(text);
    ZahlFormatObj(notation).ToFileNotation(s);
    return s.c_str();
}

std::wstring FromFile(const Notation& notation, const wchar_t* text) {
    ZTPStr s(text);
    ZahlFormatObj(notation).FromFileNotation(s);
    return s.c_str();
}

// One pair of equivalent texts. The notation lists the list separator, the decimal separator and
// the leading-zero mode: 0 drops the zero before a decimal separator, 1 adds it, and other values
// such as 2 leave numbers as they are.
struct NotationCase {
    Notation notation;
    const wchar_t* user;
    const wchar_t* file;
};

// Texts whose user and file forms are both fixed: each converts into the other.
const NotationCase Cases[] = {
    {{L";", L",", 2}, L"f(1,5;2)", L"f(1.5,2)"},
    {{L";", L",", 2}, L"[a,b] g(1,5) \"c,d;e\" 2,5", L"[a,b] g(1.5) \"c,d;e\" 2.5"},
    {{L";", L",", 2}, L"[a]:=x;2,5", L"[a]:=x,2.5"},
    {{L";", L",", 2}, L" 1,5;2 text line", L" 1,5;2 text line"},
    {{L";", L",", 2}, L"\t1,5", L"\t1,5"},
    {{L";", L",", 2}, L"", L""},
    {{L";", L",", 1}, L"f(1;0,5)", L"f(1,0.5)"},
    {{L",", L".", 2}, L"f(1.5,2)", L"f(1.5,2)"},
    {{L",", L",", 2}, L"f(1,5)", L"f(1,5)"},  // equal separators are not converted
    // Characters that are separators only in the file take the places the user's left free.
    {{L";", L",", 2}, L"U.1 = 5", L"U;1 = 5"},
    {{L";", L".", 2}, L"a,b;1.5", L"a;b,1.5"},
};

// Runs its tests once for each number locale, since the separators have to come from the notation
// and not from the locale.
class NotationTest : public NumberLocaleTest {};

TEST_P(NotationTest, ConvertsBothWays) {
    // The pairs also fix what is left alone: labels in square brackets, quoted text, and whole
    // lines that start with a blank or a tab. With ";" and "," as separators the "." of "U.1" is
    // free and goes to the file as ";", so that reading can tell it from a decimal point.
    for (const NotationCase& c : Cases) {
        EXPECT_EQ(c.file, ToFile(c.notation, c.user)) << testing::PrintToString(c.user);
        EXPECT_EQ(c.user, FromFile(c.notation, c.file)) << testing::PrintToString(c.file);
    }
}

TEST_P(NotationTest, LeadingZeroRulesChangeNumbersOnly) {
    // addZero is the mode that writes ",5" as "0.5", dropZero the one that reads "0.5" as ".5".
    const Notation addZero(L";", L",", 1), dropZero(L",", L".", 0);
    EXPECT_EQ(L"0.5", ToFile(addZero, L",5"));
    EXPECT_EQ(L"f(0.5,-0.25)", ToFile(addZero, L"f(,5;-,25)"));
    // A digit sequence behind a letter belongs to a name, so no zero is put into "x.5".
    EXPECT_EQ(L"x.5", ToFile({L",", L".", 1}, L"x.5"));
    EXPECT_EQ(L"U;1", ToFile(addZero, L"U.1"));
    EXPECT_EQ(L".5", FromFile(dropZero, L"0.5"));
    // The zero of "10.5" is part of the number 10 and stays. Likewise "U0.5" belongs to a name,
    // and in "0.x" no digit follows the point.
    EXPECT_EQ(L"10.5", FromFile(dropZero, L"10.5"));
    EXPECT_EQ(L"U0.5", FromFile(dropZero, L"U0.5"));
    EXPECT_EQ(L"0.x", FromFile(dropZero, L"0.x"));
    // What one round trip gives is kept by every further one.
    EXPECT_EQ(L"0,5", FromFile(addZero, ToFile(addZero, L",5").c_str()));
    EXPECT_EQ(L".5", FromFile(dropZero, ToFile(dropZero, L"0.5").c_str()));
    // A zero put in front of a "." lets the "." before it start a number as well.
    EXPECT_EQ(L"0.0.4", ToFile(addZero, L",,4"));
}

INSTANTIATE_TEST_SUITE_P(Locales, NotationTest, QM_NUMBER_LOCALES);

// Every user text comes back from the file unchanged, in every notation; the leading-zero modes
// may change only numbers, and a second round trip changes nothing.
TEST(FileNotation, UserTextSurvivesTheFile) {
    // Besides usual pairs this holds odd ones: equal separators, a separator of two characters,
    // empty ones, a bracket or a letter as separator, and 7 as leading-zero mode.
    const std::vector<Notation> notations = {
        {L",", L".", 0},  {L",", L".", 1},  {L",", L".", 2},  {L";", L",", 0},  {L";", L",", 1},
        {L";", L",", 2},  {L";", L".", 1},  {L".", L",", 1},  {L",", L"\u066B", 1},
        {L"\u066B", L"'", 0}, {L",", L",", 1}, {L"; ", L",", 1}, {L"", L"", 1},
        {L",", L"[", 1},  {L"a", L".", 1},  {L",", L".", 7},
    };
    // Chosen to upset a scanner: unclosed quotes and brackets, separators in rows, control
    // characters, and letters or signs outside ASCII directly before a separator.
    const wchar_t* texts[] = {
        L"U.1 = 5",
        L"U,1 = 5",
        L"U;1 = 5",
        L"f(1,5;2) + g(1.5,2)",
        L"[a,b;c.d]=x.y,z;w",
        L"\"a,b.c;d\" 1,5 \"unclosed 2.5;",
        L"[unclosed 1,5",
        L"]1.5,2;3\"",
        L"z.B. Abb.1, Größe.2; µ.3",
        L"1.2.3,4,5;;..,,",
        L"\u066B5 1\u066B5 ' 1'5",
        L"sin.5 cos,5 a;.5 b,,5",
        L"\x01\x02,.;",
        L"x\x01.5",
        L"5\x0A.5",
        L"°,5 %;.2",
        L"a\u00D7.5 \u00F7,5",
        L". ,,4;= ..5 ,.,5 (.;.,.7",
    };
    for (const Notation& notation : notations) {
        const ZahlFormatObj format(notation);
        for (const wchar_t* text : texts) {
            ZTPStr s(text);
            format.ToFileNotation(s);
            format.FromFileNotation(s);
            const std::string where = testing::PrintToString(text) + " in " +
                                      testing::PrintToString(notation.ListSeparator.c_str()) +
                                      testing::PrintToString(notation.DecimalSeparator.c_str()) +
                                      std::to_string(notation.LeadingZero);
            // Modes 0 and 1 may rewrite numbers on the first trip, so the text is not compared
            // directly. Instead a second trip must reproduce the first result, and both texts must
            // agree once each '0' is taken out.
            if (notation.LeadingZero == 0 || notation.LeadingZero == 1) {
                ZTPStr again(s);
                format.ToFileNotation(again);
                format.FromFileNotation(again);
                EXPECT_STREQ(s.c_str(), again.c_str()) << where;
                // Only zeros may come or go.
                std::wstring withoutZeros[2] = {text, s.c_str()};
                for (std::wstring& w : withoutZeros) w.erase(std::remove(w.begin(), w.end(), L'0'), w.end());
                EXPECT_EQ(withoutZeros[0], withoutZeros[1]) << where;
            } else {
                // In the other modes no number is normalised, so the text has to return exactly.
                EXPECT_STREQ(text, s.c_str()) << where;
            }
        }
    }
}

TEST(FileNotation, TextsWithoutNumbersToNormaliseSurviveExactly) {
    // Both zero-changing modes must leave these texts alone: the digits in "x0,5" and "y.5" follow
    // a letter, and "10,5" has no zero to add or drop.
    for (short mode : {0, 1}) {
        const ZahlFormatObj format(Notation(L";", L",", mode));
        for (const wchar_t* text : {L"U.1 = 5", L"[x]=a.b;c,d", L"x0,5 y.5 10,5"}) {
            ZTPStr s(text);
            format.ToFileNotation(s);
            format.FromFileNotation(s);
            EXPECT_STREQ(text, s.c_str()) << mode;
        }
    }
}

TEST(TextReplace, ReplacesCharactersAndTexts) {
    ZTPStr s(L"a.b.c");
    ReplaceChar(s, L'.', L',');
    EXPECT_STREQ(L"a,b,c", s.c_str());
    // The replacement contains the character searched for, so the inserted commas must not be
    // replaced again.
    ReplaceCharByText(s, L',', L",,");
    EXPECT_STREQ(L"a,,b,,c", s.c_str());
    ReplaceTextByChar(s, L",,", L';');
    EXPECT_STREQ(L"a;b;c", s.c_str());
    // An empty search text matches nothing and leaves the string unchanged.
    ReplaceTextByChar(s, L"", L'x');
    EXPECT_STREQ(L"a;b;c", s.c_str());
}

}  // namespace
