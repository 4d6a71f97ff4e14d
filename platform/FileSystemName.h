#pragma once
// File names are bytes to the system, any bytes but NUL; the program holds them as wide text.
// Valid UTF-8 decodes as usual. Every byte that is not part of valid UTF-8 becomes one of the
// 128 code points U+DC80 to U+DCFF, which decoding valid UTF-8 never yields, so every name
// that came from the system converts back to exactly its bytes.

#include <string>

class FileSystemName {
public:
    // The wide text of a name as the system gave it.
    static std::wstring ToWide(const std::string& bytes);
    // The bytes to give the system for a wide name; false (bytes empty) when the text holds
    // what no file name can: NUL, a surrogate outside the escape range, or a character beyond
    // U+10FFFF.
    static bool ToBytes(const wchar_t* wide, std::string& bytes);
};
