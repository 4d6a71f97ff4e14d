#pragma once
// Creates the zoom box for description nodes of class "QMZoomBox". The node's value,
// selection, style and items are not read: the box always offers the seven zoom choices.

#include <wx/xrc/xmlres.h>

class QMZoomBoxXmlHandler : public wxXmlResourceHandler {
public:
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;
};
