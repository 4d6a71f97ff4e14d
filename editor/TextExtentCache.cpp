/*
 * Keeps measured extents in three stores that belong together: table_ leads from a run's hash to
 * an entry number, entries_ holds the extents, and text_ the characters a look-up compares. A
 * caller gets a number from FontNumber, asks Find, and after a miss measures the run and hands it
 * to Store. The three are emptied together, because table numbers and text offsets point into the
 * other two.
 */
#include "editor/TextExtentCache.h"

#include <algorithm>
#include <cwchar>

int TextExtentCache::FontNumber(const std::wstring& description) {
    const auto found = std::find(fonts_.begin(), fonts_.end(), description);
    if (found != fonts_.end()) return static_cast<int>(found - fonts_.begin());
    // With 64 fonts known, a new description empties the whole cache and gets number 0, so numbers
    // handed out earlier no longer hold.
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

std::uint32_t* TextExtentCache::Lookup(std::uint64_t hash, int font, const wchar_t* text, unsigned count) {
    if (table_.empty()) return nullptr;
    const std::size_t mask = table_.size() - 1;
    // The hash only picks the first place to try; font, count and characters decide. The mask
    // needs a power-of-two size, and a search for an unknown run ends only because some place is
    // empty.
    for (std::size_t i = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & mask;;
         i = (i + 1) & mask) {
        std::uint32_t& place = table_[i];
        if (place == Empty) return &place;
        const Entry& entry = entries_[place - 1];
        if (entry.font == font && entry.count == count &&
            std::wmemcmp(text_.data() + entry.textAt, text, count) == 0)
            return &place;
    }
}

const TextExtent* TextExtentCache::Find(int font, const wchar_t* text, unsigned count) {
    if (!Keepable(font, count)) return nullptr;
    const std::uint32_t* place = Lookup(Hash(font, text, count), font, text, count);
    if (!place || *place == Empty) return nullptr;
    ++hits_;
    // This points into entries_, so it holds only until the next Store or clearing.
    return &entries_[*place - 1].extent;
}

void TextExtentCache::Store(int font, const wchar_t* text, unsigned count, TextExtent extent) {
    if (!Keepable(font, count)) return;
    if (entries_.size() >= MaxRuns) ClearRuns();
    // Growing comes before the look-up, which needs a table with free places and whose result a
    // rebuild would void. The first run makes 64 places, the 33rd makes them 128.
    if (2 * (entries_.size() + 1) > table_.size()) Grow();
    std::uint32_t* place = Lookup(Hash(font, text, count), font, text, count);
    if (*place != Empty) return;  // kept already
    entries_.push_back(Entry{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint16_t>(count),
                             static_cast<std::int16_t>(font), extent});
    text_.insert(text_.end(), text, text + count);
    *place = static_cast<std::uint32_t>(entries_.size());
}

void TextExtentCache::Grow() {
    table_.assign(std::max<std::size_t>(64, 2 * table_.size()), Empty);
    for (std::uint32_t number = 1; number <= entries_.size(); ++number) {
        const Entry& entry = entries_[number - 1];
        const wchar_t* text = text_.data() + entry.textAt;
        *Lookup(Hash(entry.font, text, entry.count), entry.font, text, entry.count) = number;
    }
}

void TextExtentCache::ClearRuns() {
    std::fill(table_.begin(), table_.end(), Empty);
    entries_.clear();
    text_.clear();
}

void TextExtentCache::Clear() {
    fonts_.clear();
    ClearRuns();
}
