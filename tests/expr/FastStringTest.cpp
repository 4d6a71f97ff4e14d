/*
 * Checks the growing string ZTPStr and the wide-text helpers built around it. The string tests
 * compare text, length, reported capacity, version and return codes after each kind of change,
 * including sources that lie in the string's own buffer. Capacity follows a fixed rule that the
 * expected numbers rely on: a reallocation leaves room for 100 characters beyond the text. The
 * helper tests cover line splitting, comparison without case, Windows-1252 conversion and
 * appending numbers.
 */
#include "expr/FastString.h"
#include "expr/WideText.h"

#include <gtest/gtest.h>

#include <string>

// An empty append allocates nothing. "abc" gets 3+100 = 103, and 250 more characters do not fit,
// so the capacity becomes 253+100 = 353.
TEST(FastString, GrowthAndShrinkKeepAtMost200Spare) {
    ZTPStr s;
    EXPECT_EQ(0u, s.Length());
    EXPECT_EQ(0u, s.Capacity());
    EXPECT_STREQ(L"", s.c_str());
    s.Append(L"");
    EXPECT_EQ(0u, s.Capacity());

    s.Append(L"abc");
    EXPECT_EQ(3u, s.Length());
    EXPECT_EQ(103u, s.Capacity());
    std::wstring many(250, L'x');
    s.Append(many.c_str());
    EXPECT_EQ(253u, s.Length());
    EXPECT_EQ(353u, s.Capacity());

    ZTPStr wide;
    wide.Append(std::wstring(300, L'y').c_str());  // capacity 400
    // Truncating alone keeps the buffer. The next append finds 15 characters in a capacity of 400,
    // more than 200 spare, and shrinks it to 15+100 = 115.
    wide.Truncate(10);
    EXPECT_EQ(400u, wide.Capacity());
    wide.Append(L"12345", 5);
    EXPECT_EQ(115u, wide.Capacity());
    EXPECT_EQ(15u, wide.Length());
}

// Built one character at a time, a long text is reallocated only a logarithmic number of times;
// a buffer growing by a fixed step would be reallocated hundreds of times. Every reallocation
// moves the text under the address sanitizer, so the moves count them there; elsewhere the
// allocator may grow a buffer where it lies and the count is only a bound.
TEST(FastString, LongTextsGrowGeometrically) {
    ZTPStr s;
    // With steps of 100 this many characters would need about 300 reallocations, far above the 40
    // moves allowed below.
    const unsigned n = 30000;
    int moves = 0;
    const wchar_t* buffer = s.c_str();
    for (unsigned i = 0; i < n; ++i) {
        ASSERT_EQ(1, s.AppendChar(static_cast<wchar_t>(L'a' + i % 26)));
        if (s.c_str() != buffer) ++moves;
        buffer = s.c_str();
    }
    EXPECT_EQ(n, s.Length());
    EXPECT_GE(s.Capacity(), n);  // what callers see follows the fixed rule still
    EXPECT_LE(s.Capacity(), n + 100);
    EXPECT_LE(moves, 40);
    EXPECT_EQ(L'a', s[0]);
    EXPECT_EQ(static_cast<wchar_t>(L'a' + (n - 1) % 26), s[n - 1]);
    EXPECT_EQ(0, s.c_str()[n]);

    s.Truncate(5);  // a much shorter text gives the room back on its next append
    s.Append(L"xyz");
    EXPECT_STREQ(L"abcdexyz", s.c_str());
    EXPECT_EQ(108u, s.Capacity());
}

// The count is an upper limit on what is copied. A null source returns 0 and leaves the text as it
// was, and appending a NUL character does not lengthen it.
TEST(FastString, AppendCopiesAtMostN) {
    ZTPStr s;
    EXPECT_EQ(1, s.Append(L"abcdef", 2));
    EXPECT_STREQ(L"ab", s.c_str());
    EXPECT_EQ(0, s.Append(nullptr, 3));
    EXPECT_STREQ(L"ab", s.c_str());
    s.AppendChar(0);
    EXPECT_EQ(2u, s.Length());
}

TEST(FastString, AssignReplacesTheWholeText) {
    ZTPStr s(std::wstring(300, L'x').c_str());
    const auto before = s.Version();
    // The count covers five characters, but copying stops at the embedded NUL, so the length is 3
    // and the 'd' is dropped.
    const wchar_t withNul[] = {L'a', L'b', L'c', 0, L'd'};
    EXPECT_EQ(1, s.Assign(withNul, 5));
    EXPECT_STREQ(L"abc", s.c_str());
    EXPECT_EQ(3u, s.Length());
    EXPECT_NE(before, s.Version());
    EXPECT_EQ(1, s.Assign(L"xyz", 2));
    EXPECT_STREQ(L"xy", s.c_str());
    // Shows that the length follows the assignment: the new text lands directly behind "xy" and
    // not behind the longer text held before.
    s.Append(L"123");
    EXPECT_STREQ(L"xy123", s.c_str());
    EXPECT_EQ(0, s.Assign(nullptr, 1));
}

TEST(FastString, AssignGrowsToTheTextFromAnyBufferAndFromItsOwn) {
    ZTPStr s;
    const std::wstring long_(150, L'y');
    EXPECT_EQ(1, s.Assign(long_.c_str(), 150));
    EXPECT_EQ(long_, s.c_str());
    EXPECT_EQ(250u, s.Capacity());
    s.Append(L"z");
    EXPECT_EQ(long_ + L"z", s.c_str());

    ZTPStr own(L"abcdef");
    // Source and destination overlap here, so the characters must be moved down without being
    // overwritten before they are read.
    EXPECT_EQ(1, own.Assign(own.c_str() + 2, 50));  // up to the NUL, though more is allowed
    EXPECT_STREQ(L"cdef", own.c_str());
    EXPECT_EQ(4u, own.Length());
}

// Compares the two functions from three starting states (no text, a short one, one with a large
// buffer) and with three new texts, so that both growing and keeping the buffer occur. Return
// value, length and capacity must agree, and the version must change even when an empty text
// replaces an empty one.
TEST(FastString, AssignCharsOfATextWithoutNulIsAssign) {
    for (const std::wstring& before : {std::wstring(), std::wstring(L"ab"), std::wstring(300, L'x')}) {
        for (const std::wstring& text : {std::wstring(), std::wstring(L"pqr"), std::wstring(150, L'y')}) {
            ZTPStr assigned(before.c_str());
            ZTPStr chars(before.c_str());
            const auto version = chars.Version();
            EXPECT_EQ(assigned.Assign(text.c_str(), static_cast<unsigned>(text.size())),
                      chars.AssignChars(text.c_str(), static_cast<unsigned>(text.size())));
            EXPECT_EQ(text, chars.c_str()) << before.size() << " " << text.size();
            EXPECT_EQ(assigned.Length(), chars.Length());
            EXPECT_EQ(assigned.Capacity(), chars.Capacity());
            EXPECT_NE(version, chars.Version());
        }
    }
}

TEST(FastString, InsertRemoveTruncate) {
    struct Case { const wchar_t* op; unsigned pos, n; const wchar_t* expected; };
    // Positions at or past the end are the edge cases. Remove cuts its count to what is there,
    // truncating beyond the end does nothing, and inserting is allowed at 7, the end of the text,
    // but ignored at 8.
    const Case cases[] = {
        {L"remove", 2, 3, L"abfg"},   {L"remove", 2, 10, L"ab"},
        {L"remove", 7, 1, L"abcdefg"}, {L"truncate", 0, 0, L""},
        {L"truncate", 9, 0, L"abcdefg"}, {L"insert", 7, 0, L"abcdefgXY"},
        {L"insert", 8, 0, L"abcdefg"},  {L"insert", 0, 0, L"XYabcdefg"},
    };
    for (const Case& c : cases) {
        ZTPStr s(L"abcdefg");
        std::wstring op = c.op;
        if (op == L"remove") s.Remove(c.pos, c.n);
        if (op == L"truncate") s.Truncate(c.pos);
        if (op == L"insert") s.Insert(c.pos, L"XY");
        EXPECT_STREQ(c.expected, s.c_str()) << c.op << " " << c.pos;
        EXPECT_EQ(std::wstring(c.expected).size(), s.Length());
    }
    ZTPStr s(L"ab");
    // A NUL in the middle would cut the text short, so inserting one changes nothing.
    s.InsertChar(1, 0);
    EXPECT_STREQ(L"ab", s.c_str());
}

TEST(FastString, SetAtAndFree) {
    ZTPStr s(L"abc");
    EXPECT_TRUE(s.SetAt(1, L'X'));
    // Writing a NUL is refused with a false result, while a position beyond the text, as in the
    // next line, returns true without writing.
    EXPECT_FALSE(s.SetAt(0, 0));
    EXPECT_TRUE(s.SetAt(5, L'Y'));  // beyond the text: nothing written
    EXPECT_STREQ(L"aXc", s.c_str());
    // After Free the changing calls that need a buffer return false, but c_str still gives an
    // empty text and Append allocates anew.
    EXPECT_TRUE(s.Free());
    EXPECT_FALSE(s.SetAt(0, L'Z'));
    EXPECT_FALSE(s.Remove(0, 1));
    EXPECT_FALSE(s.Truncate(0));
    EXPECT_STREQ(L"", s.c_str());
    s.Append(L"again");
    EXPECT_STREQ(L"again", s.c_str());
}

TEST(FastString, CopiesAreIndependent) {
    ZTPStr a(L"one");
    ZTPStr b(a);
    // Changes b after copying and a after assigning; a buffer shared between them would show in
    // the other string.
    b.Append(L"two");
    a = b;
    a.SetAt(0, L'O');
    EXPECT_STREQ(L"onetwo", b.c_str());
    EXPECT_STREQ(L"Onetwo", a.c_str());
    a = a.c_str() + 3;  // assigning a part of itself
    EXPECT_STREQ(L"two", a.c_str());
}

// Copies hold only their text until appended to; the capacities must not show it.
TEST(FastString, CopiesFollowTheGrowthRuleOnAppend) {
    ZTPStr a(L"abc");
    EXPECT_EQ(103u, a.Capacity());
    a.Append(a);  // its own text, while the buffer grows
    EXPECT_STREQ(L"abcabc", a.c_str());
    // Six characters still fit into the 103 of the first allocation, so the capacity stays.
    EXPECT_EQ(103u, a.Capacity());
    ZTPStr b(a);
    b.Append(b.c_str() + 3);
    EXPECT_STREQ(L"abcabcabc", b.c_str());
    // The copy held 6 characters and counts as having 6+100 = 106, so the 9 characters now in it
    // fit. The copy c below counts as 109; 309 characters exceed that and give 409.
    EXPECT_EQ(106u, b.Capacity());
    ZTPStr c(b);
    c.Append(std::wstring(300, L'x').c_str());
    EXPECT_EQ(409u, c.Capacity());
}

// Both the move constructor and the move assignment must leave the source with length 0 and able
// to take text again, without touching the string that received its buffer.
TEST(FastString, MovesLeaveAnEmptyUsableString) {
    ZTPStr a(L"moved");
    ZTPStr b(std::move(a));
    EXPECT_STREQ(L"moved", b.c_str());
    EXPECT_STREQ(L"", a.c_str());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(1, a.Insert(0, L"x"));
    ZTPStr c(L"old");
    c = std::move(b);
    EXPECT_STREQ(L"moved", c.c_str());
    EXPECT_EQ(0u, b.Length());  // NOLINT(bugprone-use-after-move)
    b.Append(L"again");
    EXPECT_STREQ(L"again", b.c_str());
    EXPECT_STREQ(L"x", a.c_str());
}

TEST(WideText, LineCountingAcceptsEveryLineEnd) {
    struct Case { const wchar_t* text; unsigned lines; };
    // The count is the number of line ends plus one, so a trailing line end adds an empty last
    // line. "\r\n" is one end, but "\n\r" is two.
    const Case cases[] = {{L"", 1}, {L"a", 1}, {L"a\r\n", 2}, {L"a\n\nb", 3}, {L"a\rb", 2},
                          {L"a\r\n\r\nb", 3}, {L"a\n\rb", 3}};
    for (const Case& c : cases) EXPECT_EQ(c.lines, CountLines(c.text)) << c.lines;

    ZTPStr line(L"junk");
    // Lines are numbered from 0. The empty rest behind a final line end does not count as a line
    // here, although CountLines includes it, and a failed call empties the output instead of
    // leaving "junk".
    EXPECT_FALSE(GetLine(L"a\r\n", line, 1));
    EXPECT_STREQ(L"", line.c_str());
    EXPECT_TRUE(GetLine(L"one\r\ntwo\rthree\nfour", line, 2));
    EXPECT_STREQ(L"three", line.c_str());
    EXPECT_TRUE(GetLine(L"one\r\n\r\ntwo", line, 1));
    EXPECT_STREQ(L"", line.c_str());
    EXPECT_FALSE(GetLine(L"one", line, 5));
}

// The result tells just equal (0) from different (1) in these cases. The limited version stops at
// the end of a text: "SI" differs from "SIN" within three characters but equals "si". FindChar
// looks at the given number of characters, so 'c' at index 2 needs a count of 3.
TEST(WideText, CaseInsensitiveComparison) {
    EXPECT_EQ(0, CompareNoCase(L"Sin", L"SIN"));
    EXPECT_EQ(1, CompareNoCase(L"SIN", L"SINH"));
    EXPECT_EQ(0, CompareNoCaseN(L"SINH", L"sin", 3));
    EXPECT_EQ(1, CompareNoCaseN(L"SI", L"SIN", 3));
    EXPECT_EQ(0, CompareNoCaseN(L"SI", L"si", 3));
    EXPECT_EQ(nullptr, FindChar(L"abc", 2, L'c'));
    EXPECT_NE(nullptr, FindChar(L"abc", 3, L'c'));
}

TEST(WideText, Windows1252ConversionsReplaceOnlyTheFirstMicroSign) {
    // The first micro sign becomes a plain "u", and the way back turns the first "u" from...
    EXPECT_EQ("5uF 3\xB5" "A", WideToMultiByte(L"5\u00B5F 3\u00B5A"));
    EXPECT_STREQ(L"5uF 3\u00B5A", MultiByteToWide("5\xB5" "F 3\xB5" "A").c_str());
    // Bytes 0x80..0x9F are Windows-1252, not Latin-1, whatever the locale says.
    EXPECT_STREQ(L"\u20AC \u201C\u00E4", MultiByteToWide("\x80 \x93\xE4").c_str());
    // The euro sign has a place in Windows-1252, byte 0x80; a character without one becomes a
    // question mark.
    EXPECT_EQ("\x80?", WideToMultiByte(L"\u20AC\u4E00"));
}

TEST(WideText, AppendNumbers) {
    ZTPStr s(L"n=");
    AppendInt(s, -42);
    s.AppendChar(L' ');
    // The largest 32-bit unsigned value must not come out negative.
    AppendUnsigned(s, 4294967295ul);
    EXPECT_STREQ(L"n=-42 4294967295", s.c_str());
}
