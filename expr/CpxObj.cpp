#include "expr/CpxObj.h"

CpxObj::CpxObj(const CpxObj& other)
    : Term(other.Term),
      Label(other.Label),
      Parameters(other.Parameters),
      Flags(other.Flags),
      Value(other.Value),
      marks_(other.marks_) {}

CpxObj& CpxObj::operator=(const CpxObj& other) {
    if (this != &other) {
        Term = other.Term;
        Label = other.Label;
        Parameters = other.Parameters;
        Flags = other.Flags;
        Value = other.Value;
        marks_ = other.marks_;
        Params.reset();
        Program.reset();
    }
    return *this;
}

void CpxObj::CompileToken(unsigned start, unsigned end, wchar_t lead, wchar_t index, ZTPStr& work) {
    if (!TokenMarks()) marks_.assign(Term.Length() + 1, 0);
    const wchar_t token[3] = {lead, index, 0};
    work.Clear();
    work.Append(Term.c_str(), start);
    work.Append(token, 2);
    work.Append(Term.c_str() + end);
    Term = work;
    marks_.erase(marks_.begin() + start, marks_.begin() + end);
    marks_.insert(marks_.begin() + start, {1, 0});
}
