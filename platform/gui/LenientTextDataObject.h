#pragma once

// Clipboard text as another program offers it, read even where its UTF-8 is damaged: each
// broken sequence, and each NUL inside the text, becomes U+FFFD and the good text around it
// stays. (The toolkit's own text object drops the whole text at the first invalid byte.)

#include <wx/dataobj.h>

#include <cstddef>
#include <string>

class LenientTextDataObject : public wxTextDataObject {
public:
    // Decodes UTF-8, replacing each maximal invalid or cut-off sequence, and each NUL, by one
    // U+FFFD.
    static std::wstring Decode(const char* bytes, std::size_t length);

    using wxTextDataObject::SetData;
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override;
};
