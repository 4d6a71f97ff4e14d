#pragma once
// The function list that a calculation works on. Its current entry is the one evaluated; entry 0
// is a placeholder and entry n holds the n-th collected editor line.

#include "expr/CpxObj.h"
#include "expr/KettObj.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class FunctionArrObj : public KettObj<CpxObj> {
public:
    // Whether the current entry's term has balanced round brackets and balanced, unnested
    // square brackets outside "..." comments. Keeps no state: safe on any thread.
    bool CheckBrackets() const;
    static bool CheckBrackets(const wchar_t* term);

    // Number of the last entry (entry 0 never counts) whose label is the name of that length,
    // or the name in square brackets; 0 when there is none. Looked up in an index of the labels
    // that is rebuilt after entries were added or removed, or after LabelsChanged.
    int FindLabel(const wchar_t* name, unsigned length);
    // The same by visiting every entry: what the index must agree with.
    int FindLabelByWalk(const wchar_t* name, unsigned length) const;
    // Whoever changes the labels of listed entries in place says so here.
    void LabelsChanged() { index_.version = 0; }

protected:
    bool MakesNewItemsInPlace() const override { return true; }

private:
    // Hash of a label as written -> number of the last entry whose label has that hash, with the
    // entries by number to check the label against: a list of many definitions keeps no second
    // copy of their labels. A copy of the list builds its own.
    struct LabelIndex {
        std::unordered_map<std::uint64_t, int> numbers;
        std::vector<const CpxObj*> entries;
        std::uint64_t version = 0;  // the structure it was built for; 0: none
        LabelIndex() = default;
        LabelIndex(const LabelIndex&) {}
        LabelIndex& operator=(const LabelIndex&) {
            numbers.clear();
            entries.clear();
            version = 0;
            return *this;
        }
    };

    void BuildIndex();

    LabelIndex index_;
};
