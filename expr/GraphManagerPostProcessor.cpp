// The post processor: a term of x and y that the diagram applies to the working graph before
// it is drawn, scanned or copied. Stored graphs are never changed by it.
#include "expr/GraphManagerObj.h"

#include "expr/ParserObj.h"

void GraphManagerObj::ApplyPostProcessor(ParserObj& parser) {
    GraphDataObj& working = Working();
    if (PostProcMode != 1 || (working.Options & GraphDataObj::OptNoPostProcessor)) return;
    FunctionArrObj* list = parser.FunctionList();
    if (!list || list->Count() == 0 || list->Current().Term.IsEmpty()) return;
    for (unsigned i = 0; i < working.PointCount; ++i) {
        std::complex<double> result;
        working.Y[i] = parser.CalculateAt(working.X[i], working.Y[i], result) ? result : 0.0;
    }
}

std::vector<unsigned char> GraphManagerObj::BuildGraphsBlock(ParserObj& parser) {
    std::vector<unsigned char> block;
    if (!HasGraphs()) return block;
    MakeWorking();
    const int cursor = graphs_->Index();
    const GraphDataObj saved = Working();
    for (const GraphDataObj& g : *graphs_) {
        g.CopyTo(working_, true);
        ApplyPostProcessor(parser);
        working_.AppendToBlock(block);
    }
    graphs_->Select(cursor);
    working_ = saved;
    return block;
}
