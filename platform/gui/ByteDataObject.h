#pragma once

// Data of one custom clipboard format that keeps its bytes in a vector taken over without a
// copy. A large payload (millions of graph points) is then built once and copied only when a
// reader asks for it, instead of once more when it is handed to the clipboard.

#include <wx/dataobj.h>

#include <vector>

class ByteDataObject : public wxDataObjectSimple {
public:
    ByteDataObject(const wxDataFormat& format, std::vector<unsigned char> bytes);

    const std::vector<unsigned char>& Bytes() const { return bytes_; }

    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;

private:
    std::vector<unsigned char> bytes_;
};
