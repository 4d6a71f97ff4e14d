/*
 * Creates the bar when its node comes up, then sends each child object back through the resource
 * system, which returns to this handler for tools and separators. inside_ and toolbar_ carry the
 * bar between those nested calls: they are set before the children are walked and cleared after.
 * Other controls are made by their own handlers and then added to the bar.
 */
#include "app/QMToolBarXmlHandler.h"

#include <wx/toolbar.h>
#include <wx/xml/xml.h>

QMToolBarXmlHandler::QMToolBarXmlHandler() {
    XRC_ADD_STYLE(wxTB_FLAT);
    XRC_ADD_STYLE(wxTB_DOCKABLE);
    XRC_ADD_STYLE(wxTB_VERTICAL);
    XRC_ADD_STYLE(wxTB_HORIZONTAL);
    XRC_ADD_STYLE(wxTB_TEXT);
    XRC_ADD_STYLE(wxTB_NOICONS);
    XRC_ADD_STYLE(wxTB_NODIVIDER);
    XRC_ADD_STYLE(wxTB_NOALIGN);
    XRC_ADD_STYLE(wxTB_HORZ_LAYOUT);
    XRC_ADD_STYLE(wxTB_HORZ_TEXT);
    AddWindowStyles();
}

// Tools and separators are accepted only while a bar is being filled, so toolbar_ is not null when
// they are created; a nested "QMToolBar" is refused then.
bool QMToolBarXmlHandler::CanHandle(wxXmlNode* node) {
    if (!inside_) return IsOfClass(node, "QMToolBar");
    return IsOfClass(node, "tool") || IsOfClass(node, "separator");
}

wxObject* QMToolBarXmlHandler::DoCreateResource() {
    if (m_class == "tool") {
        AddTool();
        return toolbar_;
    }
    if (m_class == "separator") {
        toolbar_->AddSeparator();
        return toolbar_;
    }
    return CreateToolBar();
}

void QMToolBarXmlHandler::AddTool() {
    toolbar_->AddTool(GetID(), wxEmptyString, GetBitmapBundle("bitmap", wxART_OTHER),
                      GetBitmapBundle("bitmap2", wxART_OTHER),
                      GetBool("toggle") ? wxITEM_CHECK : wxITEM_NORMAL, GetText("tooltip"),
                      GetText("longhelp"));
}

wxObject* QMToolBarXmlHandler::CreateToolBar() {
    // wxNO_BORDER is added even when the description names its own styles.
    const long style = GetStyle("style", wxNO_BORDER | wxTB_HORIZONTAL) | wxNO_BORDER;
    auto* toolbar = new wxToolBar(m_parentAsWindow, GetID(), GetPosition(), GetSize(), style, GetName());
    if (HasParam("bitmapsize")) toolbar->SetToolBitmapSize(GetSize("bitmapsize"));
    if (HasParam("margins")) toolbar->SetMargins(GetSize("margins"));
    if (HasParam("packing")) toolbar->SetToolPacking(GetLong("packing"));
    if (HasParam("separation")) toolbar->SetToolSeparation(GetLong("separation"));

    wxXmlNode* child = GetParamNode("object");
    if (!child) child = GetParamNode("object_ref");
    if (!child) return toolbar;

    inside_ = true;
    toolbar_ = toolbar;
    for (; child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() != "object" && child->GetName() != "object_ref") continue;
        wxObject* created = CreateResFromNode(child, toolbar, nullptr);
        auto* control = wxDynamicCast(created, wxControl);
        // A tool or separator node returns the bar itself, which is a wxControl too; without the
        // class test the bar would be added to itself.
        if (control && !IsOfClass(child, "tool") && !IsOfClass(child, "separator"))
            toolbar->AddControl(control);
    }
    inside_ = false;
    toolbar_ = nullptr;
    toolbar->Realize();
    return toolbar;
}
