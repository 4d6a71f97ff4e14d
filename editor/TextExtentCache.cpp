#include "editor/TextExtentCache.h"

#include <algorithm>
#include <cwchar>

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

// FNV-1a over the font number and the characters, so that runs of different fonts never meet.
std::uint64_t TextExtentCache::Hash(int font, const wchar_t* text, unsigned count) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 0x100000001b3ull;
    };
    mix(static_cast<std::uint32_t>(font));
    for (unsigned i = 0; i < count; ++i) mix(static_cast<std::uint32_t>(text[i]));
    return hash;
}

// The slot holding the run, or the empty slot where it would go; null while the table is empty.
TextExtentCache::Slot* TextExtentCache::Lookup(std::uint64_t hash, int font, const wchar_t* text,
                                               unsigned count) {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & mask;;
         i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.font == NoFont) return &slot;
        if (slot.hash == hash && slot.font == font && slot.text.size() == count &&
            std::wmemcmp(slot.text.data(), text, count) == 0)
            return &slot;
    }
}

const TextExtent* TextExtentCache::Find(int font, const wchar_t* text, unsigned count) {
    if (!Keepable(font, count)) return nullptr;
    const Slot* slot = Lookup(Hash(font, text, count), font, text, count);
    if (!slot || slot->font == NoFont) return nullptr;
    ++hits_;
    return &slot->extent;
}

void TextExtentCache::Store(int font, const wchar_t* text, unsigned count, TextExtent extent) {
    if (!Keepable(font, count)) return;
    if (runs_ >= MaxRuns) ClearRuns();
    if (2 * (runs_ + 1) > slots_.size()) Grow();
    const std::uint64_t hash = Hash(font, text, count);
    Slot* slot = Lookup(hash, font, text, count);
    if (slot->font != NoFont) return;  // kept already
    slot->hash = hash;
    slot->font = font;
    slot->extent = extent;
    slot->text.assign(text, count);
    ++runs_;
}

void TextExtentCache::Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    for (Slot& slot : old) {
        if (slot.font == NoFont) continue;
        Slot* place = Lookup(slot.hash, slot.font, slot.text.data(), static_cast<unsigned>(slot.text.size()));
        *place = std::move(slot);
    }
}

void TextExtentCache::ClearRuns() {
    for (Slot& slot : slots_) {
        slot.font = NoFont;
        slot.text.clear();
    }
    runs_ = 0;
}

void TextExtentCache::Clear() {
    fonts_.clear();
    ClearRuns();
}
