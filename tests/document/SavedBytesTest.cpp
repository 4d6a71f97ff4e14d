#include "DocumentXmlSupport.h"
#include "LargeDocuments.h"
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

// Large documents are written piece by piece: the hashes are of the bytes earlier code wrote
// for the same data, before and after a load and a second save.
TEST(SavedBytes, LargeGeneratedDocumentsAreWrittenAsBefore) {
    using namespace large_document;
    struct Case {
        const char* name;
        int functions, diagrams, windows;
        std::size_t size;
        std::uint64_t saved, resaved;
    };
    const Case cases[] = {
        {"function lines", 30000, 0, 0, 2112128, 0x7a93be61cd7199d9ull, 0x7a93be61cd7199d9ull},
        {"diagrams", 0, 1500, 0, 6920649, 0xa0f248d55b19943dull, 0x4171b356f6765434ull},
        {"mixed", 5000, 300, 40, 1815379, 0x881ff8141fbf1253ull, 0x3203cad319aca6b0ull},
    };
    for (const Case& c : cases) {
        QMDaten data(DefaultNumListFormat);
        AddFunctions(data, c.functions);
        AddDiagrams(data, c.diagrams);
        if (c.windows > 0) AddWindowsAndState(data, c.windows);
        const std::string saved = WithoutDate(Save(data));
        EXPECT_EQ(c.size, saved.size()) << c.name;
        EXPECT_EQ(c.saved, Hash(saved)) << c.name;

        QMDaten read(DefaultNumListFormat);
        std::istringstream in(saved);
        ASSERT_TRUE(LoadDocumentXml(read, in)) << c.name;
        EXPECT_EQ(c.resaved, Hash(WithoutDate(Save(read)))) << c.name;
    }
}
