#pragma once
// A clipboard flavour whose bytes are made only when a program asks for them, and then kept:
// the toolkit asks for the size and the bytes of a flavour on each request, and most flavours
// of a copy are never asked for at all. A maker that gives no bytes leaves the flavour empty.

#include <wx/dataobj.h>

#include <functional>
#include <string>

class LazyDataObject : public wxDataObjectSimple {
public:
    using Maker = std::function<std::string()>;

    LazyDataObject(const wxDataFormat& format, Maker maker);

    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    // The clipboard is only read through other objects: nothing is taken in.
    bool SetData(size_t, const void*) override { return false; }
    // The toolkit hides the other overloads otherwise.
    size_t GetDataSize(const wxDataFormat&) const override { return GetDataSize(); }
    bool GetDataHere(const wxDataFormat&, void* buffer) const override { return GetDataHere(buffer); }
    bool SetData(const wxDataFormat&, size_t, const void*) override { return false; }

    // Whether the bytes have been made (for tests).
    bool Made() const { return !maker_; }

private:
    const std::string& Bytes() const;

    mutable Maker maker_;
    mutable std::string bytes_;
};
