#pragma once

// GTK's overlay scroll bars fade in when the mouse moves over a window and out again when it
// rests or leaves: each step of the fading redraws the bar, and the window under it with it.
// A text window draws its whole visible page for that, tens of times per move, which costs
// far more than the move itself. Its scroll bars stay steady instead, beside the text.

class wxWindow;

// Turns off the fading of the window's own scroll bars (nothing on other toolkits, or when
// the window has none).
void KeepScrollbarsSteady(wxWindow& window);
