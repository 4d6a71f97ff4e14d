#include "editor/TextExtentCache.h"

#include <algorithm>

int TextExtentCache::FontNumber(const std::wstring& description) {
    const auto found = std::find(fonts_.begin(), fonts_.end(), description);
    if (found != fonts_.end()) return static_cast<int>(found - fonts_.begin());
    if (fonts_.size() >= MaxFonts) Clear();
    fonts_.push_back(description);
    return static_cast<int>(fonts_.size() - 1);
}

bool TextExtentCache::Keepable(int font, unsigned count) const {
    return font >= 0 && static_cast<std::size_t>(font) < fonts_.size() && count > 0 && count <= MaxRunLength;
}

// The font number leads the key, so that runs of different fonts never meet.
void TextExtentCache::MakeKey(int font, const wchar_t* text, unsigned count) {
    key_.assign(1, static_cast<wchar_t>(font));
    key_.append(text, count);
}

const TextExtent* TextExtentCache::Find(int font, const wchar_t* text, unsigned count) {
    if (!Keepable(font, count)) return nullptr;
    MakeKey(font, text, count);
    const auto found = extents_.find(key_);
    if (found == extents_.end()) return nullptr;
    ++hits_;
    return &found->second;
}

void TextExtentCache::Store(int font, const wchar_t* text, unsigned count, TextExtent extent) {
    if (!Keepable(font, count)) return;
    if (extents_.size() >= MaxRuns) extents_.clear();
    MakeKey(font, text, count);
    extents_.emplace(key_, extent);
}

void TextExtentCache::Clear() {
    fonts_.clear();
    extents_.clear();
}
