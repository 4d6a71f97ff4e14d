// Edit scripts over the editor's lines: text from outside (pasted, played from a macro) holds
// anything, so inserting it, cutting ranges, the editing keys and formatting never crash or
// leave a position outside its line, and putting a cut back where it was restores the text.

#include "editor/LineEditor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Bytes above 0x7F stand for the characters that matter to edits.
const wchar_t Specials[] = L"\x000C\r\n P01pq()=\x0001";

void Check(bool condition)
{
    if (!condition) std::abort();
}

std::wstring Dump(BruchArrObj& lines)
{
    std::wstring all;
    for (int l = 1; l < lines.Count(); ++l) all += std::wstring(lines[l].text.c_str()) + L'|';
    return all;
}

class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    unsigned Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::wstring Text()
    {
        std::wstring text;
        for (unsigned n = Byte() % 24; n > 0 && More(); --n) {
            const unsigned b = Byte();
            if (b == 0) continue;
            text += b < 0x80 ? wchar_t(b) : Specials[b % (sizeof Specials / sizeof *Specials - 1)];
        }
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

LineEditor::Pos Place(LineEditor& editor, Script& s)
{
    const int line = 1 + static_cast<int>(s.Byte() % static_cast<unsigned>(editor.LineCount()));
    const unsigned length = editor.Text(line).VisibleLength();
    return LineEditor::Pos{static_cast<int>(s.Byte() % (length + 1)), line};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Script s(data, size);
    BruchArrObj lines;
    LineEditor editor(lines);
    for (int step = 0; step < 64 && s.More(); ++step) {
        Check(editor.LineCount() >= 1);
        LineEditor::Pos at = Place(editor, s);
        ZTPStr text;
        switch (s.Byte() % 7) {
        case 0: {
            const std::wstring inserted = s.Text();
            FastString<wchar_t> visible;
            editor.Text(at.Line).StripCodes(visible);
            const std::wstring before(visible.c_str());
            const bool plain = inserted.find(L"\r\n") == std::wstring::npos &&
                               !LineEditor::IsPageBreak(editor.Text(at.Line));
            const LineEditor::Pos end = editor.Insert(at, inserted.c_str());
            if (plain) {
                // Nothing of the line is hidden by what came in.
                editor.Text(at.Line).StripCodes(visible);
                const std::wstring after(visible.c_str());
                Check(after.size() >= before.size());
                Check(after.compare(0, at.Column, before, 0, at.Column) == 0);
                Check(after.compare(after.size() - (before.size() - at.Column), std::wstring::npos,
                                    before, at.Column, std::wstring::npos) == 0);
            }
            Check(end.Line >= at.Line && end.Line <= editor.LineCount());
            Check(end.Column >= 0 && unsigned(end.Column) <= editor.Text(end.Line).VisibleLength());
            break;
        }
        case 1: {
            LineEditor::Pos to = Place(editor, s);
            if (to.Line < at.Line || (to.Line == at.Line && to.Column < at.Column)) std::swap(at, to);
            const std::wstring before = Dump(lines);
            editor.Extract(at, to, text, true);
            // Without codes at the cut, putting it back restores the text. (A line may hold a
            // lone CR next to a lone LF; copied out, that pair reads as a line break.)
            const LineEditor::Pos end = editor.Insert(at, text.c_str());
            const FormatStrObj& first = editor.Text(at.Line);
            if (first.RawIndex(unsigned(at.Column)) == first.RawCharIndex(unsigned(at.Column)) &&
                !LineEditor::IsPageBreak(first) && before.find_first_of(L"\x000C\r") == std::wstring::npos)
                Check(Dump(lines) == before && end == to);
            break;
        }
        case 2:
            editor.Backspace(at, text);
            Check(at.Line >= 1 && at.Line <= editor.LineCount());
            break;
        case 3:
            editor.Delete(at, text);
            break;
        case 4:
            editor.Return(at);
            Check(at.Line <= editor.LineCount());
            break;
        case 5: {
            LineEditor::Pos to = Place(editor, s);
            if (to.Line < at.Line || (to.Line == at.Line && to.Column < at.Column)) std::swap(at, to);
            editor.Format(at, to, L'0' + int(s.Byte() % 8) + (s.Byte() & 0x40), int(s.Byte()));
            break;
        }
        default: {
            wchar_t overwritten = 0;
            editor.Type(at, wchar_t(32 + s.Byte() % 224), s.Byte() & 1, overwritten);
            FastString<wchar_t> visible;
            editor.Text(at.Line).StripCodes(visible);
            unsigned start = at.Column;
            unsigned end = std::min<unsigned>(start + s.Byte() % 4, visible.Length());
            if (start > end) start = end;
            LineEditor::WidenToEnclosingTerm(visible, start, end);
            Check(start <= end && end <= visible.Length());
            break;
        }
        }
    }
    return 0;
}
