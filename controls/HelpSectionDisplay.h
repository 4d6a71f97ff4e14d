#pragma once
// The application's help viewer as the dialogs see it. The application installs a display at
// start-up (the HTML help over the program's help project); until then help shows nothing.

#include <functional>

using HelpSectionDisplay = std::function<void(int section)>;

// Installs the display (an empty function removes it) and returns the one it replaces.
HelpSectionDisplay SetHelpSectionDisplay(HelpSectionDisplay display);

// Shows the help section with that number; nothing happens without an installed display.
void DisplayHelpSection(int section);
