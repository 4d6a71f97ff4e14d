#pragma once
// Limits for editor commands played from a macro file. Macro files are outside input: a played
// position is kept inside the text, a played insertion makes a bounded number of lines and
// blanks, and a played window rectangle needs an area.

#include <algorithm>
#include <cstdlib>

struct PlaybackBounds {
    static constexpr int MaxNewLines = 10000;
    static constexpr int MaxBlanks = 10000;

    // The line a played insertion may make exist in a text of lineCount lines.
    static int InsertLine(int line, int lineCount)
    {
        return std::clamp(line, 1, std::max(lineCount, 1) + MaxNewLines);
    }
    static int Line(int line, int lineCount) { return std::clamp(line, 1, std::max(lineCount, 1)); }
    static int Column(int column, int lineLength) { return std::clamp(column, 0, std::max(lineLength, 0)); }
    // The blanks of an insertion without text: the distance of its columns.
    static int Blanks(int startx, int endx)
    {
        const long long distance = std::llabs(static_cast<long long>(endx) - startx);
        return static_cast<int>(std::min<long long>(distance, MaxBlanks));
    }
    // Width and height of a played window rectangle; false when it has no area.
    static bool WindowSize(int startx, int starty, int endx, int endy, int& width, int& height)
    {
        const long long w = static_cast<long long>(endx) - startx;
        const long long h = static_cast<long long>(endy) - starty;
        if (w < 1 || h < 1 || w > 1 << 30 || h > 1 << 30) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
};
