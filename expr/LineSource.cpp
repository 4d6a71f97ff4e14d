/*
 * Reads text line by line from a stdio file or from a wide string, both with the same line ends,
 * and opens files so that only regular ones get through.
 */
#include "expr/LineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileLineSource::~FileLineSource() {
    if (file_) std::fclose(file_);
}

bool FileLineSource::Next(std::string& line) {
    line.clear();
    if (!file_) return false;
    int c;
    while ((c = getc_unlocked(file_)) != EOF) {
        if (c == '\n') return true;
        if (c == '\r') {
            const int next = getc_unlocked(file_);
            // A lone CR has already ended the line, so the character read ahead goes back for the
            // next call.
            if (next != '\n' && next != EOF) ungetc(next, file_);
            return true;
        }
        line += static_cast<char>(c);
        // A full piece returns true like a line, so a line of exactly 254 characters is followed
        // by an empty one for its line end.
        if (line.size() == Piece) return true;
    }
    return !line.empty();
}

FILE* FileLineSource::OpenRegularFile(const char* path) {
    // Non-blocking, so that opening a FIFO returns at once; it is refused just below.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

bool TextLineSource::Next(std::string& line) {
    line.clear();
    if (!p_ || !*p_) return false;
    for (; *p_ && *p_ != L'\r' && *p_ != L'\n'; ++p_) {
        const unsigned long c = static_cast<unsigned long>(*p_);
        line += c > 0xFF ? '?' : static_cast<char>(c);
    }
    if (*p_ == L'\r') ++p_;
    if (*p_ == L'\n') ++p_;
    return true;
}
