#pragma once
// The dialog of the save graph command: the file to write and how the numbers and columns are
// written.

#include "diagram/gui/GraphFileDlg.h"
#include "expr/FastString.h"

#include <cstdint>

struct GraphspeichernData {
    static constexpr uint16_t GraphspeichernEng = 0x1;        // engineering notation
    static constexpr uint16_t GraphspeichernHeader = 0x2;     // the program's header lines
    static constexpr uint16_t GraphspeichernTab = 0x4;        // tab between the columns
    static constexpr uint16_t GraphspeichernSeparator = 0x8;  // list separator between them
    uint16_t Flags = 0;
    ZTPStr FileName;
};

class TQMGraphspeichernDlg : public GraphFileDlg {
public:
    explicit TQMGraphspeichernDlg(GraphspeichernData* data);

    // Loads "dlgGraphspeichern" and fills it from the record; false without the layout.
    bool Create(wxWindow* parent, int helpId, const wxString& title);
};
