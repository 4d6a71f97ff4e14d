#pragma once
// The lines that the graph text reader takes, as 8-bit text, from a file or from a wide text.
// Lines end at CR LF, LF or a lone CR; the line end is not part of the line.

#include <cstdio>
#include <string>

class LineSource {
public:
    virtual ~LineSource() = default;
    // False when no line is left.
    virtual bool Next(std::string& line) = 0;
    // True once reading met an error rather than the end: what was read is incomplete.
    virtual bool Failed() const { return false; }
};

// Lines of a file; a line longer than 254 characters arrives in pieces of 254.
class FileLineSource : public LineSource {
public:
    static constexpr size_t Piece = 254;

    // Takes over the file and closes it.
    explicit FileLineSource(FILE* file) : file_(file) {}
    ~FileLineSource() override;
    FileLineSource(const FileLineSource&) = delete;
    FileLineSource& operator=(const FileLineSource&) = delete;
    bool Next(std::string& line) override;
    bool Failed() const override { return file_ && std::ferror(file_) != 0; }

    // Opens a file for reading only when it is a regular file: a FIFO or a device named as a
    // value file would block the reader or never end. Null otherwise.
    static FILE* OpenRegularFile(const char* path);

private:
    FILE* file_;
};

// Lines of a wide text, each character narrowed to one byte; characters beyond one byte become
// '?' so that they can never read as a digit or a separator.
class TextLineSource : public LineSource {
public:
    explicit TextLineSource(const wchar_t* text) : p_(text) {}
    bool Next(std::string& line) override;

private:
    const wchar_t* p_;
};
