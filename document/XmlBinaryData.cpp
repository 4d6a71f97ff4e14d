/*
 * Turns the pieces of an element's CDATA section into bytes. ReadXmlBinary gets the list from
 * TakeBinaryChunks, joins the pieces and decodes the joined text, because a base64 group or a
 * digit pair can straddle two pieces. The list is emptied or freed before decoding, so pieces and
 * decoded bytes are not held together.
 */
#include "document/XmlBinaryData.h"

#include "document/Base64.h"

#include <climits>
#include <stdexcept>

std::size_t Base64DecodedSize(const QMXmlCdataChunks& chunks) {
    std::size_t length = 0;
    for (const std::string& chunk : chunks) length += chunk.size();
    // Dividing before multiplying keeps a huge length from overflowing. 10 characters give 2 * 3 +
    // 2 * 3 / 4 = 7.
    return length / 4 * 3 + length % 4 * 3 / 4;
}

void JoinCdataChunks(const QMXmlCdataChunks& chunks, std::string& text) {
    std::size_t length = text.size();
    for (const std::string& chunk : chunks) length += chunk.size();
    text.reserve(length);
    for (const std::string& chunk : chunks) text += chunk;
}

void Base64DecodeChunks(QMXmlCdataChunks& chunks, std::string& bytes) {
    std::string text;
    JoinCdataChunks(chunks, text);
    chunks.DeleteAll();
    // The decoder is given its length as unsigned, and the cast would cut a longer one. The list
    // is already empty when this throws.
    if (text.size() > UINT_MAX) throw std::length_error("binary data too long");
    Base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                 static_cast<unsigned>(text.size()), bytes);
}

namespace {

unsigned HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    return 0;
}

}  // namespace

std::string HexDecode(const char* text, std::size_t count) {
    std::string bytes;
    bytes.reserve(count / 2);
    // Testing i + 1 also holds for a count of 0, where count - 1 would wrap.
    for (std::size_t i = 0; i + 1 < count; i += 2)
        bytes += static_cast<char>(HexDigit(text[i]) << 4 | HexDigit(text[i + 1]));
    return bytes;
}

std::unique_ptr<QMXmlCdataChunks> TakeBinaryChunks(QMXmlNode& element, bool consume) {
    // A first child decides alone: when it has no chunks, the element's own are not tried.
    QMXmlNode* holder = element.GetChildren() ? element.GetChildren() : &element;
    if (!holder->GetChunks()) return nullptr;
    if (consume) return holder->TakeChunks();
    return std::make_unique<QMXmlCdataChunks>(*holder->GetChunks());
}

bool ReadXmlBinary(QMXmlNode& element, XmlBinaryForm form, std::string& bytes, bool consume) {
    std::unique_ptr<QMXmlCdataChunks> chunks = TakeBinaryChunks(element, consume);
    if (!chunks) return false;
    if (form == XmlBinaryForm::Base64) {
        bytes.reserve(Base64DecodedSize(*chunks));
        Base64DecodeChunks(*chunks, bytes);
    } else {
        std::string text;
        JoinCdataChunks(*chunks, text);
        chunks.reset();
        // Replaces what bytes held, whereas the base64 branch adds to it.
        bytes = HexDecode(text.data(), text.size());
    }
    return true;
}
