/*
 * Opens and saves documents for the wxWidgets document/view framework and converts their number
 * texts between the user's notation and the file's. Opening runs through ReadDocumentFile, which
 * picks a reader by the first byte and then converts what was loaded. Saving runs through
 * WriteDocumentFile to WriteFile, which collects the view's state, converts it, writes it and
 * converts it back. The conversions change the live data in place, so nothing else may use or edit
 * these texts until WriteFile has restored them.
 */
#include "document/gui/TQMDocument.h"

#include "platform/AtomicFileStream.h"
#include "platform/AtomicFileWriter.h"
#include "document/DocumentXml.h"
#include "document/LegacyDocumentReader.h"
#include "document/ReadProgressBuffer.h"
#include "document/gui/ToolkitFileName.h"
#include "expr/CreateParser.h"
#include "expr/WideText.h"
#include "platform/FileSystemName.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <sys/stat.h>

wxIMPLEMENT_DYNAMIC_CLASS(TQMDocument, wxDocument);

namespace {

// The message followed by the system's description of the error.
wxString WithReason(const wxString& message, int error) {
    return message + wxT("\n") + wxString(std::strerror(error));
}

wxString MessageCaption() {
    const wxString name = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    return name.empty() ? _("File error") : name;
}

void Convert(ZTPStr& text, const ZahlFormatObj& notation, bool fromFile) {
    if (fromFile) notation.FromFileNotation(text);
    else notation.ToFileNotation(text);
}

}  // namespace

TQMDocument::TQMDocument() : QMDaten(GetNumListFormat()), Parser(CreateParser()) {}

// The evaluator goes first, while the document data in the base class still exists.
TQMDocument::~TQMDocument() { Parser.reset(); }

// Null when there is no view or the first one does not implement the services, so callers must
// test the result.
DocumentViewServices* TQMDocument::View() const {
    return dynamic_cast<DocumentViewServices*>(GetFirstView());
}

bool TQMDocument::IsModified() const {
    const DocumentViewServices* view = View();
    return (view && view->IsEditorModified()) || wxDocument::IsModified();
}

// IsModified also asks the function editor, so clearing the document's flag alone would leave a
// saved document modified. ResetUndo clears the view's flags, and the undo lists with them.
void TQMDocument::Modify(bool modified) {
    wxDocument::Modify(modified);
    if (!modified) {
        if (DocumentViewServices* view = View()) view->ResetUndo();
    }
}

// Flags and name change only after the write has succeeded: a failed save leaves the document
// modified and under its old name.
bool TQMDocument::OnSaveDocument(const wxString& path) {
    if (path.empty() || !WriteDocumentFile(path)) return false;
    SetDocumentSaved(true);
    Modify(false);
    SetFilename(path, false);
    return true;
}

bool TQMDocument::OnOpenDocument(const wxString& path) {
    // The question about unsaved changes comes before the read, because reading clears the
    // document.
    if (!OnSaveModified() || !ReadDocumentFile(path)) return false;
    SetFilename(path, true);
    Modify(false);
    SetDocumentSaved(true);
    UpdateAllViews();
    return true;
}

bool TQMDocument::SaveAs() {
    wxDocTemplate* docTemplate = GetDocumentTemplate();
    if (!docTemplate) return false;
    // A description "Docs" with the filter "*.mcx" gives "Docs (*.mcx)|*.mcx", the form the file
    // dialog expects.
    const wxString filter = docTemplate->GetDescription() + " (" + docTemplate->GetFileFilter() + ")|" +
                            docTemplate->GetFileFilter();
    wxString folder = docTemplate->GetDirectory();
    // The folder is the template's, else that of the current file, else the last one the document
    // manager used.
    if (folder.empty()) folder = ToolkitFileName::ToToolkit(wxPathOnly(GetFilename()));
    if (folder.empty() && GetDocumentManager()) folder = GetDocumentManager()->GetLastDirectory();
    const wxString chosen = wxFileSelector(_("Save As"), folder,
                                           ToolkitFileName::ToToolkit(wxFileNameFromPath(GetFilename())),
                                           docTemplate->GetDefaultExtension(), filter,
                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT, GetDocumentWindow());
    if (chosen.empty()) return false;
    const wxString path = ToolkitFileName::FromToolkit(chosen);
    if (!OnSaveDocument(path)) return false;
    SetTitle(wxFileNameFromPath(path));
    // OnSaveDocument has set this name already, but without telling the views; this call notifies
    // them.
    SetFilename(path, true);
    // Only names the template recognises can be opened again from the recent files.
    if (docTemplate->FileMatchesTemplate(path) && GetDocumentManager())
        GetDocumentManager()->AddFileToHistory(path);
    return true;
}

wxString TQMDocument::GetUserReadableName() const {
    return ToolkitFileName::ForDisplay(wxDocument::GetUserReadableName());
}

void TQMDocument::ShowNotOpened(const wxString& path) {
    // The file is never looked at: its name alone keeps it out, whatever it holds.
    const wxString text =
        wxString::Format(_("%s was not opened: only documents whose names end in \".mcx\" are opened from the command line."),
                         ToolkitFileName::ForDisplay(path));
    wxMessageBox(text, MessageCaption(), wxOK | wxICON_EXCLAMATION | wxCENTRE,
                 wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

void TQMDocument::ShowFileMessage(const wxString& text) {
    wxMessageBox(text, MessageCaption(), wxOK | wxICON_EXCLAMATION, GetDocumentWindow());
}

// Before each return of false a message has been shown, so callers need not report the failure
// again. An empty file counts as read.
bool TQMDocument::ReadDocumentFile(const wxString& path) {
    std::string name;
    std::ifstream in;
    // Only a regular file is a document: a folder would read as an empty one.
    struct stat info;
    // The stream is opened only after stat has succeeded, so info.st_size is filled in wherever it
    // is used below.
    if (FileSystemName::ToBytes(path.wc_str(), name) && ::stat(name.c_str(), &info) == 0 &&
        S_ISREG(info.st_mode))
        in.open(name, std::ios::binary);
    if (!in.is_open()) {
        ShowFileMessage(_("Error opening file ") + ToolkitFileName::ForDisplay(path));
        return false;
    }
    bool ok;
    bool foreign = false;
    {
        // The inner block ends the busy cursor before a message box can appear.
        wxBusyCursor busy;
        // From here on the old data are gone, even if reading fails; a file that could not be
        // opened has left them untouched.
        Clear();
        EmptyFile = false;
        // The view shows how far a long read has come.
        DocumentViewServices* view = View();
        const auto size = static_cast<std::uint64_t>(info.st_size);
        ReadProgressBuffer counted(*in.rdbuf(), [view, &path, size](std::uint64_t done) {
            if (view) view->ReportReading(path, done, size);
        });
        std::istream input(&counted);
        // Peeking leaves the byte in the stream, so the chosen reader still sees the file from its
        // start.
        const int first = input.peek();
        if (first == std::char_traits<char>::eof()) {
            // The end at the first byte means either an empty file or a read error; the bad bit
            // tells them apart.
            ok = !input.bad();
            EmptyFile = ok;
        } else if (first == '<') {
            ok = LoadDocumentXml(*this, input, foreign);
        } else {
            ok = ReadLegacyDocument(*this, input);
        }
        // The readers leave number texts in the file notation. A new kind of number text needs its
        // conversion here as well as before and after the writing in WriteFile.
        FunctionsFromFileNotation();
        EquationsFromFileNotation();
        Notation().FromFileNotation(Approximation.ParamStr);
        PostProcTermsFromFileNotation(*Diagrams);
    }
    // Tested first, so that a foreign file gets its own message instead of the general read error.
    if (foreign)
        ShowFileMessage(wxString::Format(_("%s is not a Quarvelmatix document; it was not opened."),
                                         ToolkitFileName::ForDisplay(path)));
    else if (!ok)
        ShowFileMessage(wxString::Format(_("Error reading file %s"), ToolkitFileName::ForDisplay(path)));
    return ok;
}

bool TQMDocument::WriteDocumentFile(const wxString& path) {
    std::string name;
    if (!FileSystemName::ToBytes(path.wc_str(), name)) {
        // The name conversion reports only success or failure, so EILSEQ is supplied to get the
        // system's text for an invalid character sequence.
        ShowFileMessage(WithReason(_("Sorry, could not save this file."), EILSEQ));
        return false;
    }
    AtomicFileWriter file(name);
    if (!file.Open()) {
        // A loop of links is no fault of the folder or the disk: say what it is.
        const wxString message = _("Sorry, could not save this file.");
        ShowFileMessage(file.Error() == ELOOP ? WithReason(message, ELOOP) : message);
        return false;
    }
    bool ok;
    {
        wxBusyCursor busy;
        // Receives the windows' own records for this one save, which is why WriteFile must convert
        // their terms back.
        DiagDataPtArrObj diagrams;
        ok = WriteFile(file, diagrams);
    }
    if (!ok) ShowFileMessage(_("Sorry, could not save this file."));
    return ok;
}

namespace {

// Window events are let through while a save repaints, but a window closed then would take
// away what is being written: closing is refused until the save is over.
class NoClosing : public wxEventFilter {
public:
    NoClosing() { wxEvtHandler::AddFilter(this); }
    ~NoClosing() override { wxEvtHandler::RemoveFilter(this); }
    NoClosing(const NoClosing&) = delete;
    NoClosing& operator=(const NoClosing&) = delete;

    // Event_Ignore drops the event before any handler sees it; Event_Skip lets it take its normal
    // way.
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_CLOSE_WINDOW || type == wxEVT_QUERY_END_SESSION || type == wxEVT_END_SESSION)
            return Event_Ignore;
        return Event_Skip;
    }
};

}  // namespace

// A save that lasts as long as a calculation may before its progress shows lets the windows
// repaint between blocks of the file. Only window events (paint, size) are let through, and no
// window closes: no input can change the document while its texts are in the file's notation.
std::function<void()> TQMDocument::SaveRepainter() {
    const auto started = std::chrono::steady_clock::now();
    // The first repaint comes as soon as the delay has passed, not an interval after it.
    auto last = started - SaveRepaintInterval;
    // With a delay of 300 ms and an interval of 50 ms, a call at 299 ms does nothing, one at 300
    // repaints, one at 340 is passed over and one at 350 repaints again.
    return [started, last]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now - started < SaveRepaintDelay || now - last < SaveRepaintInterval) return;
        last = now;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            NoClosing noClosing;
            loop->YieldFor(wxEVT_CATEGORY_UI);
        }
    };
}

// Gathers the windows' state, converts it to the file notation, writes it, and puts the texts
// back into the user's notation whether or not the write worked.
bool TQMDocument::WriteFile(AtomicFileWriter& file, DiagDataPtArrObj& diagrams) {
    // The view fills these lists from the live windows, so entries left in them would be saved as
    // well.
    Pictures->DeleteAll();
    Diagrams->DeleteAll();
    EquationsWindows->DeleteAll();
    if (DocumentViewServices* view = View()) view->StoreViewState(diagrams);

    FunctionsToFileNotation();
    EquationsToFileNotation();
    // Kept as a copy because the text may be written empty, and then no conversion could bring it
    // back.
    const ZTPStr paramStr = Approximation.ParamStr;
    if (Approximation.CurGraph) Approximation.ParamStr = L"";
    else Notation().ToFileNotation(Approximation.ParamStr);
    PostProcTermsToFileNotation(diagrams);

    AtomicFileStream out(file, SaveRepainter());
    bool ok = WriteDocumentXml(*this, out, diagrams);
    // Commit puts the new file in place of the old one, so it must come only after a complete
    // write.
    if (ok) ok = file.Commit();

    // The lists served this save only. The equations converted above go with them, which is why
    // they are not converted back below.
    Pictures->DeleteAll();
    Diagrams->DeleteAll();
    EquationsWindows->DeleteAll();
    FunctionsFromFileNotation();
    Approximation.ParamStr = paramStr;
    PostProcTermsFromFileNotation(diagrams);
    return ok;
}

ZahlFormatObj TQMDocument::Notation() const {
    ZahlFormatObj notation(Parser->NumFormat());
    // Changes only this local format; the evaluator's own keeps its setting.
    notation.BlankBeforeUnit = false;
    return notation;
}

void TQMDocument::ConvertFunctions(bool fromFile) {
    const ZahlFormatObj notation = Notation();
    int index = 0;
    for (CpxObj& entry : *Functions) {
        // An entry without a term is skipped together with its parameters.
        if (index++ == 0 || entry.Term.Length() == 0) continue;  // the placeholder
        Convert(entry.Term, notation, fromFile);
        Convert(entry.Parameters, notation, fromFile);
    }
}

void TQMDocument::ConvertEquations(bool fromFile) {
    const ZahlFormatObj notation = Notation();
    for (EquationsObj& window : *EquationsWindows) {
        if (window.Equations.Length() > 0) ConvertTextLines(window.Equations, notation, fromFile);
    }
}

void TQMDocument::ConvertPostProcTerm(DiagDataObj& diagram, bool fromFile) const {
    if (diagram.PostProcTerm[0] == 0) return;
    // The conversion needs a ZTPStr, so the term is copied out and then stored back in the record.
    ZTPStr term(diagram.PostProcTerm);
    Convert(term, Notation(), fromFile);
    SetFixedText(diagram.PostProcTerm, term.c_str());
}

void TQMDocument::FunctionsToFileNotation() { ConvertFunctions(false); }
void TQMDocument::FunctionsFromFileNotation() { ConvertFunctions(true); }
void TQMDocument::EquationsToFileNotation() { ConvertEquations(false); }
void TQMDocument::EquationsFromFileNotation() { ConvertEquations(true); }

void TQMDocument::PostProcTermsToFileNotation(DiagDataPtArrObj& diagrams) {
    for (DiagDataObj* diagram : diagrams) ConvertPostProcTerm(*diagram, false);
}

void TQMDocument::PostProcTermsFromFileNotation(DiagDataPtArrObj& diagrams) {
    for (DiagDataObj* diagram : diagrams) ConvertPostProcTerm(*diagram, true);
}

// Serves the document's own list after a read; the overload for pointers serves the window records
// of a save.
void TQMDocument::PostProcTermsFromFileNotation(DiagDataArrObj& diagrams) {
    for (DiagDataObj& diagram : diagrams) ConvertPostProcTerm(diagram, true);
}

// The result is built apart and assigned last, because rest and end point into the old text. A
// text "1\r\n" is taken as the lines "1" and "", so its closing line end is kept.
void TQMDocument::ConvertTextLines(ZTPStr& text, const ZahlFormatObj& notation, bool fromFile) {
    ZTPStr result;
    const wchar_t* rest = text.c_str();
    for (;;) {
        const wchar_t* end = std::wcsstr(rest, L"\r\n");
        ZTPStr line;
        line.Append(rest, end ? static_cast<unsigned>(end - rest) : static_cast<unsigned>(std::wcslen(rest)));
        Convert(line, notation, fromFile);
        result.Append(line);
        // Leaving before the separator is added keeps the last line from gaining a line end.
        if (!end) break;
        result.Append(L"\r\n");
        rest = end + 2;
    }
    text = result;
}
