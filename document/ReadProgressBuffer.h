#pragma once
// A stream buffer that reads another one in blocks and tells, after each block, how many bytes
// have been read so far: reading a large document can then show how far it has come without
// the readers knowing of it. It reads forward only, as the document readers do.

#include <cstdint>
#include <functional>
#include <streambuf>
#include <vector>

class ReadProgressBuffer : public std::streambuf {
public:
    using Report = std::function<void(std::uint64_t bytesRead)>;
    static constexpr std::size_t BlockSize = 65536;

    ReadProgressBuffer(std::streambuf& source, Report report);

protected:
    int_type underflow() override;

private:
    std::streambuf& source_;
    Report report_;
    std::vector<char> block_;
    std::uint64_t read_ = 0;
};
