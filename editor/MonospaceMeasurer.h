#pragma once
// A fixed-pitch measurer without a device: every character of a font is equally wide, and
// the width follows the font's point size and boldness. Laying out against it gives the same
// geometry on every machine, for tests, fuzzing and benchmarks.

#include "editor/TextMeasurer.h"

class MonospaceMeasurer : public TextMeasurer {
public:
    explicit MonospaceMeasurer(int baseSize = 12, wchar_t labelStyle = L'2', wchar_t commentStyle = L'0')
        : baseSize_(baseSize), labelStyle_(labelStyle),
          label_(Font(labelStyle, baseSize)), comment_(Font(commentStyle, baseSize)) {
        SelectFormatFont(L'0', 0, true);
    }

    void SelectFormatFont(wchar_t code, int size, bool /*force*/) override {
        plain_ = Font(code, (code & 0x40) && code != L'P' && size ? (size & 0xFF) : baseSize_);
        selected_ = plain_;
    }
    void SelectCachedFont(CachedFont font) override {
        selected_ = font == CachedFont::Plain ? plain_ : font == CachedFont::Label ? label_ : comment_;
    }
    TextExtent RunExtent(const wchar_t*, unsigned count) override {
        ++runs_;
        return {static_cast<int>(count) * selected_.charWidth, selected_.height};
    }
    bool SumsCharacters() const override { return sums_; }
    wchar_t LabelStyle() const override { return labelStyle_; }

    void SetSumsCharacters(bool sums) { sums_ = sums; }
    long long Runs() const { return runs_; }
    int PlainCharWidth() const { return plain_.charWidth; }

private:
    struct Metrics {
        int charWidth = 1;
        int height = 1;
    };
    static Metrics Font(wchar_t code, int points) {
        const bool bold = (code & 0x31) == 0x31;
        const int width = points * 2 / 3 + (bold ? 1 : 0);
        return {width > 0 ? width : 1, points * 4 / 3 > 0 ? points * 4 / 3 : 1};
    }

    int baseSize_;
    wchar_t labelStyle_;
    Metrics label_;
    Metrics comment_;
    Metrics plain_;
    Metrics selected_;
    bool sums_ = false;
    long long runs_ = 0;
};
