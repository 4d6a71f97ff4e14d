/*
 * Checks what a calculation error turns into: a message for its code, a text with the last x value
 * and the question about the position, and a caret position in the typed line. Most tests fill a
 * FehlerRec by hand. The last one takes the whole path: typed lines are collected into a function
 * list, the parser calculates the last of them, and the line and position it records lead to the
 * caret. The German test changes the process-wide translations and has to take them back.
 */
#include "app/AppLanguage.h"
#include "app/CalcErrorReport.h"
#include "TempFolder.h"
#include "app/FunctionCollector.h"
#include "expr/CreateParser.h"

#include <wx/filefn.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Codes 101 to 117 have entries, with 100 and 118 testing both ends of the range. -101 shows that
// the sign counts: it is not read as 101.
TEST(CalcErrorMessage, EveryCodeHasItsMessageAndOthersAreUnknown) {
    struct Case {
        int code;
        const char* message;
    } cases[] = {
        {101, "Overflow !"},
        {102, "Value invalid !"},
        {103, "Division by zero !"},
        {104, "Unknown function !"},
        {105, "Invalid character !"},
        {106, "Unknown label !"},
        {107, "Parenthesis error !"},
        {108, "Parameter out of valid range !"},
        {109, "Singularity error !"},
        {110, "Unknown error !"},
        {111, "Too many recursions !"},
        {112, "Function not allowed here !"},
        {113, "Invalid number of arguments !"},
        {114, "Syntax error occured !"},
        {115, "Graph specified as function parameter not found in current diagram !"},
        {116, "No convergence for integration !"},
        {117, "Result is not defined for real numbers !"},
        {0, "Unknown error !"},
        {100, "Unknown error !"},
        {118, "Unknown error !"},
        {-101, "Unknown error !"},
        {200, "Unknown error !"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8(CalcErrorMessage(c.code)), c.message) << c.code;
}

TEST(CalcErrorText, AddsTheLastXValueAndOffersThePositionOnlyForAnEntry) {
    const ParserObj notation(ZahlFormatObj::NumListFormat(L";", L".", 1));
    ZTPStr engineering, exponent;
    notation.FormatValue(engineering, 0.00125, 0, 0);
    notation.FormatValue(exponent, 0.00125, 1, 0);
    // The same value has to look different in the two formats; otherwise the cases below could not
    // tell whether the requested number format was used.
    ASSERT_NE(std::wstring(engineering.c_str()), std::wstring(exponent.c_str()));
    const std::string lastX0 = "\nLast X value was " + Utf8(wxString(engineering.c_str())) + ".";
    const std::string lastX1 = "\nLast X value was " + Utf8(wxString(exponent.c_str())) + ".";
    const std::string question = "\n\nShow error position ?";
    // The question needs both a function number other than 0 and the caller's offer. The last x
    // value depends on its own flag only, so it also appears for function 0.
    struct Case {
        int function;
        bool lastX;
        int numberFormat;
        bool offer;
        std::string text;
        bool offered;
    } cases[] = {
        {0, false, 0, true, "Division by zero !", false},
        {3, false, 0, false, "Division by zero !", false},
        {3, false, 0, true, "Division by zero !" + question, true},
        {3, true, 0, true, "Division by zero !" + lastX0 + question, true},
        {3, true, 1, false, "Division by zero !" + lastX1, false},
        {0, true, 1, true, "Division by zero !" + lastX1, false},
    };
    for (const auto& c : cases) {
        ParserObj::FehlerRec error;
        error.Code = 103;
        error.Position = 4;
        error.Function = c.function;
        error.LastXValid = c.lastX;
        error.LastX = 0.00125;
        EXPECT_EQ(Utf8(CalcErrorText(error, notation, c.numberFormat, c.offer)), c.text);
        // Has to agree with the text above: the question is in the text exactly when the position
        // is offered.
        EXPECT_EQ(OffersErrorPosition(error, c.offer), c.offered);
    }
}

TEST(CalcErrorText, IsTranslatedWithTheGermanCatalogue) {
    TempFolder programDir;
    const wxString german = AppLanguage::GermanDir(programDir.Path());
    ASSERT_TRUE(wxMkdir(german));
    ASSERT_TRUE(wxCopyFile(QM_DE_CATALOGUE, german + "/qm5de.mo"));
    // Has to come before the texts are built, since they are translated while being put together.
    ASSERT_TRUE(AppLanguage::Choose(programDir.Path()));
    const ParserObj notation(ZahlFormatObj::NumListFormat(L";", L".", 1));
    ParserObj::FehlerRec error;
    error.Code = 103;
    error.Function = 1;
    EXPECT_EQ(Utf8(CalcErrorText(error, notation, 0, true)),
              "Division durch Null !\n\nFehlerposition anzeigen ?");
    // A code without a message of its own gets the general one, and that is translated too.
    error.Code = 999;
    EXPECT_EQ(Utf8(CalcErrorMessage(error.Code)), "Unbekannter Fehler !");
    // This test has no fixture to do it, and tests that compare English texts may follow in the
    // same process.
    wxTranslations::Set(nullptr);
}

// The caret lands on the failing character of the term however the line is written around
// its equals sign, counted in visible characters from the line's start.
TEST(ErrorCaretPosition, IsTheTermsStartInItsLinePlusTheErrorPosition) {
    const wchar_t code[] = {FormatStrObj::CodeMark, L'!', 0};  // a code without a size character
    const std::wstring format(code);
    // The line starts at 100. In "f(x) = 1/0" the term starts at column 7, so position 2 gives
    // 109; with several equals signs the last one counts. The error position counts the units of a
    // format code but the caret does not: in the term made of a code and "1/0", position 4 is the
    // final 0, with only two visible characters before it, giving 4 + 2. Position 50 stops at the
    // line's end, -3 at the term's start.
    struct Case {
        std::wstring line;
        int position;
        unsigned caret;
    } cases[] = {
        {L"f(x) = 1/0", 2, 100 + 9},
        {L"f(x)=1/0", 2, 100 + 7},
        {L"f(x)    =    1/0", 2, 100 + 15},
        {L"[f](x) = 1/0", 2, 100 + 11},
        {L"a = b = 1/0", 2, 100 + 10},
        {L"1/0", 2, 100 + 2},
        {L"g = " + format + L"1/0", 4, 100 + 6},  // a code is no character of the line
        {L"g = 1" + format + L"/0", 4, 100 + 6},
        {L"g = 1", 50, 100 + 5},                 // never past the line's end
        {L"g = 1", -3, 100 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.line.size());
        FormatStrObj line(c.line.c_str());
        EXPECT_EQ(ErrorCaretPosition(100, line, c.position), c.caret);
    }
}

// The program computes a diagram's points one after another; the first point compiles the
// term, so an error is found in the rewritten term. The caret still lands in the typed line.
TEST(ErrorCaretPosition, StandsOnTheOffendingCharacterOfTheTypedLine) {
    // In "f(x) = 1.25 2" the term starts at column 7 and the second number five characters later,
    // at 12. In the case with a reference the last line is calculated, but the division by zero
    // happens in the first, so the caret belongs there, behind the divisor at column 28.
    struct Case {
        std::vector<std::wstring> lines;  // the last line's function is computed
        int line;                         // the error's line, from 0
        unsigned column;                  // visible characters before the caret in that line
    } cases[] = {
        {{L"f(x) = 1.25 2"}, 0, 12},                                      // after a number
        {{L"f(x) = 2.5k*x + QQ"}, 0, 16},                                 // after a unit
        {{L"[a] = 3", L"g = [a]*2.5 + [b] + 1"}, 1, 17},                  // after labels
        {{L"h = (2.5*x+1))*3"}, 0, 14},                                   // a bracket too many
        {{L"h = SIN(x)*(2.5+x"}, 0, 17},                                  // a bracket missing
        {{L"[f](a) = 2.5*[a] + 1/([a]-1)", L"g = 3.5 + [f](1)"}, 0, 28},  // in a reference
        {{L"g = 3.5 + [f](1.5) + 2.5"}, 0, 13},                           // an unknown reference
        {{L"a = 2.5", L"b = 1.5*[a]", L"c = [b]*2.5 + 1/(x-x)"}, 2, 21},  // a later line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines.back().c_str());
        BruchArrObj lines;
        lines.DeleteAll();
        // Entry 0 stays empty so that the typed lines count from 1, as error.Function does;
        // lines[error.Function] below relies on it.
        lines.AppendNew();
        for (const std::wstring& text : c.lines) {
            lines.AppendNew();
            lines.Current().text = text.c_str();
        }
        FunctionArrObj list;
        CollectFunctions(list, lines, CollectScope{});
        std::unique_ptr<ParserObj> parser = CreateParser();
        // The parser is given the address of the list, which is declared earlier and so outlives
        // it.
        parser->SetFunctionList(&list);
        ParserObj::FehlerRec error;
        // The second x is calculated only if the first gave no error, so the record checked below
        // is that of the first failure.
        for (double x : {0.5, 1.0}) {
            // The last entry belongs to the last typed line, the one whose function is to be
            // calculated.
            list.Select(list.Count() - 1);
            std::complex<double> result;
            parser->Calculate(result, x, 0.0, &error, 0.0, false, nullptr);
            if (error.Code != 0) break;
        }
        ASSERT_NE(0, error.Code);
        // An assertion that ends the test, because the function number is used as an index in the
        // next line.
        ASSERT_EQ(c.line + 1, error.Function);
        // With the line's start given as 0, the caret position is the column itself.
        EXPECT_EQ(c.column, ErrorCaretPosition(0, lines[error.Function].text, error.Position));
    }
}

}  // namespace
