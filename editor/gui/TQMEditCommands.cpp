// The editor's menu commands and their update-UI rules, the replay of its macro commands, and
// the hook that records the commands it handles.

#include "controls/MacroText.h"
#include "controls/MyMacroRecorder.h"
#include "editor/PlaybackBounds.h"
#include "editor/gui/EditServices.h"
#include "editor/gui/TQMEdit.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>

#include <algorithm>
#include <string>

// Menu events and replayed macro commands both arrive here as wx events and end in shared
// operations such as FormatSelection, SetOption and InsertText. ProcessEvent wraps the dispatch,
// and TryAfter tells it through recordedEvent_ and climbed_ whether the event went beyond this
// editor's own tables, which decides whether it is recorded. The update-UI handlers derive menu
// state from focus, selection, option bits and the undo position. The playback handlers read their
// attributes from the node attached to the event and bound them before touching the text or a
// window.
const wchar_t* const TQMEdit::FontHeights[16] = {L"8",  L"9",  L"10", L"11", L"12", L"14",
                                                 L"16", L"18", L"20", L"22", L"24", L"26",
                                                 L"28", L"36", L"42", L"71"};

namespace {

// The node travels as untyped client data, so the cast relies on the sender having attached a
// QMXmlNode. Callers return when it is null.
QMXmlNode* PlayedCommand(wxCommandEvent& event)
{
    return static_cast<QMXmlNode*>(event.GetClientData());
}

} // namespace

// Recording

bool TQMEdit::ProcessEvent(wxEvent& event)
{
    // An event the editor records is recorded once, by the editor whose own tables handled it:
    // not again by an editor it climbed through, nor by the editor it climbed to.
    if (event.GetEventType() != wxEVT_MENU || recordedEvent_ == &event ||
        mode_ == EditMode::DialogEditor)
        return TQMTextCalc::ProcessEvent(event);
    // Handling one command can dispatch another menu event to this editor, so the outer event's
    // state is kept and put back afterwards.
    const wxEvent* previousEvent = recordedEvent_;
    const bool previousClimbed = climbed_;
    recordedEvent_ = &event;
    climbed_ = false;
    const int id = GetId();
    // A command that climbed on may close the document and so delete this editor.
    wxWeakRef<TQMEdit> alive(this);
    const bool handled = TQMTextCalc::ProcessEvent(event);
    // Once the editor is deleted, no member may be touched: the saved state is not restored and
    // nothing is recorded.
    if (!alive) return handled;
    // A true result alone does not show who handled the event: a parent may have done so after
    // TryAfter passed it on. In that case climbed_ is set and this editor records nothing.
    const bool here = handled && !climbed_;
    recordedEvent_ = previousEvent;
    climbed_ = previousClimbed;
    if (here) CurrentMacroRecorder().RecordMenuEvent(event, id);
    return handled;
}

// wxWidgets calls this when the editor's own handlers have not consumed the event, before offering
// it to the parent. Comparing addresses keeps other events sent during the command from marking it
// as climbed.
bool TQMEdit::TryAfter(wxEvent& event)
{
    if (&event == recordedEvent_) climbed_ = true;
    return TQMTextCalc::TryAfter(event);
}

// Menu commands

void TQMEdit::OnSelectAll(wxCommandEvent&) { SetSelection(0, GetTextLength(), true); }
void TQMEdit::OnUndo(wxCommandEvent&) { UndoRedo(false); }
void TQMEdit::OnRedo(wxCommandEvent&) { UndoRedo(true); }
// The style codes pass 0 as second argument; code 0x40, used for font heights, passes the point
// size there.
void TQMEdit::OnFontBold(wxCommandEvent&) { FormatSelection('1', 0); }
void TQMEdit::OnFontItalic(wxCommandEvent&) { FormatSelection('2', 0); }
void TQMEdit::OnFontUnderline(wxCommandEvent&) { FormatSelection('4', 0); }
// The option takes the check state carried by the event instead of flipping the bit, so repeating
// the same event leaves the same setting.
void TQMEdit::OnFractionView(wxCommandEvent& event) { SetOption(event.IsChecked(), FractionView, true); }
void TQMEdit::OnShowAllBrackets(wxCommandEvent& event) { SetOption(event.IsChecked(), ShowAllBrackets, true); }
void TQMEdit::OnHideDiags(wxCommandEvent& event) { SetOption(event.IsChecked(), HideDiags, true); }
void TQMEdit::OnMarkLabels(wxCommandEvent& event) { SetOption(event.IsChecked(), MarkLabels, true); }

// Finds the exact table entry to preselect: 12 gives index 4, while 13 is not listed and falls
// back to index 0, the entry "8".
int TQMEdit::FontHeightChoice(int pointSize)
{
    const std::wstring wanted = std::to_wstring(pointSize);
    for (int i = 0; i < 16; ++i)
        if (wanted == FontHeights[i]) return i;
    return 0;
}

void TQMEdit::OnFontHeight(wxCommandEvent&)
{
    wxArrayString choices;
    for (const wchar_t* height : FontHeights) choices.Add(height);
    wxSingleChoiceDialog dialog(EditServices::Current().TopWindow(),
                                _("Font height for selected text :"), "Quarvelmatix", choices);
    dialog.SetSelection(FontHeightChoice(metrics_.pointSize));
    if (dialog.ShowModal() != wxID_OK) return;
    const int index = dialog.GetSelection();
    if (index < 0 || index >= 16) return;
    const wxString chosen = FontHeights[index];
    long size = 0;
    if (!chosen.ToLong(&size) || size <= 0) return;
    FormatSelection(0x40, static_cast<int>(size));
    // The chosen height is stored under "points", the attribute PlayFontHeight reads, so that
    // handler can apply it without opening the dialog.
    if (MacroRecording())
        if (QMXmlNode* command = CurrentMacroRecorder().AddCommand(L"CMD_FONTHEIGHT", GetId()))
            command->AddProperty(L"points", chosen.wc_str());
}

// Update-UI rules

void TQMEdit::UpdateSelectionUI(wxUpdateUIEvent& event)
{
    // Copy stays enabled without a selection: it then copies the caret line's picture (and a
    // disabled Copy would also silence Ctrl+C for a page window that has the focus).
    event.Enable(event.GetId() == wxID_COPY || !selection_.IsEmpty());
}
void TQMEdit::UpdateFocusUI(wxUpdateUIEvent& event) { event.Enable(Focused()); }

void TQMEdit::UpdateFontUI(wxUpdateUIEvent& event)
{
    bool enable = false;
    if (Focused()) {
        lines_.Select(selection_.end.line);
        const BruchType& line = lines_.Current();
        // Only the line holding the selection's end is examined, even when the selection spans
        // several lines.
        enable = line.textLine && line.text.Length() > 0;
    }
    event.Enable(enable);
}

void TQMEdit::UpdateFractionViewUI(wxUpdateUIEvent& event)
{
    event.Enable(Focused());
    event.Check((options_ & FractionView) != 0);
}

void TQMEdit::UpdateShowAllBracketsUI(wxUpdateUIEvent& event)
{
    const bool fractions = (options_ & FractionView) != 0;
    event.Enable(Focused() && fractions);
    // With fraction view off the item appears unchecked, although the ShowAllBrackets bit keeps
    // its value and shows again once fractions return.
    event.Check(fractions && (options_ & ShowAllBrackets) != 0);
}

void TQMEdit::UpdateHideDiagsUI(wxUpdateUIEvent& event)
{
    event.Enable(Focused() && mode_ == EditMode::FunctionEditor);
    event.Check((options_ & HideDiags) != 0);
}

void TQMEdit::UpdateMarkLabelsUI(wxUpdateUIEvent& event)
{
    event.Enable(Focused() && (options_ & FractionView) != 0);
    event.Check((options_ & MarkLabels) != 0);
}

void TQMEdit::UpdateUndoUI(wxUpdateUIEvent& event)
{
    // The index marks the place in the undo list. With three entries, index 0 offers only redo,
    // index 1 both and index 2 only undo.
    event.Enable(Focused() && undo_.CurrentIndex() > 0);
}

void TQMEdit::UpdateRedoUI(wxUpdateUIEvent& event)
{
    event.Enable(Focused() && undo_.CurrentIndex() < undo_.Count() - 1);
}

// Playback. Played commands come from macro files: every position is kept to the text and
// every count bounded.

TextPos TQMEdit::ClampToText(int column, int line)
{
    // The line is bounded first because the column limit is that line's visible length. The chosen
    // line stays selected in lines_ afterwards.
    line = PlaybackBounds::Line(line, LineCount());
    lines_.Select(line);
    return TextPos{PlaybackBounds::Column(column, static_cast<int>(lines_.Current().text.VisibleLength())),
                   line};
}

void TQMEdit::PlaySetSelection(wxCommandEvent& event)
{
    QMXmlNode* command = PlayedCommand(event);
    if (!command) return;
    int values[4] = {0, 0, 0, 0};
    const wchar_t* names[4] = {L"startx", L"starty", L"endx", L"endy"};
    bool any = false;
    // Unlike ||, the |= evaluates every call, so all four attributes are read even after one is
    // found. Those not found keep 0, and if none is found the selection stays as it was.
    for (int i = 0; i < 4; ++i)
        any |= MyMacroRecorder::GetIntAttribute(command->GetProperties(), names[i], values[i], 0,
                                                MaxMacroTextPosition);
    if (!any) return;
    const TextPos anchor = ClampToText(values[0], values[1]);
    const TextPos caret = ClampToText(values[2], values[3]);
    selection_.Set(anchor, caret, false);
    lines_.Select(caret.line);
    if (IsShown()) ScrollCaretIntoView();
    RefreshAll(true);
}

void TQMEdit::PlayInsert(wxCommandEvent& event)
{
    QMXmlNode* command = PlayedCommand(event);
    if (!command) return;
    std::wstring text;
    const MacroText::Read read = MacroText::Get(*command, text);
    // Damaged text is refused before any line is added or the selection moves.
    if (read == MacroText::Read::Damaged) return;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    if (MyMacroRecorder::GetRangeAttributes(command->GetProperties(), sx, sy, ex, ey)) {
        const int before = LineCount();
        const int line = PlaybackBounds::InsertLine(sy, before);
        const HeightIndexMark mark = MarkHeightIndex();
        lines_.EnsureLine(line);
        FollowLines(mark, before, LineCount() - before);
        if (LineCount() > before) {
            BeginMeasuring();
            LayoutLines(before + 1, LineCount(), true);
            EndMeasuring();
        }
        // Clamping comes after the lines exist; earlier, a target beyond the old end would have
        // been judged against the shorter text.
        const TextPos at = ClampToText(sx, line);
        selection_.Set(at, at, true);
    }
    if (read == MacroText::Read::Text) {
        InsertText(text.c_str(), true, true, true);
    } else {
        // Without stored text, the command stands for a run of blanks whose count comes from the
        // start and end columns. Both are still 0 if no range was read.
        const int blanks = PlaybackBounds::Blanks(sx, ex);
        InsertText(std::wstring(static_cast<std::size_t>(blanks), L' ').c_str(), true, true, true);
    }
}

void TQMEdit::PlayResizeWindow(wxCommandEvent& event)
{
    QMXmlNode* command = PlayedCommand(event);
    // The window to resize is the event's object, which need not be this editor.
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!command || !window) return;
    int values[4] = {0, 0, 0, 0};
    const wchar_t* names[4] = {L"startx", L"starty", L"endx", L"endy"};
    // The results are ignored here: a missing coordinate stays 0, and WindowSize decides whether
    // the four values make a usable size. Negative coordinates are accepted, since a window may
    // lie partly left of or above its origin.
    for (int i = 0; i < 4; ++i)
        MyMacroRecorder::GetIntAttribute(command->GetProperties(), names[i], values[i],
                                         -MaxMacroWindowCoordinate, MaxMacroWindowCoordinate);
    int width = 0, height = 0;
    if (!PlaybackBounds::WindowSize(values[0], values[1], values[2], values[3], width, height)) return;
    window->SetSize(values[0], values[1], width, height);
}

void TQMEdit::PlayFontHeight(wxCommandEvent& event)
{
    QMXmlNode* command = PlayedCommand(event);
    if (!command) return;
    // A size character holds 8 bits, and one of 0 would swallow the next character.
    int points = 0;
    if (!MyMacroRecorder::GetIntAttribute(command->GetProperties(), L"points", points, 1, 255))
        return;
    FormatSelection(0x40, points);
}
