// The editor's exchange of text: cut, copy and paste through the clipboard (the selected lines'
// picture, their text and the program's marker), "Copy for spreadsheet", and dragging text
// out of and dropping it into an editor.

#include "controls/MyMacroRecorder.h"
#include "editor/LineEnds.h"
#include "editor/SpreadsheetCopy.h"
#include "editor/gui/EditServices.h"
#include "editor/gui/HalfLineUnit.h"
#include "editor/gui/QMTextDropTarget.h"
#include "editor/gui/SelectionPicture.h"
#include "editor/gui/TQMEdit.h"
#include "platform/gui/ClipboardState.h"
#include "platform/gui/LenientTextDataObject.h"
#include "platform/gui/EmfDC.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

TQMEdit::DragRunner dragRunner;

// Switches the selection's macro recording off for a scope.
class NoSelectionRecording {
public:
    explicit NoSelectionRecording(SelectionRec& selection)
        : selection_(selection), previous_(selection.recording)
    {
        selection.recording = false;
    }
    ~NoSelectionRecording() { selection_.recording = previous_; }
    NoSelectionRecording(const NoSelectionRecording&) = delete;
    NoSelectionRecording& operator=(const NoSelectionRecording&) = delete;

private:
    SelectionRec& selection_;
    bool previous_;
};

// The stored text without format codes and with LF line ends, as other programs take it.
wxString OutboundText(const ZTPStr& stored)
{
    FormatStrObj coded;
    coded = stored;
    FastString<wchar_t> plain;
    coded.StripCodes(plain);
    return wxString(LineEnds::ToLf(plain.c_str(), plain.Length()));
}

} // namespace

void TQMEdit::SetDragRunner(DragRunner runner) { dragRunner = std::move(runner); }

// Cut and copy

void TQMEdit::CopyToClipboard(bool brackets)
{
    wxTheClipboard->UsePrimarySelection(false);
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
    auto* composite = new wxDataObjectComposite;
    AddSelectionMetafile(composite);
    AddSelectionText(false, composite, brackets);
    ClipboardState::Get().NoteWritten(composite);
    if (!wxTheClipboard->SetData(composite)) ClipboardState::Get().Invalidate();
    wxTheClipboard->Close();
}

void TQMEdit::CutToClipboard()
{
    wxTheClipboard->UsePrimarySelection(false);
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
    auto* composite = new wxDataObjectComposite;
    AddSelectionMetafile(composite);
    if (AddSelectionText(true, composite, false)) {
        modified_ = true;
        NotifyModified();
        if (LineCount() < topLine_) ScrollToLine(LineCount(), false);
        ScrollCaretIntoView();
        RefreshAll(true);
    }
    ClipboardState::Get().NoteWritten(composite);
    if (!wxTheClipboard->SetData(composite)) ClipboardState::Get().Invalidate();
    wxTheClipboard->Close();
}

bool TQMEdit::AddSelectionText(bool cut, wxDataObjectComposite* composite, bool brackets)
{
    NoSelectionRecording noRecording(selection_);
    ZTPStr text;
    if (!ExtractSelection(text, cut, true)) return false;
    wxString plain = OutboundText(text);
    if (brackets) plain = "(" + plain + ")";
    composite->Add(new wxTextDataObject(plain), true);
    auto* marker = new wxCustomDataObject(EditServices::Current().TextDataFormat());
    const char zero = 0;
    marker->SetData(1, &zero);
    composite->Add(marker);
    return true;
}

void TQMEdit::AddSelectionMetafile(wxDataObjectComposite* composite)
{
    // Most copies are pasted as text, or not at all: the picture is drawn only when a program
    // asks for one of its flavours, from what it needs taken now.
    std::shared_ptr<const SelectionPicture> picture = TakeSelectionPicture();
    if (!picture) return;
    PictureClipboard::AddMetafileFlavours(*composite, [picture](wxSize& size) { return picture->Draw(size); });
}

EnhMetaFile TQMEdit::SelectionMetafile(wxSize& size)
{
    std::unique_ptr<EmfDC> dc;
    size = wxSize();
    // A picture taller or wider than a bitmap can be is not made: no program would show it
    // whole, and making it would hold the program up.
    PaintSelectedLines(
        [&](const wxSize& s) -> wxDC* {
            if (!PictureClipboard::FitsBitmap(s)) return nullptr;
            size = s;
            dc = std::make_unique<EmfDC>(s);
            return dc.get();
        },
        PictureClipboard::LargestBitmapSide);
    return dc ? dc->Finish() : EnhMetaFile();
}

std::shared_ptr<const SelectionPicture> TQMEdit::TakeSelectionPicture()
{
    selection_.Order();
    const int first = std::clamp(selection_.IsEmpty() ? selection_.end.line : selection_.orderedStart.line, 1, LineCount());
    const int last = std::clamp(selection_.IsEmpty() ? selection_.end.line : selection_.orderedEnd.line, first, LineCount());
    if (!PictureClipboard::FitsBitmap(ExpectedPictureSize(first, last))) return nullptr;
    std::vector<FormatStrObj> texts;
    texts.reserve(static_cast<size_t>(last - first + 1));
    for (int line = first; line <= last; ++line) {
        lines_.Select(line);
        texts.push_back(lines_.Current().text);
    }
    return std::make_shared<const SelectionPicture>(std::move(texts), LookOfPicture());
}

wxSize TQMEdit::ExpectedPictureSize(int first, int last)
{
    // The picture is laid out at zoom 1, where a line has as many half-line units as on the
    // screen, and its width the screen's divided by the zoom (exactly so at zoom 1).
    FontMetricStruct one = metrics_;
    if (fontScale_ != 1.0f || achievedScale_ != 1.0f) {
        const float savedScale = fontScale_;
        fontScale_ = 1.0f;
        GetFontMetrics(one, MakeFont(L'0', 0));
        fontScale_ = savedScale;
    }
    const int unit = fontScale_ == 1.0f && achievedScale_ == 1.0f ? unit_ : HalfLineUnit(one.charHeight, 1.0);
    SyncHeightIndex();
    const long long height = (heights_.Prefix(last) - heights_.Prefix(first - 1)) * unit;
    const auto clamp = [](double pixels) { return static_cast<int>(std::clamp(pixels, 1.0, double(1 << 30))); };
    if (height > PictureClipboard::LargestBitmapSide) return wxSize(1, clamp(static_cast<double>(height)));
    double width = 1;
    for (int line = first; line <= last; ++line) {
        lines_.Select(line);
        width = std::max(width, std::ceil(lines_.Current().width / static_cast<double>(achievedScale_)) + one.charWidth);
    }
    return wxSize(clamp(width), clamp(static_cast<double>(height)));
}

TQMEdit::PictureLook TQMEdit::LookOfPicture() const
{
    PictureLook look;
    look.mode = mode_;
    look.options = options_;
    look.format = format_.NumFormat();
    look.font = GetFont();
    look.metrics = metrics_;
    look.labelStyle = labelStyle_;
    look.commentStyle = commentStyle_;
    look.labelColour = labelColour_;
    look.commentColour = commentColour_;
    look.colourPaper = page_.colour;
    look.clientWidth = GetClientSize().x;
    return look;
}

void TQMEdit::TakePictureLook(const PictureLook& look)
{
    options_ = look.options;
    SetSegmentStyles(look.labelStyle, look.commentStyle, look.labelColour, look.commentColour);
    SetFont(look.font);
    // The font height the editor was given may differ from its window font's.
    metrics_ = look.metrics;
    page_.colour = look.colourPaper;
    pictureClientWidth_ = look.clientWidth;
    drawsForAnother_ = true;
}

wxSize TQMEdit::DrawSelectedLines(wxDC& dc)
{
    return PaintSelectedLines([&](const wxSize&) { return &dc; });
}

wxSize TQMEdit::PaintSelectedLines(const std::function<wxDC*(const wxSize&)>& open, long long maxHeight)
{
    selection_.Order();
    const int first = std::clamp(selection_.IsEmpty() ? selection_.end.line : selection_.orderedStart.line, 1, LineCount());
    const int last = std::clamp(selection_.IsEmpty() ? selection_.end.line : selection_.orderedEnd.line, first, LineCount());

    const SelectionRec savedSelection = selection_;
    const ScreenScale saved = SaveScreenScale();
    const int savedOffset = horizontalOffset_;
    const int savedTop = topLine_;
    const int savedWidest = widestLine_;
    const wxPoint savedCaret(caretX_, caretY_);

    // The lines laid out again at zoom 1 (their changed marks kept).
    fontScale_ = achievedScale_ = 1.0f;
    BeginMeasuring();
    GetFontMetrics(metrics_, MakeFont(L'0', 0));
    metrics_.pointSize = saved.metrics.pointSize;
    unit_ = HalfLineUnit(metrics_.charHeight, 1.0);
    scaledCharWidth_ = metrics_.charWidth;
    // Every line is at least two units high: a picture sure to be too tall is not laid out.
    if (static_cast<long long>(last - first + 1) * 2 * unit_ > maxHeight) {
        EndMeasuring();
        RestoreScreenScale(saved);
        return wxSize();
    }
    ++layoutGeneration_;
    ClearExtentCache();
    LayoutLines(first, last, false);
    SyncHeightIndex();
    long long height = 0;
    int width = 1;
    for (int line = first; line <= last; ++line) {
        height += static_cast<long long>(LineUnits(line)) * unit_;
        lines_.Select(line);
        width = std::max(width, static_cast<int>(lines_.Current().width) + scaledCharWidth_);
    }
    EndMeasuring();
    const wxSize size(width, static_cast<int>(std::clamp<long long>(height, 1, 1 << 30)));

    if (wxDC* dc = open(size)) {
        // No highlight: the selection collapses behind the last line's end.
        lines_.Select(last);
        const TextPos past{static_cast<int>(lines_.Current().text.VisibleLength()) + 1, last};
        selection_.recording = false;
        selection_.Set(past, past, false);
        dc->SetTextForeground(*wxBLACK);
        dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        topLine_ = first;
        horizontalOffset_ = LeftMargin;
        outputDC_ = dc;
        fullRepaint_ = true;
        DrawLines(*dc, wxRect(size), true);
        outputDC_ = nullptr;
        // The picture is given its full size when it is made: no mark is drawn to stretch it.
        dc->SetFont(wxNullFont);
    }

    selection_ = savedSelection;
    RestoreScreenScale(saved);
    // An editor drawing another's picture is not shown: its screen layout is never needed.
    if (drawsForAnother_) return size;
    topLine_ = savedTop;
    horizontalOffset_ = savedOffset;
    ++layoutGeneration_;
    ClearExtentCache();
    BeginMeasuring();
    LayoutLines(first, last, false);
    EndMeasuring();
    widestLine_ = savedWidest;
    caretX_ = savedCaret.x;
    caretY_ = savedCaret.y;
    if (wxCaret* caret = GetCaret()) caret->Move(caretX_, caretY_);
    return size;
}

// Paste

bool TQMEdit::PasteFromClipboard()
{
    NoSelectionRecording noRecording(selection_);
    wxString text;
    bool found = false;
    wxTheClipboard->UsePrimarySelection(false);
    if (ClipboardState::Get().OwnText(text)) {
        found = true;
    } else if (wxTheClipboard->Open()) {
        LenientTextDataObject data;
        found = wxTheClipboard->IsSupported(data.GetFormat()) && wxTheClipboard->GetData(data);
        if (found) text = data.GetText();
        wxTheClipboard->Close();
    }
    ClipboardState::Get().Invalidate();
    if (!found) return false;
    InsertOutsideText(std::move(text), false);
    return true;
}

void TQMEdit::InsertOutsideText(wxString text, bool recordMacro)
{
    std::wstring lines = LineEnds::ToCrLf(text.wc_str(), text.length());
    // The text is inserted as a C string, which a NUL would end: the NUL is marked as damage
    // and the text behind it stays.
    std::replace(lines.begin(), lines.end(), L'\0', L'\xFFFD');
    // A large paste would otherwise hold the text twice while its lines are laid out.
    wxString().swap(text);
    InsertText(lines.c_str(), true, true, recordMacro);
}

// Commands

void TQMEdit::OnCopy(wxCommandEvent&) { CopyToClipboard(false); }
void TQMEdit::OnCopyBrackets(wxCommandEvent&) { CopyToClipboard(true); }
void TQMEdit::OnCut(wxCommandEvent&) { CutToClipboard(); }

void TQMEdit::OnPaste(wxCommandEvent& event)
{
    if (PasteFromClipboard())
        CaretPlaced();
    else
        event.Skip();
}

void TQMEdit::UpdatePasteUI(wxUpdateUIEvent& event)
{
    event.Enable(ClipboardState::Get().OffersText());
}

void TQMEdit::OnSpreadCopy(wxCommandEvent&)
{
    selection_.Order();
    const TextPos from = selection_.orderedStart;
    const TextPos to = selection_.orderedEnd;
    const ZTPStr text = SpreadsheetCopyText(lines_, from.column, from.line, to.column, to.line,
                                            format_.NumFormat());
    PictureClipboard::Put(new wxTextDataObject(LineEnds::ToLf(text.c_str(), text.Length())));
}

// Drag and drop

wxString TQMEdit::SelectionTextForDrag()
{
    ZTPStr text;
    if (!ExtractSelection(text, false, false)) return wxString();
    return OutboundText(text);
}

bool TQMEdit::MaybeStartDrag()
{
    if (std::abs(mouse_.x - press_.x) <= DragThreshold && std::abs(mouse_.y - press_.y) <= DragThreshold)
        return false;
    const wxString text = SelectionTextForDrag();
    if (text.empty()) return true;
    if (HasCapture()) ReleaseMouse();
    captured_ = false;
    hitTest_ = false;
    dragPending_ = false;
    unsigned sourceStart = 0, sourceEnd = 0;
    GetSelection(sourceStart, sourceEnd);
    const TextPos origin = selection_.orderedStart;
    // The drag runs the event loop: posted commands (a macro's delete) may remove this editor.
    const wxWeakRef<TQMEdit> alive(this);
    wxDragResult result;
    if (dragRunner) {
        result = dragRunner(*this, text);
    } else {
        wxTextDataObject data(text);
        wxDropSource source(data, this);
        // GTK makes a plain drag a copy unless moving is the default; here, as users of the
        // editor expect, a plain drag moves and Ctrl copies.
        result = source.DoDragDrop(wxDrag_DefaultMove);
    }
    if (alive && result == wxDragMove) FinishMoveDrag(sourceStart, sourceEnd, origin);
    return true;
}

void TQMEdit::FinishMoveDrag(unsigned sourceStart, unsigned sourceEnd, TextPos origin)
{
    unsigned newStart = 0, newEnd = 0;
    GetSelection(newStart, newEnd);
    const bool movedHere = !(newStart == sourceStart && newEnd == sourceEnd);
    // Dropped before the source, the text pushed the source on by its length. (Dropped behind
    // it, the dropped text moves back once the source is gone, below.)
    const bool sourceFirst = sourceEnd <= newStart;
    if (movedHere && !sourceFirst && newStart < sourceStart) {
        sourceStart += newEnd - newStart;
        sourceEnd += newEnd - newStart;
    }
    SetSelection(sourceStart, sourceEnd, false);
    RecordCommand(L"CMD_EDITDELETE");
    selection_.Order();
    const TextPos deletedAt = selection_.orderedStart;
    ZTPStr deleted;
    ExtractSelection(deleted, true, false);
    if (!movedHere) {
        undo_.AddRecord(deletedAt.column, deletedAt.line, deletedAt.column, deletedAt.line,
                        origin.column, origin.line, deleted);
    } else {
        // One undo reverses the whole move: the drop's record removes the dropped text and
        // puts the source back at its first place.
        if (sourceFirst) {
            newStart -= sourceEnd - sourceStart;
            newEnd -= sourceEnd - sourceStart;
        }
        SetSelection(newStart, newEnd, true);
        selection_.Order();
        if (UndoItem* record = undo_.LastChange()) {
            record->From = UndoItem::Pos{selection_.orderedStart.column, selection_.orderedStart.line};
            record->To = UndoItem::Pos{selection_.orderedEnd.column, selection_.orderedEnd.line};
            record->At = UndoItem::Pos{origin.column, origin.line};
            record->Text = deleted;
        }
    }
    modified_ = true;
    NotifyModified();
    RefreshAll(true);
}
