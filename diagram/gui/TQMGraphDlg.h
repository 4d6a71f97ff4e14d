#pragma once
// The graph properties dialog: one graph's name, drawing style, symbol, bold line,
// post-processor switch, the diagrams and y axes it is drawn on, its colour, and the window's
// legend font and frame. Every way out (also Cancel) writes the controls back into the record;
// the caller decides by the result what to take over.

#include "controls/TQMHilfeDlg.h"
#include "document/FontRec.h"
#include "expr/FastString.h"

#include <cstdint>
#include <functional>

struct GraphData {
    // x index in diagram 1 and 2, y index in diagram 1 and 2.
    uint8_t XIndex1 = 0;
    uint8_t XIndex2 = 0;
    uint8_t YIndex1 = 0;
    uint8_t YIndex2 = 0;
    uint16_t Options = 0;
    uint16_t Style = 0;
    uint16_t Symbol = 0;
    ZTPStr Name;
    // The read-only line under the name: where the points come from.
    ZTPStr Info;
    // 0 means that no colour is chosen.
    uint32_t Colour = 0;
    FontRec LegendFont;
    int LegendFrame = 0;
};

class TQMGraphDlg : public TQMHilfeDlg {
public:
    // Results besides wxID_OK and wxID_CANCEL.
    static constexpr int ResultAll = wxID_YES;
    static constexpr int ResultValues = wxID_NO;
    static constexpr size_t MaxNameLength = 255;

    explicit TQMGraphDlg(GraphData* data);

    // Loads "dlgGraph" and fills it from the record; false without the layout.
    bool Create(wxWindow* parent, int helpId, const wxString& title);
    void EndModal(int code) override;
    // Approximation splines are offered only for interpolated graphs.
    void UpdateSplines();

    // Shortens text from its start with a leading "..." until it is at most width wide by
    // measure; at least "..." stays.
    static wxString FitFromStart(const wxString& text, int width,
                                 const std::function<int(const wxString&)>& measure);

private:
    void OnInterpolate(wxCommandEvent& event);
    void OnAll(wxCommandEvent& event);
    void OnValues(wxCommandEvent& event);
    void OnGraphColour(wxCommandEvent& event);
    void OnLegendFont(wxCommandEvent& event);
    bool Ticked(const char* name);
    void Tick(const char* name, bool on);

    GraphData* data_;

    wxDECLARE_EVENT_TABLE();
};
