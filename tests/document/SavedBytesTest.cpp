#include "DocumentXmlSupport.h"
#include "RichDocument.h"
#include "document/LegacyDocumentReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string DataFile(const char* name) {
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The files were written by an earlier version: how the records hold their texts in memory must
// not change a byte of what a save writes.
TEST(SavedBytes, ARichDocumentIsWrittenAsBefore) {
    const std::string expected = DataFile("rich-document.xml");
    const std::string written = rich_document::RichXml();
    EXPECT_EQ(expected, MaskDate(written));

    QMDaten read(DefaultNumListFormat);
    std::istringstream in(written);
    ASSERT_TRUE(LoadDocumentXml(read, in));
    EXPECT_EQ(expected, MaskDate(rich_document::SavedXml(read)));
}

TEST(SavedBytes, ARichLegacyDocumentIsSavedAsBefore) {
    QMDaten data(DefaultNumListFormat);
    std::istringstream in(rich_document::RichLegacy());
    ASSERT_TRUE(ReadLegacyDocument(data, in));
    EXPECT_EQ(DataFile("rich-legacy.xml"), MaskDate(rich_document::SavedXml(data)));
}
