#include "document/LegacyInput.h"

#include <algorithm>

namespace {

// Everything the stream holds; false when a read fails on the way. The stream's own read turns
// an exception of its buffer (a file buffer reading a folder or meeting an I/O error) into a
// failed state, unless the caller asked the stream to throw.
bool ReadAll(std::istream& source, std::string& bytes) {
    try {
        char block[65536];
        while (source.read(block, sizeof block) || source.gcount() > 0) {
            bytes.append(block, static_cast<std::size_t>(source.gcount()));
            if (!source) break;
        }
        return !source.bad();
    } catch (...) {
        return false;
    }
}

}  // namespace

LegacyInput::LegacyInput(std::istream& source) {
    if (!source.good()) return;
    std::string bytes;
    if (!ReadAll(source, bytes)) return;
    bool lineStart = true;
    for (char c : bytes) {
        if (c == '\n' || c == '\r') {
            ++maxElement_;
            lineStart = true;
            continue;
        }
        if (lineStart && c == '[') ++maxSection_;
        lineStart = false;
    }
    ++maxElement_;
    in_.str(std::move(bytes));
    readable_ = true;
}

bool LegacyInput::ReadLine(std::string& line) {
    line.clear();
    std::streambuf& buffer = *in_.rdbuf();
    using Traits = std::char_traits<char>;
    int c = buffer.sbumpc();
    if (c == Traits::eof()) return false;
    for (; c != Traits::eof(); c = buffer.sbumpc()) {
        if (c == '\n') break;
        if (c == '\r') {
            if (buffer.sgetc() == '\n') buffer.sbumpc();
            break;
        }
        line += static_cast<char>(c);
    }
    return true;
}

std::vector<unsigned char> LegacyInput::ReadBytes(std::size_t count) {
    std::streambuf& buffer = *in_.rdbuf();
    const std::streamsize left = buffer.in_avail();
    const std::size_t n = left > 0 ? std::min(count, static_cast<std::size_t>(left)) : 0;
    std::vector<unsigned char> bytes(n);
    if (n > 0) buffer.sgetn(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    return bytes;
}

std::istream& LegacyInput::Stream() {
    in_.clear();
    return in_;
}
