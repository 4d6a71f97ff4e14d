#pragma once

// Under a window manager the toolkit delays a top-level window's first show until it knows the
// frame's decorations, and meanwhile realizes the window at an allocation of 2 x 1 pixels. Tool
// bars and boxes laid out into that sliver complain (negative widths, a failed natural size
// share). Giving the window its own size as allocation before it is shown lets the toolkit
// realize it at that size; the delayed show, which keeps the outer size as asked, stays.

class wxTopLevelWindow;

// Call before the window's first Show; does nothing once it is shown or on other toolkits.
void GiveFirstShowSize(wxTopLevelWindow& window);
