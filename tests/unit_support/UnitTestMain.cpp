// main() of every test program that needs no display: a toolkit assert raised by the code under
// test is a test failure, not a message on the console that the run would pass over.

#include "tests/unit_support/AssertFailure.h"

#include <gtest/gtest.h>
#include <wx/debug.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(qmtest::FailOnAssert);
    return RUN_ALL_TESTS();
}
