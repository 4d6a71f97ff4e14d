#pragma once
// The bytes of a legacy text document: keyed lines interrupted by raw picture bytes and old
// binary graph records. The whole file is held in memory so that every count the file states
// can be checked against what it really holds.

#include "expr/KettObj.h"

#include <cstddef>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

class LegacyInput {
public:
    // Takes everything the source holds; Readable() tells whether that worked.
    explicit LegacyInput(std::istream& source);

    bool Readable() const { return readable_; }

    // The next line without its end (CR LF, LF or a lone CR). False when nothing is left.
    bool ReadLine(std::string& line);
    // Up to count raw bytes: fewer when the file ends first.
    std::vector<unsigned char> ReadBytes(std::size_t count);
    // The stream at the position behind the last line read, for readers of raw records.
    std::istream& Stream();

    // Selects element n of a list, appending default elements as needed, but only when the file
    // could have written that many: a number above the file's line count names nothing.
    template <typename T>
    bool SelectGrowing(KettObj<T>& list, long long n) const {
        if (n < 0 || n > maxElement_) return false;
        return list.SelectGrowing(static_cast<int>(n));
    }
    // The same for the elements that section lines select: each needs a line of its own
    // beginning with "[", so a number above their count names nothing.
    template <typename T>
    bool SelectSection(KettObj<T>& list, long long n) const {
        if (n < 0 || n > maxSection_) return false;
        return list.SelectGrowing(static_cast<int>(n));
    }

private:
    std::istringstream in_;
    bool readable_ = false;
    long long maxElement_ = 0;
    long long maxSection_ = 0;
};
