#pragma once
// Every tool picture "name.gif" (20 x 20) has a twice as large "name@2x.gif" compiled in beside
// it, described as a bitmap object of that name. The tool bar handlers take only the first;
// this gives each tool both, so the toolkit can use the sharper one on high-density screens.

#include <wx/string.h>

class wxToolBar;

class ToolImages {
public:
    // resourceName: the tool bar's object in the description ("qmToolBar", "diagToolBar").
    // Returns the number of tools that got a high-density picture.
    static int AddHighDensity(wxToolBar& toolbar, const wxString& resourceName);
};
