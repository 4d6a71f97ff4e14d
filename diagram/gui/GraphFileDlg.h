#pragma once
// What the load and save graph dialogs share: a graph file field with a browse button and a
// row of check boxes, each standing for one bit of the record's flags.

#include "controls/TQMHilfeDlg.h"
#include "expr/FastString.h"

#include <cstdint>
#include <vector>

class GraphFileDlg : public TQMHilfeDlg {
public:
    struct FlagBox {
        const char* name;
        uint16_t flag;
    };

    void OnBrowse(wxCommandEvent& event);
    void OnOKButton(wxCommandEvent& event);

protected:
    // fileName and flags are the record's; saving chooses the file chooser's kind.
    GraphFileDlg(ZTPStr& fileName, uint16_t& flags, std::vector<FlagBox> boxes, bool saving);

    // Loads the layout and fills it from the record; false without the layout.
    bool CreateFromLayout(wxWindow* parent, const char* layout, int helpId, const wxString& title);

private:
    ZTPStr& fileName_;
    uint16_t& flags_;
    std::vector<FlagBox> boxes_;
    bool saving_;

    wxDECLARE_EVENT_TABLE();
};
