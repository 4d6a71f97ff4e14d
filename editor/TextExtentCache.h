#pragma once
// Extents of measured runs of text, kept per font, so that a run measured once in a font is not
// measured by the device again: the same characters in the same font on the same device always
// measure the same. A font is known by a description the measurer makes of everything that
// decides its glyphs (size, style, weight, underline, face); the measurer empties the cache when
// the device changes. Memory is bounded: long runs are not kept, and the cache starts afresh when
// it holds too many runs or fonts.

#include "editor/TextMeasurer.h"

#include <cstddef>
#include <string>
#include <unordered_map>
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

    std::size_t Runs() const { return extents_.size(); }
    std::size_t Fonts() const { return fonts_.size(); }
    long long Hits() const { return hits_; }

private:
    bool Keepable(int font, unsigned count) const;
    void MakeKey(int font, const wchar_t* text, unsigned count);

    std::vector<std::wstring> fonts_;
    std::unordered_map<std::wstring, TextExtent> extents_;
    std::wstring key_;  // reused, so that a look-up allocates nothing
    long long hits_ = 0;
};
