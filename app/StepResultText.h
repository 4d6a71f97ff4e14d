#pragma once
// The text an interactive solver step writes in place of the lines it was started on. The
// solver takes only the lines with a left side; the others (comments, text, empty lines) go
// back unchanged in their places, the taken lines are replaced in order by the results, and
// results beyond them (equations the step added) follow the last taken line.

#include <string>
#include <vector>

// lines: the target's lines without line ends; taken: whether each went to the solver (a
// missing flag counts as not taken); results: the written equations in order. Every line of
// the text ends in "\r\n".
std::wstring StepResultText(const std::vector<std::wstring>& lines, const std::vector<bool>& taken,
                            const std::vector<std::wstring>& results);

// The lines of a text split at "\r\n" (a final line end starts no further line).
std::vector<std::wstring> SplitLines(const std::wstring& text);
