#pragma once

// The bitmap picture of a document page: the page keys (Tab, Delete) and the macro hook of
// every document window over wxBitmapControl.

#include "controls/TQMTabControlT.h"
#include "controls/wxBitmapControl.h"

#include <memory>
#include <vector>

class TQMBitmapControl : public TQMTabControlT<wxBitmapControl> {
public:
    using TQMTabControlT<wxBitmapControl>::TQMTabControlT;
    TQMBitmapControl() = default;

    // The format and bytes a document stored the picture in. A picture's bitmap never changes
    // once the window holds it, so a save can write these back as they were instead of
    // encoding the bitmap again; a picture that came from anywhere else has none.
    struct StoredForm {
        wxString type;
        std::shared_ptr<const std::vector<unsigned char>> bytes;
    };
    void SetStoredForm(StoredForm form) { m_storedForm = std::move(form); }
    const StoredForm& GetStoredForm() const { return m_storedForm; }

private:
    StoredForm m_storedForm;

    wxDECLARE_DYNAMIC_CLASS(TQMBitmapControl);
    wxDECLARE_EVENT_TABLE();
};
