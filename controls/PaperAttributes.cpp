/*
 * Replaces only the background colour; font and foreground pass through unchanged.
 */
#include "controls/PaperAttributes.h"

#include <wx/settings.h>

wxVisualAttributes PaperAttributes(wxVisualAttributes attributes)
{
    attributes.colBg = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return attributes;
}
