#pragma once
// Extents of measured runs of text, kept per font, so that a run measured once in a font is not
// measured by the device again: the same characters in the same font on the same device always
// measure the same. A font is known by a description the measurer makes of everything that
// decides its glyphs (size, style, weight, underline, face); the measurer empties the cache when
// the device changes. Memory is bounded: long runs are not kept, and the cache starts afresh when
// it holds too many runs or fonts.

#include "editor/TextMeasurer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TextExtentCache {
public:
    static constexpr std::size_t MaxRuns = 16384;
    static constexpr unsigned MaxRunLength = 48;
    static constexpr std::size_t MaxFonts = 64;
    static constexpr int NoFont = -1;

    // The number under which runs of the described font are kept; the same description gives the
    // same number until the cache is emptied.
    int FontNumber(const std::wstring& description);
    // The kept extent of the run in the numbered font, or null.
    const TextExtent* Find(int font, const wchar_t* text, unsigned count);
    void Store(int font, const wchar_t* text, unsigned count, TextExtent extent);
    // Forgets every run and every font number.
    void Clear();

    std::size_t Runs() const { return entries_.size(); }
    std::size_t Fonts() const { return fonts_.size(); }
    long long Hits() const { return hits_; }

private:
    // The editor looks up every run of every line it lays out (some 160,000 for a text of
    // 20,000 lines, most of them the same few runs): a run is found by its hash in an
    // open-addressing table, without a key string made for the look-up. A text of many distinct
    // names fills the cache, so a run costs little to keep: the table holds entry numbers, the
    // entries lie side by side, and their characters share one buffer.
    struct Entry {
        std::uint32_t textAt;  // where its characters start in text_
        std::uint16_t count;
        std::int16_t font;
        TextExtent extent;
    };
    static constexpr std::uint32_t Empty = 0;  // a table place holding no entry; else number + 1

    bool Keepable(int font, unsigned count) const;
    static std::uint64_t Hash(int font, const wchar_t* text, unsigned count);
    // The table place holding the run, or the empty place where it would go; null while the
    // table is empty.
    std::uint32_t* Lookup(std::uint64_t hash, int font, const wchar_t* text, unsigned count);
    void Grow();
    void ClearRuns();

    std::vector<std::wstring> fonts_;
    std::vector<std::uint32_t> table_;  // a power of two of places, at most half in use
    std::vector<Entry> entries_;
    std::vector<wchar_t> text_;
    long long hits_ = 0;
};
