/*
 * Checks how the text of recorded insertions travels through a macro file: which characters are
 * written as backslash escapes, which stay plain, and which texts make loading fail. The fixture
 * tests use the process-wide recorder and read the loaded commands back through PlayedInsertTexts
 * or look at the log, while the last test calls Escape and Unescape directly. Loading follows
 * FinishMacro, because saving ends the recording and empties the recorder's tree.
 */
#include "controls/MacroText.h"
#include "controls/MyMacroRecorder.h"
#include "tests/controls/MacroTestSupport.h"
#include "tests/document/LogCapture.h"

#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// The texts of the "CMD_EDITINSERT" commands that the current recorder plays.
Texts PlayedInsertTexts()
{
    Texts texts;
    MyMacroRecorder& player = CurrentMacroRecorder();
    for (QMXmlNode* command = player.GetCurrentCommand(); command;
         command = player.NextCommand()) {
        std::wstring text;
        // On a command of another name the loop's own step still runs, so NextCommand moves past
        // it.
        if (command->GetName() != L"CMD_EDITINSERT")
            continue;
        // Commands without text and damaged ones leave a marker in the list, so a failed
        // comparison shows at which position the read went wrong.
        switch (MacroText::Get(*command, text)) {
        case MacroText::Read::Text: texts.push_back(text); break;
        case MacroText::Read::NoText: texts.push_back(L"(no text)"); break;
        case MacroText::Read::Damaged: texts.push_back(L"(damaged)"); break;
        }
    }
    return texts;
}

class MacroTextTest : public MacroFileTest {};

TEST_F(MacroTextTest, RecordedInsertionsSurviveSaveAndLoadExactly)
{
    Texts texts;
    // Zero is left out because RecordInsertText gets a pointer without a length, so a zero would
    // end the text.
    for (wchar_t c = 1; c < 0x20; ++c)
        texts.push_back(std::wstring(L"a") + c + L"b");
    for (const wchar_t* text : {L"\r", L"\n", L"\t", L"a\rb", L"a\nb", L"\\", L"\\5C;",
                                L"x\x01\\5C;\\", L"\x0C\x42q\x0CP", L"\x1F\x20\x7F\x80\x9F",
                                L"\xD800\xDFFF", L"\xFFFE\xFFFF\xFFFD", L" \x01 "})
        texts.push_back(text);

    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    // Each text gets its own line, so endy in the file is the text's index: the loop above gives 0
    // to 30, the lone backslash is 36 and "\5C;" is 37.
    int line = 0;
    for (const std::wstring& text : texts)
        recorder.RecordInsertText(text.c_str(), 1000, 0, line++);
    // Typing goes on behind an escaped insertion, and behind a plain one.
    recorder.RecordInsertText(L"\x1B", 1001, 0, 0);
    // The caret column passed is the one behind the new character: the escape character fills
    // column 0, so a backslash that ends at 2 continues that insertion.
    recorder.RecordTypedChar(L'\\', 1001, 2, 0);
    recorder.RecordTypedChar(L'q', 1001, 3, 0);
    texts.push_back(L"\x1B\\q");
    // Nothing was inserted in window 1002 yet, so this character opens a new insertion at column
    // 0.
    recorder.RecordTypedChar(L'\\', 1002, 1, 0);
    recorder.RecordTypedChar(L';', 1002, 2, 0);
    texts.push_back(L"\\;");

    const wxString path = PathOf("texts.xml");
    ASSERT_TRUE(recorder.FinishMacro(path));
    const std::string file = ReadFile(path);
    // Texts that XML holds are written as always, unmarked.
    EXPECT_NE(std::string::npos, file.find(" endx=\"1\" endy=\"36\">\\</CMD_EDITINSERT>"))
        << file;
    // This text looks like an escape but carries no mark, so the reader has to take it literally.
    EXPECT_NE(std::string::npos, file.find(" endx=\"4\" endy=\"37\">\\5C;</CMD_EDITINSERT>"));
    // The code is written in hex without leading zeros, and endx counts the 3 recorded characters,
    // not the 5 written ones.
    EXPECT_NE(std::string::npos,
              file.find(" endx=\"3\" endy=\"0\" escaped=\"1\">a\\1;b</CMD_EDITINSERT>"));
    EXPECT_NE(std::string::npos,
              file.find(" endx=\"3\" endy=\"8\">a\tb</CMD_EDITINSERT>"));
    EXPECT_NE(std::string::npos,
              file.find(" endx=\"2\" endy=\"0\">\\;</CMD_EDITINSERT>"));

    ASSERT_TRUE(recorder.LoadMacro(path));
    EXPECT_EQ(texts, PlayedInsertTexts());
}

TEST_F(MacroTextTest, OldFilesReadAsBefore)
{
    // Only escaped="1" gives the backslash a meaning; without it, or with "0", the text comes back
    // unchanged. A marked element without content reads as NoText, and a lone backslash in a
    // marked CMD_EDITRETURN does not stop the load, since that command is no insertion.
    const wxString path =
        WriteFile("old.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<Quarvelmatix_Macro version=\"1.0\">\n"
                             "  <CMD_EDITINSERT window=\"1\">C:\\temp\\1F;\\</CMD_EDITINSERT>\n"
                             "  <CMD_EDITINSERT window=\"1\" escaped=\"0\">\\x;</CMD_EDITINSERT>\n"
                             "  <CMD_EDITINSERT window=\"1\">   </CMD_EDITINSERT>\n"
                             "  <CMD_EDITINSERT window=\"1\">&#133;&lt;&#13;</CMD_EDITINSERT>\n"
                             "  <CMD_EDITINSERT window=\"1\" escaped=\"1\"/>\n"
                             "  <CMD_EDITRETURN window=\"1\" escaped=\"1\">\\</CMD_EDITRETURN>\n"
                             "</Quarvelmatix_Macro>\n");
    ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(path));
    EXPECT_EQ((Texts{L"C:\\temp\\1F;\\", L"\\x;", L"   ", L"\x85<\r", L"(no text)"}),
              PlayedInsertTexts());
}

TEST_F(MacroTextTest, DamagedEscapesRefuseTheMacroWithAClearError)
{
    struct Case {
        const char* text;
        std::size_t at; // where the damaged escape starts, from 0
    };
    // The cases cover a missing semicolon, missing or foreign digits, code zero, a code above
    // 10FFFF and seven digits. In "\41;\5C" the first escape fills positions 0 to 3, so the
    // damaged one starts at 4 and the message names character 5.
    const Case cases[] = {
        {"\\", 0},        {"ab\\", 2},       {"\\;", 0},     {"\\G;", 0},
        {"\\1F", 0},      {"\\1Fx;", 0},     {"\\0;", 0},    {"\\110000;", 0},
        {"\\0000041;", 0}, {"\\41;\\5C", 4}, {"\\-1;", 0},   {"x\\ 1;", 1},
    };
    for (const Case& c : cases) {
        const std::string file =
            std::string("<Quarvelmatix_Macro>\n"
                        "  <CMD_EDITINSERT window=\"1\">fine</CMD_EDITINSERT>\n"
                        "  <CMD_EDITRETURN window=\"1\"/>\n"
                        "  <CMD_EDITINSERT window=\"1\" escaped=\"1\">") +
            c.text + "</CMD_EDITINSERT>\n</Quarvelmatix_Macro>\n";
        const wxString path = WriteFile("damaged.xml", file);
        // A fresh capture for each case keeps the count of messages at one.
        LogCapture log;
        EXPECT_FALSE(CurrentMacroRecorder().LoadMacro(path)) << c.text;
        EXPECT_FALSE(CurrentMacroRecorder().Playing());
        // The two intact commands before the damaged one are not kept either: the macro loads
        // whole or not at all.
        EXPECT_EQ(nullptr, CurrentMacroRecorder().Macro().GetRoot());
        ASSERT_EQ(1u, log.messages.size()) << c.text;
        EXPECT_NE(std::string::npos,
                  log.messages[0].find("the text of its command 3 (\"CMD_EDITINSERT\") holds a "
                                       "damaged escape at character " +
                                       std::to_string(c.at + 1) + "."))
            << log.messages[0];

        std::wstring text;
        // No case expects 99, so a position that Unescape failed to set would show.
        std::size_t at = 99;
        EXPECT_FALSE(MacroText::Unescape(wxString::FromUTF8(c.text).ToStdWstring(), text, at));
        EXPECT_EQ(c.at, at) << c.text;
    }
}

// Whatever a text holds, escaping and unescaping gives it back, and the escaped form holds
// only characters XML takes as they are.
TEST(MacroTextEscapeTest, EscapingRoundTrips)
{
    // Backslash, semicolon and hex digits are included so that a random text can itself spell an
    // escape such as "\1F;", which has to survive as plain text.
    const wchar_t alphabet[] = {L'\\', L';', L'1', L'F', L'a', L'x', 0x01, 0x0C, 0x1F, L'\t',
                                L'\r', L'\n', 0xD800, 0xFFFF, 0x10FFFF, 0x85, L'&'};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    for (int round = 0; round < 2000; ++round) {
        std::wstring text;
        // Lengths run from 0 to 11, so the empty text is tried as well.
        for (int n = round % 12; n > 0; --n)
            text += alphabet[pick(random)];
        const std::wstring escaped = MacroText::Escape(text);
        for (wchar_t c : escaped)
            ASSERT_FALSE(MacroText::NeedsEscape(c));
        std::wstring back;
        std::size_t at = 0;
        ASSERT_TRUE(MacroText::Unescape(escaped, back, at));
        ASSERT_EQ(text, back);
    }
}

} // namespace
