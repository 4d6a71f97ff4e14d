/*
 * Checks how SettingsStore moves values between a wxFileConfig and the two settings objects,
 * AppSettings and QMSettings. Store builds a configuration from text in memory and Saved turns one
 * back into text, so these tests need no settings file. Read fills both objects and puts defaults
 * where a key is absent; Write stores them in a fixed order and marks the options as written, also
 * in the object handed in. Read can change the working directory of the process, which matters for
 * tests that give a FilePath.
 */
#include "app/SettingsStore.h"

#include "expr/QMSettings.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/sstream.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The stream is parsed in the constructor, so it may end with this function. A configuration made
// this way has no file behind it.
std::unique_ptr<wxFileConfig> Store(const wxString& text = "") {
    wxStringInputStream stream(text);
    return std::make_unique<wxFileConfig>(stream);
}

wxString Saved(wxFileConfig& config) {
    wxStringOutputStream out;
    config.Save(out);
    return out.GetString();
}

// Changes every field away from its default.
void ChangeAll(AppSettings& app, QMSettings& shared) {
    app.Numberformat = 1;
    shared.Winseparators = 0;
    // Leaves the written mark out, so the round trip can show that Write adds it.
    shared.Options = 0x100 | 0x200 | 0x8;
    // A folder that does not exist, so reading it back leaves the working directory alone.
    app.FilePath = "/no/such/folder/for/tests";
    app.LabelFontStyle = '3';
    app.CommentFontStyle = '5';
    app.LabelFontColour = 0x123456;
    app.CommentFontColour = 0xABCDEF;
    app.DiagColour = 0x00FF00;
    app.GraphDarst = GraphInterpolateMark;
    app.GraphOpt = 0;
    app.GraphSymb = 1;
    shared.DiagFlags = 0xA;
    app.EditFlags = 0;
    app.WriteFormat = 5;
    // Stored as edges: XMax becomes -20 + 800 = 780 and YMax 30 + 600 = 630.
    app.FrameRect = wxRect(-20, 30, 800, 600);
    shared.UndoCount = 3;
}

TEST(SettingsStore, AnEmptyStoreGivesTheDefaultsOfAFreshInstallation) {
    AppSettings app;
    // The shared half of the changes goes into the object that Settings() returns, so the local
    // one is moved off its defaults by hand below.
    ChangeAll(app, Settings());
    QMSettings shared;
    shared.Options = 0;
    shared.DiagFlags = 0;
    shared.Winseparators = 0;
    shared.UndoCount = 0;
    auto config = Store();
    SettingsStore::Read(*config, app, shared, nullptr);

    EXPECT_EQ(1133u, shared.Options);
    EXPECT_EQ(7u, shared.DiagFlags);
    EXPECT_EQ(1, shared.Winseparators);
    EXPECT_EQ(wxRect(0, 0, 639, 479), app.FrameRect);
    EXPECT_EQ(std::uint32_t('2'), app.LabelFontStyle);  // italic
    EXPECT_EQ(std::uint32_t('0'), app.CommentFontStyle);
    EXPECT_EQ(0xC00000u, app.LabelFontColour);
    EXPECT_EQ(0x7F00u, app.CommentFontColour);
    EXPECT_EQ(0xFFFFFFu, app.DiagColour);
    EXPECT_EQ(GraphInterpolate, app.GraphDarst);
    EXPECT_EQ(1, app.GraphOpt);
    EXPECT_EQ(0, app.GraphSymb);
    EXPECT_EQ(1, app.EditFlags);
    EXPECT_EQ(0, app.Numberformat);
    EXPECT_EQ(0, app.WriteFormat);
    EXPECT_EQ(20, shared.UndoCount);
    EXPECT_EQ(0, app.DbgOut);
    EXPECT_TRUE(app.FilePath.empty());
}

TEST(SettingsStore, TheFirstExitWritesTheDefaultsWithTheWrittenMark) {
    AppSettings app;
    QMSettings shared;
    auto config = Store();
    SettingsStore::Read(*config, app, shared, nullptr);
    SettingsStore::Write(*config, app, shared, nullptr);

    EXPECT_EQ(1135, config->ReadLong("/Formats/Options", 0));
    // Write has changed its argument too: 1133 with the mark of value 2 is 1135.
    EXPECT_EQ(1135u, shared.Options);
    // Edges, not sizes.
    EXPECT_EQ(639, config->ReadLong("/Window/XMax", 0));
    EXPECT_EQ(479, config->ReadLong("/Window/YMax", 0));
    // The fallback "?" tells a missing key from a stored one.
    EXPECT_EQ("2", config->Read("/Formats/LabelFontStyle", "?"));
    EXPECT_EQ("0", config->Read("/Formats/CommentFontStyle", "?"));
    EXPECT_EQ(0xC00000, config->ReadLong("/Formats/LabelFontColour", 0));
    EXPECT_FALSE(config->Exists("/Solver/DbgOut"));
}

TEST(SettingsStore, WritesInItsFixedOrder) {
    AppSettings app;
    QMSettings shared;
    auto config = Store();
    SettingsStore::Write(*config, app, shared, nullptr);
    const wxString text = Saved(*config);
    const char* order[] = {"Numberformat=", "Winseparators=", "Options=", "FilePath=",
                           "LabelFontColour=", "CommentFontColour=", "DiagColour=",
                           "LabelFontStyle=", "CommentFontStyle=", "GraphDarst=", "GraphOpt=",
                           "GraphSymb=", "DiagFlags=", "EditFlags=", "Write-Format=", "XMin=",
                           "YMin=", "XMax=", "YMax=", "UndoCount="};
    // Starting at 0 with a strict comparison works because a group header stands before the first
    // key.
    size_t previous = 0;
    for (const char* key : order) {
        const size_t at = text.find(key);
        // Has to come before the comparison: npos is the largest size_t and would pass as a later
        // position.
        ASSERT_NE(wxString::npos, at) << key;
        EXPECT_LT(previous, at) << key;
        previous = at;
    }
}

TEST(SettingsStore, EveryKeySurvivesARoundTrip) {
    AppSettings written;
    QMSettings sharedWritten;
    ChangeAll(written, sharedWritten);
    auto config = Store();
    SettingsStore::Write(*config, written, sharedWritten, nullptr);

    // Read from the saved text and not from the same configuration, so the written form is tested
    // as well.
    auto reread = Store(Saved(*config));
    AppSettings app;
    QMSettings shared;
    SettingsStore::Read(*reread, app, shared, nullptr);
    EXPECT_EQ(written.Numberformat, app.Numberformat);
    EXPECT_EQ(sharedWritten.Winseparators, shared.Winseparators);
    EXPECT_EQ(sharedWritten.Options, shared.Options);
    // 0x308 with the mark gives 0x30A. The line above holds because Write put the mark into
    // sharedWritten as well.
    EXPECT_EQ(0x100u | 0x200 | 0x8 | OptSettingsWritten, shared.Options);
    EXPECT_EQ(written.FilePath, app.FilePath);
    EXPECT_EQ(written.LabelFontStyle, app.LabelFontStyle);
    EXPECT_EQ(written.CommentFontStyle, app.CommentFontStyle);
    EXPECT_EQ(written.LabelFontColour, app.LabelFontColour);
    EXPECT_EQ(written.CommentFontColour, app.CommentFontColour);
    EXPECT_EQ(written.DiagColour, app.DiagColour);
    EXPECT_EQ(written.GraphDarst, app.GraphDarst);
    EXPECT_EQ(written.GraphOpt, app.GraphOpt);
    EXPECT_EQ(written.GraphSymb, app.GraphSymb);
    EXPECT_EQ(sharedWritten.DiagFlags, shared.DiagFlags);
    EXPECT_EQ(written.EditFlags, app.EditFlags);
    EXPECT_EQ(written.WriteFormat, app.WriteFormat);
    EXPECT_EQ(written.FrameRect, app.FrameRect);
    EXPECT_EQ(sharedWritten.UndoCount, shared.UndoCount);
}

TEST(SettingsStore, TheDebugOutputSettingIsReadButNeverWritten) {
    auto config = Store("[Solver]\nDbgOut=4\n");
    AppSettings app;
    QMSettings shared;
    SettingsStore::Read(*config, app, shared, nullptr);
    EXPECT_EQ(4, app.DbgOut);
    // A value unlike the stored 4, so the check below would notice Write replacing or removing the
    // key.
    app.DbgOut = 9;
    SettingsStore::Write(*config, app, shared, nullptr);
    EXPECT_EQ(4, config->ReadLong("/Solver/DbgOut", 0));
}

TEST(SettingsStore, StoredEdgesAreUsedUnchecked) {
    auto config = Store("[Window]\nXMin=500\nYMin=10\nXMax=100\nYMax=300\n");
    AppSettings app;
    QMSettings shared;
    SettingsStore::Read(*config, app, shared, nullptr);
    // The width is 100 - 500 = -400 and the height 300 - 10 = 290; reversed edges are neither
    // swapped nor refused.
    EXPECT_EQ(wxRect(500, 10, -400, 290), app.FrameRect);
}

TEST(SettingsStore, ExtremeEdgesWrapInsteadOfOverflowing) {
    auto config = Store("[Window]\nXMin=2147483647\nYMin=-2147483648\nXMax=-2147483648\nYMax=2147483647\n");
    AppSettings app;
    QMSettings shared;
    SettingsStore::Read(*config, app, shared, nullptr);
    // -2147483648 - 2147483647 is -4294967295, which is 1 modulo 2^32; the height, 4294967295,
    // becomes -1 the same way. Adding them back to XMin and YMin wraps again and gives the stored
    // edges.
    EXPECT_EQ(1, app.FrameRect.width);
    EXPECT_EQ(-1, app.FrameRect.height);
    // Written back as the same edges.
    SettingsStore::Write(*config, app, shared, nullptr);
    EXPECT_EQ(-2147483648L, config->ReadLong("/Window/XMax", 0));
    EXPECT_EQ(2147483647L, config->ReadLong("/Window/YMax", 0));
}

TEST(SettingsStore, FontStylesAreOneCharacterTexts) {
    auto config = Store("[Formats]\nLabelFontStyle=\nCommentFontStyle=7abc\n");
    AppSettings app;
    QMSettings shared;
    SettingsStore::Read(*config, app, shared, nullptr);
    // An empty text gives code 0, and of "7abc" just the first character counts.
    EXPECT_EQ(0u, app.LabelFontStyle);
    EXPECT_EQ(std::uint32_t('7'), app.CommentFontStyle);
    // Code 0 is written as the empty text, which reads back as 0.
    SettingsStore::Write(*config, app, shared, nullptr);
    EXPECT_EQ("", config->Read("/Formats/LabelFontStyle", "?"));
    EXPECT_EQ("7", config->Read("/Formats/CommentFontStyle", "?"));
}

TEST(SettingsStore, TheDefaultFolderBecomesTheWorkingDirectoryWhenItExists) {
    // Read changes the directory of the whole process, so it is put back at the end for the tests
    // that follow.
    const wxString before = wxGetCwd();
    AppSettings app;
    QMSettings shared;
    auto missing = Store("[Formats]\nFilePath=/no/such/folder/for/tests\n");
    SettingsStore::Read(*missing, app, shared, nullptr);
    EXPECT_EQ(before, wxGetCwd());
    // The text is kept although the folder is missing and the directory stays as it was.
    EXPECT_EQ("/no/such/folder/for/tests", app.FilePath);

    auto existing = Store("[Formats]\nFilePath=/tmp\n");
    SettingsStore::Read(*existing, app, shared, nullptr);
    EXPECT_EQ("/tmp", wxGetCwd());
    wxSetWorkingDirectory(before);
}

TEST(SettingsStore, TheFileHistoryIsKeptAsFile1ToFile9) {
    wxFileHistory history;
    // wxFileHistory keeps nine entries by default and puts the newest first, so of eleven files
    // d11 to d3 remain.
    for (int i = 1; i <= 11; ++i) history.AddFileToHistory(wxString::Format("/docs/d%d.mcx", i));
    AppSettings app;
    QMSettings shared;
    auto config = Store();
    SettingsStore::Write(*config, app, shared, &history);
    // The newest first; nine kept.
    EXPECT_EQ("/docs/d11.mcx", config->Read("/file1", ""));
    EXPECT_EQ("/docs/d3.mcx", config->Read("/file9", ""));
    EXPECT_FALSE(config->Exists("/file10"));

    wxFileHistory reread;
    auto stored = Store(Saved(*config));
    SettingsStore::Read(*stored, app, shared, &reread);
    ASSERT_EQ(9u, reread.GetCount());
    // Entry n - 1 of the history is stored as "file" n, and loading must not reverse that order.
    EXPECT_EQ("/docs/d11.mcx", reread.GetHistoryFile(0));
    EXPECT_EQ("/docs/d3.mcx", reread.GetHistoryFile(8));
}

}  // namespace
