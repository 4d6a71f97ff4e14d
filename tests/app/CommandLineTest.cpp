/*
 * Checks how the arguments of a start become a request: an ordinary start, a registration or its
 * removal. AsFileNames first rebuilds the argument list from the raw bytes, with the toolkit's own
 * list showing which options were taken out, and Decide then reads the result. The last lines run
 * the two in that order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using Kind = StartRequest::Kind;

wxArrayString Args(std::initializer_list<const char*> texts) {
    wxArrayString args;
    for (const char* text : texts) args.Add(text);
    return args;
}

// The strings behind args live as long as the cases array, because each list is brace-initialised
// in place there. A Case copied out of the array would not keep them alive.
struct Case {
    std::initializer_list<const char*> args;
    Kind kind;
    const char* document;
    bool singleValue;
};

// The program path in args[0] is not read as a command, so "/reg" alone is a normal start. The
// argument after it names the document, unless it is /t, which sets singleValue and leaves the
// document empty.
TEST(CommandLine, DecidesWhatTheStartDoes) {
    const Case cases[] = {
        {{"/usr/bin/qm"}, Kind::Normal, "", false},
        {{"/usr/bin/qm", "/t"}, Kind::Normal, "", true},
        {{"qm", "/reg"}, Kind::Register, "", false},
        {{"qm", "doc.mcx", "/unreg"}, Kind::Unregister, "", false},
        // Only the last argument is looked at for the registration words, and exactly.
        {{"qm", "/reg", "x"}, Kind::Normal, "/reg.mcx", false},
        {{"qm", "/REG"}, Kind::Normal, "/REG.mcx", false},
        {{"qm", "/Unreg"}, Kind::Normal, "/Unreg.mcx", false},
        {{"/reg"}, Kind::Normal, "", false},
        {{"qm", "data"}, Kind::Normal, "data.mcx", false},
        {{"qm", "notes.txt"}, Kind::Normal, "notes.txt", false},
        // A dot anywhere, even in a folder name, keeps the path as it is.
        {{"qm", "my.dir/file"}, Kind::Normal, "my.dir/file", false},
        {{"qm", "a.mcx", "b.mcx", "c"}, Kind::Normal, "a.mcx", false},
        {{"qm", "/t", "other.mcx"}, Kind::Normal, "", true},
        {{"qm", "doc", "/t"}, Kind::Normal, "doc.mcx", false},
    };
    for (const Case& c : cases) {
        const wxArrayString args = Args(c.args);
        const StartRequest request = CommandLine::Decide(args);
        SCOPED_TRACE(wxJoin(args, ' ').ToStdString());
        EXPECT_EQ(c.kind, request.kind);
        EXPECT_EQ(c.document, request.documentPath);
        EXPECT_EQ(c.singleValue, request.singleValue);
        EXPECT_EQ(args[0], request.programPath);
    }
}

TEST(CommandLine, RegistrationKeepsTheProgramPathUnchanged) {
    const StartRequest request = CommandLine::Decide(Args({"./bin/../bin/qm", "/reg"}));
    EXPECT_TRUE(request.IsRegistration());
    EXPECT_EQ("./bin/../bin/qm", request.programPath);
}

}  // namespace

// A given argument that the toolkit's list lacks is kept if its bytes are not valid text and
// dropped if they are, since then the toolkit consumed it. Each unreadable byte becomes one
// character, 0xFF turning into U+DCFF, so the original file name can be recovered.
TEST(CommandLine, ArgumentsAreReadAsFileNamesFromTheirBytes) {
    const struct {
        std::vector<std::string> given;
        std::vector<const char*> toolkit;  // what the toolkit's own list holds
        std::vector<std::wstring> expected;
    } cases[] = {
        // The toolkit leaves out what it cannot read as text.
        {{"qm", "/tmp/bytes \xFF\xFE.mcx"}, {"qm"}, {L"qm", L"/tmp/bytes \xDCFF\xDCFE.mcx"}},
        {{"qm", "with 'single' and \"double\" quotes.mcx"},
         {"qm", "with 'single' and \"double\" quotes.mcx"},
         {L"qm", L"with 'single' and \"double\" quotes.mcx"}},
        // Options it takes for itself stay out.
        {{"qm", "--sync", "a.mcx", "/reg"}, {"qm", "a.mcx", "/reg"}, {L"qm", L"a.mcx", L"/reg"}},
        {{"qm", "", "\xFF", "b"}, {"qm", "", "b"}, {L"qm", L"", L"\xDCFF", L"b"}},
    };
    for (const auto& c : cases) {
        wxArrayString toolkit;
        for (const char* arg : c.toolkit) toolkit.Add(arg);
        const wxArrayString args = CommandLine::AsFileNames(c.given, toolkit);
        std::vector<std::wstring> got;
        for (const wxString& arg : args) got.push_back(arg.ToStdWstring());
        EXPECT_EQ(c.expected, got) << c.given[1];
    }
    // The mapped name holds no dot, so Decide appends .mcx to it as to any readable name.
    const StartRequest request = CommandLine::Decide(CommandLine::AsFileNames({"qm", "\xFF\xFE"}, Args({"qm"})));
    EXPECT_EQ(std::wstring(L"\xDCFF\xDCFE.mcx"), request.documentPath.ToStdWstring());
}
