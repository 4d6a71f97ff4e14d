// The graph clipboard payload: a run of graph entries read all or nothing.
#include "expr/GraphDataObj.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<GraphDataObj> graphs;
    GraphDataObj::ReadAllFromBlock(data, size, graphs);
    return 0;
}
