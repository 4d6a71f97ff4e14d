/*
 * Checks how a manager applies a term to the points of its working graph, and how it packs
 * processed copies of its stored graphs into a block. SetUp gives every test the same three points
 * and hands the parser the address of the function list once. UseTerm can therefore change the
 * list later, and the next ApplyPostProcessor or BuildGraphsBlock call works with the new term.
 */
#include "expr/GraphManagerObj.h"
#include "expr/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

namespace {

using Cpx = std::complex<double>;

// A manager with one working graph of the points (x, y) = (-1, 1), (0, 2i), (2, 3).
class PostProcessor : public ::testing::Test {
protected:
    void SetUp() override {
        manager.PostProcMode = 1;
        GraphDataObj& w = manager.WorkingGraph();
        w.SetPointCount(3);
        w.X = {-1, 0, 2};
        w.Y = {1, Cpx(0, 2), 3};
        parser.SetFunctionList(&list);
    }
    void UseTerm(const wchar_t* term) {
        // Emptying the list first keeps the term at entry 1 when a test calls this more than once.
        list.DeleteAll();
        list.AppendNew();  // entry 0 is a placeholder
        list.AppendNew();
        list.Current().Term = term;
    }
    std::vector<Cpx> Ys() const {
        const GraphDataObj& w = manager.WorkingGraph();
        return std::vector<Cpx>(w.Y.begin(), w.Y.begin() + w.PointCount);
    }

    GraphManagerObj manager;
    ParserCpxObj parser;
    FunctionArrObj list;
};

}  // namespace

TEST_F(PostProcessor, TransformsTheWorkingGraph) {
    UseTerm(L"Y*2+X");
    manager.ApplyPostProcessor(parser);
    // Per point: 1*2-1 = 1, 2i*2+0 = 4i, 3*2+2 = 8. X is an input only and stays as it was.
    EXPECT_EQ((std::vector<Cpx>{1, Cpx(0, 4), 8}), Ys());
    EXPECT_EQ(2.0, manager.WorkingGraph().X[2]);
}

TEST_F(PostProcessor, FailedPointsBecomeZero) {
    UseTerm(L"1/X");
    manager.ApplyPostProcessor(parser);
    // 1/-1 = -1 and 1/2 = 0.5; the middle point divides by zero and is expected as 0, not as its
    // old value 2i.
    EXPECT_EQ((std::vector<Cpx>{-1, 0, 0.5}), Ys());
}

TEST_F(PostProcessor, DoesNothingWhenNotAsked) {
    // No y is zero, so Y*2 would change every point and an unchanged graph shows that the term was
    // not applied.
    const std::vector<Cpx> before = Ys();
    UseTerm(L"Y*2");
    manager.PostProcMode = 0;
    manager.ApplyPostProcessor(parser);
    EXPECT_EQ(before, Ys());

    manager.PostProcMode = 1;
    manager.WorkingGraph().Options |= GraphDataObj::OptNoPostProcessor;
    manager.ApplyPostProcessor(parser);
    EXPECT_EQ(before, Ys());

    manager.WorkingGraph().Options = GraphDataObj::DefaultOptions;
    UseTerm(L"");
    manager.ApplyPostProcessor(parser);
    EXPECT_EQ(before, Ys());

    ParserCpxObj withoutList;
    manager.ApplyPostProcessor(withoutList);
    EXPECT_EQ(before, Ys());
}

TEST_F(PostProcessor, GraphsBlockHoldsProcessedCopies) {
    UseTerm(L"Y+10");
    for (int i = 0; i < 3; ++i) {
        GraphDataObj g;
        g.SetPointCount(2);
        g.Y = {Cpx(i), Cpx(i)};
        if (i == 1) g.Options |= GraphDataObj::OptNoPostProcessor;
        manager.AppendGraph(g, true);
    }
    // The check after the block is built expects list index 1 for this selection, and the working
    // graph's name unchanged.
    manager.SelectGraph(2);
    manager.WorkingGraph().SetName(L"working");

    std::vector<unsigned char> block = manager.BuildGraphsBlock(parser);
    std::vector<GraphDataObj> graphs;
    ASSERT_TRUE(GraphDataObj::ReadAllFromBlock(block.data(), block.size(), graphs));
    ASSERT_EQ(3u, graphs.size());
    EXPECT_EQ(Cpx(10), graphs[0].Y[0]);
    EXPECT_EQ(Cpx(1), graphs[1].Y[0]);  // exempt from the post processor
    EXPECT_EQ(Cpx(12), graphs[2].Y[1]);

    EXPECT_EQ(1, manager.Graphs().Index());
    EXPECT_STREQ(L"working", manager.WorkingGraph().Name);
    EXPECT_EQ(Cpx(0), manager.Graphs()[0].Y[0]);  // stored graphs keep their values
}
