#include "platform/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks our temporary files: ".<name>.saving-XXXXXX" beside the target "<name>".
const char TemporaryMark[] = ".saving-";
constexpr std::size_t RandomPart = 6;  // the X of the pattern that the system fills in
constexpr int MaxLinks = 40;           // as the system's own limit on a chain of links

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& target) { return "." + NameOf(target) + TemporaryMark; }

// The file a chain of links ends at (the path itself when it is no link); a link to a missing
// file names the file to make. False with errno set for a loop or a link that cannot be read.
bool FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int i = 0; i <= MaxLinks; ++i) {
        struct stat info;
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::string next(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), next.data(), next.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) >= next.size()) {  // grew while being read
            errno = ENAMETOOLONG;
            return false;
        }
        next.resize(static_cast<std::size_t>(n));
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// An existing file that nobody may write, or that this user may not, is refused: replacing it
// through the folder would silently overrule its permissions. The superuser may write any file,
// so for it a file without any write bit counts as protected too. Only a regular file is
// replaced: renaming over a device, a pipe or a folder would remove it, not write to it.
bool MayReplace(const std::string& target) {
    struct stat info;
    if (::stat(target.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if ((info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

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

AtomicFileWriter::AtomicFileWriter(std::string target) : requested_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Fail(int error) {
    error_ = error;
    Discard();
    return false;
}

std::string AtomicFileWriter::ErrorText() const { return error_ ? std::strerror(error_) : std::string(); }

bool AtomicFileWriter::Open() {
    Discard();
    error_ = 0;
    if (!FollowLinks(requested_, target_) || !MayReplace(target_)) return Fail(errno);
    std::string pattern = FolderOf(target_) + "/" + TemporaryPrefix(target_) + std::string(RandomPart, 'X');
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return Fail(errno);
    temporary_ = pattern;
    // Held while the file is ours: a later save can tell a killed save's leftover by the lock
    // being free.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return true;
}

bool AtomicFileWriter::WriteAll(const char* bytes, std::size_t size) const {
    const char* p = bytes;
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Write(const char* bytes, std::size_t size) {
    if (fd_ < 0) return Fail(error_ ? error_ : EBADF);
    errno = 0;
    if (!WriteAll(bytes, size)) return Fail(errno ? errno : EIO);
    return true;
}

bool AtomicFileWriter::Commit(const std::string& bytes) {
    return Write(bytes.data(), bytes.size()) && Commit();
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0) return Fail(error_ ? error_ : EBADF);
    struct stat old;
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    errno = 0;
    bool ok = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
    int error = errno;
    RemoveStaleTemporaries();
    if (::close(fd_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    fd_ = -1;
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) return Fail(error ? error : EIO);
    temporary_.clear();
    SyncFolder(FolderOf(target_));
    return true;
}

// Our own temporary files of this target that no running save holds.
void AtomicFileWriter::RemoveStaleTemporaries() const {
    const std::string folder = FolderOf(target_);
    const std::string prefix = TemporaryPrefix(target_);
    const std::string own = NameOf(temporary_);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + RandomPart || name.compare(0, prefix.size(), prefix) != 0 ||
            name == own)
            continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

void AtomicFileWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}
