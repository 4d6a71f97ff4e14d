/*
 * Stores a clipboard payload as plain bytes and copies them out or replaces them on request.
 */
#include "platform/gui/ByteDataObject.h"

#include <cstring>
#include <utility>

ByteDataObject::ByteDataObject(const wxDataFormat& format, std::vector<unsigned char> bytes)
    : wxDataObjectSimple(format), bytes_(std::move(bytes)) {}

size_t ByteDataObject::GetDataSize() const { return bytes_.size(); }

bool ByteDataObject::GetDataHere(void* buffer) const {
    // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!bytes_.empty()) std::memcpy(buffer, bytes_.data(), bytes_.size());
    return true;
}

bool ByteDataObject::SetData(size_t length, const void* buffer) {
    const auto* begin = static_cast<const unsigned char*>(buffer);
    bytes_.assign(begin, begin + length);
    return true;
}
