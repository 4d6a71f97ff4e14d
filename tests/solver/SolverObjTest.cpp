/*
 * Checks the solver's set-up and its text helpers: how a SolverObj reads its option word, how Init
 * filters the equation list and turns label lists into sets, and what sorted condition lines,
 * error texts and driver reports look like. The fixture owns the parser, the equation list and the
 * description text, and solvers get pointers to them. What a solver does to the list or the
 * description is therefore read back from the fixture. The last three tests go without the fixture
 * and call free functions or the driver.
 */
#include <gtest/gtest.h>

#include "solver/SolverDriver.h"
#include "solver/SolverErrorText.h"
#include "tests/solver/SolverTestSupport.h"

#include <string>
#include <vector>

namespace {

class SolverObjTest : public ::testing::Test {
protected:
    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    FunctionArrObj list_;
    ZTPStr description_;

    // Element 0 is a placeholder: equations start at index 1, and a list without any has Count()
    // 1.
    void SetUp() override { list_.AppendNew(); }
    void Add(const wchar_t* left, const wchar_t* right, const wchar_t* parameters = L"",
             unsigned flags = 0) {
        list_.AppendNew();
        list_.Current().Label = left;
        list_.Current().Term = right;
        list_.Current().Parameters = parameters;
        list_.Current().Flags = flags;
    }
    // Keeps the set's own iteration order, so the comparisons below check the order as well as the
    // content.
    static std::vector<std::wstring> Labels(const LabelSet& set) {
        std::vector<std::wstring> out;
        for (const ZTPStr& label : set) out.emplace_back(label.c_str());
        return out;
    }
};

TEST_F(SolverObjTest, ConstructorTakesTheOptionWord) {
    SolverObj plain(&list_, L"x", L"", L"", 0, &parser_, nullptr, &description_);
    EXPECT_FALSE(plain.extractConstants || plain.stepProtocol || plain.shortingOption);
    // The description text was passed in, yet without its option bit the solver does not keep the
    // pointer.
    EXPECT_EQ(nullptr, plain.descriptionLog);
    EXPECT_TRUE(plain.stepDone);
    EXPECT_FALSE(plain.succeeded || plain.finished || plain.stopRequested);
    EXPECT_EQ(1, plain.SymbolCount());

    // 15 sets the four lowest option bits, which switches on the three flags and the description
    // log together.
    SolverObj all(&list_, L"x", L"", L"", 15, &parser_, nullptr, &description_);
    EXPECT_TRUE(all.extractConstants && all.stepProtocol && all.shortingOption);
    EXPECT_EQ(&description_, all.descriptionLog);
    all.Describe(L"rule");
    // Both solvers were given the same text, so a line written by this one would show up after
    // "rule".
    plain.Describe(L"ignored");
    EXPECT_EQ(L"rule\r\n", std::wstring(description_.c_str()));
}

TEST_F(SolverObjTest, InitKeepsEquationsWithALeftSideAndCollectsLabels) {
    Add(L"[y]", L"[a]*[x]", L"", SolverUsedMark);
    Add(L"", L"[b]");
    // A left side that begins with a blank or tab is dropped just like an empty one. Two of the
    // five equations remain, which makes Count() 3 with element 0.
    Add(L" [z]", L"1");
    Add(L"\tq", L"2");
    Add(L"f", L"[x]^2", L"([x])", SolverUsedMark | 8);
    SolverObj solver(&list_, L"x", L"[a];[b];[a]", L"c; d", SolverStepProtocol, &parser_, nullptr,
                     nullptr);
    // Left-over state of an earlier run: Init must reset the error, the conditions and the current
    // equation, but append to the result text, so "head" survives.
    solver.errorCode = 201;
    solver.conditionsText = L" Elim: [a] <> 0\r\n";
    solver.resultText = L"head\r\n";
    solver.currentEquation = 5;
    solver.Init();
    EXPECT_EQ(0, solver.errorCode);
    EXPECT_EQ(1, solver.currentEquation);
    EXPECT_TRUE(solver.conditionsText.IsEmpty());
    ASSERT_EQ(3, list_.Count());
    EXPECT_EQ(L"[y]", std::wstring(list_[1].Label.c_str()));
    // Init joins the parameters to the label and empties their field. Of the flags it clears the
    // used mark alone, so 8 remains.
    EXPECT_EQ(L"f([x])", std::wstring(list_[2].Label.c_str()));
    EXPECT_TRUE(list_[2].Parameters.IsEmpty());
    EXPECT_EQ(0u, list_[1].Flags & SolverUsedMark);
    EXPECT_EQ(8u, list_[2].Flags);
    EXPECT_EQ(L"head\r\n[y]=[a]*[x]\r\nf([x])=[x]^2\r\n", std::wstring(solver.resultText.c_str()));
    EXPECT_EQ(L"[x]", std::wstring(solver.searchedLabel.c_str()));
    // The searched label joins the kept ones, "x" gets its brackets, and the repeated [a] is held
    // once.
    EXPECT_EQ((std::vector<std::wstring>{L"[a]", L"[b]", L"[x]"}), Labels(solver.keptLabels));
    // Blanks stay part of a label.
    EXPECT_EQ((std::vector<std::wstring>{L"[ d]", L"[c]"}), Labels(solver.keepTogetherLabels));
}

TEST_F(SolverObjTest, InitEmptiesAListWithoutLeftSides) {
    Add(L"", L"[a]");
    Add(L"", L"[b]");
    SolverObj solver(&list_, L"", L"", L"", 0, &parser_, nullptr, nullptr);
    solver.Init();
    EXPECT_EQ(1, list_.Count());
    // An empty searched label must not enter the set as an empty entry.
    EXPECT_TRUE(solver.keptLabels.empty());
}

TEST_F(SolverObjTest, AddLabelsFromListSplitsAtSeparatorOrClosingBracket) {
    SolverObj solver(&list_, L"", L"", L"", 0, &parser_, nullptr, nullptr);
    // A label without brackets gets them, so "a" and "[a]" are one entry, and empty items are
    // skipped. In "[a]; [b]" the second item begins with a blank, not a bracket, so it is wrapped
    // whole into "[ [b]]".
    struct Case {
        const wchar_t* list;
        std::vector<std::wstring> labels;
    } cases[] = {
        {L"[a];[b]", {L"[a]", L"[b]"}},
        {L"a;b", {L"[a]", L"[b]"}},
        {L"[a][b];a", {L"[a]", L"[b]"}},
        {L"[a]; [b]", {L"[ [b]]", L"[a]"}},
        {L"a;;b;", {L"[a]", L"[b]"}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        LabelSet set;
        solver.AddLabelsFromList(set, c.list);
        EXPECT_EQ(c.labels, Labels(set)) << c.list;
    }
}

// " Elim:" comes before " ElimSame:" because ':' has a lower code than 'S'.
TEST(SortUniqueLines, SortsByCodeUnitAndDropsDuplicates) {
    ZTPStr text(L" ElimSame: [b] <> 0\r\n Elim: [a] <> 0\r\n ElimSame: [b] <> 0\r\n");
    SortUniqueLines(text);
    EXPECT_EQ(L" Elim: [a] <> 0\r\n ElimSame: [b] <> 0\r\n", std::wstring(text.c_str()));
    // The text may end without a line break: "last" is still a line of its own and gets no break
    // added.
    text = L"b\na\nlast";
    SortUniqueLines(text);
    EXPECT_EQ(L"a\nb\nlast", std::wstring(text.c_str()));
    text = L"";
    SortUniqueLines(text);
    EXPECT_TRUE(text.IsEmpty());
}

// Code 0 gives an empty text, and codes without a message, such as 208 and -1, give the unknown
// error with their number.
TEST(SolverErrorText, GivesTheMessageOfEachCode) {
    struct Case {
        int code;
        const wchar_t* text;
    } cases[] = {
        {0, L""},
        {200, L"Memory overflow !"},
        {201, L"Syntax error !"},
        {202, L"Parenthesis error !"},
        {203, L"Line too long !"},
        {204, L"Overflow during elimination of constants !"},
        {205, L"No square intermediate result !"},
        {206, L"Couldn't solve for searched label !"},
        {207, L"Division by zero during elimination of constants !"},
        {208, L"Unknown error ! Index:208"},
        {209, L"Cannot solve equations in function editor!\nSolve equations in equations window!"},
        {-1, L"Unknown error ! Index:-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, std::wstring(SolverErrorText(c.code).c_str())) << c.code;
        EXPECT_EQ(c.text, std::wstring(SolverErrorTextEnglish(c.code).c_str())) << c.code;
    }
    // The outcomes without a root name the searched label.
    EXPECT_EQ(L"The equations hold for every value of [I]",
              std::wstring(SolverErrorText(210, L"[I]").c_str()));
    EXPECT_EQ(L"No value of [I] satisfies the equations",
              std::wstring(SolverErrorText(211, L"[I]").c_str()));
    // Without a label argument the message falls back to "the searched label". Codes whose message
    // names no label ignore the argument.
    EXPECT_EQ(L"No value of the searched label satisfies the equations",
              std::wstring(SolverErrorTextEnglish(211).c_str()));
    EXPECT_EQ(L"Syntax error !", std::wstring(SolverErrorText(201, L"[I]").c_str()));
}

TEST(SolverDriver, ReportsARunAndRendersSides) {
    SolverDriverInput input;
    // The empty equation is left out of the report, and the others keep their blanks as typed.
    input.equations = {L"[y] = [a]*[x]", L"", L"f([x]) = [x]^2"};
    input.searchedLabel = L"x";
    input.options = SolverStepProtocol;
    EXPECT_EQ(L"[equations]\n  [y] = [a]*[x]\n  f([x]) = [x]^2\n"
              L"[result]\n[y] = [a]*[x]\r\nf([x]) = [x]^2\r\n"
              L"[conditions]\n[description]\n[error]\n0\n",
              SolverDriver::Run(input));
    input.renderOnly = true;
    // Each equation reports its own code after the tab: 2^(3+[b]) folds to 8*2^[b] with 0, while
    // the dangling '+' gives an empty text and 201.
    input.equations = {L"[a] = 2^(3+[b])", L"[a] = [b]+"};
    EXPECT_EQ(L"[rendered]\n[a]=(8*2^[b])\t0\n\t201\n", SolverDriver::Run(input));
}

}  // namespace
