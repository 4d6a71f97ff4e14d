#pragma once
// The program's one resource object: every dialog, panel, menu and tool bar is loaded from it
// by name, with its texts passed through the translation catalogue.

#include <wx/xrc/xmlres.h>

class QMXmlResource : public wxXmlResource {
public:
    // Made on first use; installed as the toolkit's global resource object on every call.
    static QMXmlResource* Get();
    // Adds the program's handlers (zoom box, "QMToolBar") and then the toolkit's standard ones,
    // so the program's are asked first. Only the first call does anything.
    static void InstallHandlers();

    // The memory file of a compiled-in file of the description's folder, e.g. "gif_new.gif".
    static wxString MemoryPath(const wxString& file) { return "memory:XRC_resource/qmres$" + file; }
    static constexpr const char* DescriptionPath = "memory:XRC_resource/qmres$.._res_qm5.xrc";

private:
    QMXmlResource() : wxXmlResource(wxXRC_USE_LOCALE) {}
};

// Registers the compiled-in images and user-interface description in the memory file system
// and loads the description; generated at build time from res/qm5.xrc.
void InitXmlResource();
