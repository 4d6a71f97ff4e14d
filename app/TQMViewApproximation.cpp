// The approximation command of TQMView (the class's other files: see TQMView.h): the dialog
// edits the document's approximation record, and the function generated from it is appended
// to the function editor and selected.

#include "app/TQMView.h"

#include "app/ApproximationPoints.h"
#include "app/ApproximationText.h"
#include "app/MyApp.h"
#include "app/TQMNaeherungDlg.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "expr/FuGenObj.h"

#include <wx/msgdlg.h>

namespace {

void ShowApproximationMessage(const wxString& text) {
    wxMessageBox(text, "Quarvelmatix", wxOK | wxICON_EXCLAMATION | wxCENTRE, wxGetApp().GetTopWindow());
}

}  // namespace

void TQMView::OnApproximationFunction(wxCommandEvent&) {
    if (!document || !functionEditor) return;
    ZahlFormatObj notation(document->Parser->NumFormat());
    notation.BlankBeforeUnit = false;
    TQMGraphControl* diagram = ActiveGraphControl();
    NaeherungDataType& data = document->Approximation;
    {
        TQMNaeherungDlg dialog(&data);
        if (!dialog.Create(wxGetApp().GetTopWindow(), 3014, _("Approximation function"))) return;
        if (dialog.ShowModal() != wxID_OK) return;
    }
    ZTPStr function;
    if (data.Mode == 1) {
        function = ThreePointExponential(notation, data, wxGetApp().Numberformat != 0);
    } else {
        FuGenObj generator(notation);
        // Typed points are read whole or not at all: a fit over the points before an unreadable
        // one would look like the fit asked for.
        bool readable = true;
        if (data.CurGraph && diagram && diagram->DiagData.Graphs.HasGraphs())
            data.ParamStr = GraphPointsText(diagram->DiagData.Graphs.WorkingGraph(), data.NumPts, notation);
        else
            readable = ApproximationPoints(notation.NumFormat()).AllPoints(data.ParamStr.c_str());
        if (!readable || !generator.ReadPoints(data.ParamStr.c_str())) {
            ShowApproximationMessage(_("Couldn't read points !"));
            return;
        }
        function = data.Mode == 0 ? generator.PolynomialText() : generator.RegressionText(data.Mode);
    }
    if (function.Length() == 0) {
        ShowApproximationMessage(_("Function couldn't be generated !"));
        return;
    }
    InsertApproximation(data.ErgStr.c_str(), function.c_str());
}

void TQMView::InsertApproximation(const wchar_t* name, const wchar_t* function) {
    CollectFunctions(nullptr, true, nullptr);
    TQMEditSearch& editor = *functionEditor;
    const unsigned end = editor.GetTextLength();
    editor.SelectAndShowPosition(end, end, true);
    editor.InsertText(ApproximationLine(name, function).c_str(), true, true, true);
    editor.SelectAndShowPosition(end, editor.GetLineStart(-1), true);
    document->Modify(true);
}
