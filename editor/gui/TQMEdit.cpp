#include "editor/gui/TQMEdit.h"

#include "controls/wxResizeableControl.h"
#include "editor/TextPositions.h"
#include "controls/ResizeableEvents.h"
#include "editor/gui/EditTimer.h"
#include "editor/gui/HalfLineUnit.h"
#include "editor/gui/QMTextDropTarget.h"
#include "platform/gui/ManyChildren.h"
#include "platform/gui/SteadyScrollbars.h"

#include "res/cursors/IDC_PFEILNACHRECHTS.xpm"

#include <wx/app.h>
#include <wx/caret.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(TQMEdit, TQMTextCalc);

// The command ids are those of the editor's macro command list (the resource's ids for the
// names); wxID_PASTE has no entry, the view and the editor dialog call OnPaste themselves.
wxBEGIN_EVENT_TABLE(TQMEdit, TQMTextCalc)
    EVT_CHAR(TQMEdit::OnChar)
    EVT_KEY_DOWN(TQMEdit::OnKeyDown)
    EVT_RIGHT_UP(TQMEdit::OnContextMenu)
    EVT_LEFT_DOWN(TQMEdit::OnLeftDown)
    EVT_LEFT_DCLICK(TQMEdit::OnLeftDClick)
    EVT_LEFT_UP(TQMEdit::OnLeftUp)
    EVT_MOTION(TQMEdit::OnMotion)
    EVT_SET_CURSOR(TQMEdit::OnSetCursor)
    EVT_MOUSEWHEEL(TQMEdit::OnMouseWheel)
    EVT_LEAVE_WINDOW(TQMEdit::OnMouseLeave)
    EVT_MOUSE_CAPTURE_LOST(TQMEdit::OnCaptureLost)
    EVT_PAINT(TQMEdit::OnPaint)
    EVT_SET_FOCUS(TQMEdit::OnSetFocus)
    EVT_KILL_FOCUS(TQMEdit::OnKillFocus)
    EVT_SCROLLWIN(TQMEdit::OnScroll)
    EVT_SIZE(TQMEdit::OnSize)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_MOVED, TQMEdit::OnChildWindowChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_RESIZED, TQMEdit::OnChildWindowChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_DESTROYED, TQMEdit::OnChildWindowChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZEABLE_CREATED, TQMEdit::OnChildWindowChanged)

    EVT_MENU(XRCID("CMD_FONTHEIGHT"), TQMEdit::PlayFontHeight)
    EVT_MENU(XRCID("CMD_RESIZEWINDOW"), TQMEdit::PlayResizeWindow)
    EVT_MENU(XRCID("CMD_SETEDITSELECTION"), TQMEdit::PlaySetSelection)
    EVT_MENU(XRCID("CMD_EDITINSERT"), TQMEdit::PlayInsert)
    EVT_MENU(XRCID("CMD_EDITDELETE"), TQMEdit::PlayDelete)
    EVT_MENU(XRCID("CMD_EDITBACKSPACE"), TQMEdit::PlayBackspace)
    EVT_MENU(XRCID("CMD_EDITRETURN"), TQMEdit::PlayReturn)
    EVT_MENU(wxID_COPY, TQMEdit::OnCopy)
    EVT_UPDATE_UI(wxID_COPY, TQMEdit::UpdateSelectionUI)
    EVT_MENU(XRCID("CMD_COPYBRACKETS"), TQMEdit::OnCopyBrackets)
    EVT_UPDATE_UI(XRCID("CMD_COPYBRACKETS"), TQMEdit::UpdateSelectionUI)
    EVT_MENU(wxID_CUT, TQMEdit::OnCut)
    EVT_UPDATE_UI(wxID_CUT, TQMEdit::UpdateSelectionUI)
    EVT_MENU(XRCID("CMD_SPREADCOPY"), TQMEdit::OnSpreadCopy)
    EVT_UPDATE_UI(XRCID("CMD_SPREADCOPY"), TQMEdit::UpdateFocusUI)
    EVT_MENU(XRCID("ICM_SETMODIFIED"), TQMEdit::OnChildModified)
    EVT_MENU(XRCID("ICM_DELEDIT"), TQMEdit::OnDeleteEdit)
    EVT_UPDATE_UI(XRCID("CMD_COMMENTFONT"), TQMEdit::UpdateFontUI)
    EVT_MENU(XRCID("CMD_FONTBOLD"), TQMEdit::OnFontBold)
    EVT_UPDATE_UI(XRCID("CMD_FONTBOLD"), TQMEdit::UpdateFontUI)
    EVT_MENU(XRCID("CMD_FONTUNDERLINE"), TQMEdit::OnFontUnderline)
    EVT_UPDATE_UI(XRCID("CMD_FONTUNDERLINE"), TQMEdit::UpdateFontUI)
    EVT_MENU(XRCID("CMD_FONTITALIC"), TQMEdit::OnFontItalic)
    EVT_UPDATE_UI(XRCID("CMD_FONTITALIC"), TQMEdit::UpdateFontUI)
    EVT_MENU(XRCID("ICM_FONTHEIGHT"), TQMEdit::OnFontHeight)
    EVT_UPDATE_UI(XRCID("ICM_FONTHEIGHT"), TQMEdit::UpdateFontUI)
    EVT_MENU(XRCID("CMD_FRACTIONVIEW"), TQMEdit::OnFractionView)
    EVT_UPDATE_UI(XRCID("CMD_FRACTIONVIEW"), TQMEdit::UpdateFractionViewUI)
    EVT_MENU(XRCID("CMD_SHOWALLBRACKETS"), TQMEdit::OnShowAllBrackets)
    EVT_UPDATE_UI(XRCID("CMD_SHOWALLBRACKETS"), TQMEdit::UpdateShowAllBracketsUI)
    EVT_MENU(XRCID("CMD_HIDEDIAGS"), TQMEdit::OnHideDiags)
    EVT_UPDATE_UI(XRCID("CMD_HIDEDIAGS"), TQMEdit::UpdateHideDiagsUI)
    EVT_MENU(XRCID("CMD_MARKLABELS"), TQMEdit::OnMarkLabels)
    EVT_UPDATE_UI(XRCID("CMD_MARKLABELS"), TQMEdit::UpdateMarkLabelsUI)
    EVT_MENU(XRCID("CMD_EXTENDSEL"), TQMEdit::OnExtendSelection)
    EVT_MENU(wxID_SELECTALL, TQMEdit::OnSelectAll)
    EVT_MENU(wxID_REDO, TQMEdit::OnRedo)
    EVT_UPDATE_UI(wxID_REDO, TQMEdit::UpdateRedoUI)
    EVT_MENU(wxID_UNDO, TQMEdit::OnUndo)
    EVT_UPDATE_UI(wxID_UNDO, TQMEdit::UpdateUndoUI)
wxEND_EVENT_TABLE()

namespace {

// The margin cursor, an arrow pointing right at the text; the stock arrow when the image
// cannot be made.
std::unique_ptr<wxCursor> MakeMarginCursor()
{
    wxImage image(IDC_PFEILNACHRECHTS_xpm);
    if (!image.IsOk()) return std::make_unique<wxCursor>(wxCURSOR_ARROW);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    auto cursor = std::make_unique<wxCursor>(image);
    if (!cursor->IsOk()) return std::make_unique<wxCursor>(wxCURSOR_ARROW);
    return cursor;
}

// Children that belong to the page: top-level windows (tips, dialogs) parented to the editor
// are never moved, hidden or counted.
template <class F>
void ForEachPageChild(wxWindow& parent, F f)
{
    for (wxWindow* child : parent.GetChildren())
        if (child && !child->IsTopLevel()) f(*child);
}

} // namespace

TQMEdit::TQMEdit() : format_(DefaultNumListFormat) { timer_ = std::make_unique<EditTimer>(*this); }

TQMEdit::TQMEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style, const wxString& name, const ZahlFormatObj::NumListFormat* format,
                 EditMode mode)
    : TQMTextCalc(parent, id, pos, size, style | wxWANTS_CHARS, name),
      mode_(mode),
      format_(format ? *format : DefaultNumListFormat)
{
    timer_ = std::make_unique<EditTimer>(*this);
    dropTarget_ = new QMTextDropTarget(*this);
    SetDropTarget(dropTarget_);
    selection_.owner = this;
    selection_.recording = true;
    marginCursor_ = MakeMarginCursor();
    textCursor_ = std::make_unique<wxCursor>(wxCURSOR_IBEAM);
    ClearAll();
    SetFont(wxFont(wxFontInfo(10)
                       .Family(wxFONTFAMILY_ROMAN)
                       .Style(wxFONTSTYLE_NORMAL)
                       .Weight(wxFONTWEIGHT_NORMAL)
                       .Underlined(false)
                       .FaceName("Times New Roman")));
    // The page is large and the mouse crosses it all the time; an equations window may be made
    // smaller than steady scroll bars fit in, and keeps the toolkit's fading ones.
    if (mode_ == EditMode::FunctionEditor) KeepScrollbarsSteady(*this);
    SetScrollbar(wxVERTICAL, 0, 0, 2 * unit_, true);
    SetScrollbar(wxHORIZONTAL, 0, 0, GetClientSize().x, true);
    lastFormatCode_ = L'0';
}

TQMEdit::~TQMEdit()
{
    destroying_ = true;
    if (wxWindow::HasCapture()) ReleaseMouse();
    DestroyTip();
    // The toolkit's own loop would search all remaining children after each one goes, to check
    // that it is gone: time in the number of page windows squared.
    while (!GetChildren().empty()) GetChildren().GetFirst()->GetData()->wxWindowBase::Destroy();
}

// Toolkit overrides

void TQMEdit::SetFocus()
{
    // An equations window's pane may be asked for the keyboard while its window is out of view.
    BringIntoNativeParent(*this);
    wxWindow::SetFocus();
}

bool TQMEdit::SetFont(const wxFont& font)
{
    // The editor draws every character itself, so the toolkit needs no style sheet for the font,
    // and its page windows choose their own fonts rather than inherit it: each style sheet
    // costs memory, and a page may hold thousands of windows.
    wxWindowBase::SetFont(font);
    m_inheritFont = false;
    ClearExtentCache();
    GetFontMetrics(metrics_, font);
    BeginMeasuring();
    EndMeasuring();
    SetZoom(fontScale_);
    if (!keepChildrenOnce_) SyncChildWindows(horizontalOffset_);
    keepChildrenOnce_ = false;
    if (wxWindow::FindFocus() == this) UpdateCaret();
    return true;
}

void TQMEdit::SetScrollbar(int orient, int pos, int thumb, int range, bool refresh)
{
    // The toolkit may resize the client area while it sets a bar, and a size handler may set
    // the bars again from inside: that nested call only repaints.
    static bool inside = false;
    if (inside) {
        Refresh(true);
        return;
    }
    // A window made without this bar has none to set.
    if (!HasFlag(orient == wxVERTICAL ? wxVSCROLL : wxHSCROLL)) return;
    if (pos + thumb > range) thumb = range - pos;
    if (thumb < 0) thumb = 0;
    // The toolkit announces a change to the bar even when nothing changes, and the editor sets
    // its bars after every edit and for every window added to the page.
    if (GetScrollPos(orient) == pos && GetScrollThumb(orient) == thumb &&
        GetScrollRange(orient) == range)
        return;
    inside = true;
    wxWindow::SetScrollbar(orient, pos, thumb, range, refresh);
    inside = false;
}

void TQMEdit::AddChild(wxWindowBase* child)
{
    // What the toolkit's AddChild does, without its check that the child is not in the list
    // yet: that check walks the whole list, so a page of N windows cost N squared to build.
    GetChildren().Append(static_cast<wxWindow*>(child));
    child->SetParent(this);
    childrenLetInKnown_ = false;
    if (IsFrozen() && !child->IsBeingDeleted()) child->Freeze();
#ifdef __WXGTK__
    m_dirtyTabOrder = true;
#endif
    wxWakeUpIdle();
    if (destroying_ || IsBeingDeleted()) return;
    // The toolkit adds a child from inside its base constructor, before it is a page window:
    // it is counted again once it is complete.
    ChildExtentChanged();
    extentStale_ = true;
    if (!childBatch_) QueueExtentUpdate();
}

void TQMEdit::RemoveChild(wxWindowBase* child)
{
    wxWindow::RemoveChild(child);
    childrenLetInKnown_ = false;
    if (!destroying_ && !IsBeingDeleted()) ChildExtentChanged();
}

void TQMEdit::BeginChildBatch() { ++childBatch_; }

void TQMEdit::EndChildBatch()
{
    if (childBatch_ == 0 || --childBatch_ > 0) return;
    if (extentStale_ && !destroying_ && !IsBeingDeleted()) UpdateScrollbars(true, 0, true);
}

#ifdef __WXGTK__
void TQMEdit::AddChildGTK(wxWindowGTK* child)
{
    if (!holdingBack_) {
        PutNativeChild(*child);
        return;
    }
    HoldBackNativeChild(*child);
    childrenHeldBack_ = true;
}
#endif

void TQMEdit::HoldBackChildren(bool hold) { holdingBack_ = hold; }

void TQMEdit::LetInChildrenInView()
{
    if (!childrenHeldBack_) return;
    const wxRect view(GetClientSize());
    bool anyHeldBack = false;
    for (wxWindow* child : GetChildren()) {
        if (!IsNativeChildHeldBack(*child)) continue;
        if (view.Intersects(child->GetRect())) PutNativeChild(*child);
        else anyHeldBack = true;
    }
    childrenHeldBack_ = anyHeldBack;
}

bool TQMEdit::SendIdleEvents(wxIdleEvent& event)
{
    // The toolkit wakes every window at every idle time, after each blink of the caret too: a
    // page of thousands of windows would be walked twice a second. A held-back window is neither
    // drawn nor able to take the keyboard, and it has its idle time again once it is let in.
    if (!childrenHeldBack_) return wxWindow::SendIdleEvents(event);
    if (!childrenLetInKnown_ || childrenLetInAt_ != NativeChildrenPut()) {
        childrenLetIn_.clear();
        for (wxWindow* child : GetChildren())
            if (!IsNativeChildHeldBack(*child)) childrenLetIn_.push_back(child);
        childrenLetInAt_ = NativeChildrenPut();
        childrenLetInKnown_ = true;
    }
    bool more = false;
    OnInternalIdle();
    if (wxIdleEvent::GetMode() == wxIDLE_PROCESS_ALL || HasExtraStyle(wxWS_EX_PROCESS_IDLE)) {
        event.SetEventObject(this);
        HandleWindowEvent(event);
        more = event.MoreRequested();
    }
    // A child that comes or goes meanwhile ends the walk: the rest have their turn next time.
    for (std::size_t i = 0; i < childrenLetIn_.size() && childrenLetInKnown_; ++i)
        if (childrenLetIn_[i]->SendIdleEvents(event)) more = true;
    return more;
}

void TQMEdit::ChildExtentChanged()
{
    if (childBatch_) extentStale_ = true;
    else UpdateScrollbars(true, 0, true);
}

void TQMEdit::QueueExtentUpdate()
{
    if (extentUpdateQueued_) return;
    extentUpdateQueued_ = true;
    CallAfter([this] {
        extentUpdateQueued_ = false;
        if (extentStale_ && !childBatch_ && !destroying_ && !IsBeingDeleted())
            UpdateScrollbars(true, 0, true);
    });
}

// Geometry and scrolling

void TQMEdit::SetZoom(float zoom)
{
    const int oldOffset = horizontalOffset_;
    const int oldTop = topOffset_;
    const float oldScale = achievedScale_;
    if (zoom != fontScale_) ClearExtentCache();
    fontScale_ = zoom;
    scaledCharWidth_ = static_cast<int>(metrics_.charWidth * zoom);
    unit_ = HalfLineUnit(metrics_.charHeight, zoom);
    const int u0 = HalfLineUnit(metrics_.charHeight, 1.0);
    achievedScale_ = static_cast<float>(unit_) / static_cast<float>(u0);
    horizontalOffset_ = static_cast<int>(horizontalOffset_ * achievedScale_ / oldScale);
    windowLines_ = GetClientSize().y / (2 * unit_);
    ++layoutGeneration_;
    BeginMeasuring();
    LayoutLines(1, LineCount(), false);
    EndMeasuring();
    if (achievedScale_ != oldScale) {
        topOffset_ = GetLineTop(topLine_, unit_);
        RescaleChildWindows(oldOffset, oldTop, oldScale);
    }
    if (mode_ == EditMode::FunctionEditor) ScrollCaretIntoView();
    RefreshAll(true);
}

bool TQMEdit::HeightIndexInStep() const
{
    return heightsVersion_ == lines_.StructureVersion() && heights_.Count() == LineCount();
}

void TQMEdit::SyncHeightIndex()
{
    if (HeightIndexInStep()) return;
    heights_.Reset(LineCount());
    int n = 0;
    for (const BruchType& line : lines_) {
        if (n > 0)
            heights_.Set(n, line.extentAbove[1] + line.extentBelow[1] + 2, IsPageBreakText(line.text));
        ++n;
    }
    heightsVersion_ = lines_.StructureVersion();
}

TQMEdit::HeightIndexMark TQMEdit::MarkHeightIndex() const
{
    return HeightIndexMark{HeightIndexInStep() ? lines_.StructureVersion() : 0, LineCount()};
}

void TQMEdit::FollowLines(const HeightIndexMark& mark, int behind, int added)
{
    if (mark.version == 0 || heightsVersion_ != mark.version || LineCount() != mark.lineCount + added)
        return;
    if (added > 0) heights_.Insert(behind, added);
    else if (added < 0) heights_.Remove(behind + 1, -added);
    heightsVersion_ = lines_.StructureVersion();
}

int TQMEdit::LineUnits(int line)
{
    SyncHeightIndex();
    return heights_.Units(line);
}

int TQMEdit::GetLineTop(int line, int unit)
{
    if (unit == 0) unit = unit_;
    SyncHeightIndex();
    return static_cast<int>(heights_.Prefix(line - 1) * unit);
}

void TQMEdit::ComputeExtent(int unit, float zoom)
{
    ++extentComputations_;
    // Computed over complete windows: a window still being made is counted once it is.
    if (!childBatch_ && !extentUpdateQueued_) extentStale_ = false;
    if (unit == 0) unit = unit_;
    const int origin = GetLineTop(topLine_, unit);
    long long greatestBottom = -1;
    long long greatestRight = 0;
    if (!(options_ & HideDiags)) {
        ForEachPageChild(*this, [&](wxWindow& child) {
            if (!dynamic_cast<wxResizeableControl*>(&child)) return;
            const wxPoint p = child.GetPosition();
            const wxSize s = child.GetSize();
            const long long left = horizontalOffset_ + p.x - LeftMargin;
            const long long top = origin + p.y;
            greatestBottom = std::max(greatestBottom, top + s.y - 1);
            greatestRight = std::max(greatestRight, left + s.x);
        });
    }
    // The lines, and the empty lines continuing them down to the lowest window, count in the
    // current unit: the print unit while laid out for printing, as the page walk counts them.
    // In the zoomed screen unit a zoom above 1 would end the extent above the lowest windows,
    // which then printed on no page.
    SyncHeightIndex();
    long long sum = heights_.Total() * unit_;
    extentLastLine_ = LineCount();
    while (greatestBottom / zoom > sum) {
        sum += 2 * unit_;
        ++extentLastLine_;
    }
    const int scaledRight = static_cast<int>(greatestRight / zoom);
    extentWidth_ = std::max(scaledRight, widestLine_ + scaledCharWidth_);
}

void TQMEdit::UpdateScrollbars(bool recompute, int topLine, bool setBars)
{
    if (topLine == 0) topLine = topLine_;
    if (recompute) ComputeExtent(0, 1.0f);
    if (!setBars) return;
    SetScrollbar(wxVERTICAL, topLine - 1, GetLastVisibleLine(topLine) - topLine + 1,
                 extentLastLine_, true);
    SetScrollbar(wxHORIZONTAL, horizontalOffset_, GetClientSize().x - LeftMargin, extentWidth_,
                 true);
}

void TQMEdit::RefreshAll(bool erase)
{
    UpdateScrollbars(true, 0, true);
    Refresh(erase);
}

void TQMEdit::ScrollToLine(int line, bool allowBeyond)
{
    if (extentLastLine_ < LineCount()) ComputeExtent(0, 1.0f);
    if (line < 1) line = 1;
    if (line > extentLastLine_ && !allowBeyond) line = extentLastLine_;
    topLine_ = line;
    const int newTop = GetLineTop(line, unit_);
    if (newTop != topOffset_) {
        const int oldTop = topOffset_;
        topOffset_ = newTop;
        ScrollPixels(0, oldTop - newTop);
    }
}

void TQMEdit::ScrollPixels(int dx, int dy)
{
    HideCaret();
    caretX_ += dx;
    caretY_ += dy;
    ScrollWindow(dx, dy);
    // The toolkit moves the children with the content but sends them no move event: their
    // zoom geometry learns the new place here, so a later zoom starts from it.
    ForEachPageChild(*this, [this, dx, dy](wxWindow& child) {
        if (childrenHeldBack_) ScrollHeldBackChild(child, dx, dy);
        if (auto* control = dynamic_cast<wxResizeableControl*>(&child)) {
            const wxPoint p = control->GetPosition();
            control->GetZoomGeometry().SetPosition(p.x, p.y);
        }
    });
    if (wxCaret* caret = GetCaret()) caret->Move(caretX_, caretY_);
    ShowCaret();
}

void TQMEdit::ScrollBy(int dx, int dLines)
{
    ScrollToLine(topLine_ + dLines, true);
    if (dx == 0) return;
    if (horizontalOffset_ + dx < 0) dx = -horizontalOffset_;
    horizontalOffset_ += dx;
    ScrollPixels(-dx, 0);
}

int TQMEdit::GetLastVisibleLine(int top)
{
    const long long wanted = 2LL * windowLines_;
    long long sum = 0;
    for (int line = top;; ++line) {
        sum += LineUnits(line);
        if (sum >= wanted) return sum == wanted ? line : line - 1;
    }
}

int TQMEdit::CountPageUpLines(int line)
{
    const long long wanted = 2LL * windowLines_;
    long long sum = 0;
    int passed = 0;
    for (int l = line - 1; l >= 1 && sum < wanted; --l) {
        sum += LineUnits(l);
        ++passed;
    }
    if (sum > wanted) --passed;
    return passed;
}

int TQMEdit::CountPageDownLines(int line)
{
    return GetLastVisibleLine(topLine_) - line + 1;
}

bool TQMEdit::GetCaretLineRect(wxRect& out)
{
    const wxSize client = GetClientSize();
    out = wxRect(0, 0, client.x, client.y);
    const int caretLine = selection_.end.line;
    if (caretLine < topLine_) return false;
    SyncHeightIndex();
    long long top = (heights_.Prefix(caretLine - 1) - heights_.Prefix(topLine_ - 1)) * unit_;
    top = std::min<long long>(top, client.y);
    long long height = static_cast<long long>(LineUnits(caretLine)) * unit_;
    height = std::min<long long>(height, client.y - top);
    out.y = static_cast<int>(top);
    out.height = static_cast<int>(height);
    return height != 0;
}

bool TQMEdit::ScrollCaretIntoView()
{
    bool scrolled = false;
    const int caretLine = selection_.end.line;
    if (caretLine < topLine_) {
        ScrollToLine(caretLine, false);
        scrolled = true;
    } else {
        const int last = GetLastVisibleLine(topLine_);
        if (caretLine > last) {
            long long h = 0;
            for (int l = last + 1; l <= caretLine; ++l) h += LineUnits(l);
            int top = topLine_;
            long long removed = 0;
            while (removed < h) removed += LineUnits(top++);
            ScrollToLine(top, false);
            scrolled = true;
        }
    }
    if (caretLine < 1 || caretLine > LineCount()) return scrolled;

    // Walk the caret line without drawing for the caret's x and the line's right end.
    selection_.Order();
    selection_.drawState = (selection_.orderedStart.line < caretLine &&
                            selection_.orderedEnd.line >= caretLine)
                               ? SelectionRec::Inside
                               : SelectionRec::Before;
    lines_.Select(caretLine);
    SyncHeightIndex();
    int y = static_cast<int>((heights_.Prefix(caretLine - 1) - heights_.Prefix(topLine_ - 1)) * unit_);
    BeginMeasuring();
    measureOnly_ = true;
    // The line's right end in text coordinates, the caret's x in the window.
    const int right = DrawCurrentLine(y) - (LeftMargin - horizontalOffset_);
    measureOnly_ = false;
    EndMeasuring();

    const int width = GetClientSize().x;
    const int c = scaledCharWidth_;
    const int caretX = caretX_;
    int s = 0;
    if (right < width - c - LeftMargin)
        s = horizontalOffset_;
    else if (caretX < 9)
        s = std::min(9 - caretX, horizontalOffset_);
    else if (width < caretX + c + 1)
        s = width - caretX - c - 1;
    else if (right + c - width + LeftMargin < horizontalOffset_)
        s = width + horizontalOffset_ - right - LeftMargin - c;
    if (s != 0) {
        horizontalOffset_ -= s;
        ScrollPixels(s, 0);
        scrolled = true;
    }
    return scrolled;
}

void TQMEdit::SetOption(bool on, int bit, bool markModified)
{
    if (((options_ & bit) != 0) == on) return;
    options_ = on ? (options_ | bit) : (options_ & ~bit);
    if (bit == HideDiags) {
        ShowChildWindows(on);
    } else {
        ++layoutGeneration_;
        BeginMeasuring();
        LayoutLines(1, LineCount(), false);
        EndMeasuring();
        SyncChildWindows(horizontalOffset_);
        ScrollCaretIntoView();
        RefreshAll(true);
    }
    if (markModified) {
        modified_ = true;
        NotifyModified();
    }
}

void TQMEdit::ClearAll()
{
    drawingMarker_ = -1;
    selection_.Set(TextPos{0, 1}, TextPos{0, 1}, true);
    caretX_ = 9;
    caretY_ = 0;
    fullRepaint_ = true;
    topLine_ = 1;
    windowLines_ = 1;
    horizontalOffset_ = 0;
    topOffset_ = 0;
    widestLine_ = 0;
    modified_ = false;
    hitTest_ = false;
    hoverLine_ = 0;
    lines_.Reset();
    lines_.Select(1);
    plainText_.Clear();
    mouse_ = wxPoint(0, 0);
    undo_.Reset();
    extentLastLine_ = 1;
    extentWidth_ = 0;
    fontScale_ = 1.0f;
    achievedScale_ = 1.0f;
    page_.colour = false;
}

void TQMEdit::SetPageSettings(int width, int height, int left, int top, int right, int bottom,
                              bool landscape, bool colour)
{
    const PageSettings settings{width, height, left, top, right, bottom, landscape, colour};
    const bool changed = settings != page_;
    if (changed) modified_ = true;
    page_ = settings;
    if (changed || modified_) {
        NotifyModified();
        RefreshAll(true);
    }
}

// Embedded windows

void TQMEdit::SyncChildWindows(int oldOffset)
{
    const int newTop = GetLineTop(topLine_, unit_);
    if (newTop == topOffset_ && oldOffset == horizontalOffset_) return;
    const int dx = oldOffset - horizontalOffset_;
    const int dy = topOffset_ - newTop;
    ForEachPageChild(*this, [&](wxWindow& child) {
        const wxPoint p = child.GetPosition();
        child.Move(p.x + dx, p.y + dy);
    });
    topOffset_ = newTop;
}

void TQMEdit::RescaleChildWindows(int oldOffset, int oldTop, float oldScale)
{
    const int originX = static_cast<int>((oldOffset - LeftMargin) / oldScale);
    const int originY = static_cast<int>(oldTop / oldScale);
    const int previousX = static_cast<int>((horizontalOffset_ - LeftMargin) / achievedScale_);
    const int previousY = static_cast<int>(topOffset_ / achievedScale_);
    ForEachPageChild(*this, [&](wxWindow& child) {
        auto* control = dynamic_cast<wxResizeableControl*>(&child);
        if (!control) return;
        ZoomGeometry& geometry = control->GetZoomGeometry();
        geometry.Apply(*control, achievedScale_, originX, originY, previousX, previousY);
        // The unzoomed position now belongs to the new origin; otherwise the unscaled text
        // margin in the origins would shift the window at every zoom step.
        geometry.UnzoomedX += originX - previousX;
        geometry.UnzoomedY += originY - previousY;
    });
}

void TQMEdit::ShowChildWindows(bool hide)
{
    ForEachPageChild(*this, [&](wxWindow& child) { child.Show(!hide); });
}

// What drawing needs of the editing interface

LineLayoutSettings TQMEdit::LayoutSettings() const
{
    LineLayoutSettings settings;
    settings.editMode = mode_;
    settings.fractionView = (options_ & FractionView) != 0;
    settings.markLabels = (options_ & MarkLabels) != 0;
    settings.showAllBrackets = (options_ & ShowAllBrackets) != 0;
    settings.baseFontSize = metrics_.pointSize;
    settings.format = format_.NumFormat();
    settings.generation = layoutGeneration_;
    return settings;
}

LineClassifier& TQMEdit::Classifier()
{
    // One classifier for all lines, so that its buffers are kept from line to line; it is made
    // again when a setting changes.
    const LineLayoutSettings settings = LayoutSettings();
    if (!classifier_ || classifier_->Settings() != settings)
        classifier_ = std::make_unique<LineClassifier>(*this, settings);
    return *classifier_;
}

bool TQMEdit::IsPageBreakText(const FormatStrObj& text) const
{
    return text.Length() >= 2 && text[0] == FormatStrObj::CodeMark &&
           text[1] == FormatStrObj::PageBreakFlag;
}

bool TQMEdit::IsLaidOut(const BruchType& line) const
{
    return !line.textLine && !line.noLayout;
}

bool TQMEdit::LayoutCurrentLine(int& width)
{
    const bool open = !measuringDC_;
    if (open) BeginMeasuring();
    SyncHeightIndex();
    BruchType& line = lines_.Current();
    LayOut(line, lines_.Index(), Classifier());
    width = line.width;
    if (open) EndMeasuring();
    return IsLaidOut(line);
}

void TQMEdit::LayOut(BruchType& line, int index, LineClassifier& classifier)
{
    classifier.Classify(line);
    ++linesLaidOut_;
    heights_.Set(index, line.extentAbove[1] + line.extentBelow[1] + 2, IsPageBreakText(line.text));
}

void TQMEdit::LayoutLines(int first, int last, bool markChanged)
{
    if (first == 1 && last == LineCount()) widestLine_ = 0;
    first = std::max(first, 1);
    last = std::min(last, LineCount());
    if (first > last) return;
    // Laying a line out changes neither the settings nor the list's structure: the classifier
    // and the height index found for the first line serve them all.
    const bool open = !measuringDC_;
    if (open) BeginMeasuring();
    if (first == 1 && last == LineCount() && !HeightIndexInStep()) {
        // Every line's height is set below: the old ones need not be read first.
        heights_.Reset(LineCount());
        heightsVersion_ = lines_.StructureVersion();
    }
    SyncHeightIndex();
    LineClassifier& classifier = Classifier();
    for (int l = first; l <= last; ++l) {
        lines_.Select(l);
        if (l < last) LineClassifier::FetchAhead(lines_.Ahead(1), l + 1 < last ? lines_.Ahead(2) : nullptr);
        BruchType& line = lines_.Current();
        if (markChanged) line.changed = 1;
        LayOut(line, l, classifier);
        widestLine_ = std::max(widestLine_, static_cast<int>(line.width));
    }
    if (open) EndMeasuring();
}

int TQMEdit::TextLineExtraLevels(const FormatStrObj& text) const
{
    return ::TextLineExtraLevels(text, metrics_.pointSize);
}

void TQMEdit::MoveCaretTo(int x, int y)
{
    const wxPoint old(caretX_, caretY_);
    caretX_ = x;
    caretY_ = y;
    if (wxWindow::FindFocus() == this) {
        // A move, even to where it stands, blinks the caret out until its next blink; each
        // paint places it again.
        if (wxCaret* caret = GetCaret(); caret && caret->GetPosition() != wxPoint(x, y)) caret->Move(x, y);
        return;
    }
    if (!Drawing()) return;
    if (inPaint_) {
        DrawInactiveCaret(x, y, false);
    } else if (old != wxPoint(x, y) && selection_.IsEmpty()) {
        // Outside a paint the mark is drawn by the paints these ask for.
        const int h = unit_ * 10 / 6 + 1;
        RefreshRect(wxRect(old.x, old.y, 2, h));
        RefreshRect(wxRect(x, y, 2, h));
    }
}

void TQMEdit::UpdateCaret()
{
    wxCaret* caret = GetCaret();
    if (!caret) return;
    caret->Hide();
    caret->SetSize(insertMode_ ? 2 : std::max(scaledCharWidth_, 1), std::max(unit_ * 10 / 6, 1));
    caret->Move(caretX_, caretY_);
    caret->Show();
}

void TQMEdit::NotifyModified()
{
    wxWindow* parent = GetParent();
    if (!parent) return;
    wxCommandEvent event(wxEVT_MENU, XRCID("ICM_SETMODIFIED"));
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

void TQMEdit::OnSize(wxSizeEvent& event)
{
    windowLines_ = GetClientSize().y / (2 * unit_);
    // A pane made larger shows as much of its text as now fits, instead of keeping lines
    // scrolled out of view with empty room below them; its printed picture follows.
    if (mode_ == EditMode::EquationsPane) {
        ComputeExtent(0, 1.0f);
        ShowMostOfText();
    }
    UpdateScrollbars(true, 0, true);
    event.Skip();
}

bool TQMEdit::FindLineAtMouse(int& lineTop)
{
    const int height = GetClientSize().y;
    bool inside = true;
    if (mouse_.y < 0 || mouse_.y > height) {
        mouse_.y = std::clamp(mouse_.y, 0, std::max(height, 0));
        inside = false;
    }
    int line = std::min(topLine_, LineCount());
    int top = static_cast<int>((GetLineTop(line, unit_) - topOffset_));
    while (line < LineCount() && top + LineUnits(line) * unit_ <= mouse_.y) {
        top += LineUnits(line) * unit_;
        ++line;
    }
    lines_.Select(line);
    lineTop = top;
    return inside;
}

bool TQMEdit::HitTest(bool fromCurrentLine, int& line, unsigned& column, bool keepX)
{
    BeginMeasuring();
    const wxPoint savedMouse = mouse_;
    int top = 0;
    FindLineAtMouse(top);
    const int hitLine = lines_.Index();
    const SelectionRec saved = selection_;
    selection_.recording = false;
    selection_.start.line = 0;
    selection_.end.line = 0;
    selection_.orderedStart = saved.start < saved.end ? saved.start : saved.end;
    selection_.orderedEnd = saved.start < saved.end ? saved.end : saved.start;
    selection_.drawState = SelectionRec::Before;
    bool margin = false;
    if (mouse_.x < 9 - horizontalOffset_) {
        margin = true;
        if (!keepX && (fromCurrentLine || hitLine >= saved.start.line)) mouse_.x = 32000;
    }
    HideCaret();
    const bool savedHitTest = hitTest_;
    hitTest_ = true;
    int y = top;
    DrawCurrentLine(y);
    hitTest_ = savedHitTest;
    ShowCaret();
    EndMeasuring();
    mouse_ = savedMouse;
    line = selection_.end.line;
    column = static_cast<unsigned>(std::max(selection_.end.column, 0));
    selection_ = saved;
    return margin;
}
