/*
 * Runs UpdateGraphs against fake diagrams and checks which definitions are computed, in what order
 * and with what side effects. The fixture collects text lines into a function list, and
 * UpdateGraphs moves through that list while it calls the diagrams. A FakeDiagram reads the list's
 * current entry to learn which function is meant, so it must be built on the list handed to
 * UpdateGraphs. The test sets its answers beforehand and compares its records afterwards.
 */
#include "app/GraphBatchUpdate.h"

#include "app/FunctionCollector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A diagram that records what the batch asked of it.
class FakeDiagram : public BatchDiagram {
public:
    explicit FakeDiagram(FunctionArrObj& list) : list_(list) {}

    HiParamRec hi;
    std::set<std::wstring> graphs;
    std::set<std::wstring> failingProbes;  // function names whose test evaluation fails
    std::wstring cancelAt;                 // the calculation of this name is cancelled
    std::vector<std::wstring> calculated;  // "name:entry"
    int undoPushes = 0;
    int adjustments = 0;

    HiParamRec Helper() const override { return hi; }
    bool HasGraph(const wchar_t* name) override { return graphs.count(name) > 0; }
    bool Probe(std::vector<bool>& used) override {
        // The entry is marked as used even when the evaluation then fails. The vector is indexed
        // by list entry, so the caller must have sized it to cover the current index.
        used[static_cast<size_t>(list_.Index())] = true;
        return failingProbes.count(Name()) == 0;
    }
    void PushUndo() override { ++undoPushes; }
    bool Calculate() override {
        // Recorded before the result is known, so a cancelled calculation appears in the record
        // too.
        calculated.push_back(Name() + L":" + std::to_wstring(list_.Index()));
        return Name() != cancelAt;
    }
    void AutoAdjustRanges() override { ++adjustments; }

private:
    std::wstring Name() const {
        ZTPStr name;
        GetCurrentFunctionName(list_, name);
        return name.c_str();
    }
    FunctionArrObj& list_;
};

class GraphBatch : public testing::Test {
protected:
    GraphBatch() {
        Lines({L"[f] = X", L"g = 2*X", L"[f] = X^2", L" Heading", L"h = 3", L"k = X+1"});
        parser_.SetFunctionList(&list_);
    }

    void Lines(const std::vector<const wchar_t*>& texts) {
        lines_.DeleteAll();
        // Element 0 is a placeholder, so the first text becomes element 1 and, once collected,
        // entry 1.
        lines_.AppendNew();
        for (const wchar_t* text : texts) {
            lines_.AppendNew();
            lines_.Current().text = text;
            lines_.Current().changed = 1;
        }
        CollectScope all;
        // Counted from 0, while entries count from 1 after the placeholder: 1 means the second
        // text, entry 2.
        all.caretLine = 1;
        CollectFunctions(list_, lines_, all);
    }

    std::vector<bool> ChangedMarks() {
        std::vector<bool> marks;
        for (int element = 1; element < lines_.Count(); ++element)
            marks.push_back(lines_.IsLineChanged(element));
        return marks;
    }

    BruchArrObj lines_;
    FunctionArrObj list_;
    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
};

TEST_F(GraphBatch, EachExistingGraphIsComputedOnceFromItsLastDefinition) {
    FakeDiagram diagram(list_);
    diagram.graphs = {L"f", L"h", L"other"};
    ASSERT_TRUE(UpdateGraphs(list_, parser_, {&diagram}, false, lines_));
    EXPECT_EQ(diagram.calculated, (std::vector<std::wstring>{L"f:3", L"h:5"}));
    EXPECT_EQ(diagram.undoPushes, 1);
    EXPECT_EQ(diagram.adjustments, 1);
    EXPECT_EQ(list_.Index(), 2);  // the caret line's entry again
    // The lines the test evaluations used lose their changed marks; the others keep them.
    EXPECT_EQ(ChangedMarks(), (std::vector<bool>{true, true, false, true, false, true}));
}

TEST_F(GraphBatch, InterleavedDefinitionsAreEachComputedOnceFromTheirLast) {
    // Names met again after others, bracketed or bare; the order is that of each first line.
    Lines({L"a = 1", L"b = 2", L"[a] = 3", L"c = 4", L"b = 5", L"[c] = 6", L"a = 7", L"d = 8", L"[d] = 9"});
    parser_.SetFunctionList(&list_);
    FakeDiagram diagram(list_);
    diagram.graphs = {L"a", L"b", L"c", L"d"};
    ASSERT_TRUE(UpdateGraphs(list_, parser_, {&diagram}, false, lines_));
    EXPECT_EQ(diagram.calculated, (std::vector<std::wstring>{L"a:7", L"b:5", L"c:6", L"d:9"}));
}

TEST_F(GraphBatch, FailingTestEvaluationsAreSkippedUnlessOnlyTheActiveDiagramIsUpdated) {
    struct Case {
        bool activeOnly;
        std::vector<std::wstring> calculated;
    } cases[] = {
        {false, {L"h:5"}},
        {true, {L"f:3", L"h:5"}},
    };
    // Both cases share list_ and lines_, so the second starts from what the first left there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activeOnly);
        FakeDiagram diagram(list_);
        diagram.graphs = {L"f", L"h"};
        diagram.failingProbes = {L"f"};
        UpdateGraphs(list_, parser_, {&diagram}, c.activeOnly, lines_);
        EXPECT_EQ(diagram.calculated, c.calculated);
    }
}

TEST_F(GraphBatch, NamesWithoutAGraphAreNeverComputedNotEvenInTheActiveDiagram) {
    for (bool activeOnly : {false, true}) {
        FakeDiagram diagram(list_);
        diagram.graphs = {L"unrelated"};
        EXPECT_FALSE(UpdateGraphs(list_, parser_, {&diagram}, activeOnly, lines_));
        EXPECT_TRUE(diagram.calculated.empty());
        EXPECT_EQ(diagram.undoPushes, 0);
        EXPECT_EQ(diagram.adjustments, 0);
    }
    // With nothing to compute, no line may lose its changed mark; there are six texts, hence six
    // marks.
    EXPECT_EQ(ChangedMarks(), std::vector<bool>(6, true));
}

TEST_F(GraphBatch, AFamilyIsFoundByTheGraphOfTheHelpersFirstValue) {
    struct Case {
        std::set<std::wstring> graphs;
        std::vector<std::wstring> calculated;
    } cases[] = {
        {{L"f a= 1.00 ", L"f a= 2.00 "}, {L"f:3"}},
        {{L"f a= 2.00 ", L"f"}, {}},
    };
    for (const auto& c : cases) {
        FakeDiagram diagram(list_);
        // With values from 1 to 2 in steps of 1, the family's first graph is named f a= 1.00 with
        // a trailing blank. That name decides: the family is then computed once, not once per
        // value, while a graph for 2.00 or a plain f finds nothing.
        diagram.hi.Mode = HiParamRec::Parameter;
        diagram.hi.Start = 1;
        diagram.hi.End = 2;
        diagram.hi.Step = 1;
        diagram.hi.Label = L"a";
        diagram.graphs = c.graphs;
        UpdateGraphs(list_, parser_, {&diagram}, false, lines_);
        EXPECT_EQ(diagram.calculated, c.calculated);
    }
}

TEST_F(GraphBatch, ACancelEndsItsDiagramOnlyAndKeepsItsUndoAndRanges) {
    FakeDiagram first(list_);
    first.graphs = {L"f", L"h", L"k"};
    first.cancelAt = L"h";
    FakeDiagram second(list_);
    second.graphs = {L"h", L"k"};
    EXPECT_TRUE(UpdateGraphs(list_, parser_, {&first, &second}, false, lines_));
    // The cancel at h keeps k from being reached, but f is already computed, so the one undo push
    // and range adjustment stand. The second diagram has no cancelAt and computes h itself.
    EXPECT_EQ(first.calculated, (std::vector<std::wstring>{L"f:3", L"h:5"}));
    EXPECT_EQ(first.undoPushes, 1);
    EXPECT_EQ(first.adjustments, 1);
    EXPECT_EQ(second.calculated, (std::vector<std::wstring>{L"h:5", L"k:6"}));
    EXPECT_EQ(second.undoPushes, 1);
}

}  // namespace
