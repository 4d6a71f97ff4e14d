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

    std::size_t Runs() const { return runs_; }
    std::size_t Fonts() const { return fonts_.size(); }
    long long Hits() const { return hits_; }

private:
    // The editor looks up every run of every line it lays out (some 160,000 for a text of
    // 20,000 lines, most of them the same few runs): a run is found by its hash in an
    // open-addressing table, without a key string made for the look-up.
    struct Slot {
        std::uint64_t hash = 0;
        int font = NoFont;  // NoFont: empty
        TextExtent extent;
        std::wstring text;
    };
    bool Keepable(int font, unsigned count) const;
    static std::uint64_t Hash(int font, const wchar_t* text, unsigned count);
    Slot* Lookup(std::uint64_t hash, int font, const wchar_t* text, unsigned count);
    void Grow();
    void ClearRuns();

    std::vector<std::wstring> fonts_;
    std::vector<Slot> slots_;  // a power of two of them, at most half in use
    std::size_t runs_ = 0;
    long long hits_ = 0;
};
