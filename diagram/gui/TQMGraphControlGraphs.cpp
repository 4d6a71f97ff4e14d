// What the calculation commands ask of a diagram window's graphs (the class's other files: see
// TQMGraphControl.h): an undo state before they store, the automatic ranges afterwards, and a
// free name for a new graph.

#include "diagram/gui/TQMGraphControl.h"

#include "diagram/DiagramUndo.h"
#include "diagram/gui/DiagramServices.h"
#include "document/PlotScales.h"

#include <wx/textdlg.h>
#include <wx/xrc/xmlres.h>

void TQMGraphControl::PushDiagramUndo(int kind) { Undo.PushDiagramUndo(kind); }

bool TQMGraphControl::AutoAdjustRanges() {
    // The post processor may call the document's functions: the view collects them first.
    RequestFunctions();
    bool ok = AutoScalePlot(DiagData.Plot[0], DiagData.AutoMode, Parser, DiagData.Graphs);
    if (SecondDiagramOn() && !AutoScalePlot(DiagData.Plot[1], DiagData.AutoMode, Parser, DiagData.Graphs))
        ok = false;
    if (!ok && DiagData.Graphs.HasGraphs())
        GetDiagramServices().ShowMessage(_("Automatic adjustment of value range failed !"), "Quarvelmatix",
                                         wxOK | wxICON_EXCLAMATION);
    GraphsChanged();
    return ok;
}

int TQMGraphControl::AskUniqueGraphName(ZTPStr& name, wxWindow* parent) {
    int answer = wxID_OK;
    while (answer == wxID_OK) {
        if (name.Length() > 0 && !FindGraphByName(name.c_str())) break;
        wxTextEntryDialog dialog(parent ? parent : GetDiagramServices().GetTopWindow(),
                                 _("Function name already used !"), "Quarvelmatix",
                                 wxString(name.c_str()), wxOK | wxCANCEL | wxCENTRE);
        answer = dialog.ShowModal();
        name = dialog.GetValue().wc_str();
    }
    return answer == wxID_OK ? wxID_OK : wxID_CANCEL;
}
