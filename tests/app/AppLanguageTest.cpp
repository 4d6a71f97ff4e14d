/*
 * Checks how the folders around the program decide its language and its data folder, and that the
 * German catalogue holds the texts looked up in it. Each test has a temporary folder of its own.
 * The translation tests create the German folder, copy the catalogue into it as qm5de.mo and only
 * then call Choose, which is expected to return true once the folder exists. Later lookups go
 * through the process-wide wxTranslations object, so the fixture removes it after each test.
 */
#include "app/AppLanguage.h"
#include "app/TQMSolverDlg.h"
#include "TempFolder.h"
#include "expr/BuiltinFunctionTable.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

namespace {

class AppLanguageTest : public ::testing::Test {
protected:
    // Without this a German catalogue would stay in force for the next test, and the test for
    // English expects no translations object.
    void TearDown() override { wxTranslations::Set(nullptr); }
    TempFolder programDir;
};

TEST_F(AppLanguageTest, EnglishWithoutTheGermanFolder) {
    EXPECT_FALSE(AppLanguage::Choose(programDir.Path()));
    // With no translations object, wxGetTranslation hands back the text it was given.
    EXPECT_EQ(nullptr, wxTranslations::Get());
    EXPECT_EQ("Quarvelmatix File", wxGetTranslation("Quarvelmatix File"));
}

TEST_F(AppLanguageTest, AnEmptyGermanFolderChoosesGermanSilently) {
    ASSERT_TRUE(wxMkdir(AppLanguage::GermanDir(programDir.Path())));
    // The result tells that German was chosen, not that a catalogue was loaded.
    EXPECT_TRUE(AppLanguage::Choose(programDir.Path()));
    // No catalogue of ours there: the texts stay as they are.
    EXPECT_EQ("Quarvelmatix File", wxGetTranslation("Quarvelmatix File"));
}

TEST_F(AppLanguageTest, TheGermanCatalogueTranslatesTheProgramsTexts) {
    const wxString german = AppLanguage::GermanDir(programDir.Path());
    ASSERT_TRUE(wxMkdir(german));
    ASSERT_TRUE(wxCopyFile(QM_DE_CATALOGUE, german + "/qm5de.mo"));
    ASSERT_TRUE(AppLanguage::Choose(programDir.Path()));
    // Tells a catalogue that failed to load from one that lacks a text: wxGetTranslation returns
    // the English text in both cases.
    ASSERT_TRUE(wxTranslations::Get()->IsLoaded("qm5de"));
    EXPECT_EQ("Quarvelmatix-Datei", wxGetTranslation("Quarvelmatix File"));
    EXPECT_EQ("&Datei", wxGetTranslation("&File"));
    EXPECT_EQ("Dia&gramm", wxGetTranslation("Dia&gram"));
    EXPECT_EQ("Erzeugt ein neues Dokument", wxGetTranslation("Creates a new document"));
    // The about dialog's licence line and frame and the feedback subject; the feedback box
    // "Couldn't send eMail." stays English.
    EXPECT_EQ("GPL-Lizenz anzeigen", wxGetTranslation("Show GPL licence"));
    EXPECT_EQ("Lizenz", wxGetTranslation("Licence"));
    // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
    // and the 'c' of "ckmeldung" is one. The final blank is part of the text looked up.
    EXPECT_EQ(wxString::FromUTF8("R\xC3\xBC" "ckmeldung zu Quarvelmatix "), wxGetTranslation("User feedback Quarvelmatix "));
    EXPECT_EQ("Couldn't send eMail.", wxGetTranslation("Couldn't send eMail."));
    // The editor's page-break line and the printed page number.
    EXPECT_EQ("Seitenumbruch", wxGetTranslation("Page break"));
    EXPECT_EQ("Seite %i", wxGetTranslation("Page %i"));
}

// The solver's description lines, also those that name the terms they are about.
TEST_F(AppLanguageTest, TheGermanCatalogueTranslatesTheSolversDescriptions) {
    const wxString german = AppLanguage::GermanDir(programDir.Path());
    ASSERT_TRUE(wxMkdir(german));
    ASSERT_TRUE(wxCopyFile(QM_DE_CATALOGUE, german + "/qm5de.mo"));
    ASSERT_TRUE(AppLanguage::Choose(programDir.Path()));
    EXPECT_EQ(wxString(L"Parallelausdruck aufgel\u00f6st (A || B -> (A*B)/(A+B))"),
              TQMSolverDlg::TranslatedDescription("Resolved Parallel expression (A || B -> (A*B)/(A+B))"));
    // The sentence is translated while the term behind its colon, [x]=0, is carried over
    // unchanged.
    EXPECT_EQ(wxString(L"L\u00f6sung hinzugef\u00fcgt, wo ein Term, durch den die Gleichungen geteilt wurden, "
                       L"0 ist: [x]=0"),
              TQMSolverDlg::TranslatedDescription("Root added where a term the equations were divided by is 0: [x]=0"));
    // A description that has no translation comes back whole, including its names.
    EXPECT_EQ("Unknown words: [x]", TQMSolverDlg::TranslatedDescription("Unknown words: [x]"));
}

// The function catalogue shows the language's descriptions through the catalogue.
TEST_F(AppLanguageTest, TheGermanCatalogueDescribesEveryEntryOfTheFunctionCatalogue) {
    const wxString german = AppLanguage::GermanDir(programDir.Path());
    ASSERT_TRUE(wxMkdir(german));
    ASSERT_TRUE(wxCopyFile(QM_DE_CATALOGUE, german + "/qm5de.mo"));
    ASSERT_TRUE(AppLanguage::Choose(programDir.Path()));
    // GetTranslatedString returns null for a missing text, where wxGetTranslation would fall back
    // to English. A translation spelled like its original therefore still counts as present.
    const auto translated = [](const wchar_t* text) {
        return wxTranslations::Get()->GetTranslatedString(text) != nullptr;
    };
    for (int n = 1; n < BuiltinCount; ++n)
        EXPECT_TRUE(translated(BuiltinFunctionTable[n].HelpText)) << BuiltinFunctionTable[n].Name;
    for (const FunctionCategoryRec& category : FunctionCategoryTexts) {
        EXPECT_TRUE(translated(category.Name)) << category.Name;
        EXPECT_TRUE(translated(category.Description)) << category.Name;
    }
    EXPECT_TRUE(translated(LabelHelpText));
    EXPECT_EQ("Winkelfunktionen", wxGetTranslation(FunctionCategoryTexts[CategoryAngular].Name));
}

// A folder without the installed layout is its own data folder. For a program in "bin" the data
// lies in "share/quarvelmatix" beside it.
TEST_F(AppLanguageTest, TheDataFolderOfAnInstalledProgramIsItsShareFolder) {
    EXPECT_EQ(programDir.Path(), AppLanguage::DataDir(programDir.Path()));
    ASSERT_TRUE(wxFileName::Mkdir(programDir / "bin"));
    // The full flag also creates "share", which does not exist yet; a plain Mkdir of the inner
    // folder would fail.
    ASSERT_TRUE(wxFileName::Mkdir(programDir / "share/quarvelmatix", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_EQ(programDir / "share/quarvelmatix", AppLanguage::DataDir(programDir / "bin"));
}

}  // namespace
