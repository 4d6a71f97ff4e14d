// Keys, focus, mouse cursor, context menus, double clicks and the undo commands of a diagram
// window (part of TQMGraphControl).

#include "controls/DeleteWindowRequest.h"
#include "controls/MyMacroRecorder.h"
#include "diagram/TextAlignObj.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphControl.h"
#include "expr/QMSettings.h"
#include "platform/gui/PopupCommand.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <memory>

namespace {

// Added to the last drag point for each arrow key press: with that point at (100, 80), Left gives
// (95, 80) and Down gives (100, 85).
constexpr int KeyStep = 5;

}  // namespace

bool TQMGraphControl::HasFocusNow() const { return FindFocus() == this; }

// ---- keys ----

void TQMGraphControl::OnKeyDown(wxKeyEvent& event) {
    // Combinations with Alt go straight on to the toolkit, without touching the drag or the trace
    // readout.
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    bool passOn = false;
    const int code = event.GetKeyCode();
    // The drag's own mode counts only while it is tracking; otherwise Body is used, so a mode left
    // over from a finished drag cannot turn an arrow key into a legend or label move.
    const int mode = drag_.Tracking() ? drag_.Mode() : DiagramDrag::Body;
    const bool keyboardMove = mode == DiagramDrag::DragLegend || mode == DiagramDrag::DragLabel;
    int dx = 0, dy = 0;
    switch (code) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: dx = -KeyStep; break;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: dx = KeyStep; break;
    case WXK_UP: case WXK_NUMPAD_UP: dy = -KeyStep; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: dy = KeyStep; break;
    default: break;
    }
    switch (code) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
        // Enter commits a legend or label move and Escape ends it without committing. With no such
        // move under way the key is passed on.
        if (keyboardMove)
            EndKeyboardMove(code != WXK_ESCAPE);
        else
            passOn = true;
        // A mouse drag other than a move keeps running; an idle window goes back to the body.
        if (!drag_.Tracking()) {
            drag_.Cancel();
            MirrorDrag();
        }
        InvalidateLayout();
        break;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // Plain Delete works on the current graph as long as there is one. With Ctrl held, or with
        // no graphs in the diagram, the same key asks for the whole window to be deleted.
        if (!event.ControlDown() && DiagData.Graphs.HasGraphs()) {
            DeleteGraphsWithUndo(false);
            CurrentMacroRecorder().AddCommand(L"CMD_DELETEGRAPH", GetId());
        } else {
            RequestDeletion();
        }
        break;
    case WXK_LEFT: case WXK_NUMPAD_LEFT:
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT:
    case WXK_UP: case WXK_NUMPAD_UP:
    case WXK_DOWN: case WXK_NUMPAD_DOWN: {
        if (event.ControlDown()) {
            // The base moves the window by a pixel; undo takes the step back.
            PushDiagramUndo(UndoPartSettings);
            // The break skips the SetLast call below, so a window step leaves the drag point where
            // it was; passing the key on is what lets the base class do the move.
            passOn = true;
            break;
        }
        const wxPoint q(drag_.Last().x + dx, drag_.Last().y + dy);
        // A legend or label move under way takes the arrow key first. Otherwise left and right
        // step the trace cursor, and up and down change the selected graph, or the diagram with
        // Shift. A label move without a SelectedLabel is treated like no move at all.
        if (mode == DiagramDrag::DragLegend) {
            TrackLegendMove(q, false, false);
        } else if (mode == DiagramDrag::DragLabel && SelectedLabel) {
            TrackLabelMove(q, false, false);
        } else if (dx != 0) {
            MoveTraceCursor(dx < 0 ? QMDiagObj::StepPrevious : QMDiagObj::StepNext);
        } else {
            StepSelection(dy < 0, event.ShiftDown());
        }
        // The point moves on with each step so that presses add up: three times Right from x = 100
        // tracks 105, 110 and 115.
        drag_.SetLast({q.x, q.y});
        MirrorDrag();
        break;
    }
    // The digit codes arrive when Num Lock is on; with it off the same keys come in as the numpad
    // arrows handled above and move by a single step.
    case WXK_NUMPAD4:
        MoveTraceCursor(QMDiagObj::StepTenBack);
        break;
    case WXK_NUMPAD6:
        MoveTraceCursor(QMDiagObj::StepTenOn);
        break;
    default:
        passOn = true;
        break;
    }
    ShowTraceReadout();
    if (passOn) event.Skip();
}

// Up and down choose the neighbouring graph; with Shift they choose the first or the second
// diagram instead. Both need the layout metrics, so these are computed before the branch.
void TQMGraphControl::StepSelection(bool up, bool shift) {
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        if (shift) {
            // Down leads to the second diagram only while that one is shown; in any other case the
            // index stays 0.
            const uint8_t index = up || !SecondDiagramOn() ? 0 : 1;
            SelectDiagramAt(wxPoint(), dc, true, &index);
            return;
        }
        dc.SetFont(LegendFont);
        const int position = DiagData.Graphs.Graphs().Index();
        // The markers are hidden before the selection changes and shown after it, so that hiding
        // still works on the graph they were shown for.
        ShowMarkers(false, dc);
        // Index() counts from 0 but SelectGraph takes a number from 1. From index 2 (graph 3), up
        // passes 2 and down passes 4.
        SelectGraph(up ? position : position + 2, dc);
        ShowMarkers(true, dc);
        // Read back from the list instead of being taken from the requested number, so AkGraph
        // follows the graph that is really current after a step at either end.
        DiagData.AkGraph = DiagData.Graphs.Graphs().Index() + 1;
        dc.SetNullFont();
    });
    InvalidateGraphs();
}

// Finishes a move at the point last reached, without a further step. The caller must make sure
// that a legend or label move is running, since a mode other than DragLegend is handled as a label
// move.
void TQMGraphControl::EndKeyboardMove(bool commit) {
    const wxPoint last(drag_.Last().x, drag_.Last().y);
    if (drag_.Mode() == DiagramDrag::DragLegend)
        TrackLegendMove(last, true, commit);
    else
        TrackLabelMove(last, true, commit);
    // The drag is cancelled only after the tracking call, because the branch above still needs its
    // mode. MirrorDrag follows each direct change to drag_ in these handlers.
    drag_.Cancel();
    MirrorDrag();
    // The toolkit does not allow releasing a mouse that was not captured, and a move steered by
    // keys may have no capture.
    if (HasCapture()) ReleaseMouse();
}

// Called before labels are deleted or exchanged by undo, so that no move goes on with a label that
// has gone. Drags of other kinds are left running.
void TQMGraphControl::EndLabelMoveFirst() {
    if (drag_.Tracking() && drag_.Mode() == DiagramDrag::DragLabel) StopDrag(false);
}

// ---- graphs and deletion ----

bool TQMGraphControl::DeleteGraphs(bool all) {
    GraphManagerObj& graphs = DiagData.Graphs;
    // An empty diagram counts as success. False is kept for a declined question, which
    // DeleteGraphsWithUndo answers by dropping its new undo state.
    if (!graphs.HasGraphs()) return true;
    // The question appears only if warnings are switched on and no undo states are kept, that is,
    // when the deletion really is final.
    if (GetDiagramServices().DeleteWarning() && Settings().UndoCount == 0) {
        const wxString text = all ? _("Delete all graphs in diagram ? \n\nThis command cannot be undone !")
                                  : _("Delete current graph ? \n\nThis command cannot be undone !");
        // Declined, the diagram stays exactly as it was: no range renewal, no modified mark.
        if (GetDiagramServices().ShowMessage(text, "Quarvelmatix", wxYES_NO | wxICON_QUESTION) != wxYES)
            return false;
    }
    if (all) {
        graphs.DeleteAll();
        // The list keeps the last working copy; none of its points may be drawn, traced or
        // copied again.
        graphs.WorkingGraph().SetPointCount(0);
    } else {
        SelectedDiag().DeleteCurrentGraph();
    }
    AfterGraphsDeleted();
    return true;
}

// Common ending for both ways of deleting: through DeleteGraphs, and by moving the graphs into the
// undo state. AutoAdjustRanges calls GraphsChanged itself, so the other branch has to call it
// directly.
void TQMGraphControl::AfterGraphsDeleted() {
    if (DiagData.AutoMode > 0)
        AutoAdjustRanges();
    else
        GraphsChanged();
    // AkGraph counts graphs from 1, as StepSelection stores it, so 0 names none of them.
    DiagData.AkGraph = 0;
    NotifyModified();
}

void TQMGraphControl::DeleteGraphsWithUndo(bool all) {
    // Where a state is kept no question is asked, and all graphs can move into the state
    // instead of being copied there first.
    if (all && DiagData.Graphs.HasGraphs() && Undo.PushTakingGraphs()) {
        // The graphs already sit in the undo state here. DeleteGraphs would find nothing and
        // return early, so the follow-up work is done directly.
        AfterGraphsDeleted();
        return;
    }
    const bool pushed = Undo.PushDiagramUndo(UndoPartData);
    // Dropping depends on `pushed`: if no state was stored, DropLatest would hit an older one that
    // belongs to another command.
    if (!DeleteGraphs(all) && pushed) Undo.DropLatest();
}

// While a context menu is open the wish is only noted, since the code that opened the menu still
// uses this window when the menu closes. OnRightUp picks the note up afterwards.
void TQMGraphControl::RequestDeletion() {
    if (MenuActive) {
        DeletePending = true;
        return;
    }
    DeleteWindowRequest::Post(*this);
}

void TQMGraphControl::OnDeleteDiagram(wxCommandEvent&) { RequestDeletion(); }

// ---- focus ----

void TQMGraphControl::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    // A window that is already selected needs no second round of raising, selecting and notifying.
    if (Selected) return;
    Raise();
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        dc.SetFont(LegendFont);
        // Makes the graph remembered in AkGraph current again. The legend font is set just for
        // this step and taken out of the painter afterwards.
        SelectGraphNumber(DiagData.AkGraph, dc);
        dc.SetNullFont();
    });
    const QMDiagObj& d = SelectedDiag();
    if (d.TraceMarker.IsVisible() || d.RefMarker.IsVisible()) ShowTraceReadout();
    NotifyActiveDiagram();
    // Selected, with the handles; the focus frame and the current graph's item come with the
    // next rendering.
    ShowHandles(true);
    InvalidateGraphs();
}

void TQMGraphControl::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // Counterpart of the check in OnSetFocus: without a selection there are no handles or markers
    // to take away.
    if (!Selected) return;
    ShowHandles(false);
    WithOverlayPainter([&](DCPainter& dc) {
        ComputeLayoutMetrics(dc, 0, 0);
        QMDiagObj& d = SelectedDiag();
        // The readout is brought up to date before the trace markers of both diagrams are hidden.
        // The reference markers are not touched here.
        d.UpdateReadout(true);
        ShowTraceReadout();
        Diagram1.TraceMarker.Hide(dc);
        Diagram2.TraceMarker.Hide(dc);
    });
    InvalidateGraphs();
}

// ---- cursor ----

wxRect TQMGraphControl::TitleBox(int index) {
    // The title is centred over the plot area and anchored a quarter of its height above the top
    // edge. With Left 50, Right 250, Top 40 and a height of 20 the anchor is (150, 35), which
    // GetAlignedOrigin turns into the box's origin.
    const QMDiagObj& d = index == 1 ? Diagram2 : Diagram1;
    const TextAlignObj& t = d.Title;
    const int col = d.Left + (d.Right - d.Left) / 2;
    const int row = d.Top - t.Height / 4;
    const PaintPoint origin = t.GetAlignedOrigin(col, row);
    return {origin.x, origin.y, t.BoxWidth(), t.BoxHeight()};
}

// Returns either a stock cursor number or one of the window's own kinds (arrow, hand, cross). The
// order of the tests is the priority: a handle wins over a function menu entry, that over a label,
// then the title, and the plot area comes last.
int TQMGraphControl::CursorKind(const wxPoint& p) {
    if (MenuActive) return CursorArrow;
    if (!Selected) return wxCURSOR_SIZING;
    const int h = HitTestHandle(p.x, p.y);
    switch (h) {
    // Opposite handles share a cursor: 0 and 1 resize vertically, 2 and 3 horizontally, 4 with 7
    // and 5 with 6 along the two diagonals.
    case 0: case 1: return wxCURSOR_SIZENS;
    case 2: case 3: return wxCURSOR_SIZEWE;
    case 4: case 7: return wxCURSOR_SIZENWSE;
    case 5: case 6: return wxCURSOR_SIZENESW;
    default: break;
    }
    const int n = FunctionMenu.HitTest(p.x, p.y);
    // The selector and a running drag are tested before the general case, so neither of them shows
    // the hand.
    if (n == FunkMenueObj::HitSelector || TrackedHandle != DiagramDrag::Body) return wxCURSOR_SIZING;
    if (n >= 0) return CursorHand;
    if (HitTestLabel(p.x, p.y) != 0) return wxCURSOR_SIZING;
    if (TitleBox(0).Contains(p) || (SecondDiagramOn() && TitleBox(1).Contains(p))) return CursorHand;
    if (Diagram1.Contains(p.x, p.y) || (SecondDiagramOn() && Diagram2.Contains(p.x, p.y)))
        return GetDiagramServices().IsZoomInToolChecked() ? wxCURSOR_MAGNIFIER : CursorCross;
    return wxCURSOR_SIZING;
}

void TQMGraphControl::OnSetCursor(wxSetCursorEvent& event) {
    const wxPoint p(event.GetX(), event.GetY());
    const int kind = CursorKind(p);
    wxCursor* own = kind == CursorHand ? HandCursor() : kind == CursorCross ? CrossCursor() : nullptr;
    if (kind == CursorArrow) {
        cursor_ = wxNullCursor;
        // cursor_ no longer holds a stock shape, so the remembered kind must go too. Otherwise
        // moving from a sizing area to the hand and back would find the kind unchanged and keep
        // the hand.
        CursorId = NoStockCursor;
    } else if (own) {
        cursor_ = *own;
        CursorId = NoStockCursor;
    } else if (kind != CursorId) {
        // Without the window's own cursors (a window made without a parent) the hand and the
        // crosshair fall back to stock shapes.
        const wxStockCursor stock = kind == CursorHand    ? wxCURSOR_HAND
                                    : kind == CursorCross ? wxCURSOR_CROSS
                                                          : static_cast<wxStockCursor>(kind);
        cursor_ = wxCursor(stock);
        // Remembering the kind spares building a new cursor on each mouse move over the same area.
        CursorId = kind;
    }
    event.SetCursor(cursor_);
}

// ---- context menus and double clicks ----

void TQMGraphControl::DoPopupMenu(wxMenu& menu, const wxPoint& at) { PopupMenuThenRun(*this, menu, at); }

// Takes ownership of the menu and frees it after use; a null menu is accepted and does nothing.
void TQMGraphControl::PopupAndDelete(wxMenu* menu, const wxPoint& at) {
    std::unique_ptr<wxMenu> owned(menu);
    if (!owned) return;
    // While this is set, CursorKind answers with the arrow and RequestDeletion postpones the
    // deletion.
    MenuActive = true;
    DoPopupMenu(*owned, at);
    MenuActive = false;
}

namespace {

// The sub-menu of `menu` that holds the item `id`, taken out of its parent: the toolkit pops
// up only a menu of its own, never one that still hangs in another menu.
std::unique_ptr<wxMenu> TakeSubMenuHolding(wxMenu& menu, int id) {
    for (wxMenuItem* item : menu.GetMenuItems()) {
        wxMenu* sub = item->GetSubMenu();
        if (!sub) continue;
        // FindChildItem looks only at direct entries, so deeper levels are reached by the
        // recursion below.
        if (!sub->FindChildItem(id)) {
            if (auto deeper = TakeSubMenuHolding(*sub, id)) return deeper;
            continue;
        }
        // Remove hands the item over to the caller, and the holder deletes it on return. The
        // function returns right away, so the loop never goes on over the changed item list.
        std::unique_ptr<wxMenuItem> holder(menu.Remove(item));
        // A menu item deletes its sub-menu with itself, so the link is cut before the sub-menu
        // gets its new owner.
        holder->SetSubMenu(nullptr);
        return std::unique_ptr<wxMenu>(sub);
    }
    return nullptr;
}

}  // namespace

void TQMGraphControl::OnRightUp(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    StopDrag(true);
    const int n = FunctionMenu.HitTest(p.x, p.y);
    if (n >= 0) {
        // The graph under the pointer is selected first, so that the commands of the menu act on
        // it.
        WithOverlayPainter([&](DCPainter& dc) {
            ComputeLayoutMetrics(dc, 0, 0);
            SelectGraphAtPoint(dc, p.x, p.y);
        });
        InvalidateGraphs();
        std::unique_ptr<wxMenu> diagramMenu(GetDiagramServices().LoadDiagramMenu(false));
        std::unique_ptr<wxMenu> graphMenu =
            diagramMenu ? TakeSubMenuHolding(*diagramMenu, XRCID("CMD_DELETEGRAPH")) : nullptr;
        if (!graphMenu) {
            GetDiagramServices().ShowMessage(_("Graph Menu not found !"), wxMessageBoxCaptionStr,
                                             wxOK | wxCENTRE);
            return;
        }
        MenuActive = true;
        DoPopupMenu(*graphMenu, p);
        MenuActive = false;
    } else if (SelectLabel(HitTestLabel(p.x, p.y)) && HasFocusNow()) {
        // SelectLabel runs before the focus test, so a label that was hit becomes the selected one
        // even if the window lacks the focus; then no menu opens and the event is passed on.
        InvalidateGraphs();
        PopupAndDelete(wxXmlResource::Get()->LoadMenu("menuLabel"), p);
    } else if (HasFocusNow()) {
        WithOverlayPainter([&](DCPainter& dc) {
            ComputeLayoutMetrics(dc, 0, 0);
            SelectDiagramAt(p, dc, true, nullptr);
        });
        wxMenu* menu = GetDiagramServices().LoadDiagramMenu(true);
        if (menu) {
            for (const char* name : {"CMD_DIAGPROPMENU", "CMD_MARKMENU"})
                if (wxMenuItem* item = menu->FindChildItem(XRCID(name))) menu->Destroy(item);
        }
        PopupAndDelete(menu, p);
    } else {
        event.Skip();
    }
    // All menus are closed and MenuActive is false again, so a deletion chosen in a menu can now
    // be posted.
    if (DeletePending) {
        DeletePending = false;
        RequestDeletion();
    }
}

void TQMGraphControl::OnLeftDClick(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    const int n = FunctionMenu.HitTest(p.x, p.y);
    StopDrag(true);
    if (n >= 0) {
        OnGraphOptions();
        return;
    }
    if (SelectLabel(HitTestLabel(p.x, p.y))) {
        EditLabel(SelectedLabel, nullptr);
        return;
    }
    // Both edges count as inside, and the first diagram is asked first, so it wins where the outer
    // rectangles meet.
    for (int i = 0; i < (SecondDiagramOn() ? 2 : 1); ++i) {
        QMDiagObj& d = i == 0 ? Diagram1 : Diagram2;
        const OuterRectRec& r = d.OuterRect;
        if (r.Left <= p.x && p.x <= r.Right && r.Top <= p.y && p.y <= r.Bottom) {
            EditDiagramProperties(TitleBox(i).Contains(p) ? 1 : 0, d.HitTestYAxis(p.x, p.y));
            return;
        }
    }
}

// ---- undo ----

void TQMGraphControl::UndoRedo(bool redo) {
    // A label move ends before the labels are exchanged: its label may go.
    EndLabelMoveFirst();
    Undo.UndoRedo(redo);
}

void TQMGraphControl::AfterUndoRedo() {
    // The pointer leads into the label list, whose labels undo may have replaced.
    SelectedLabel = nullptr;
    // The graph manager keeps its own copy of the post processor setting.
    DiagData.Graphs.PostProcMode = static_cast<uint32_t>(DiagData.PostProc);
    // The first diagram is there in every state, whereas the restored one may have the second
    // switched off.
    SetSelectedDiagram(0, true);
    AutoAdjustRanges();
    GraphsChanged();
}

// Adding the scroll offset makes the place independent of scrolling: a window at x = 20 on a page
// scrolled by 300 is stored as 320. Without a parent the place comes back with `set` not raised.
WindowPlace TQMGraphControl::PagePlace() {
    WindowPlace place;
    if (!GetParent()) return place;
    const wxRect r = GetRect();
    const wxPoint offset = GetDiagramServices().PageScrollOffset(*GetParent());
    place.x = r.x + offset.x;
    place.y = r.y + offset.y;
    place.width = r.width;
    place.height = r.height;
    place.zoom = GetZoomGeometry().Zoom;
    place.set = true;
    return place;
}

void TQMGraphControl::MoveToPagePlace(const WindowPlace& place) {
    // A zoom of 0 or less would spoil the division below, so such a place is ignored.
    if (!GetParent() || place.zoom <= 0) return;
    // The page may have been zoomed since the place was stored.
    const float scale = GetZoomGeometry().Zoom / place.zoom;
    const auto zoomed = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const wxPoint offset = GetDiagramServices().PageScrollOffset(*GetParent());
    // Reverses PagePlace: a stored x of 320 with the zoom doubled since and a scroll offset of 300
    // gives 640 - 300 = 340. The flag is needed because -1 is a real coordinate on a scrolled
    // page, while SetSize would otherwise read it as "keep the current value".
    SetSize(zoomed(place.x) - offset.x, zoomed(place.y) - offset.y, zoomed(place.width), zoomed(place.height),
            wxSIZE_ALLOW_MINUS_ONE);
    Refresh();
}

void TQMGraphControl::OnUndo(wxCommandEvent&) { UndoRedo(false); }
void TQMGraphControl::OnRedo(wxCommandEvent&) { UndoRedo(true); }

void TQMGraphControl::OnUpdateUndo(wxUpdateUIEvent& event) {
    // The command is open only to the diagram window that has the focus, as each one has its own
    // undo list.
    event.Enable(HasFocusNow() && Undo.CanUndo());
}

void TQMGraphControl::OnUpdateRedo(wxUpdateUIEvent& event) {
    event.Enable(HasFocusNow() && Undo.CanRedo());
}
