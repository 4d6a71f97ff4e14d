/*
 * Turns a picture record into the children of its XML element and back. The writer stores the
 * bytes as Base64 text in a CDATA section; the reader also takes them in hexadecimal form from a
 * "Data" child. Both directions settle Size against the bytes really held, since the two are
 * separate fields that can differ.
 */
#include "document/PictureXml.h"

#include "document/Base64.h"
#include "document/XmlBinaryData.h"
#include "document/XmlValueForms.h"

#include <algorithm>
#include <string>

void WritePictureXml(PictureObj& picture, QMXmlNode& element) {
    // The encoder reads this many bytes from Data, so a Size beyond the buffer must be cut down
    // first.
    const auto size = static_cast<uint32_t>(std::min<std::size_t>(picture.Size, picture.Data.size()));
    AppendXmlInt(element, L"WinXPos", picture.WinXPos);
    AppendXmlInt(element, L"WinYPos", picture.WinYPos);
    AppendXmlInt(element, L"WinWidth", picture.WinWidth);
    AppendXmlInt(element, L"WinHeight", picture.WinHeight);
    AppendXmlText(element, L"Type", picture.Type);
    AppendXmlInt(element, L"Size", static_cast<int32_t>(size));
    auto chunks = std::make_unique<QMXmlCdataChunks>();
    chunks->AppendNew();
    Base64Encode(reinterpret_cast<const char*>(picture.Data.data()), size, chunks->Current());
    auto* section = new QMXmlNode(AppendXmlGroup(element, L"DataBase64"), QMXmlCdataNode, L"CDATA");
    section->SetChunks(std::move(chunks));
    picture.FreeData();
}

namespace {

// Replaces Data but, unlike PictureObj::SetData, leaves Size to the check that ends
// ReadPictureXml.
void TakeBytes(PictureObj& picture, QMXmlNode& child, XmlBinaryForm form, bool consume) {
    std::string bytes;
    if (!ReadXmlBinary(child, form, bytes, consume)) return;
    picture.Data.assign(bytes.begin(), bytes.end());
}

}  // namespace

void ReadPictureXml(PictureObj& picture, QMXmlNode& element, bool consume) {
    for (QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"WinXPos")
            picture.WinXPos = XmlElementInt(*child);
        else if (name == L"WinYPos")
            picture.WinYPos = XmlElementInt(*child);
        else if (name == L"WinWidth")
            picture.WinWidth = XmlElementInt(*child);
        else if (name == L"WinHeight")
            picture.WinHeight = XmlElementInt(*child);
        else if (name == L"Size")
            picture.Size = XmlElementUnsigned(*child);
        else if (name == L"Type")
            picture.Type = XmlElementText(*child);
        else if (name == L"DataBase64")
            TakeBytes(picture, *child, XmlBinaryForm::Base64, consume);
        else if (name == L"Data")
            TakeBytes(picture, *child, XmlBinaryForm::Hex, consume);
    }
    // Runs after the loop because the children may come in any order. With 300 bytes held, a Size
    // of 500 becomes 300 and one of 200 stays. With none held it becomes 0, so bytes read in a
    // pass of their own must come first.
    if (picture.Size > picture.Data.size()) picture.Size = static_cast<uint32_t>(picture.Data.size());
}
