#pragma once
// An output stream into the temporary file of an AtomicFileWriter, so that a large file goes to
// disk as it is made instead of being gathered in memory first. The stream goes bad at the first
// write that fails; the writer then holds the error and its Commit fails. Unbuffered: its callers
// write in large blocks. A long save can keep its window painted from the hook called after
// each block.

#include "platform/AtomicFileWriter.h"

#include <functional>
#include <ostream>
#include <streambuf>
#include <utility>

class AtomicFileStream : public std::ostream {
public:
    explicit AtomicFileStream(AtomicFileWriter& file, std::function<void()> afterBlock = nullptr);

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(AtomicFileWriter& file, std::function<void()> afterBlock)
            : file_(file), afterBlock_(std::move(afterBlock)) {}

    protected:
        std::streamsize xsputn(const char* bytes, std::streamsize size) override;
        int_type overflow(int_type c) override;

    private:
        AtomicFileWriter& file_;
        std::function<void()> afterBlock_;
    };

    Buffer buffer_;
};
