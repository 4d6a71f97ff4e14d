#pragma once
// Replaces a file only when the new content is complete on disk: the bytes go to a temporary
// file in the same folder, are flushed and synced, and the temporary file is renamed over the
// target. On any failure the old file stays as it was and no temporary file is left.

#include <string>

class AtomicFileWriter {
public:
    // target: the file name in the file system's encoding. A symbolic link is written through.
    explicit AtomicFileWriter(std::string target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false when the folder does not allow it.
    bool Open();
    // Writes the bytes, syncs them, gives the file the target's permissions (a new file those
    // of the user's file-creation mask) and renames it over the target.
    bool Commit(const std::string& bytes);

private:
    bool WriteAll(const std::string& bytes) const;
    void Discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};
