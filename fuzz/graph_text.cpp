// The graph text reader over files (header, 8-bit rows, long lines) and over table texts, and
// the writer on whatever was read.
#include "expr/GraphManagerObj.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::wstring FilePathOf(int fd) {
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    return std::wstring(path.begin(), path.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    ++data;
    --size;
    GraphManagerObj m;
    if (flags & 0x40) m.AppendGraph(GraphDataObj(), true);
    if (flags & 0x80) m.ListSeparator = L";";
    const bool sort = flags & 0x2, asNew = flags & 0x4, link = flags & 0x8, plain = flags & 0x10;

    if (flags & 0x1) {
        // Table text: two bytes per character, so that characters beyond one byte occur.
        std::wstring text;
        for (size_t i = 0; i + 1 < size; i += 2) {
            const wchar_t c = static_cast<wchar_t>(data[i] | data[i + 1] << 8);
            if (c != 0) text += c;
        }
        m.ImportText(nullptr, text.c_str(), sort, asNew, link, plain);
    } else {
        const int fd = memfd_create("graph", 0);
        if (fd < 0) return 0;
        if (write(fd, data, size) == static_cast<ssize_t>(size)) {
            m.ImportText(FilePathOf(fd).c_str(), nullptr, sort, asNew, link, plain);
        }
        close(fd);
    }
    ZTPStr table;
    m.ExportText(nullptr, &table, false, flags & 0x20, flags & 0x80, flags & 0x10);
    return 0;
}
