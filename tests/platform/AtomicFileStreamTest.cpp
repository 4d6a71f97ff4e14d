/*
 * Runs the stream and the file writer under it against a real folder, once to a successful commit
 * and once into a failing write. Each test first puts "old" into the target, opens the writer and
 * only then builds the stream on it. Afterwards the target's contents tell which version survived,
 * and the folder's listing would show a leftover temporary file as an extra name.
 */
#include "platform/AtomicFileStream.h"
#include "platform/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

class Folder {
public:
    Folder() {
        std::string pattern = ::testing::TempDir() + "qm-stream-XXXXXX";
        // mkdtemp fills in the X's in place, so it needs a string it may change.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() {
        // rmdir takes only an empty directory, so the files go first. Names has finished reading
        // the directory before the first one is removed.
        for (const std::string& name : Names()) std::remove((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    std::string File(const char* name) const { return path_ + "/" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path_.c_str())) {
            while (const dirent* entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Block(char mark, std::size_t size) { return std::string(size, mark); }

}  // namespace

// The blocks reach the file in order, the hook runs after each, and only Commit replaces the
// old file.
TEST(AtomicFileStream, WritesTheBlocksAndReplacesTheFileOnCommit) {
    Folder folder;
    const std::string path = folder.File("doc.mcx");
    std::ofstream(path) << "old";
    // Declared after the folder, so it is destroyed first, while the directory still exists.
    AtomicFileWriter file(path);
    ASSERT_TRUE(file.Open());
    int blocks = 0;
    AtomicFileStream out(file, [&] { ++blocks; });
    const std::string parts[] = {Block('a', 10), Block('b', 200000), Block('c', 1)};
    for (const std::string& part : parts) out.write(part.data(), static_cast<std::streamsize>(part.size()));
    out << 'd';
    ASSERT_TRUE(out.good());
    // The character inserted with << is expected to add no call of the hook.
    EXPECT_EQ(3, blocks);
    EXPECT_EQ("old", Contents(path));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(parts[0] + parts[1] + parts[2] + "d", Contents(path));
    EXPECT_EQ(std::vector<std::string>{"doc.mcx"}, folder.Names());
}

// A write that fails partway (a file-size limit stands for a full disk) leaves the old file
// whole and no temporary file; the stream goes bad and Commit reports the write's error.
TEST(AtomicFileStream, AFailedBlockLeavesTheOldFileWhole) {
    Folder folder;
    const std::string path = folder.File("doc.mcx");
    std::ofstream(path) << "old";
    AtomicFileWriter file(path);
    ASSERT_TRUE(file.Open());
    AtomicFileStream out(file);
    // By default this signal ends the process; ignored, it lets the write fail with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &limit));
    rlimit small = limit;
    small.rlim_cur = 100000;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    // One block of 65536 bytes fits under the limit of 100000, two (131072) do not, so the second
    // write fails partway.
    const std::string block = Block('x', 65536);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    const bool firstWritten = out.good();
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    const bool secondWritten = out.good();
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    // The limit holds for the whole process, so the outcomes are kept in variables and judged
    // after it is lifted.
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
    EXPECT_TRUE(firstWritten);
    EXPECT_FALSE(secondWritten);
    EXPECT_TRUE(out.bad());
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(EFBIG, file.Error());
    EXPECT_EQ("old", Contents(path));
    EXPECT_EQ(std::vector<std::string>{"doc.mcx"}, folder.Names());
}
