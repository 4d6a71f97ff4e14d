// Building the document's windows from its data and gathering them back before a save (the
// class's other files: see TQMView.h).
//
// The document keeps places in 1/96 inch; the page shows them in pixels of the function
// editor's screen (WindowPlacement). Embedded windows are placed while the editor shows the top
// of its text, with the stored vertical scroll offset added, and move with the text when the
// editor then scrolls to the stored line.

#include "app/TQMView.h"

#include "app/ChildNumbering.h"
#include "app/FunctionEditorText.h"
#include "app/InternalCommands.h"
#include "app/MyApp.h"
#include "app/PictureXpm.h"
#include "app/SelectionRestore.h"
#include "platform/gui/WindowBuildProgress.h"
#include "controls/ResizeableEvents.h"
#include "controls/TQMBitmapControl.h"
#include "controls/TQMMetafileControl.h"
#include "diagram/DiagObj.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "editor/gui/TQMEquationsControl.h"
#include "document/gui/ToolkitFileName.h"
#include "platform/gui/ManyChildren.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The parts of the progress bar of an open: reading the file, filling the editor, building the
// windows after them.
constexpr int ReadPart = 50;
constexpr int FillPart = 60;
// Characters of function text that take the editor about as long to lay out as the progress
// waits before it shows.
constexpr std::size_t LongFill = 500000;

constexpr long PictureStyle = wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE;
constexpr long EquationsStyle = wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxWANTS_CHARS;
constexpr size_t FaceNameLimit = 99;

std::optional<PixelDensity>& DensityOverride() {
    static std::optional<PixelDensity> density;
    return density;
}

PlaceRect StoredPlace(int32_t x, int32_t y, int32_t width, int32_t height) {
    return PlaceRect{x, y, width, height};
}

wxRect ToRect(const PlaceRect& r) { return wxRect(r.x, r.y, r.width, r.height); }

// A file may hold any zoom; the editor's layout needs one it can draw.
float ZoomFactor(int32_t percent) {
    return static_cast<float>(std::clamp(percent, 10, 1000)) * 0.01f;
}

ChildKind KindOf(wxWindow& child) {
    if (dynamic_cast<TQMGraphControl*>(&child)) return ChildKind::Diagram;
    if (dynamic_cast<wxPictureControl*>(&child)) return ChildKind::Picture;
    if (dynamic_cast<TQMEquationsControl*>(&child)) return ChildKind::Equations;
    return ChildKind::Other;
}

PlaceRect StoredPlaceOf(wxWindow& window, PixelDensity density) {
    const wxRect r = window.GetRect();
    return WindowPlacement::ToStored(PlaceRect{r.x, r.y, r.width, r.height}, density);
}

}  // namespace

PixelDensity TQMView::Resolution() const {
    if (DensityOverride()) return *DensityOverride();
    if (!functionEditor) return PixelDensity{};
    const wxSize ppi = functionEditor->PixelsPerInch();
    return PixelDensity{ppi.x > 0 ? ppi.x : 96, ppi.y > 0 ? ppi.y : 96};
}

void TQMView::OverrideResolution(const PixelDensity* density) {
    if (density) DensityOverride() = *density;
    else DensityOverride().reset();
}

void TQMView::ReportReading(const wxString& path, std::uint64_t done, std::uint64_t size) {
    if (!openProgress_) {
        openProgress_ = std::make_unique<WindowBuildProgress>(
            GetFrame(), wxTheApp->GetAppDisplayName(),
            wxString::Format(_("Opening %s"), ToolkitFileName::ForDisplay(wxFileName(path).GetFullName())), 1);
        openProgress_->Phase(static_cast<std::size_t>(size), 0, ReadPart);
    }
    openProgress_->Reach(static_cast<std::size_t>(done));
}

bool TQMView::BuildDocumentWindows(bool newDiagram) {
    // The progress of reading the file, if it was long enough to show, goes on here.
    std::unique_ptr<WindowBuildProgress> progress = std::move(openProgress_);
    if (!document || !functionEditor) return true;
    if (!progress)
        progress = std::make_unique<WindowBuildProgress>(
            GetFrame(), wxTheApp->GetAppDisplayName(),
            wxString::Format(_("Opening %s"), document->GetUserReadableName()), 1);
    if (progress->Cancelled()) return false;
    // Reading the file replaced the document's function list since the view was made.
    functionList = document->Functions.get();
    document->Parser->SetFunctionList(functionList);
    TQMEdit& editor = *functionEditor;
    MyApp& app = wxGetApp();
    editor.Bind(wxEVT_RESIZEABLE_DESTROYED, &TQMView::OnPageWindowGone, this);
    editor.Enable(false);
    editor.SetSegmentStyles(static_cast<wchar_t>(app.LabelFontStyle),
                            static_cast<wchar_t>(app.CommentFontStyle), app.LabelFontColour,
                            app.CommentFontColour);
    editor.ClearAll();
    ApplyPageSettings(&editor, true, nullptr);
    const uint32_t flags = document->EditorFlags;
    editor.SetOption((flags & QMDaten::FractionDisplay) != 0, FractionView, true);
    editor.SetOption((flags & QMDaten::Brackets) != 0, ShowAllBrackets, true);
    editorFont = document->EditorFont;
    ApplyEditorFont(editor, editorFont);
    editor.SetZoom(ZoomFactor(document->Zoom));
    editor.SetOption((flags & QMDaten::MarkLabels) != 0, MarkLabels, true);
    // Filling the editor lays out every line, which for a long text is the longest part.
    progress->Phase(1, ReadPart, FillPart);
    RestoreEditorSelection(FillFunctionEditor(*progress));
    if (!progress->Step()) {
        editor.Enable(true);
        return false;
    }

    // Back to the top left, where the stored places are measured from.
    if ((document->ScrollPosY != 0 && editor.TopOffset() != 0) || editor.HorizontalOffset() != 0)
        editor.ScrollBy(-editor.HorizontalOffset(), 1 - editor.TopLine());
    // Horizontally the editor scrolls before the windows are placed, whatever the vertical
    // offset: their stored x is relative to the horizontally scrolled page.
    ScrollEditorTo(document->ScrollPosY == 0);

    if (!BuildStoredWindows(newDiagram, *progress)) {
        editor.Enable(true);
        return false;
    }
    // The progress holds the other windows disabled: it goes before the editor takes the keyboard.
    progress.reset();
    // The windows placed with the offset move with the text.
    if (document->ScrollPosY != 0) ScrollEditorTo(true);

    editor.SetOption((flags & QMDaten::HideDiags) != 0, HideDiags, false);
    editor.ClearChangedMarks();
    editor.Enable(true);
    editor.SetFocus();
    Icm::Post(*this, Icm::ClearModified());
    // Sent by the function editor: the catalogue opened with the document leaves it the keyboard.
    if (app.Options & OptFuncSelVisible) Icm::Post(*this, Icm::SelectFunction(), &editor);
    return true;
}

bool TQMView::BuildStoredWindows(bool newDiagram, WindowBuildProgress& progress) {
    DiagDataArrObj& diagrams = *document->Diagrams;
    const std::size_t total = static_cast<std::size_t>(diagrams.Count()) + document->Pictures->Count() +
                              document->EquationsWindows->Count();
    progress.Phase(total, FillPart, 100);
    // Each window added would otherwise have the editor measure all of them again; and while
    // the progress window is painted, the half-built page is not. Hidden, the page needs no
    // freezing, which each window would then inherit and give up again one by one at the end.
    struct Building {
        TQMView& view;
        explicit Building(TQMView& v) : view(v) {
            view.buildingWindows_ = true;
            view.functionEditor->BeginChildBatch();
            HideAndRelease(*view.functionEditor);
            view.functionEditor->HoldBackChildren(true);
        }
        ~Building() {
            view.functionEditor->HoldBackChildren(false);
            view.functionEditor->LetInChildrenInView();
            view.functionEditor->Show();
            view.buildingWindows_ = false;
            view.functionEditor->EndChildBatch();
        }
    };
    {
        Building building(*this);
        bool going = true;
        while (going && diagrams.Count() > 0) {
            diagrams.Select(0);
            BuildDiagramWindow(diagrams, true);
            diagrams.DeleteCurrent();
            going = progress.Step();
        }
        if (going && newDiagram) AddDefaultDiagram();
        for (PictureObj& entry : *document->Pictures) {
            if (!going) break;
            if (!entry.Data.empty()) BuildPictureWindow(entry);
            going = progress.Step();
        }
        // The records stay in the document; the next save replaces them with the windows' own.
        for (const EquationsObj& entry : *document->EquationsWindows) {
            if (!going) break;
            const wxRect r = PlaceOnPage(
                StoredPlace(entry.WinXPos, entry.WinYPos, entry.WinWidth, entry.WinHeight), true);
            EquationsContent content;
            content.text = entry.Equations.c_str();
            content.font = &entry.Font;
            content.flags = entry.Options;
            content.selection = std::make_pair(entry.SelStart, entry.SelEnd);
            content.scroll = std::make_pair(WindowPlacement::ToPixels(entry.ScrollPosX, Resolution().x),
                                            entry.ScrollPosY);
            CreateEquationsWindow(r.GetPosition(), r.GetSize(), content);
            going = progress.Step();
        }
        if (!going) return false;
    }
    // The function editor takes the keyboard once the document is open. Given to the diagram
    // first, it would bring that diagram into the toolkit's list ahead of the windows before it
    // on the page, to lie under them when they come into view.
    if (activeDiagram) MarkActiveDiagram(activeDiagram);
    RenumberChildren();
    return true;
}

std::wstring TQMView::FillFunctionEditor(WindowBuildProgress& progress) {
    if (!functionEditor || !document) return {};
    std::wstring text = FunctionEditorText::Build(*document->Functions);
    // Laid out in one go, a text this long keeps the program busy longer than the progress
    // may wait before it shows: it shows now, or nothing would be seen meanwhile.
    if (text.size() > LongFill) progress.ShowNow();
    functionEditor->InsertText(text.c_str(), false, false, false);
    return text;
}

void TQMView::RestoreEditorSelection(const std::wstring& text) {
    TQMEditSearch& editor = *functionEditor;
    const int32_t start = document->SelStart, end = document->SelEnd;
    const std::vector<unsigned> lineStarts = SelectionRestore::UsesLineStarts(start, end)
                                                 ? FunctionEditorText::LineStarts(text)
                                                 : std::vector<unsigned>();
    // Positions past the text's end go to its end in the editor, which finds the end in the same
    // walk over the lines as the positions.
    const TextSelection selection = SelectionRestore::Restore(
        start, end, document->Functions->Index(), lineStarts, std::numeric_limits<unsigned>::max());
    editor.SelectAndShowPosition(selection.start, selection.end, false, true);
}

void TQMView::ScrollEditorTo(bool vertical) {
    TQMEdit& editor = *functionEditor;
    const int dx = WindowPlacement::ToPixels(document->ScrollPosX, Resolution().x) - editor.HorizontalOffset();
    const int dLines = vertical ? document->ScrollLine - (editor.TopLine() - 1) : 0;
    if (dx != 0 || dLines != 0) editor.ScrollBy(dx, dLines);
}

wxRect TQMView::PlaceOnPage(const PlaceRect& stored, bool addScrollOffset) const {
    return ToRect(WindowPlacement::ToScreen(stored, document->ScrollPosY, addScrollOffset, Resolution()));
}

void TQMView::BuildDiagramWindow(DiagDataArrObj& diagrams, bool addScrollOffset) {
    if (!functionEditor || !document || diagrams.Count() == 0) return;
    DiagDataObj& entry = diagrams.Current();
    const wxRect r = PlaceOnPage(
        StoredPlace(entry.WinXPos, entry.WinYPos, entry.WinWidth, entry.WinHeight), addScrollOffset);
    auto* diagram = new TQMGraphControl(functionEditor, 0, entry, *document->Parser, r.GetPosition(),
                                        r.GetSize(), PictureStyle, "panel");
    TrackActiveDiagram(diagram);
    TakeEditorZoom(*diagram);
    if (buildingWindows_) return;
    SetActiveDiagram(diagram);
    RenumberChildren();
}

void TQMView::AddDefaultDiagram() {
    if (!document) return;
    MyApp& app = wxGetApp();
    DiagDataArrObj& diagrams = *document->Diagrams;
    diagrams.AppendNew();
    DiagDataObj& entry = diagrams.Current();
    for (PlotRec& plot : entry.Plot) {
        if (app.DiagFlags & DiagFrame) plot.Mode |= DiagObj::PlotFrame;
        if (app.DiagFlags & DiagEndValues) plot.Mode |= DiagObj::PlotEndValues;
        if (app.DiagFlags & DiagXValuesVert) plot.Mode |= DiagObj::PlotXValuesVert;
    }
    entry.Colour = app.DiagColour;
    BuildDiagramWindow(diagrams, false);
    document->Modify(true);
}

void TQMView::BuildPictureWindow(PictureObj& entry) {
    const wxRect r =
        PlaceOnPage(StoredPlace(entry.WinXPos, entry.WinYPos, entry.WinWidth, entry.WinHeight), true);
    wxPictureControl* picture;
    const wxString type = entry.Type.c_str();
    if (type == "XPM") {
        // Decoded when the picture is first drawn or stored: most pictures of a long page are
        // out of sight when it opens.
        auto xpm = std::make_shared<const std::vector<unsigned char>>(std::move(entry.Data));
        auto decode = [xpm] {
            const wxImage image = PictureXpm::Decode(xpm->data(), xpm->size());
            return image.IsOk() ? wxBitmap(image) : wxBitmap();
        };
        auto* bitmap = new TQMBitmapControl(functionEditor, 0, std::function<wxBitmap()>(std::move(decode)),
                                            r.GetPosition(), r.GetSize(), PictureStyle, "panel");
        bitmap->SetStoredForm({type, std::move(xpm)});
        picture = bitmap;
    } else if (type == "Dib") {
        picture = new TQMBitmapControl(functionEditor, 0, entry.Data.data(), entry.Data.size(),
                                       r.GetPosition(), r.GetSize(), PictureStyle, "panel");
    } else {
        picture = new TQMMetafileControl(functionEditor, 0, entry.Data.data(), entry.Data.size(),
                                         r.GetPosition(), r.GetSize(), PictureStyle, "panel");
    }
    entry.FreeData();
    picture->ClearBackground();
    TakeEditorZoom(*picture);
}

TQMEquationsControl* TQMView::CreateEquationsWindow(const wxPoint& pos, const wxSize& size,
                                                   const EquationsContent& content) {
    if (!functionEditor || !document) return nullptr;
    MyApp& app = wxGetApp();
    // A stored place may be anything; the toolkit takes a negative side for "choose yourself".
    const wxSize side(std::max(size.x, 0), std::max(size.y, 0));
    auto* window = new TQMEquationsControl(functionEditor, 0, pos, side, EquationsStyle,
                                           app.Winseparators ? &app.WinFormat : nullptr,
                                           (app.EditFlags & EditScrollTrack) != 0);
    TakeEditorZoom(*window);
    TQMChildEdit& pane = *window->Pane();
    pane.SetZoom(ZoomFactor(document->Zoom));
    if (content.font) ApplyEditorFont(pane, *content.font);
    pane.SetSegmentStyles(static_cast<wchar_t>(app.LabelFontStyle),
                          static_cast<wchar_t>(app.CommentFontStyle), app.LabelFontColour,
                          app.CommentFontColour);
    if (content.flags) {
        const uint32_t flags = static_cast<uint32_t>(*content.flags);
        pane.SetOption((flags & QMDaten::FractionDisplay) != 0, FractionView, true);
        pane.SetOption((flags & QMDaten::Brackets) != 0, ShowAllBrackets, true);
        pane.SetOption((flags & QMDaten::MarkLabels) != 0, MarkLabels, true);
        pane.SetOption(true, HideDiags, true);
    }
    if (content.text) pane.InsertText(content.text, false, true, false);
    if (content.selection)
        pane.SetSelection(static_cast<unsigned>(content.selection->first),
                          static_cast<unsigned>(content.selection->second), false);
    if (content.scroll) {
        // A stored line outside the text means its first or last line: a pane scrolled past
        // its text would look empty.
        const int32_t line = std::clamp<int32_t>(content.scroll->second, 0, std::max(pane.LineCount() - 1, 0));
        const int dx = content.scroll->first - pane.HorizontalOffset();
        const int dLines = line - pane.TopLine() + 1;
        if (dx != 0 || dLines != 0) pane.ScrollBy(dx, dLines);
    }
    ApplyPageSettings(&pane, true, nullptr);
    const EditorReset reset = EditorReset::For(EditorResetCause::NewEquationsEditor);
    pane.SetModified(reset.ModifiedAfter(pane.IsModified()));
    if (reset.restartUndo) pane.Undo().Reset();
    if (!buildingWindows_) RenumberChildren();
    return window;
}

void TQMView::AddPictureWindow(wxPictureControl& picture) {
    TakeEditorZoom(picture);
    RenumberChildren();
    if (document) document->Modify(true);
}

void TQMView::TakeEditorZoom(wxResizeableControl& window) const {
    const float zoom = functionEditor->AchievedScale();
    const wxRect r = window.GetRect();
    ZoomGeometry& geometry = window.GetZoomGeometry();
    geometry.Zoom = zoom;
    geometry.UnzoomedX = static_cast<int32_t>(r.x / zoom);
    geometry.UnzoomedY = static_cast<int32_t>(r.y / zoom);
    geometry.UnzoomedWidth = static_cast<int32_t>(r.width / zoom);
    geometry.UnzoomedHeight = static_cast<int32_t>(r.height / zoom);
    geometry.LastX = r.x;
    geometry.LastY = r.y;
    geometry.LastWidth = r.width;
    geometry.LastHeight = r.height;
}

void TQMView::SetActiveDiagram(wxWindow* diagram) {
    MarkActiveDiagram(diagram);
    if (functionEditor && diagram && wxWindow::FindFocus() != diagram) diagram->SetFocus();
}

void TQMView::MarkActiveDiagram(wxWindow* diagram) {
    TrackActiveDiagram(diagram);
    if (!functionEditor) return;
    for (wxWindow* child : functionEditor->GetChildren())
        if (auto* graph = dynamic_cast<TQMGraphControl*>(child)) graph->SetActive(child == diagram);
}

// Only the active diagram tells the view of its end: bound on each of thousands of diagrams, the
// view's list of connections would be searched once per binding.
void TQMView::TrackActiveDiagram(wxWindow* diagram) {
    if (diagram == activeDiagram) return;
    if (activeDiagram) activeDiagram->Unbind(wxEVT_DESTROY, &TQMView::OnDiagramDestroyed, this);
    activeDiagram = diagram;
    if (diagram) diagram->Bind(wxEVT_DESTROY, &TQMView::OnDiagramDestroyed, this);
}

void TQMView::OnDiagramDestroyed(wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == activeDiagram) activeDiagram = nullptr;
    event.Skip();
}

void TQMView::OnPageWindowGone(wxCommandEvent& event) {
    RenumberChildren();
    event.Skip();
}

TQMGraphControl* TQMView::ActiveGraphControl() const {
    return dynamic_cast<TQMGraphControl*>(activeDiagram);
}

int TQMView::DiagramWindowCount() const {
    if (!functionEditor) return 0;
    int n = 0;
    for (wxWindow* child : functionEditor->GetChildren())
        if (dynamic_cast<TQMGraphControl*>(child)) ++n;
    return n;
}

void TQMView::RenumberChildren() {
    if (!functionEditor) return;
    const EditorReset reset = EditorReset::For(EditorResetCause::Renumbering);
    functionEditor->SetModified(reset.ModifiedAfter(functionEditor->IsModified()));
    if (reset.restartUndo) functionEditor->Undo().Reset();
    std::vector<wxWindow*> children;
    std::vector<ChildKind> kinds;
    for (wxWindow* child : functionEditor->GetChildren()) {
        if (!child || child->IsTopLevel() || child->IsBeingDeleted()) continue;
        children.push_back(child);
        kinds.push_back(KindOf(*child));
    }
    const std::vector<ChildIds> ids = ChildNumbering::Number(kinds);
    for (size_t n = 0; n < children.size(); ++n) {
        if (ids[n].window != 0) children[n]->SetId(ids[n].window);
        if (ids[n].editor == 0) continue;
        if (TQMChildEdit* pane = static_cast<TQMEquationsControl*>(children[n])->Pane())
            pane->SetId(ids[n].editor);
    }
}

void TQMView::StoreViewState(DiagDataPtArrObj& diagrams) {
    if (!document || !functionEditor) return;
    TQMEdit& editor = *functionEditor;
    const PixelDensity density = Resolution();
    CollectFunctions(nullptr, true, nullptr);
    document->ScrollLine = editor.TopLine() - 1;
    unsigned start = 0;
    unsigned end = 0;
    editor.GetSelection(start, end);
    document->SelStart = static_cast<int32_t>(start);
    document->SelEnd = static_cast<int32_t>(end);
    // The offset by which the page was scrolled, which the windows moved with; a later layout
    // may measure the line a pixel apart.
    const int32_t lineTop = editor.TopOffset();
    document->ScrollPosX = WindowPlacement::ToUnits(editor.HorizontalOffset(), density.x);
    document->ScrollPosY = WindowPlacement::StoredScrollPosY(lineTop, density);

    const int options = editor.GetOptions();
    uint32_t& flags = document->EditorFlags;
    const auto set = [&flags](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    set(QMDaten::Brackets, options & ShowAllBrackets);
    set(QMDaten::FractionDisplay, options & FractionView);
    set(QMDaten::HideDiags, options & HideDiags);
    set(QMDaten::MarkLabels, options & MarkLabels);
    // The editor's flag goes before the file is written; the document keeps the change until
    // the save succeeded, so a failed write still leaves it modified.
    if (editor.IsModified()) document->Modify(true);
    const EditorReset reset = EditorReset::For(EditorResetCause::StoringViewState);
    editor.SetModified(reset.ModifiedAfter(editor.IsModified()));
    if (reset.restartUndo) editor.Undo().Reset();

    for (wxWindow* child : editor.GetChildren()) {
        if (auto* picture = dynamic_cast<wxPictureControl*>(child)) {
            PictureObj entry;
            if (!StorePicture(*picture, entry)) continue;
            const PlaceRect place = StoredPlaceOf(*picture, density);
            entry.WinXPos = place.x;
            entry.WinYPos = place.y;
            entry.WinWidth = place.width;
            entry.WinHeight = place.height;
            document->Pictures->AppendNew();
            document->Pictures->Current() = std::move(entry);
        } else if (auto* diagram = dynamic_cast<TQMGraphControl*>(child)) {
            DiagDataObj& data = diagram->DiagData;
            const PlaceRect place = StoredPlaceOf(*diagram, density);
            data.WinXPos = place.x;
            data.WinYPos = place.y;
            data.WinWidth = place.width;
            data.WinHeight = place.height;
            diagrams.AppendNew();
            diagrams.Current() = &data;
        } else if (auto* equations = dynamic_cast<TQMEquationsControl*>(child)) {
            document->EquationsWindows->AppendNew();
            StoreEquations(*equations, document->EquationsWindows->Current(), density);
        }
    }

    editorFont.Size = functionEditor->GetFont().GetPointSize();
    document->EditorFont = editorFont;
    int width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    bool landscape = false, colour = false;
    functionEditor->GetPageSettings(width, height, left, top, right, bottom, landscape, colour);
    document->PageLandscape = landscape ? 1 : 0;
}

// Bitmaps, and metafiles when the settings ask for it, are stored as XPM; other metafiles keep
// their own bytes. False when the picture holds nothing that could be stored.
bool TQMView::StorePicture(wxPictureControl& window, PictureObj& entry) const {
    // A picture as the file held it goes back as it came: encoding its bitmap again would
    // cost far more than the copy and could only lose what the bytes say.
    if (const auto* page = dynamic_cast<TQMBitmapControl*>(&window)) {
        const TQMBitmapControl::StoredForm& stored = page->GetStoredForm();
        if (stored.bytes && !stored.bytes->empty()) {
            entry.Type = stored.type.wc_str();
            entry.SetData(*stored.bytes);
            return true;
        }
    }
    wxImage image;
    if (auto* bitmap = dynamic_cast<wxBitmapControl*>(&window)) {
        if (bitmap->GetBitmap() && bitmap->GetBitmap()->IsOk())
            image = bitmap->GetBitmap()->ConvertToImage();
    } else if (auto* metafile = dynamic_cast<wxMetafileControl*>(&window)) {
        if (!(wxGetApp().Options & OptEmfFormat)) {
            entry.Type = window.GetTypeName().wc_str();
            std::vector<unsigned char> bytes(static_cast<size_t>(std::max(window.GetDataSize(), 0)));
            if (bytes.empty()) return false;
            bytes.resize(static_cast<size_t>(window.GetData(bytes.data(), static_cast<int>(bytes.size()))));
            entry.SetData(std::move(bytes));
            return entry.Size > 0;
        }
        const wxSize size = metafile->GetOriginalSize();
        if (size.x <= 0 || size.y <= 0) return false;
        wxBitmap drawn(size);
        {
            wxMemoryDC dc(drawn);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            metafile->GetMetafile().Play(dc, wxRect(size));
        }
        image = drawn.ConvertToImage();
    }
    return image.IsOk() && PictureXpm::Store(entry, image);
}

void TQMView::StoreEquations(TQMEquationsControl& window, EquationsObj& entry, PixelDensity density) {
    TQMChildEdit* pane = window.Pane();
    if (!pane) return;
    const int options = pane->GetOptions();
    uint32_t flags = static_cast<uint32_t>(entry.Options);
    const auto set = [&flags](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    set(QMDaten::MarkLabels, options & MarkLabels);
    set(QMDaten::FractionDisplay, options & FractionView);
    set(QMDaten::Brackets, options & ShowAllBrackets);
    entry.Options = static_cast<int32_t>(flags);
    window.GetText(entry.Equations);
    const PlaceRect place = StoredPlaceOf(window, density);
    entry.WinXPos = place.x;
    entry.WinYPos = place.y;
    entry.WinWidth = place.width;
    entry.WinHeight = place.height;
    ReadWindowFont(*pane, entry.Font);
    unsigned start = 0;
    unsigned end = 0;
    pane->GetSelection(start, end);
    entry.SelStart = static_cast<int32_t>(start);
    entry.SelEnd = static_cast<int32_t>(end);
    entry.ScrollPosX = WindowPlacement::ToUnits(pane->HorizontalOffset(), density.x);
    entry.ScrollPosY = pane->TopLine() - 1;
}

void TQMView::ResetUndo() {
    if (!functionEditor) return;
    const EditorReset reset = EditorReset::For(EditorResetCause::UndoReset);
    const auto restart = [&reset](TQMEdit& editor) {
        editor.SetModified(reset.ModifiedAfter(editor.IsModified()));
        if (reset.restartUndo) editor.Undo().Reset();
    };
    restart(*functionEditor);
    for (wxWindow* child : functionEditor->GetChildren())
        if (auto* equations = dynamic_cast<TQMEquationsControl*>(child))
            if (TQMChildEdit* pane = equations->Pane()) restart(*pane);
    // The document's own flag went first; the editor's only now.
    ShowModifiedMark();
}

void TQMView::ReadWindowFont(wxWindow& window, FontRec& font) const {
    const wxFont wxfont = window.GetFont();
    const std::wstring face = wxfont.GetFaceName().ToStdWstring().substr(0, FaceNameLimit);
    SetFixedText(font.FaceName, face.c_str());
    font.Size = wxfont.GetPointSize();
    font.Style = (wxfont.GetWeight() == wxFONTWEIGHT_BOLD ? 1 : 0) |
                 (wxfont.GetStyle() == wxFONTSTYLE_ITALIC ? 2 : 0) | (wxfont.GetUnderlined() ? 4 : 0);
    const wxColour colour = window.GetForegroundColour();
    font.Color = colour.IsOk() ? static_cast<uint32_t>(colour.Red() | (colour.Green() << 8) |
                                                       (colour.Blue() << 16))
                               : 0;
}

void TQMView::ApplyEditorFont(TQMEdit& editor, const FontRec& font) const {
    const int32_t size = ClampFontSize(font.Size);
    wxFont chosen(size > 0 ? size : 12, wxFONTFAMILY_ROMAN,
                  (font.Style & 2) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                  (font.Style & 1) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, (font.Style & 4) != 0,
                  wxString(font.FaceName));
    // A negative size is a character height in pixels.
    if (size < 0) chosen.SetPixelSize(wxSize(0, -size));
    editor.SetFont(chosen);
}
