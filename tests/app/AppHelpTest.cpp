/*
 * Checks that BookFor switches to the German folder as soon as that folder exists; the test itself
 * creates no book file.
 */
#include "app/AppHelp.h"
#include "app/AppLanguage.h"
#include "TempFolder.h"

#include <wx/filefn.h>

#include <gtest/gtest.h>

namespace {

TEST(AppHelp, TheBookChosenFollowsTheGermanFolder) {
    TempFolder data;
    EXPECT_EQ(data / "qm5.hhp", AppHelp::BookFor(data.Path()));
    ASSERT_TRUE(wxMkdir(AppLanguage::GermanDir(data.Path())));
    EXPECT_EQ(data / "de/qm5.hhp", AppHelp::BookFor(data.Path()));
}

}  // namespace
