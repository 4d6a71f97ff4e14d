/*
 * Takes equations from an editor through an options dialog and the solver dialog, then writes the
 * results back as text. Run drives the sequence, and BuildEquations and WriteResults do the work
 * before and after solving. The host's template list is shared state: entry 0 is the working
 * template, and the named ones follow. Template texts are kept in file notation and turned to the
 * user's only around the options dialog, so the two conversions must stay paired. The list also
 * has a current entry that Select moves, which is why entry 0 is selected again before it is used.
 */
#include "app/SolveCommand.h"

#include "app/AppSettings.h"
#include "app/FunctionCollector.h"
#include "app/MyApp.h"
#include "app/SolverHost.h"
#include "app/SolverStepRunner.h"
#include "app/TQMSolverDlg.h"
#include "app/TQMUmformenDlg.h"
#include "app/UmformenData.h"
#include "editor/gui/TQMEdit.h"
#include "expr/FunctionArrObj.h"
#include "expr/ParserObj.h"
#include "solver/SolverObj.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

constexpr int UmformenDialogId = 3000;
constexpr int SolverDialogId = 3001;
constexpr unsigned char BoldWithSize = 113;

// Works in place. The template's name is left alone, so comparing names does not depend on the
// notation.
void ConvertTexts(AuflRec& settings, const ZahlFormatObj& format, bool toUser) {
    auto convert = [&](ZTPStr& text) {
        if (toUser) format.FromFileNotation(text);
        else format.ToFileNotation(text);
    };
    convert(settings.ErgStr);
    convert(settings.KeepStr);
    convert(settings.KeeptogetherStr);
    for (ZTPStr& line : settings.ParamList) convert(line);
}

bool LastLineEmpty(TQMEdit& editor) {
    const unsigned end = editor.GetTextLength();
    // The line holding the text end starts there only if nothing follows the last line break.
    return editor.GetLineStart(editor.GetLineOfPosition(static_cast<int>(end))) == end;
}

unsigned CaretLineStart(TQMEdit& editor) {
    unsigned start = 0, end = 0;
    editor.GetSelection(start, end);
    return editor.GetLineStart(editor.GetLineOfPosition(static_cast<int>(end)));
}

}  // namespace

void SolveCommand::BracketLabels(FunctionArrObj& list, int first, int last) {
    // A last of 0 or beyond the list means up to the final entry, so the range 1, 0 covers
    // everything but entry 0.
    if (last <= 0 || last >= list.Count()) last = list.Count() - 1;
    for (int n = first; n <= last; ++n) {
        if (n < 0 || !list.Select(n)) continue;
        ZTPStr& name = list.Current().Label;
        // Names already in brackets are skipped, so a repeated call adds no second pair: "f"
        // becomes "[f]" and stays so. Empty names and those starting with a blank or control
        // character are also left alone.
        if (name.Length() == 0 || name[0] == L'[' || name[0] <= L' ') continue;
        ZTPStr bracketed(L"[");
        bracketed.Append(name);
        bracketed.AppendChar(L']');
        name = bracketed;
    }
    // The names were changed through references, so the list is told once after the loop.
    list.LabelsChanged();
}

// Name "T" with parameters "a=1" and "b=2" and separator ";" gives " T (a=1;b=2)" and a line end.
// Without name and parameters, two blanks and the line end remain, 4 characters.
ZTPStr SolveCommand::ResultHeading(const AuflVorlageStruct& settings, const ZahlFormatObj& format,
                                   const wchar_t* listSeparator) {
    ZTPStr heading(L" ");
    heading.Append(settings.Name);
    heading.AppendChar(L' ');
    if (settings.ParamList.Count() > 0) {
        heading.AppendChar(L'(');
        bool first = true;
        for (const ZTPStr& line : settings.ParamList) {
            if (!first) heading.Append(listSeparator);
            first = false;
            // The copy is converted so that the template itself stays in file notation.
            ZTPStr user(line);
            format.FromFileNotation(user);
            heading.Append(user);
        }
        heading.AppendChar(L')');
    }
    heading.Append(L"\r\n");
    return heading;
}

void SolveCommand::ConvertTemplates(const ZahlFormatObj& format, bool toUser) {
    for (AuflVorlageStruct& entry : host_.SolveTemplates()) ConvertTexts(entry, format, toUser);
}

void SolveCommand::Run() {
    TQMEdit* editor = host_.FocusedEditor();
    if (!editor) editor = host_.FunctionEditor();
    if (!editor) return;
    // One solver step at a time in the process: an interactive step still runs.
    if (SolverStepRunner::StepActive()) {
        wxBell();
        return;
    }
    MyApp& app = wxGetApp();
    // Answering no goes on without saving; it does not cancel the command.
    if (host_.IsModified() && (app.Options & OptWarnSolve) &&
        wxMessageBox(_("Before solving functions the document should be saved. Save file now ?"),
                     "Quarvelmatix", wxYES_NO | wxICON_EXCLAMATION | wxCENTRE,
                     host_.TopWindow()) == wxYES)
        host_.Save();

    const ZahlFormatObj format(host_.Parser().NumFormat());
    AuflVorlageObj& templates = host_.SolveTemplates();
    // Entry 0 has to exist, because it is selected and overwritten below even when the dialog is
    // cancelled.
    if (templates.Count() == 0) templates.AppendNew();
    ConvertTemplates(format, true);

    UmformenData data;
    unsigned start = 0, end = 0;
    editor->GetSelection(start, end);
    data.Selection = start != end ? 1 : 0;
    data.ResultHistory = &host_.ResultHistory();
    data.KeepHistory = &host_.KeepHistory();
    data.KeeptogetherHistory = &host_.KeeptogetherHistory();
    data.Templates = &templates;
    // Starting from cancel makes a dialog that cannot be created count as cancelled.
    int answer = wxID_CANCEL;
    {
        TQMUmformenDlg dialog(&data);
        if (dialog.Create(host_.TopWindow(), UmformenDialogId, _("Solve functions")))
            answer = dialog.ShowModal();
    }
    templates.Select(0);
    // The settings must go into entry 0 before the conversion back, so that they are converted
    // with the other templates. data.Settings itself is not converted, and the solver's texts are
    // taken from it.
    templates.Current() = data.Settings;
    ConvertTemplates(format, false);

    if (answer == wxID_OK) {
        AppendEmptyLastLine(*editor);
        // This has to follow the conversion above, as it copies entry 0 into a named template in
        // file notation.
        SaveTemplateByName();
        FunctionArrObj equations;
        BuildEquations(equations, *editor, format);
        const AuflVorlageStruct& settings = data.Settings;
        // The parts are added, not or-ed, so Mode must not already contain the bits 2 and 4 or
        // SolverShowRules: a bit present twice would carry into the next one.
        std::uint32_t options = settings.Mode + (settings.Append & 6u);
        if (settings.Append & UmformenRules) options += SolverShowRules;
        // These copies live outside the dialog's block, so the pointers handed to the dialog stay
        // valid as long as it does.
        ZTPStr result(settings.ErgStr), keep(settings.KeepStr), together(settings.KeeptogetherStr);
        int solved = wxID_CANCEL;
        {
            TQMSolverDlg dialog(&equations, result.c_str(), keep.c_str(), together.c_str(), options,
                                &host_.Parser());
            if (dialog.Create(host_.TopWindow(), SolverDialogId, _("Solve functions")))
                solved = dialog.ShowModal();
        }
        if (solved == wxID_OK) WriteResults(editor, equations, data, format);
        // Also reached when solving was cancelled: the empty last line and the templates may have
        // changed by then.
        host_.MarkModified();
    }
    // WriteResults takes the pointer by reference and may have switched it, so the focus follows
    // the results.
    editor->SetFocus();
    templates.Select(0);
    // The name is cleared only now because WriteResults still needs it for the heading.
    templates.Current().Name.Clear();
}

void SolveCommand::AppendEmptyLastLine(TQMEdit& editor) {
    if (LastLineEmpty(editor)) return;
    unsigned start = 0, end = 0;
    editor.GetSelection(start, end);
    const unsigned textEnd = editor.GetTextLength();
    editor.SetSelection(textEnd, textEnd, false);
    editor.InsertText(L"\r\n", false, true, true);
    // The line end was added behind the old text, so the user's positions still mean the same
    // places.
    editor.SetSelection(start, end, false);
}

// The first named template of that name takes the working template's settings; a new name
// adds a template.
void SolveCommand::SaveTemplateByName() {
    AuflVorlageObj& templates = host_.SolveTemplates();
    templates.Select(0);
    // A copy, not a reference: the loop moves the current entry, and AppendNew may change the
    // list.
    const AuflVorlageStruct working = templates.Current();
    for (int n = 1; n < templates.Count(); ++n) {
        templates.Select(n);
        if (templates.Current().Name == working.Name.c_str()) {
            templates.Current() = working;
            return;
        }
    }
    // Without a name no template is added; the settings then remain only in entry 0.
    if (working.Name.Length() == 0) return;
    templates.AppendNew();
    // Relies on AppendNew making the new entry the current one.
    templates.Current() = working;
}

void SolveCommand::BuildEquations(FunctionArrObj& equations, TQMEdit& editor,
                                  const ZahlFormatObj& format) {
    host_.CollectFunctions(&equations, false, editor);
    // Entry 0 is a placeholder that the result loop skips. Creating it here makes the first
    // appended parameter entry 1 even when nothing was collected.
    if (equations.Count() == 0) equations.AppendNew();
    if (&editor == host_.FunctionEditor()) BracketLabels(equations, 1, 0);
    AuflVorlageObj& templates = host_.SolveTemplates();
    templates.Select(0);
    int inserted = 0;
    for (const ZTPStr& line : templates.Current().ParamList) {
        ZTPStr user(line);
        format.FromFileNotation(user);
        // The bracketing after the loop counts on the new entries taking the places from 1 to
        // inserted, ahead of the collected equations.
        if (equations.Select(1)) equations.InsertNew();
        else equations.AppendNew();
        SplitDefinitionLine(user.c_str(), equations.Current(), false);
        ++inserted;
    }
    // The test is needed: with inserted at 0, BracketLabels would take the range 1, 0 as the whole
    // list and bracket labels from other editors too.
    if (inserted > 0) BracketLabels(equations, 1, inserted);
}

void SolveCommand::WriteResults(TQMEdit*& editor, const FunctionArrObj& equations,
                                const UmformenData& data, const ZahlFormatObj& format) {
    TQMEdit* functionEditor = host_.FunctionEditor();
    // Asked only if the equations came from another editor and a function editor exists. The
    // answer changes the caller's pointer as well.
    if (editor != functionEditor && functionEditor &&
        wxMessageBox(_("Insert results in function editor\ninstead of current equations editor ?\n"
                       "Graphs can only be computed in function editor !"),
                     _("Quarvelmatix"), wxYES_NO | wxICON_QUESTION, host_.TopWindow()) == wxYES)
        editor = functionEditor;
    TQMEdit& target = *editor;
    host_.CollectFunctions(nullptr, true, target);

    const AuflVorlageStruct& settings = data.Settings;
    const bool append = (settings.Append & UmformenAppend) != 0;
    if (append) {
        const unsigned end = target.GetTextLength();
        target.SetSelection(end, end, true);
    } else {
        unsigned start = 0, end = 0;
        target.GetSelection(start, end);
        int firstLine = target.GetLineOfPosition(static_cast<int>(start));
        int lastLine = target.GetLineOfPosition(static_cast<int>(end));
        if (!data.Selection) {
            // Without a selection just the caret's line is replaced.
            firstLine = lastLine;
        } else if (lastLine > firstLine && target.GetLineStart(lastLine) == end) {
            --lastLine;  // a selection that ends at a line start leaves that line alone
        }
        // Whole lines are replaced. With line starts 0, 5, 10 and a selection from 6 to 10,
        // lastLine drops from 2 to 1 and the range runs from 5 to 10.
        const unsigned from = target.GetLineStart(firstLine);
        const int lines = target.GetLineOfPosition(static_cast<int>(target.GetTextLength()));
        // The last line has no following start, so the text end closes the range.
        const unsigned to = lastLine < lines ? target.GetLineStart(lastLine + 1) : target.GetTextLength();
        target.SetSelection(from, to, false);
        // Cutting instead of deleting leaves the replaced lines on the clipboard.
        target.CutToClipboard();
    }
    // Taken after the cut and before any insertion, so the final selection covers heading and
    // results together.
    const unsigned insertion = CaretLineStart(target);

    if (settings.Append & UmformenComment) {
        MyApp& app = wxGetApp();
        const wchar_t* separator = app.Winseparators ? app.WinFormat.ListSeparator.c_str()
                                                      : DefaultNumListFormat.ListSeparator.c_str();
        AuflVorlageObj& templates = host_.SolveTemplates();
        templates.Select(0);
        const ZTPStr heading = ResultHeading(templates.Current(), format, separator);
        // A length of 4 means no name and no parameters, so there is nothing worth a heading.
        if (heading.Length() > 4) {
            unsigned start = 0, before = 0, after = 0;
            target.GetSelection(start, before);
            target.InsertText(heading.c_str(), true, true, true);
            // Only the selection ends matter: the text between before and after is exactly the
            // inserted heading.
            target.GetSelection(start, after);
            target.SetSelection(before, after, false);
            target.FormatSelection(BoldWithSize, 12);
            // The caret goes behind the heading; with the heading still selected, the results
            // would be inserted over it.
            target.SetSelection(after, after, true);
        }
    }

    ZTPStr results;
    int index = 0;
    for (const CpxObj& entry : equations) {
        if (index++ == 0) continue;
        // When appending, entries without the used mark are left out; when replacing, they are
        // written too.
        if (append && !(entry.Flags & SolverUsedMark)) continue;
        results.Append(entry.Label);
        results.Append(L" = ");
        results.Append(entry.Term);
        results.Append(L"\r\n");
    }
    // The lines are gathered first, so the editor gets a single insertion.
    if (results.Length() > 0) target.InsertText(results.c_str(), true, true, true);
    target.SetSelection(insertion, CaretLineStart(target), false);
}
