/*
 * Connects the load command's record to the shared graph file dialog by pairing two check boxes
 * with flag bits, then loads its own layout.
 */
#include "diagram/gui/TQMGraphladenDlg.h"

TQMGraphladenDlg::TQMGraphladenDlg(GraphladenData* data)
    : GraphFileDlg(data->FileName, data->Flags,
                   {{"ID_GRAPHSORT", GraphladenData::GraphladenSort},
                    {"ID_GRAPHTEXT", GraphladenData::GraphladenLinked}},
                   false) {}

bool TQMGraphladenDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    return CreateFromLayout(parent, "dlgGraphladen", helpId, title);
}
