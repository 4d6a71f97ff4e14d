#pragma once
// Base64 (the standard alphabet, '=' padding) for the binary data stored in documents.
// Both functions append to the string they are given.

#include <string>

// One line of 4 * ceil(count / 3) characters, no line breaks.
void Base64Encode(const char* bytes, unsigned count, std::string& output);

// Decodes groups of four characters. Characters outside the alphabet are not skipped: they
// count as the value -1 (all bits set) in the bytes of their group. A '=' in the third or
// fourth place of a group ends the decoding; a final group of one character adds nothing.
void Base64Decode(const unsigned char* text, unsigned count, std::string& output);
