/*
 * Manages a list of graphs together with a working copy of the current one. A selection may just
 * mark that copy as owed in workingOwed_; it is made when needed, so stepping through the list
 * need not copy points. Storing, appending and deleting settle an owed copy first, since it would
 * otherwise be taken from a changed or different graph. Edits to the working copy reach the list
 * through StoreCurrent. Alongside, colourCounts_ holds how many graphs use each default colour and
 * is valid only while coloursCounted_ is set.
 */
#include "expr/GraphManagerObj.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

// A graph's copy constructor copies its points; this moves them.
void SwapGraphs(GraphDataObj& a, GraphDataObj& b) {
    std::swap(a.PointCount, b.PointCount);
    a.X.swap(b.X);
    a.Y.swap(b.Y);
    std::swap(a.VersionTag, b.VersionTag);
    std::swap(a.Name, b.Name);
    std::swap(a.FileName, b.FileName);
    std::swap(a.Symbol, b.Symbol);
    std::swap(a.Options, b.Options);
    std::swap(a.Style, b.Style);
    std::swap(a.Color, b.Color);
    std::swap(a.XAxisIndex, b.XAxisIndex);
    std::swap(a.YAxisIndex, b.YAxisIndex);
}

}  // namespace

// CountColour finds a position by its value, so the colours must stay distinct; their order
// decides between equally used ones.
const uint32_t GraphManagerObj::DefaultColors[DefaultColorCount] = {
    0x0000FF, 0x00BF00, 0xFF0000, 0x7F007F, 0x7F7F00, 0x007F7F};

GraphManagerObj::GraphManagerObj()
    : ZahlFormatObj(DefaultNumListFormat), graphs_(new DatFeldObj()) {}

// An owed working graph is not copied, because the flag goes along and the list can supply it
// later. The list itself is duplicated, so the two managers share no graphs.
GraphManagerObj::GraphManagerObj(const GraphManagerObj& other)
    : ZahlFormatObj(other),
      PostProcMode(other.PostProcMode),
      working_(other.workingOwed_ ? GraphDataObj() : other.working_),
      workingOwed_(other.workingOwed_),
      graphs_(new DatFeldObj(*other.graphs_)),
      colourCounts_(other.colourCounts_),
      coloursCounted_(other.coloursCounted_) {}

GraphManagerObj& GraphManagerObj::operator=(const GraphManagerObj& other) {
    if (this != &other) {
        ZahlFormatObj::operator=(other);
        PostProcMode = other.PostProcMode;
        if (!other.workingOwed_) working_ = other.working_;
        workingOwed_ = other.workingOwed_;
        *graphs_ = *other.graphs_;
        colourCounts_ = other.colourCounts_;
        coloursCounted_ = other.coloursCounted_;
    }
    return *this;
}

GraphManagerObj::~GraphManagerObj() = default;

void GraphManagerObj::Init(const ZahlFormatObj& notation, uint32_t postProcMode) {
    TakeNotation(notation);
    PostProcMode = postProcMode;
    // What SelectFirst does, with the copy left owed.
    if (graphs_->Select(0)) workingOwed_ = true;
}

void GraphManagerObj::MakeOwedWorking() const {
    workingOwed_ = false;
    if (HasGraphs()) graphs_->Current().CopyTo(working_, true);
}

bool GraphManagerObj::HasGraphs() const { return graphs_->Count() > 0; }

void GraphManagerObj::SelectFirst() {
    if (!graphs_->Select(0)) return;
    workingOwed_ = false;
    graphs_->Current().CopyTo(working_, true);
}

bool GraphManagerObj::SelectGraph(int n) {
    if (!SelectGraphLazily(n)) return false;
    Working();
    return true;
}

// n counts from 1, and -1 steps to the next graph. On failure the owed flag is left alone.
bool GraphManagerObj::SelectGraphLazily(int n) {
    if (n == -1) {
        if (!graphs_->Next()) return false;
    } else if (n < 1 || !graphs_->Select(n - 1)) {
        return false;
    }
    workingOwed_ = true;
    return true;
}

// Overwrites the working graph, so edits not yet stored are lost. An empty list also counts as
// success.
bool GraphManagerObj::LoadCurrent() {
    if (!HasGraphs()) return true;
    workingOwed_ = false;
    graphs_->Current().CopyTo(working_, true);
    return true;
}

void GraphManagerObj::StoreCurrent(const GraphDataObj& graph, bool toAll, bool withPoints) {
    if (!HasGraphs()) return;
    MakeWorking();
    if (toAll) {
        // With toAll, each graph keeps these two bits of its own: new Options 0x5 over old 0x200E
        // give 0x5 | 0x2002 = 0x2007. The current graph then takes the given Options whole in the
        // copy below.
        const int16_t ownBits = GraphDataObj::OptNoPostProcessor | GraphDataObj::OptLinked;
        for (GraphDataObj& g : *graphs_) {
            g.Symbol = graph.Symbol;
            g.Style = graph.Style;
            g.Options = static_cast<int16_t>((graph.Options & ~ownBits) | (g.Options & ownBits));
        }
    }
    // The old colour has to be counted out before the copy overwrites it.
    CountColour(graphs_->Current().Color, -1);
    graph.CopyTo(graphs_->Current(), withPoints);
    CountColour(graph.Color, +1);
}

void GraphManagerObj::CopyCurrentTo(GraphDataObj& target) const { WorkingGraph().CopyTo(target, true); }

void GraphManagerObj::CopyGraph(const GraphDataObj& source, GraphDataObj& target,
                                bool withPoints) {
    source.CopyTo(target, withPoints);
}

// The first smallest count among all six colours picks the same colour as looking only up to
// the highest colour in use and taking the one behind it when none below is free: the counts
// behind the highest in use are all zero.
uint32_t GraphManagerObj::NextDefaultColor() {
    if (!coloursCounted_) CountAllColours();
    // Counts of 1, 1, 0, 1, 0, 0 give position 2, the colour 0xFF0000.
    auto least = std::min_element(colourCounts_.begin(), colourCounts_.end());
    return DefaultColors[least - colourCounts_.begin()];
}

void GraphManagerObj::AppendGraph(const GraphDataObj& graph, bool keepColour) {
    const uint32_t colour = keepColour ? graph.Color : NextDefaultColor();
    // AppendNew makes the new entry current, so a copy still owed has to be taken before it.
    MakeWorking();
    graphs_->AppendNew();
    graph.CopyTo(graphs_->Current(), true);
    graphs_->Current().Color = colour;
    CountColour(colour, +1);
}

// Needs a current graph. Swapping the vectors avoids copying values; the source receives the old
// ones, which SetPointCount(0) then cuts to the minimum storage.
void GraphManagerObj::MovePointsIntoCurrent(GraphDataObj& source, unsigned n) {
    MakeWorking();
    GraphDataObj& stored = graphs_->Current();
    stored.X.swap(source.X);
    stored.Y.swap(source.Y);
    stored.SetPointCount(n);
    source.SetPointCount(0);
}

void GraphManagerObj::CountColour(uint32_t colour, int change) {
    // Before the first full count there is nothing to keep up to date: CountAllColours will go
    // through the list as it is then.
    if (!coloursCounted_) return;
    const uint32_t* found = std::find(DefaultColors, DefaultColors + DefaultColorCount, colour);
    if (found == DefaultColors + DefaultColorCount) return;
    std::size_t& count = colourCounts_[static_cast<std::size_t>(found - DefaultColors)];
    count = change > 0 ? count + 1 : count - 1;
}

void GraphManagerObj::CountAllColours() {
    colourCounts_.fill(0);
    // Set before the loop, because CountColour returns at once while it is false.
    coloursCounted_ = true;
    for (const GraphDataObj& g : *graphs_) CountColour(g.Color, +1);
}

bool GraphManagerObj::DeleteCurrent() {
    if (!HasGraphs()) return false;
    MakeWorking();
    CountColour(graphs_->Current().Color, -1);
    return graphs_->DeleteCurrent();
}

void GraphManagerObj::DeleteAll() {
    MakeWorking();
    graphs_->DeleteAll();
    colourCounts_.fill(0);
    coloursCounted_ = true;
}

// Of several graphs with the same name the last is found. The pointer leads to the stored graph,
// not to a copy.
GraphDataObj* GraphManagerObj::FindGraphByName(const wchar_t* name) {
    GraphDataObj* found = nullptr;
    if (!name) return nullptr;
    // The caller may change what it finds.
    MakeWorking();
    for (GraphDataObj& g : *graphs_) {
        if (std::wcscmp(g.Name, name) == 0) found = &g;
    }
    return found;
}

void GraphManagerObj::TakeFrom(GraphManagerObj& other) {
    if (&other == this) return;
    MakeWorking();
    other.MakeWorking();
    graphs_->Select(0);
    other.graphs_->Select(0);
    int i = 0;
    for (GraphDataObj& source : *other.graphs_) {
        graphs_->SelectGrowing(i++);
        GraphDataObj& target = graphs_->Current();
        // The points move first, so that copying the rest finds them at their size and
        // allocates nothing.
        target.X = std::move(source.X);
        target.Y = std::move(source.Y);
        source.CopyTo(target, false);
        // The source stays listed with its name and colour but without points; SetPointCount
        // brings the cleared vectors back to two zeros.
        source.X.clear();
        source.Y.clear();
        source.SetPointCount(0);
    }
    TakeNotation(other);
    PostProcMode = other.PostProcMode;
    coloursCounted_ = false;
}

// The colour counts are not exchanged here; MoveGraphsTo settles them on both sides afterwards.
void GraphManagerObj::Swap(GraphManagerObj& other) {
    if (&other == this) return;
    const NumListFormat mine = NumFormat();
    SetNumFormat(other.NumFormat());
    other.SetNumFormat(mine);
    std::swap(BlankBeforeUnit, other.BlankBeforeUnit);
    std::swap(PostProcMode, other.PostProcMode);
    SwapGraphs(working_, other.working_);
    std::swap(workingOwed_, other.workingOwed_);
    graphs_.swap(other.graphs_);
}

// After the swap the target owns the graphs and the working points, while this object holds the
// target's former list, which is then emptied. Notation and PostProcMode are copied back, so both
// sides end up with them.
void GraphManagerObj::MoveGraphsTo(GraphManagerObj& target) {
    if (&target == this) return;
    MakeWorking();
    target.Swap(*this);
    SetNumFormat(target.NumFormat());
    BlankBeforeUnit = target.BlankBeforeUnit;
    PostProcMode = target.PostProcMode;
    GraphDataObj& moved = target.working_;
    const unsigned count = moved.PointCount;
    // CopyTo sizes the receiver by PointCount, so a count of 0 for the moment brings over name and
    // attributes without making room for the points.
    moved.PointCount = 0;
    working_ = GraphDataObj();
    moved.CopyTo(working_, false);
    moved.PointCount = count;
    workingOwed_ = false;
    graphs_->DeleteAll();
    colourCounts_.fill(0);
    coloursCounted_ = true;
    // The counts stayed behind with the lists they were made for.
    target.coloursCounted_ = false;
}

void GraphManagerObj::TakeNotation(const ZahlFormatObj& notation) {
    // Takes the number format only; BlankBeforeUnit stays as it is.
    SetNumFormat(notation.NumFormat());
}
