#pragma once
// The start-up picture, drawn rather than stored: the program's name over a plotted curve.

#include <wx/bitmap.h>

class SplashPicture {
public:
    static wxBitmap Make();
};
