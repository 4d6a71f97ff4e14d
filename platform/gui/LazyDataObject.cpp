#include "platform/gui/LazyDataObject.h"

#include <cstring>
#include <utility>

LazyDataObject::LazyDataObject(const wxDataFormat& format, Maker maker)
    : wxDataObjectSimple(format), maker_(std::move(maker))
{
}

const std::string& LazyDataObject::Bytes() const
{
    if (maker_) {
        // The maker goes with its first use: what it holds (a whole picture) is needed no more.
        Maker maker = std::move(maker_);
        maker_ = nullptr;
        bytes_ = maker();
    }
    return bytes_;
}

size_t LazyDataObject::GetDataSize() const { return Bytes().size(); }

bool LazyDataObject::GetDataHere(void* buffer) const
{
    const std::string& bytes = Bytes();
    if (bytes.empty()) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}
