// Text and editor commands that reach an editor from outside: pasted or dropped text with any
// line ends, and the attributes of played macro commands. Line ends come out as the editor's
// CR LF without losing or adding a line, and a played insertion stays inside the text and
// makes a bounded number of lines and blanks.

#include "controls/MyMacroRecorder.h"
#include "document/QMXmlNode.h"
#include "editor/BruchArrObj.h"
#include "editor/LineEditor.h"
#include "editor/LineEnds.h"
#include "editor/PlaybackBounds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

std::size_t LineBreaks(const std::wstring& text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == L'\n' || (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n'))) ++n;
    return n;
}

void CheckLineEnds(const std::wstring& text)
{
    const std::wstring crlf = LineEnds::ToCrLf(text);
    const std::wstring lf = LineEnds::ToLf(text);
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == L'\r') Check(i + 1 < crlf.size() && crlf[i + 1] == L'\n');
        if (crlf[i] == L'\n') Check(i > 0 && crlf[i - 1] == L'\r');
    }
    Check(lf.find(L'\r') == std::wstring::npos);
    Check(LineBreaks(crlf) == LineBreaks(text));
    Check(LineBreaks(lf) == LineBreaks(text));
    Check(LineEnds::ToCrLf(lf) == crlf);
}

// A piece of the input as text: some bytes stand for the characters that matter.
std::wstring Piece(const std::uint8_t*& data, std::size_t& size, std::size_t length)
{
    std::wstring text;
    for (; length > 0 && size > 0; --length, ++data, --size) {
        const std::uint8_t b = *data;
        text += b == 1 ? L'\r' : b == 2 ? L'\n' : b == 3 ? L'\x000C' : static_cast<wchar_t>(b);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::size_t textLength = data[0];
    ++data;
    --size;
    const std::wstring text = Piece(data, size, textLength);
    CheckLineEnds(text);

    // A played insertion: its four range attributes are pieces of the rest.
    QMXmlNode command(QMXmlElementNode, L"CMD_EDITINSERT");
    for (const wchar_t* name : {L"startx", L"starty", L"endx", L"endy"}) {
        const std::size_t n = size > 0 ? data[0] % 14 : 0;
        if (size > 0) {
            ++data;
            --size;
        }
        std::wstring value = Piece(data, size, n);
        value.erase(std::remove(value.begin(), value.end(), L'\0'), value.end());
        command.AddProperty(name, value.c_str());
    }
    BruchArrObj lines;
    lines.Select(1);
    lines.Current().text = L"abc";
    const int before = lines.Count() - 1;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    if (MyMacroRecorder::GetRangeAttributes(command.GetProperties(), sx, sy, ex, ey)) {
        lines.EnsureLine(PlaybackBounds::InsertLine(sy, before));
        Check(lines.Count() - 1 <= before + PlaybackBounds::MaxNewLines);
        const int line = lines.Index();
        Check(line >= 1 && line < lines.Count());
        const int column = PlaybackBounds::Column(sx, static_cast<int>(lines.Current().text.VisibleLength()));
        LineEditor editor(lines);
        const int blanks = PlaybackBounds::Blanks(sx, ex);
        Check(blanks >= 0 && blanks <= PlaybackBounds::MaxBlanks);
        const std::wstring inserted = std::wstring(static_cast<std::size_t>(blanks), L' ') + LineEnds::ToCrLf(text);
        editor.Insert(LineEditor::Pos{column, line}, inserted.c_str());
        int w = 0, h = 0;
        if (PlaybackBounds::WindowSize(sx, sy, ex, ey, w, h)) Check(w >= 1 && h >= 1);
    }
    return 0;
}
