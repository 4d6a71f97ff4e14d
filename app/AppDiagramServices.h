#pragma once
// What the diagram windows ask of the application: the main frame's status bar, the number
// display mode, the diagram tool bar's zoom tool, the diagram menu with or without the edit
// items, the deletion warning and how far the function editor is scrolled. The application installs it once its frame and tool bars exist.

#include "diagram/gui/DiagramServices.h"

class MyApp;

class AppDiagramServices : public DiagramServices {
public:
    explicit AppDiagramServices(MyApp& app) : app_(app) {}

    void SetStatusText(const wxString& text, int field) override;
    void ClearStatusText(int field, const wxString& shown) override;
    int NumberFormat() override;
    bool IsZoomInToolChecked() override;
    wxMenu* LoadDiagramMenu(bool withEditItems) override;
    void NewGraphDefaults(uint16_t& symbol, uint16_t& options, uint16_t& style) override;
    int WriteFormat() override;
    void SetWriteFormat(int flags) override;
    bool DeleteWarning() override;
    wxPoint PageScrollOffset(wxWindow& page) override;

private:
    MyApp& app_;
};
