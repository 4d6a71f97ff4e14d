#pragma once

// The metafile picture of a document page: the page keys (Tab, Delete) and the macro hook of
// every document window over wxMetafileControl.

#include "controls/TQMTabControlT.h"
#include "controls/wxMetafileControl.h"

class TQMMetafileControl : public TQMTabControlT<wxMetafileControl> {
public:
    using TQMTabControlT<wxMetafileControl>::TQMTabControlT;
    TQMMetafileControl() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(TQMMetafileControl);
    wxDECLARE_EVENT_TABLE();
};
