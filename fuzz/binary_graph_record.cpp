// Old binary graph records as legacy documents embed them.
#include "expr/GraphManagerObj.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    GraphManagerObj m;
    m.ReadBinaryGraphs(in);
    return 0;
}
