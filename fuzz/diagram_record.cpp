// The diagram clipboard record as a paste reads it. A record that is taken over must be
// writable and readable again, and its window never smaller than the reader allows.
#include "diagram/DiagramClipboardRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DiagDataObj diagram;
    if (!DiagramClipboardRecord::Read(data, size, diagram)) return 0;
    if (diagram.WinWidth < DiagramClipboardRecord::MinWindowSize ||
        diagram.WinHeight < DiagramClipboardRecord::MinWindowSize)
        __builtin_trap();
    std::vector<unsigned char> again = DiagramClipboardRecord::Write(diagram);
    DiagDataObj back;
    if (!DiagramClipboardRecord::Read(again.data(), again.size(), back)) __builtin_trap();
    return 0;
}
