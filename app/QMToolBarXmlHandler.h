#pragma once
// Creates tool bars of class "QMToolBar" as plain child windows: unlike the toolkit's handler it
// never makes the tool bar its frame's tool bar, so the frame places it itself. It keeps its
// own state, since the toolkit's handler keeps its fields private.

#include <wx/xrc/xmlres.h>

class wxToolBar;

class QMToolBarXmlHandler : public wxXmlResourceHandler {
public:
    QMToolBarXmlHandler();

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxObject* CreateToolBar();
    void AddTool();

    bool inside_ = false;            // while the children of a tool bar are created
    wxToolBar* toolbar_ = nullptr;   // the tool bar being filled
};
