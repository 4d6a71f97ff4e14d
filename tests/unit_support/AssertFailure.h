#pragma once
// The toolkit's assert handler of every test program: an assert raised by the code under test is
// a test failure at the place it names, not a box (which would hang a run without a person) nor
// a line on the console that the run would pass over.

#include <gtest/gtest.h>
#include <wx/string.h>

namespace qmtest {

inline void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assert in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << " " << msg.utf8_str().data();
}

} // namespace qmtest
