#pragma once
// Replaces a file only when the new content is complete on disk: the bytes go to a temporary
// file in the same folder, are flushed and synced, and the temporary file is renamed over the
// target. On any failure the old file stays as it was and no temporary file is left. A
// temporary file that a killed save left behind is removed by the next successful save of the
// same file.

#include <cstddef>
#include <string>

class AtomicFileWriter {
public:
    // target: the file name in the file system's encoding, any bytes but NUL. A symbolic link is
    // written through: the file it points to is replaced (made when missing), the link stays.
    explicit AtomicFileWriter(std::string target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false when the target may not be written (no write
    // permission, a loop of links, not a regular file) or the folder does not allow a new file.
    bool Open();
    // Appends bytes to the temporary file, so that a large file need not be held in memory
    // whole. After a failure the temporary file is gone and Commit fails with the same error.
    bool Write(const char* bytes, std::size_t size);
    // Syncs what was written, gives the file the target's permissions (a new file those of the
    // user's file-creation mask) and renames it over the target.
    bool Commit();
    // Writes the bytes and commits them.
    bool Commit(const std::string& bytes);

    // The system's error number of the last failure (0: none) and its description.
    int Error() const { return error_; }
    std::string ErrorText() const;

private:
    bool Fail(int error);
    bool WriteAll(const char* bytes, std::size_t size) const;
    void Discard();
    void RemoveStaleTemporaries() const;

    std::string requested_;
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};
