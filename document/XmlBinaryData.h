#pragma once
// Binary data in document elements: a CDATA section holding base64 (or, in older files, two
// upper-case hexadecimal digits per byte) that reaches the readers as the list of pieces in
// which the parser delivered it.

#include "document/QMXmlNode.h"

#include <cstddef>
#include <memory>
#include <string>

// At least the number of bytes that the joined chunks decode to: their length * 3 / 4.
std::size_t Base64DecodedSize(const QMXmlCdataChunks& chunks);
// Decodes the chunks joined in order (a piece may end inside a group of four) and empties the
// list. Appends to bytes.
void Base64DecodeChunks(QMXmlCdataChunks& chunks, std::string& bytes);
void JoinCdataChunks(const QMXmlCdataChunks& chunks, std::string& text);
// One byte per pair of hexadecimal digits, the first digit high; an odd last digit is dropped.
// Lower-case digits are read like upper-case ones; other characters count as 0.
std::string HexDecode(const char* text, std::size_t count);

// The chunk list of a binary element: that of its first child, or of the element itself when it
// has no children; null when there is none (a text child carries no data). The list is taken
// from the tree unless consume is false (a recorded command played more than once needs its
// data every time); then a copy is returned.
std::unique_ptr<QMXmlCdataChunks> TakeBinaryChunks(QMXmlNode& element, bool consume = true);

enum class XmlBinaryForm { Base64, Hex };
// The bytes of a binary element; false when it carries no chunk list.
bool ReadXmlBinary(QMXmlNode& element, XmlBinaryForm form, std::string& bytes, bool consume = true);
