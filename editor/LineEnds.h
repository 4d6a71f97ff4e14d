#pragma once
// Line ends of text that crosses the program's edge. The editor breaks lines only at CR LF;
// text from the clipboard or a drop may end its lines with LF (Linux programs), CR LF
// (Windows programs) or a lone CR (old Mac text). Text the program hands out uses LF, the
// platform's own.

#include <cstddef>
#include <string>

namespace LineEnds {

// CR LF, lone CR and lone LF all become CR LF.
std::wstring ToCrLf(const wchar_t* text, std::size_t length);
// CR LF and lone CR become LF.
std::wstring ToLf(const wchar_t* text, std::size_t length);

inline std::wstring ToCrLf(const std::wstring& text) { return ToCrLf(text.data(), text.size()); }
inline std::wstring ToLf(const std::wstring& text) { return ToLf(text.data(), text.size()); }

} // namespace LineEnds
