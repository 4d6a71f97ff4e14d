/*
 * Builds the box from the node's id, position and size; SetupWindow then applies the common window
 * attributes.
 */
#include "app/QMZoomBoxXmlHandler.h"

#include "app/QMZoomBox.h"

wxObject* QMZoomBoxXmlHandler::DoCreateResource() {
    auto* box = new QMZoomBox(m_parentAsWindow, GetID(), GetPosition(), GetSize());
    SetupWindow(box);
    return box;
}

bool QMZoomBoxXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "QMZoomBox"); }
