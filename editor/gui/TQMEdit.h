#pragma once
// The function text editor window: the document's lines shown in one- or two-dimensional
// layout, scrolled by whole lines vertically and by pixels horizontally, with the document's
// diagrams, equations windows and pictures as child windows that move and scale with the text.
// The same class is the main function editor, an equations window's pane and a dialog's editor
// (its EditMode).

#include "editor/BruchArrObj.h"
#include "editor/LineClassifier.h"
#include "editor/PageWalk.h"
#include "editor/PlaybackBounds.h"
#include "editor/UndoArr.h"
#include "editor/gui/LineHeightIndex.h"
#include "editor/gui/SelectionRec.h"
#include "editor/gui/ToolWindow.h"
#include "editor/gui/TQMTextCalc.h"
#include "expr/FastString.h"
#include "expr/ZahlFormatObj.h"

#include <wx/cursor.h>
#include <wx/stopwatch.h>
#include <wx/dnd.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>

#include <limits>
#include <memory>
#include <vector>

class wxDataObjectComposite;
class EnhMetaFile;
class SelectionPicture;
class wxResizeableControl;
class EditTimer;
class QMTextDropTarget;

// Option bits of an editor.
enum EditOption {
    FractionView = 1,
    HideDiags = 2,
    MarkLabels = 4,
    ShowAllBrackets = 8,
    ScrollTrack = 16,
};

class TQMEdit : public TQMTextCalc {
public:
    // Where the text starts, right of the window's left edge.
    static constexpr int LeftMargin = 10;

    TQMEdit();
    TQMEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
            const wxString& name, const ZahlFormatObj::NumListFormat* format, EditMode mode);
    ~TQMEdit() override;

    // Toolkit overrides.
    void SetFocus() override;
    bool SetFont(const wxFont& font) override;
    void SetScrollbar(int orient, int pos, int thumb, int range, bool refresh = true) override;
    void AddChild(wxWindowBase* child) override;
    // Idle time goes to the page windows the toolkit shows, not to those held back out of view.
    bool SendIdleEvents(wxIdleEvent& event) override;
    void RemoveChild(wxWindowBase* child) override;
#ifdef __WXGTK__
private:
    void AddChildGTK(wxWindowGTK* child) override;
public:
#endif

    // Geometry and scrolling.
    void SetZoom(float zoom);
    int GetLineTop(int line, int unit = 0);
    void ComputeExtent(int unit, float zoom);
    void UpdateScrollbars(bool recompute, int topLine, bool setBars);
    void RefreshAll(bool erase);
    void ScrollToLine(int line, bool allowBeyond);
    void ScrollPixels(int dx, int dy);
    void ScrollBy(int dx, int dLines);
    bool ScrollCaretIntoView();
    int GetLastVisibleLine(int top);
    int CountPageUpLines(int line);
    int CountPageDownLines(int line);
    bool GetCaretLineRect(wxRect& out);
    void SetOption(bool on, int bit, bool markModified);
    void ClearAll();

    // Embedded windows.
    // Between these two calls added, moved and removed windows leave the extent and the scroll
    // bars alone; the end computes them once. Nested pairs count.
    void BeginChildBatch();
    void EndChildBatch();
    // While held, page windows added stay out of the toolkit's own list of children until they
    // come into view: the first paint that shows them, or a call that gives them the keyboard,
    // puts them in. The toolkit's list costs time in the number of windows squared to fill.
    void HoldBackChildren(bool hold);
    void LetInChildrenInView();
    // How often the extent was computed since the editor was made.
    long long ExtentComputations() const { return extentComputations_; }
    void SyncChildWindows(int oldOffset);
    void RescaleChildWindows(int oldOffset, int oldTop, float oldScale);
    void ShowChildWindows(bool hide);

    // Drawing.
    void DrawLines(wxDC& dc, const wxRect& area, bool noMargin);
    int DrawCurrentLine(int& y);
    void RedrawCaretLine();
    // Repaints the lines from the previous caret line to the caret line.
    void RedrawCaretRange();
    void DrawInactiveCaret(int x, int y, bool erase);
    // The guides meeting area (window pixels).
    void DrawPageGuides(wxDC& dc, const wxRect& area);
    void DrawVisibleText(wxDC& dc, bool scaled, const wxSize& size);
    void DrawChildWindows(wxDC& dc, int offset, int firstLine, int lastLine, const wxRect& clip);
    bool ChildRectOnPage(wxWindow& window, int firstLine, int lastLine, int offset, int unit,
                         wxRect& out);

    // What drawing needs of the editing interface.
    bool LayoutCurrentLine(int& width);
    void LayoutLines(int first, int last, bool markChanged);
    int TextLineExtraLevels(const FormatStrObj& text) const;
    void TrackDrawPosition(int x, int y, int column);
    void MoveCaretTo(int x, int y);
    void UpdateCaret();
    void NotifyModified();
    // The line under the mouse point becomes the list cursor's; lineTop its top in the window.
    // False when the point lay outside the client height (it is taken at the nearest edge).
    bool FindLineAtMouse(int& lineTop);
    // Line and column under the mouse point; true when the point lies in the left margin.
    bool HitTest(bool fromCurrentLine, int& line, unsigned& column, bool keepX);
    void SetMousePoint(const wxPoint& point) { mouse_ = point; }
    // Cleared, the next paint or DrawLines draws only the lines from the previous caret line to
    // the caret line; every pass sets it again.
    void SetFullRepaint(bool full) { fullRepaint_ = full; }

    // Printing (TQMEditPrint.cpp). Pages are found with a page counter = page column x L +
    // line, L being ExtentLastLine(); the first page has counter 1. The lines are laid out for
    // the DC; the page columns are counted in the widths of the window's own layout at zoom 1.
    int LayoutForPrinting(wxDC& dc);
    // The same for the window's own screen device, whose measured runs are kept: as a client
    // DC of the window would, only faster.
    int LayoutForPrinting();
    void RestoreScreenLayout();
    // Walks the page that starts at the counter (with the print unit): returns the line where
    // the next page starts (0: none) and leaves the counter there; reaches tells whether a line
    // of the page reaches into its page column.
    int NextPageStart(int unit, long long& counter, bool* reaches = nullptr);
    // The first line of the page that starts at the counter.
    int PageFirstLine(long long counter) const;
    // Whether an embedded window shows on the page just walked: counter as NextPageStart left
    // it, the page's first line and NextPageStart's result.
    bool PageHasChildWindows(long long counter, int firstLine, int nextStart, int unit);
    // Draws page number page (from 1, pages without content included) at zoom 1 in screen
    // pixels; lays the text out for the DC around the call unless the print layout is active.
    void DrawPage(wxDC& dc, int page);
    // The page in pixels that printing uses (A4 when the settings leave nothing to print on).
    PageGeometry PagePixels() const;
    // The page starts found by the walks of the current print layout are kept, so that a page
    // is found without walking all pages before it; this drops them.
    void ForgetPageStarts() { pageStarts_.clear(); }

    // State.
    EditMode GetEditMode() const { return mode_; }
    int GetOptions() const { return options_; }
    BruchArrObj& Lines() { return lines_; }
    int LineCount() const { return lines_.Count() - 1; }
    SelectionRec& Selection() { return selection_; }
    UndoArr& Undo() { return undo_; }
    int TopLine() const { return topLine_; }
    int TopOffset() const { return topOffset_; }
    int HorizontalOffset() const { return horizontalOffset_; }
    int WindowLines() const { return windowLines_; }
    int ExtentLastLine() const { return extentLastLine_; }
    int ExtentWidth() const { return extentWidth_; }
    int WidestLine() const { return widestLine_; }
    float Zoom() const { return fontScale_; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool IsInsertMode() const { return insertMode_; }
    wxPoint CaretPixel() const { return wxPoint(caretX_, caretY_); }
    wxCursor* MarginCursor() const { return marginCursor_.get(); }
    // Paper size and margins in mm (a width or height of 0: no page set), orientation and
    // colour printing. A change marks the editor modified and tells the parent.
    void SetPageSettings(int width, int height, int left, int top, int right, int bottom,
                         bool landscape, bool colour);
    // The stored settings; returns the colour flag.
    bool GetPageSettings(int& width, int& height, int& left, int& top, int& right, int& bottom,
                         bool& landscape, bool& colour) const;

    // Counters for tests and benchmarks.
    long long LinesLaidOut() const { return linesLaidOut_; }
    long long LinesDrawn() const { return linesDrawn_; }
    long long Paints() const { return paints_; }
    // Walks over plain lines that a paint ended at the right edge of its area.
    long long WalksEndedAtArea() const { return walksEndedAtArea_; }
    // Off: paints walk every line to its end, for tests to compare with.
    void EndWalksAtPaintArea(bool on) { endWalksAtPaintArea_ = on; }
    // Off: paints measure every run on the paint's device and draw runs left of their area too,
    // as they once did, for tests to compare with.
    void PaintWithKeptWidths(bool on) { paintWithKeptWidths_ = on; }
    // Runs of text a paint drew, and the pixels of the areas paints covered.
    long long RunsDrawn() const { return runsDrawn_; }
    long long PaintedPixels() const { return paintedPixels_; }

private:
    struct SegmentState {
        wchar_t close = 0;  // ']' inside a label, '"' inside a comment, 0 outside
    };

    void OnPaint(wxPaintEvent& event);
    void PaintCaret(wxDC& dc);
    void OnSize(wxSizeEvent& event);
    // Lays the selection's lines (the caret line when it is empty) out at zoom 1, asks open for
    // a device of their picture's size and draws them into it; the screen layout is restored.
    // Lines too many to make a picture no taller than maxHeight are neither laid out nor drawn:
    // the size is then empty.
    wxSize PaintSelectedLines(const std::function<wxDC*(const wxSize&)>& open,
                              long long maxHeight = std::numeric_limits<long long>::max());

    LineLayoutSettings LayoutSettings() const;
    LineClassifier& Classifier();
    bool HeightIndexInStep() const;
    void SyncHeightIndex();
    // Taken before an edit that adds or removes known lines; afterwards FollowLines lets the
    // height index follow them when it was in step, instead of building it again over every
    // line (which, once per played line break, made a long macro quadratic).
    struct HeightIndexMark {
        std::uint64_t version = 0;  // 0: the index was out of step
        int lineCount = 0;
    };
    HeightIndexMark MarkHeightIndex() const;
    // `added` lines came behind line `behind` (were removed behind it when negative).
    void FollowLines(const HeightIndexMark& mark, int behind, int added);
    int LineUnits(int line);
    int PixelsX(long long mm) const { return PageGeometry::Pixels(mm, ppiX_); }
    int PixelsY(long long mm) const { return PageGeometry::Pixels(mm, ppiY_); }
    class EditorPageLines;
    PageWalk MakePageWalk(const EditorPageLines& lines, int unit) const;
    // The counter at the start of page number page; 0 when the text has fewer pages.
    long long PageStart(int page, int unit);
    // The half-line unit of printed pages: the window font's at zoom 1, whichever device
    // prints. Devices measure the font a little differently (a printer's unhinted glyphs come
    // out smaller than the screen's); in one unit the page view, the printout and the page
    // guides put the same lines and windows on each page. Read while the window's own font
    // measures are in place.
    int PrintUnit() const;
    // Lays the lines out for the DC at zoom 1 and sets the print layout.
    int LayOutAtPrintSize(wxDC& dc);
    // Keeps the widths of the print layout just made with the window's own device: the page
    // walk counts page columns in them on every device, as it counts rows in the print unit.
    // A device that measures the fonts a little wider or narrower would otherwise move a line
    // or a window near the right margin into another page column than the page view shows.
    void KeepPageWidths();
    int PageExtentWidth() const;
    // The screen's zoom and font measures, kept while a pass lays out or draws at print size.
    struct ScreenScale {
        FontMetricStruct metrics;
        float fontScale;
        float achievedScale;
        int unit;
        int charWidth;
    };
    ScreenScale SaveScreenScale() const;
    void RestoreScreenScale(const ScreenScale& saved);
    bool IsPageBreakText(const FormatStrObj& text) const;
    bool IsLaidOut(const BruchType& line) const;
    // Lays out line number index with the given classifier and notes its height; the height
    // index must be in step with the list.
    void LayOut(BruchType& line, int index, LineClassifier& classifier);

    void DrawTextRuns(const wchar_t* text, unsigned length, unsigned& pos, int& x, int y,
                      int& column, SegmentState& segments, bool lineEnd);
    void HitTestRun(const wchar_t* run, unsigned count, int x, int y, int column,
                    const SegmentState& segments);
    void DrawRunParts(const wchar_t* run, unsigned count, int& x, int y, int column,
                      SegmentState& segments, int& depth);
    void DrawRun(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent,
                 SegmentState& segments, int& depth);
    void DrawSegmentedText(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent,
                           SegmentState& segments);
    void DrawWithDepthColours(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent,
                              SegmentState& segments, int& depth);
    void DrawWithTallBrackets(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent,
                              SegmentState& segments);
    void DrawTallBracket(int x, int y, wchar_t bracket, int group);
    void DrawPlainText(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent);
    // Draws the run into the output DC character by character, each where the screen's run
    // puts it.
    void DrawCharactersAsOnScreen(int& x, int y, const wchar_t* text, unsigned count, wxSize& extent);
    // Draws a run of text at x, y in the selected font and colours; its extent, where known,
    // spares measuring it again.
    void DrawRunText(const wxString& run, int x, int y, const wxSize& extent = wxDefaultSize);
    void SetSelectionColours(bool selected, bool keep);
    wxDC& Dc()
    {
        ApplyOwnFont();
        return *measuringDC_;
    }
    wxDC& OutDc() { return outputDC_ ? *outputDC_ : drawDC_ ? *drawDC_ : Dc(); }
    // The same for drawing text: a paint's device takes the selected font first.
    wxDC& TextDc() { return !outputDC_ && drawDC_ ? FontedDrawDc() : OutDc(); }
    // Whether a paint leaves out text at x, width wide, as it lies beside the painted area.
    bool OutsidePaintArea(int x, int width) const;
    // Whether a paint leaves out the current line, number index, whole: all it draws lies left
    // of the painted area, and neither the caret nor the selection is on it.
    bool LineLeftOfPaintArea(int index);
    // Whether it does so for every line meeting the area.
    bool LinesLeftOfPaintArea(const wxRect& area);
    int LineHeight(const BruchType& line) const;
    int NextBoundary(int fromColumn) const;
    // Whether the caret or a selection boundary lies on the line being drawn at or right of
    // the column.
    bool BoundaryAhead(int column) const;
    // Whether a paint's walk over a plain line ends here, x being right of what is painted.
    bool EndsWalkAt(int x)
    {
        if (lineEndsOffArea_ && x > paintRight_ && !lineWalkEnded_) {
            lineWalkEnded_ = true;
            ++walksEndedAtArea_;
        }
        return lineWalkEnded_;
    }
    bool OnPaper() const { return printLayout_ || outputDC_ != nullptr; }
    bool Drawing() const { return !measureOnly_ && !hitTest_; }
    bool SegmentsShown(const BruchType& line) const;
    wxRect LinesRect(int first, int last);
    void RefreshLines(const wxRect& rect);

    bool dragPending_ = false;
    bool insertMode_ = true;
    int options_ = FractionView | MarkLabels;
    EditMode mode_ = EditMode::FunctionEditor;
    bool fullRepaint_ = true;
    bool modified_ = false;
    bool hitTest_ = false;
    bool keepChildrenOnce_ = true;
    int lastFormatRange_[4] = {0, 1, 0, 1};
    int lastFormatCode_ = L'0';
    std::unique_ptr<EditTimer> timer_;
    UndoArr undo_;
    int drawingMarker_ = -1;
    SelectionRec selection_;
    int topLine_ = 1;
    int windowLines_ = 1;
    int horizontalOffset_ = 0;
    int topOffset_ = 0;
    int widestLine_ = 0;
    int hoverLine_ = 0;
    int mouseLine_ = 0;
    BruchArrObj lines_;
    ZahlFormatObj format_;
    FastString<wchar_t> plainText_;
    wxPoint mouse_;
    wxPoint press_;
    std::unique_ptr<wxCursor> marginCursor_;
    std::unique_ptr<wxCursor> textCursor_;
    int extentWidth_ = 0;
    int extentLastLine_ = 1;
    PageSettings page_;
    // The lines' widths and the extent width of the window's own print layout (KeepPageWidths).
    std::vector<int> pageWidths_;
    int pageExtentWidth_ = 0;
    // Counters at the starts of the pages found so far, for the layout stamped below.
    std::vector<long long> pageStarts_;
    bool pageStartsComplete_ = false;
    struct PageStamp {
        std::uint64_t generation = 0;
        std::uint64_t structure = 0;
        int unit = 0;
        int lastLine = 0;
        int extentWidth = 0;
        PageGeometry page;
        bool operator==(const PageStamp& o) const
        {
            return generation == o.generation && structure == o.structure && unit == o.unit &&
                   lastLine == o.lastLine && extentWidth == o.extentWidth && page == o.page;
        }
    };
    PageStamp pageStamp_;
    PageStamp CurrentPageStamp(int unit) const;
    // Weak: the tip's parent (the top window) may take it along first.
    wxWeakRef<ToolWindow> tipWindow_;
    wxPoint tipPosition_;

    // Drawing state of one pass.
    int currentBracketGroup_ = -1;
    int drawLine_ = 0;            // the line being drawn or hit-tested
    bool measureOnly_ = false;    // walk a line for its caret and width without drawing
    bool inPaint_ = false;
    // A paint ends its walk over a plain line at the right edge of the painted area when
    // nothing further on the line is needed: no caret or selection boundary lies beyond.
    int paintRight_ = 0;
    int paintLeft_ = 0;
    bool paintWithKeptWidths_ = true;
    long long runsDrawn_ = 0;
    long long paintedPixels_ = 0;
    bool walkMayEnd_ = false;       // a plain line in a paint
    bool lineEndsOffArea_ = false;  // the walk may end once x passes paintRight_
    bool lineWalkEnded_ = false;    // it did end there
    bool endWalksAtPaintArea_ = true;
    long long walksEndedAtArea_ = 0;
    LineHeightIndex heights_;
    std::unique_ptr<LineClassifier> classifier_;
    std::uint64_t heightsVersion_ = 0;
    std::uint64_t layoutGeneration_ = 1;
    bool destroying_ = false;
    int childBatch_ = 0;
    bool holdingBack_ = false;
    bool childrenHeldBack_ = false;
    // The children not held back, for idle time; valid while the count of children put into
    // native parents is the one noted and no child came or went.
    std::vector<wxWindow*> childrenLetIn_;
    unsigned long long childrenLetInAt_ = 0;
    bool childrenLetInKnown_ = false;
    // A page window came or changed since the extent was last computed with it complete.
    bool extentStale_ = false;
    bool extentUpdateQueued_ = false;
    long long extentComputations_ = 0;
    // The extent and the scroll bars after a page window changed: now, or once at the batch's
    // end.
    void ChildExtentChanged();
    // Once for any number of calls before the event loop comes round.
    void QueueExtentUpdate();
    long long linesLaidOut_ = 0;
    long long linesDrawn_ = 0;
    long long paints_ = 0;

    // ---- Editing interface, undo and keyboard (TQMEditText.cpp, TQMEditKeys.cpp) ----
public:
    // The number notation the editor writes and reads numbers in.
    const ZahlFormatObj& NumberFormat() const { return format_; }
    // Absolute positions count visible characters and 2 for each line end; lines from 0. A
    // position past the text's end leaves that end of the selection where it was, or with
    // toTextEnd goes to the text's end (which saves a walk over the lines to find it first).
    bool SetSelection(unsigned start, unsigned end, bool scroll, bool toTextEnd = false);
    void GetSelection(unsigned& start, unsigned& end);
    unsigned GetLineStart(int line);
    int GetLineOfPosition(int position);
    unsigned GetTextLength();
    FormatStrObj& GetLineText(int line);
    void InsertText(const wchar_t* text, bool scroll, bool recordUndo, bool recordMacro);
    // All lines without format codes joined by "\r\n": an index into it is an absolute
    // position. Valid until the next call or the next search.
    const wchar_t* GetPlainText();
    // Selects the next match of text from start (-1: from the selection's end, or its start
    // going up) and returns its position; -1 when there is none.
    int FindText(int start, const wchar_t* text, bool matchCase, bool wholeWord, bool up);
    // The same over a plain text the caller keeps (as GetPlainText gives it), from an absolute
    // position: replace all patches its copy instead of gathering the text for every match.
    int FindTextIn(const wchar_t* plain, unsigned plainLength, unsigned start, const wchar_t* text,
                   bool matchCase, bool wholeWord, bool up);
    bool ExtractSelection(ZTPStr& text, bool remove, bool recordUndo);
    bool DeleteSelection();
    void FormatSelection(unsigned char code, int pointSize);
    void InsertPageBreak();
    void WidenToEnclosingTerm(unsigned& start, unsigned& end);
    void ClearChangedMarks();
    bool AutoScrollToPoint(int x, int y);
    // Restarted by every auto-scroll step; callers wait 50 ms on it between steps.
    wxStopWatch& AutoScrollClock() { return autoScrollClock_; }
    void UndoRedo(bool redo);
    // Scrolls back up when the window shows less text than it could below its top line.
    void FillWindowFromEnd();
    // The same, and scrolls back to the left as far as the widest line allows.
    void ShowMostOfText();
    void ExtendSelection(bool fromDoubleClick);

    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnExtendSelection(wxCommandEvent& event);
    void PlayBackspace(wxCommandEvent& event);
    void PlayDelete(wxCommandEvent& event);
    void PlayReturn(wxCommandEvent& event);

private:
    // Whether edits of this editor become macro commands now.
    bool MacroRecording() const;
    void RecordCommand(const wchar_t* name);
    void KeyBackspace(TextPos& caret, bool& edited);
    void KeyDelete(TextPos& caret, bool& edited);
    void KeyReturn(TextPos& caret);
    void KeyPage(bool down, bool shift, TextPos& anchor, TextPos& caret);
    void DeleteSelectionForKey();
    // After a backspace or delete changed one line: lays it out again and asks for a full
    // repaint where lines were joined or the line's height changed.
    void RelayoutAfterKeyEdit(int line, bool joined, int above, int below);
    void FinishKeyDeletion(const TextPos& caret, const wchar_t* command);
    void FinishKey(const TextPos& anchor, const TextPos& caret, bool edited, bool paged);
    void SetBarsAfterKey();
    void KeepPaneCaretVisible();
    bool LineLevelsChanged(int line, int above, int below);

    wxStopWatch autoScrollClock_;
    int lastFormatSize_ = 0;
    bool insertStrippedPageBreak_ = false;
    // The last widening step, shared by all editors: start and end column and line.
    static int widenStart_;
    static int widenEnd_;
    static int widenLine_;

    // ---- Clipboard, drag and drop (TQMEditClipboard.cpp) ----
public:
    // Puts the selected lines' picture, the selected text and the program's marker on the
    // clipboard; brackets puts the text in "(" and ")".
    void CopyToClipboard(bool brackets);
    void CutToClipboard();
    // Inserts the clipboard's text at the caret; true when text was inserted.
    bool PasteFromClipboard();
    void AddSelectionMetafile(wxDataObjectComposite* composite);
    bool AddSelectionText(bool cut, wxDataObjectComposite* composite, bool brackets);
    // Draws the lines of the selection whole at zoom 1 from the top left of dc, as a picture of
    // them shows them; the picture's size.
    wxSize DrawSelectedLines(wxDC& dc);
    // The same drawn into a metafile and its size; not OK when the picture would not fit a
    // bitmap (the lines too many to fit are not even laid out).
    EnhMetaFile SelectionMetafile(wxSize& size);
    // What the picture of the selection needs, to draw it later: the selected lines' texts and
    // how this editor draws them. Null when the picture would be taller or wider than a bitmap
    // can be, as far as the screen's layout tells.
    std::shared_ptr<const SelectionPicture> TakeSelectionPicture();

    // What drawing lines into a picture reads of the editor besides the lines.
    struct PictureLook {
        EditMode mode = EditMode::FunctionEditor;
        int options = 0;
        ZahlFormatObj::NumListFormat format;
        wxFont font;
        FontMetricStruct metrics;
        wchar_t labelStyle = L'0';
        wchar_t commentStyle = L'0';
        std::uint32_t labelColour = 0;
        std::uint32_t commentColour = 0;
        bool colourPaper = false;
        // A page break's line runs to the window's right edge.
        int clientWidth = 0;
    };
    PictureLook LookOfPicture() const;
    // A hidden editor made to draw another's picture takes its look.
    void TakePictureLook(const PictureLook& look);
    // Inserts dropped or pasted text (any line ends) with undo and macro record.
    void InsertOutsideText(wxString text, bool recordMacro);
    // The text a drag of the selection carries: no format codes, LF line ends.
    wxString SelectionTextForDrag();
    // Starts a drag of the selection when the mouse moved far enough from the press point;
    // false when it stayed within the threshold.
    bool MaybeStartDrag();
    // The bookkeeping after a drag that ended as a move: S the dragged range (absolute
    // positions), P where it began.
    void FinishMoveDrag(unsigned sourceStart, unsigned sourceEnd, TextPos origin);
    // How far the mouse may move after a press inside the selection before a drag starts.
    static constexpr int DragThreshold = 5;
    QMTextDropTarget* DropTarget() const { return dropTarget_; }
    // Stands in for the toolkit's drag loop in tests: given the dragged text, returns the
    // drag's result. Null: the toolkit's own.
    using DragRunner = std::function<wxDragResult(TQMEdit& source, const wxString& text)>;
    static void SetDragRunner(DragRunner runner);

    void OnCopy(wxCommandEvent& event);
    void OnCopyBrackets(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void UpdatePasteUI(wxUpdateUIEvent& event);
    void OnSpreadCopy(wxCommandEvent& event);

private:
    QMTextDropTarget* dropTarget_ = nullptr;
    // The size the picture of the lines would have, from their screen layout.
    wxSize ExpectedPictureSize(int first, int last);
    // Set in a hidden editor drawing another's picture: the width that one's window had.
    int pictureClientWidth_ = -1;
    bool drawsForAnother_ = false;
    // Set while the visible text is drawn into a foreign DC: measuring stays on the editor's
    // own device, so that the picture places the text as the screen does.
    bool placesAsOnScreen_ = false;

    // ---- Mouse, scrolling, focus, commands and playback (TQMEditMouse.cpp, TQMEditCommands.cpp) ----
public:
    bool ProcessEvent(wxEvent& event) override;
    unsigned PositionAtPoint(int x, int y, bool restore);
    void SendVerticalScroll(wxEventType type, int position);
    void SendHorizontalScroll(wxEventType type, int position);
    // The hover timer's action.
    void PostValueAtMouse();
    // Shows a tip with the text beside the remembered tip position; nothing when one is shown.
    void ShowTipWindow(const FastString<wchar_t>& text);
    ToolWindow* TipWindow() const { return tipWindow_; }
    EditTimer& HoverTimer() { return *timer_; }
    int HoverLine() const { return hoverLine_; }
    bool InHitTestMode() const { return hitTest_; }
    bool IsDragPending() const { return dragPending_; }
    // The shared tip of the vertical thumb, null when none is shown.
    static ToolWindow* ThumbTip() { return thumbTip_; }
    static int WheelRemainder() { return wheelRemainder_; }
    static void ResetWheelRemainder() { wheelRemainder_ = 0; }

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnContextMenu(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnChildWindowChanged(wxCommandEvent& event);
    void OnChildModified(wxCommandEvent& event);
    void OnDeleteEdit(wxCommandEvent& event);

    void OnSelectAll(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnFontBold(wxCommandEvent& event);
    void OnFontItalic(wxCommandEvent& event);
    void OnFontUnderline(wxCommandEvent& event);
    void OnFontHeight(wxCommandEvent& event);
    void OnFractionView(wxCommandEvent& event);
    void OnShowAllBrackets(wxCommandEvent& event);
    void OnHideDiags(wxCommandEvent& event);
    void OnMarkLabels(wxCommandEvent& event);
    void UpdateSelectionUI(wxUpdateUIEvent& event);
    void UpdateFocusUI(wxUpdateUIEvent& event);
    void UpdateFontUI(wxUpdateUIEvent& event);
    void UpdateFractionViewUI(wxUpdateUIEvent& event);
    void UpdateShowAllBracketsUI(wxUpdateUIEvent& event);
    void UpdateHideDiagsUI(wxUpdateUIEvent& event);
    void UpdateMarkLabelsUI(wxUpdateUIEvent& event);
    void UpdateUndoUI(wxUpdateUIEvent& event);
    void UpdateRedoUI(wxUpdateUIEvent& event);

    void PlaySetSelection(wxCommandEvent& event);
    void PlayInsert(wxCommandEvent& event);
    void PlayResizeWindow(wxCommandEvent& event);
    void PlayFontHeight(wxCommandEvent& event);

    // Bounds of played insertions: lines made beyond the last one, blanks inserted at once.
    static constexpr int MaxPlayedNewLines = PlaybackBounds::MaxNewLines;
    static constexpr int MaxPlayedBlanks = PlaybackBounds::MaxBlanks;
    // The choices of the font height dialog.
    static const wchar_t* const FontHeights[16];
    // The entry the font height dialog preselects for a base size.
    static int FontHeightChoice(int pointSize);

protected:
    bool TryAfter(wxEvent& event) override;
    // A typed character, a click or a command (paste, undo, redo) has placed the caret.
    virtual void CaretPlaced() {}
    // A key event a derived handler has passed through OnKeyDown already and skipped on.
    const wxEvent* keyDownHandled_ = nullptr;

private:
    bool Focused() const;
    void DestroyTip();
    // Redraws every visible line with the caret hidden.
    void RedrawAllLines();
    void RestartHoverTimer();
    // The line under the mouse point, 0 below the last line.
    int TextLineAtMouse();
    void ExtendSelectionByMouse();
    // Moves the ends of a selection made with the mouse off the hidden brackets of the labels
    // they would cut; an empty selection (a caret) stays.
    void KeepLabelsWhole(TextPos& start, TextPos& end);
    void ScrollVertical(wxScrollWinEvent& event);
    void ScrollHorizontal(wxScrollWinEvent& event);
    void ShowThumbTip(int position);
    // Clamps a played position to the text.
    TextPos ClampToText(int column, int line);

    bool captured_ = false;
    // The event whose handling the editor records, and whether it climbed to the parents.
    const wxEvent* recordedEvent_ = nullptr;
    bool climbed_ = false;
    static int wheelRemainder_;
    static wxWeakRef<ToolWindow> thumbTip_;

    wxDECLARE_DYNAMIC_CLASS(TQMEdit);
    wxDECLARE_EVENT_TABLE();
};
