#pragma once
// The 8-bit character set of Windows-era files, converted explicitly so that no process
// locale can change what a byte means.

namespace Windows1252 {
wchar_t ToWide(unsigned char byte);
// Characters outside the set become '?'.
char FromWide(wchar_t c);
}
