// The graph clipboard payload as a paste or a drop reads it: graph by graph until the end or
// the first refused block. Whatever was read must survive being written and read again.
#include "diagram/GraphClipboardPayload.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GraphClipboardPayload payload(data, size);
    GraphDataObj graph;
    while (payload.Next(graph)) {
        std::vector<unsigned char> again = GraphClipboardPayload::Build(graph);
        GraphClipboardPayload copy(again.data(), again.size());
        GraphDataObj back;
        if (!copy.Next(back) || back.PointCount != graph.PointCount) __builtin_trap();
    }
    if (payload.Refused() && payload.RefusedAt() > size) __builtin_trap();
    return 0;
}
