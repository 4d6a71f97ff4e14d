/*
 * Replaces a file as a whole. Open creates a temporary file beside the target; Commit writes and
 * syncs it, then renames it over the target, so a failure before the rename leaves the old content
 * in place. Each Commit needs its own Open before it, and a temporary file that was not committed
 * is removed by Discard, at the latest in the destructor.
 */
#include "document/AtomicFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links are followed so that the rename replaces the file and not the link to it. A path that
// cannot be resolved, such as a new file's, is used as given.
std::string ResolveLinks(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The rename is only durable once the folder entry is on disk too.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(ResolveLinks(target)) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open() {
    Discard();
    const std::size_t slash = target_.rfind('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    std::string pattern = FolderOf(target_) + "/." + name + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    temporary_ = pattern;
    return true;
}

bool AtomicFileWriter::WriteAll(const std::string& bytes) const {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        // An interrupted write is repeated, and a partial one continues with the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit(const std::string& bytes) {
    if (fd_ < 0) return false;
    struct stat old;
    // mkostemp creates the file with mode 0600, so the old file's permissions have to be carried
    // over explicitly.
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    bool ok = WriteAll(bytes) && ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
    // The close comes first in the condition so that it runs even after a failed write.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok) ok = ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        Discard();
        return false;
    }
    // The temporary name no longer exists after the rename; clearing it keeps Discard from trying
    // to delete it.
    temporary_.clear();
    SyncFolder(FolderOf(target_));
    return true;
}

void AtomicFileWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}
