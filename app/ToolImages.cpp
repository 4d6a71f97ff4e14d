/*
 * Gives the tools of a toolbar a picture in two sizes, taking the file names from the toolbar's
 * resource description and the images from the resource's memory files. A tool for which either
 * image cannot be loaded is passed over and not counted. The description must already be loaded
 * and the toolbar's tools created under their XRC ids, because the pictures are set by id.
 */
#include "app/ToolImages.h"

#include "app/QMXmlResource.h"

#include <wx/bmpbndl.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/toolbar.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

wxBitmap LoadMemoryImage(const wxString& file) {
    wxFileSystem files;
    std::unique_ptr<wxFSFile> opened(files.OpenFile(QMXmlResource::MemoryPath(file)));
    if (!opened) return wxBitmap();
    wxImage image(*opened->GetStream(), wxBITMAP_TYPE_ANY);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxString ChildText(const wxXmlNode& node, const char* name) {
    // Looks at direct children only and takes the first match. A tool without the element yields
    // an empty string, which then fails the ".gif" test in AddHighDensity.
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child->GetNodeContent().Strip(wxString::both);
    return wxString();
}

}  // namespace

int ToolImages::AddHighDensity(wxToolBar& toolbar, const wxString& resourceName) {
    const wxXmlNode* bar = QMXmlResource::Get()->GetResourceNode(resourceName);
    if (!bar) return 0;
    int count = 0;
    for (const wxXmlNode* tool = bar->GetChildren(); tool; tool = tool->GetNext()) {
        if (tool->GetType() != wxXML_ELEMENT_NODE || tool->GetAttribute("class") != "tool") continue;
        // The compiled description names its images "qmres$" + file name.
        wxString file = ChildText(*tool, "bitmap");
        file.StartsWith("qmres$", &file);
        if (!file.EndsWith(".gif")) continue;
        const wxBitmap normal = LoadMemoryImage(file);
        const wxBitmap large = LoadMemoryImage(file.BeforeLast('.') + "@2x.gif");
        if (!normal.IsOk() || !large.IsOk()) continue;
        toolbar.SetToolNormalBitmap(wxXmlResource::GetXRCID(tool->GetAttribute("name")),
                                    wxBitmapBundle::FromBitmaps(normal, large));
        ++count;
    }
    return count;
}
