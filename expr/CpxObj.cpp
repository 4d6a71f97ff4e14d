/*
 * Copies function entries and splices compiled tokens into their terms. The marks and origins are
 * edited in step with the term, one element per character plus one for the NUL; SourcePosition
 * later reads those origins, or returns the position unchanged when the sizes no longer match.
 */
#include "expr/CpxObj.h"

#include <algorithm>

CpxObj::CpxObj(const CpxObj& other)
    : Term(other.Term),
      Label(other.Label),
      Parameters(other.Parameters),
      Flags(other.Flags),
      Value(other.Value),
      marks_(other.marks_),
      origins_(other.origins_) {}

CpxObj& CpxObj::operator=(const CpxObj& other) {
    if (this != &other) {
        Term = other.Term;
        Label = other.Label;
        Parameters = other.Parameters;
        Flags = other.Flags;
        Value = other.Value;
        marks_ = other.marks_;
        origins_ = other.origins_;
        // Both were made for the overwritten contents, so neither may outlive them.
        Params.reset();
        Program.reset();
    }
    return *this;
}

void CpxObj::CompileToken(unsigned start, unsigned end, wchar_t lead, wchar_t index, ZTPStr& work) {
    if (!TokenMarks()) {
        marks_.assign(Term.Length() + 1, 0);
        origins_.resize(Term.Length() + 1);
        for (unsigned i = 0; i < origins_.size(); ++i) origins_[i] = i;
    }
    // Must be read before the erase below. With term 2+ABC, replacing 2 to 5 leaves origins
    // 0,1,2,2,5, so the NUL still maps to 5.
    const unsigned origin = origins_[start];
    const wchar_t token[3] = {lead, index, 0};
    work.Clear();
    work.Append(Term.c_str(), start);
    work.Append(token, 2);
    work.Append(Term.c_str() + end);
    Term = work;
    marks_.erase(marks_.begin() + start, marks_.begin() + end);
    marks_.insert(marks_.begin() + start, {1, 0});
    origins_.erase(origins_.begin() + start, origins_.begin() + end);
    origins_.insert(origins_.begin() + start, {origin, origin});
}

unsigned CpxObj::SourcePosition(unsigned position) const {
    if (!TokenMarks() || origins_.size() != marks_.size()) return position;
    return origins_[std::min<std::size_t>(position, origins_.size() - 1)];
}
