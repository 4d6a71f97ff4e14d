/*
 * Passes what is written to the stream straight to the file writer, blocks through xsputn and
 * single characters through overflow.
 */
#include "platform/AtomicFileStream.h"

AtomicFileStream::AtomicFileStream(AtomicFileWriter& file, std::function<void()> afterBlock)
    : std::ostream(nullptr), buffer_(file, std::move(afterBlock)) {
    // The base class is built before buffer_, so it starts with a null buffer, which sets badbit;
    // rdbuf attaches the real one and clears that state.
    rdbuf(&buffer_);
}

std::streamsize AtomicFileStream::Buffer::xsputn(const char* bytes, std::streamsize size) {
    if (size <= 0) return 0;
    if (!file_.Write(bytes, static_cast<std::size_t>(size))) return 0;
    if (afterBlock_) afterBlock_();
    return size;
}

AtomicFileStream::Buffer::int_type AtomicFileStream::Buffer::overflow(int_type c) {
    // An eof argument carries no character to write, so it reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return file_.Write(&byte, 1) ? c : traits_type::eof();
}
