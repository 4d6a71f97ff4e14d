#pragma once

// A device context that records what is drawn on it as an enhanced metafile (records built
// with libUEMF), so that pictures made here are genuine metafiles that Windows programs read.
// Coordinates are recorded in pixels of a 96-dpi reference device; the frame is the size
// given at construction.

#include "platform/gui/EnhMetaFile.h"

#include <wx/dc.h>

class EmfDC : public wxDC {
public:
    explicit EmfDC(const wxSize& size);

    // Ends the recording and gives the metafile; later drawing is not recorded.
    EnhMetaFile Finish();

    // Characters drawn one after another on one baseline in one font and colour are recorded as
    // one text record carrying each character's place (the default); off, every call to draw a
    // text makes its own record.
    void SetMergeTextRuns(bool merge);
};
