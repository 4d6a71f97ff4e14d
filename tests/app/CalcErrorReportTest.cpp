#include "app/AppLanguage.h"
#include "app/CalcErrorReport.h"
#include "TempFolder.h"

#include <wx/filefn.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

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
    ASSERT_NE(std::wstring(engineering.c_str()), std::wstring(exponent.c_str()));
    const std::string lastX0 = "\nLast X value was " + Utf8(wxString(engineering.c_str())) + ".";
    const std::string lastX1 = "\nLast X value was " + Utf8(wxString(exponent.c_str())) + ".";
    const std::string question = "\n\nShow error position ?";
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
        EXPECT_EQ(OffersErrorPosition(error, c.offer), c.offered);
    }
}

TEST(CalcErrorText, IsTranslatedWithTheGermanCatalogue) {
    TempFolder programDir;
    const wxString german = AppLanguage::GermanDir(programDir.Path());
    ASSERT_TRUE(wxMkdir(german));
    ASSERT_TRUE(wxCopyFile(QM_DE_CATALOGUE, german + "/qm5de.mo"));
    ASSERT_TRUE(AppLanguage::Choose(programDir.Path()));
    const ParserObj notation(ZahlFormatObj::NumListFormat(L";", L".", 1));
    ParserObj::FehlerRec error;
    error.Code = 103;
    error.Function = 1;
    EXPECT_EQ(Utf8(CalcErrorText(error, notation, 0, true)),
              "Division durch Null !\n\nFehlerposition anzeigen ?");
    error.Code = 999;
    EXPECT_EQ(Utf8(CalcErrorMessage(error.Code)), "Unbekannter Fehler !");
    wxTranslations::Set(nullptr);
}

// The caret lands on the failing character of the term however the line is written around
// its equals sign, counted in visible characters from the line's start.
TEST(ErrorCaretPosition, IsTheTermsStartInItsLinePlusTheErrorPosition) {
    const wchar_t code[] = {FormatStrObj::CodeMark, L'!', 0};  // a code without a size character
    const std::wstring format(code);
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

}  // namespace
