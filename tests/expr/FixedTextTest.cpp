/*
 * Checks a text type the size of one pointer that cuts its input at 99 characters and reads null
 * as empty. Construction, assignment and SetFixedText must agree on both rules. Ordinary copies
 * own separate characters, while texts equal to "Arial" share one address, so the later tests
 * change one holder and then look at the others. Comparison goes by characters whichever storage
 * is used.
 */
#include "expr/FixedText.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>

TEST(FixedText, KeepsAtMost99Characters) {
    struct Case {
        std::size_t given, kept;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{98, 98}, Case{99, 99}, Case{100, 99},
                         Case{150, 99}}) {
        // The cases lie on both sides of the limit: 99 characters stay whole, while 100 and 150
        // both end as 99.
        const std::wstring source(c.given, L'x');
        FixedText assigned;
        assigned = source.c_str();
        const FixedText made(source.c_str());
        FixedText set;
        SetFixedText(set, source.c_str());
        const FixedText* texts[] = {&assigned, &made, &set};
        for (const FixedText* text : texts) {
            EXPECT_EQ(std::wstring(c.kept, L'x'), text->c_str()) << c.given;
            EXPECT_EQ(c.kept, text->Length()) << c.given;
            EXPECT_EQ(c.kept, std::wcslen(*text)) << c.given;
            EXPECT_EQ(c.kept == 0, text->IsEmpty()) << c.given;
        }
    }
}

TEST(FixedText, IsEmptyByDefaultAndAfterNullOrEmptyTexts) {
    FixedText text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(L"", text);
    EXPECT_EQ(L'\0', text[0]);
    text = L"ab";
    text = nullptr;
    EXPECT_TRUE(text.IsEmpty());
    text = L"ab";
    text = L"";
    EXPECT_TRUE(text.IsEmpty());
    // A record holds dozens of texts: each is no larger than a pointer.
    EXPECT_EQ(sizeof(void*), sizeof(FixedText));
}

TEST(FixedText, CopiesAreIndependentValues) {
    FixedText a(L"first");
    FixedText b = a;
    a = L"second";
    EXPECT_STREQ(L"first", b);
    EXPECT_STREQ(L"second", a);
    // Different addresses show that an ordinary copy does not lean on the storage of its source,
    // which is reassigned above.
    EXPECT_NE(a.c_str(), b.c_str());

    b = a;
    a = L"third";
    EXPECT_STREQ(L"second", b);

    FixedText moved = std::move(a);
    EXPECT_STREQ(L"third", moved);
    a = moved;  // a moved-from text takes a value again
    EXPECT_STREQ(L"third", a);

    FixedText& same = a;
    a = same;
    EXPECT_STREQ(L"third", a);
    // A text given part of itself.
    a = a.c_str() + 2;
    // The source pointer lay inside the text's own characters, so "ird" had to be read before the
    // old storage was overwritten or released.
    EXPECT_STREQ(L"ird", a);
    SetFixedText(a, a);
    EXPECT_STREQ(L"ird", a);
}

TEST(FixedText, ComparesCharactersNotAddresses) {
    const FixedText a(L"Arial"), b(L"Arial"), c(L"Arial Black"), empty;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a == L"Arial");
    EXPECT_TRUE(L"Arial" == a);
    EXPECT_TRUE(empty == L"");
    EXPECT_TRUE(empty == static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(empty == FixedText(L""));
    EXPECT_TRUE(c != L"Arial");
    EXPECT_TRUE(std::wstring(L"Arial") == a);
    EXPECT_TRUE(a != std::wstring(L"Arial Black"));
}

// Every font of a record starts with the same face; those texts share one copy.
TEST(FixedText, TheDefaultFaceIsSharedAndBehavesAsAnyText) {
    FixedText a(L"Arial"), b;
    b = a;
    const FixedText fromLonger(L"Arial Black");
    FixedText cut;
    // The temporary string dies at the end of this statement, so the text cannot keep its pointer.
    // The shared face must be recognised by its five characters.
    cut = std::wstring(L"Arial Black").substr(0, 5).c_str();
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.c_str(), cut.c_str());
    EXPECT_STREQ(L"Arial Black", fromLonger);
    EXPECT_EQ(5u, a.Length());

    a = a.c_str() + 2;  // part of the shared text
    EXPECT_STREQ(L"ial", a);
    EXPECT_STREQ(L"Arial", b);
    b = L"arial";  // another text, not the shared one
    EXPECT_STREQ(L"arial", b);
    EXPECT_STREQ(L"Arial", cut);
    FixedText moved = std::move(cut);
    EXPECT_STREQ(L"Arial", moved);
    EXPECT_TRUE(cut.IsEmpty());
    moved = nullptr;
    EXPECT_TRUE(moved.IsEmpty());
}
