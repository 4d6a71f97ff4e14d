/*
 * StepResultText walks the lines once and puts the next result in the place of each taken line;
 * SplitLines cuts a text into such lines.
 */
#include "app/StepResultText.h"

#include <algorithm>

std::wstring StepResultText(const std::vector<std::wstring>& lines, const std::vector<bool>& taken,
                            const std::vector<std::wstring>& results) {
    const auto isTaken = [&](size_t line) { return line < taken.size() && taken[line]; };
    // The value lines.size() matches no line, so with nothing taken the results are written after
    // the loop.
    size_t lastTaken = lines.size();
    for (size_t line = 0; line < lines.size(); ++line)
        if (isTaken(line)) lastTaken = line;
    std::wstring text;
    size_t next = 0;
    const auto writeResult = [&] { text += results[next++] + L"\r\n"; };
    for (size_t line = 0; line < lines.size(); ++line) {
        if (!isTaken(line)) {
            text += lines[line] + L"\r\n";
            continue;
        }
        // Lines a, b, c with a and c taken and results r1, r2, r3 give r1, b, r2, r3; with r1
        // alone, c is dropped without a replacement.
        if (next < results.size()) writeResult();
        if (line == lastTaken)
            while (next < results.size()) writeResult();
    }
    // Nothing was taken: the results (if any) follow the lines.
    while (next < results.size()) writeResult();
    return text;
}

std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        // Two line ends in a row give an empty line here, so blank lines keep their places.
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
