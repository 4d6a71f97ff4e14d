#pragma once
// The program's one resource object: every dialog, panel, menu and tool bar is loaded from it
// by name, with its texts passed through the translation catalogue.

#include <wx/xrc/xmlres.h>

class QMXmlResource : public wxXmlResource {
public:
    // Made on first use; installed as the toolkit's global resource object on every call.
    static QMXmlResource* Get();

private:
    QMXmlResource() : wxXmlResource(wxXRC_USE_LOCALE) {}
};

// Registers the compiled-in images and user-interface description in the memory file system
// and loads the description; generated at build time from res/qm5.xrc.
void InitXmlResource();
