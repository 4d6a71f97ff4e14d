#pragma once
// One open ".mcx" file in the toolkit's document/view framework: the document data, the one
// evaluator every calculation of the document uses, and how the file is read and written.
// Number texts are in the user's notation while the document is open and in the file notation
// in the file; reading and writing convert them.

#include "document/DiagDataArrObj.h"
#include "document/QMDaten.h"
#include "document/gui/DocumentViewServices.h"
#include "expr/ParserObj.h"

#include <wx/docview.h>

#include <chrono>
#include <functional>
#include <memory>

class TQMDocument : public QMDaten, public wxDocument {
public:
    // The notation and the evaluator's arithmetic are those of the settings at this moment.
    TQMDocument();
    ~TQMDocument() override;

    bool IsModified() const override;
    bool OnSaveDocument(const wxString& path) override;
    bool OnOpenDocument(const wxString& path) override;
    void Modify(bool modified) override;
    // The file dialog's name becomes the program's name before anything uses it.
    bool SaveAs() override;
    // The file's name as text: bytes that are not text are shown as U+FFFD.
    wxString GetUserReadableName() const override;

    // By the first byte: "<" XML, none an empty document, anything else the legacy format.
    bool ReadDocumentFile(const wxString& path);
    // Replaces the file only when all of it was written; the old file stays otherwise.
    bool WriteDocumentFile(const wxString& path);

    void FunctionsToFileNotation();
    void FunctionsFromFileNotation();
    void EquationsToFileNotation();
    void EquationsFromFileNotation();
    void PostProcTermsToFileNotation(DiagDataPtArrObj& diagrams);
    void PostProcTermsFromFileNotation(DiagDataPtArrObj& diagrams);
    void PostProcTermsFromFileNotation(DiagDataArrObj& diagrams);
    // Converts each "\r\n"-separated line of the text on its own.
    static void ConvertTextLines(ZTPStr& text, const ZahlFormatObj& notation, bool fromFile);

    // How long a save runs before the windows are repainted while it goes on (as long as a
    // calculation runs before its progress shows), and how often they are then.
    static inline std::chrono::milliseconds SaveRepaintDelay{300};
    static constexpr std::chrono::milliseconds SaveRepaintInterval{50};

    std::unique_ptr<ParserObj> Parser;
    bool EmptyFile = false;  // the opened file had no content

    // Tells the user that a file given on the command line was not opened because of its name.
    static void ShowNotOpened(const wxString& path);

protected:
    // Tells the user about a file error (a message box over the document's window).
    virtual void ShowFileMessage(const wxString& text);

private:
    DocumentViewServices* View() const;
    ZahlFormatObj Notation() const;
    void ConvertFunctions(bool fromFile);
    void ConvertEquations(bool fromFile);
    void ConvertPostProcTerm(DiagDataObj& diagram, bool fromFile) const;
    bool WriteFile(class AtomicFileWriter& file, DiagDataPtArrObj& diagrams);
    static std::function<void()> SaveRepainter();

    wxDECLARE_DYNAMIC_CLASS(TQMDocument);
};
