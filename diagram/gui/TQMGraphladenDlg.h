#pragma once
// The dialog of the load graph command: the graph text file to read and whether its points are
// sorted and stay linked to the file.

#include "diagram/gui/GraphFileDlg.h"
#include "expr/FastString.h"

#include <cstdint>

struct GraphladenData {
    static constexpr uint16_t GraphladenSort = 0x1;    // sort the points by rising x
    static constexpr uint16_t GraphladenLinked = 0x2;  // the graph stays linked to its file
    uint16_t Flags = 0;
    ZTPStr FileName;
};

class TQMGraphladenDlg : public GraphFileDlg {
public:
    explicit TQMGraphladenDlg(GraphladenData* data);

    // Loads "dlgGraphladen" and fills it from the record; false without the layout.
    bool Create(wxWindow* parent, int helpId, const wxString& title);
};
