#pragma once

// What the native toolkit underneath (GTK) says of a window, where the toolkit's own flags can
// differ from it: a window shown as far as the toolkit knows can be hidden natively, and a
// top-level window shown just now comes on the screen only later.

class wxWindow;

// Whether the native widget is set to be visible (true on other toolkits).
bool IsNativelyVisible(wxWindow& window);
// Whether the native widget is on the screen (true on other toolkits).
bool IsNativelyMapped(wxWindow& window);
