/*
 * Hands the save command's file name and flags to the shared graph file dialog, with a table that
 * ties four check boxes to their bits; Create adds only the name of the layout.
 */
#include "diagram/gui/TQMGraphspeichernDlg.h"

TQMGraphspeichernDlg::TQMGraphspeichernDlg(GraphspeichernData* data)
    : GraphFileDlg(data->FileName, data->Flags,
                   {{"ID_GRAPHGRD", GraphspeichernData::GraphspeichernHeader},
                    {"ID_GRAPHING", GraphspeichernData::GraphspeichernEng},
                    {"ID_GRAPHKOMMA", GraphspeichernData::GraphspeichernSeparator},
                    {"ID_GRAPHTAB", GraphspeichernData::GraphspeichernTab}},
                   true) {}

bool TQMGraphspeichernDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    return CreateFromLayout(parent, "dlgGraphspeichern", helpId, title);
}
