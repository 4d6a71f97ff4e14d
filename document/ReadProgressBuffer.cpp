/*
 * Feeds a reader from another stream buffer through one reused block, refilled whenever it is used
 * up.
 */
#include "document/ReadProgressBuffer.h"

#include <utility>

ReadProgressBuffer::ReadProgressBuffer(std::streambuf& source, Report report)
    : source_(source), report_(std::move(report)), block_(BlockSize) {
    // The empty get area makes the first read call underflow.
    setg(block_.data(), block_.data(), block_.data());
}

ReadProgressBuffer::int_type ReadProgressBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize count = source_.sgetn(block_.data(), static_cast<std::streamsize>(block_.size()));
    if (count <= 0) return traits_type::eof();
    setg(block_.data(), block_.data(), block_.data() + count);
    read_ += static_cast<std::uint64_t>(count);
    // The count includes the new block before the reader has consumed it.
    if (report_) report_(read_);
    return traits_type::to_int_type(*gptr());
}
