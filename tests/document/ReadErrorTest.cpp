// Every document reader meets a stream whose reading fails part-way, as a file buffer does on an
// I/O error or when it was opened on a folder, with a refusal and the data as it was.

#include "LogCapture.h"
#include "document/DocumentXml.h"
#include "document/LegacyDocumentReader.h"
#include "document/QMXmlDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Hands out the first n bytes of a text, then fails the way the file buffer does: by throwing.
class FailingAfter : public std::streambuf {
public:
    FailingAfter(const std::string& text, std::size_t n) : head_(text.substr(0, n)) {
        setg(head_.data(), head_.data(), head_.data() + head_.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string head_;
};

std::string XmlDocumentBytes() {
    QMDaten data(DefaultNumListFormat);
    for (int i = 0; i < 40; ++i) {
        data.Functions->AppendNew();
        data.Functions->Current().Term = L"f(x) = SIN(x)*x^2";
    }
    data.Pictures->AppendNew();
    data.Pictures->Current().Type = L"Dib";
    data.Pictures->Current().SetData(std::vector<unsigned char>(3000, 0x5A));
    DiagDataObj* diagram = data.Diagrams->NewItem();
    DiagDataPtArrObj diagrams;
    diagrams.AppendNew();
    diagrams.Current() = diagram;
    std::ostringstream out;
    WriteDocumentXml(data, out, diagrams);
    delete diagram;
    return out.str();
}

std::string LegacyDocumentBytes() {
    std::string text = "Quarvelmatix V 5.0 - Dokument\r\n";
    for (int i = 0; i < 40; ++i) text += "Funktion_#" + std::to_string(i) + ":f(x)=x^" + std::to_string(i) + "\r\n";
    text += "[Diagramm #]:0\r\nAnzahl_Punkte:77\r\n[Picture #]:0\r\nPicture_Size:2000\r\nPicture_Data:\r\n";
    text += std::string(2000, 'P') + "\r\nZoom:150\r\n";
    return text;
}

// Failure points: at the start, inside the first block, and near the end.
std::vector<std::size_t> FailurePoints(std::size_t size) {
    return {0, 1, 2, 17, size / 3, size / 2, size - 1};
}

// A document that already holds something, to see that a failed read leaves it alone.
void Mark(QMDaten& data) {
    data.Functions->AppendNew();
    data.Functions->Current().Term = L"kept";
    data.Zoom = 33;
}

void ExpectMarked(QMDaten& data, std::size_t n) {
    ASSERT_EQ(2, data.Functions->Count()) << "failing after " << n;
    EXPECT_STREQ(L"kept", (*data.Functions)[1].Term.c_str()) << "failing after " << n;
    EXPECT_EQ(33, data.Zoom);
    EXPECT_EQ(0, data.Diagrams->Count());
    EXPECT_EQ(0, data.Pictures->Count());
}

}  // namespace

TEST(ReadErrors, DocumentXmlRefusesAStreamThatFailsPartWay) {
    const std::string bytes = XmlDocumentBytes();
    for (std::size_t n : FailurePoints(bytes.size())) {
        FailingAfter buffer(bytes, n);
        std::istream in(&buffer);
        QMDaten data(DefaultNumListFormat);
        Mark(data);
        LogCapture log;
        EXPECT_FALSE(LoadDocumentXml(data, in)) << "failing after " << n;
        ExpectMarked(data, n);
    }
    std::istringstream whole(bytes);
    QMDaten data(DefaultNumListFormat);
    ASSERT_TRUE(LoadDocumentXml(data, whole));
    EXPECT_EQ(41, data.Functions->Count());
    EXPECT_EQ(1, data.Pictures->Count());
}

TEST(ReadErrors, LegacyDocumentRefusesAStreamThatFailsPartWay) {
    const std::string bytes = LegacyDocumentBytes();
    for (std::size_t n : FailurePoints(bytes.size())) {
        for (bool throwing : {false, true}) {
            FailingAfter buffer(bytes, n);
            std::istream in(&buffer);
            if (throwing) in.exceptions(std::ios::badbit | std::ios::failbit);
            QMDaten data(DefaultNumListFormat);
            Mark(data);
            EXPECT_FALSE(ReadLegacyDocument(data, in)) << "failing after " << n;
            ExpectMarked(data, n);
        }
    }
    std::istringstream whole(bytes);
    QMDaten data(DefaultNumListFormat);
    ASSERT_TRUE(ReadLegacyDocument(data, whole));
    EXPECT_EQ(150, data.Zoom);
    EXPECT_EQ(77, (*data.Diagrams)[0].Points);
}

// Macro files are read by the plain XML reader.
TEST(ReadErrors, XmlTreeRefusesAStreamThatFailsPartWay) {
    const std::string bytes = XmlDocumentBytes();
    for (std::size_t n : FailurePoints(bytes.size())) {
        QMXmlDocument document;
        std::istringstream old("<old/>");
        ASSERT_TRUE(document.Load(old));
        QMXmlNode* kept = document.GetRoot();
        FailingAfter buffer(bytes, n);
        std::istream in(&buffer);
        LogCapture log;
        EXPECT_FALSE(document.Load(in)) << "failing after " << n;
        EXPECT_EQ(kept, document.GetRoot());
        EXPECT_EQ(1u, log.messages.size());
    }
}

// Opening a folder as a file succeeds; reading it fails at the first byte.
TEST(ReadErrors, AFolderIsNoDocument) {
    char folder[] = "/tmp/qm_folder_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    {
        std::ifstream in(folder, std::ios::binary);
        QMDaten data(DefaultNumListFormat);
        Mark(data);
        EXPECT_FALSE(ReadLegacyDocument(data, in));
        ExpectMarked(data, 0);
    }
    {
        std::ifstream in(folder, std::ios::binary);
        QMDaten data(DefaultNumListFormat);
        Mark(data);
        LogCapture log;
        EXPECT_FALSE(LoadDocumentXml(data, in));
        ExpectMarked(data, 0);
    }
    rmdir(folder);
}
