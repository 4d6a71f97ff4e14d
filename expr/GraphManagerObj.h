#pragma once
// The owner of a diagram's graphs: the graph list with its current graph, a working copy of one
// graph (what is drawn, scanned, post-processed and exported), the notation of the graph texts
// and the post-processor mode. Stored graphs keep their values as computed or read; the post
// processor only ever changes the working copy. A graph selected lazily is copied into the
// working graph when the working graph is next read, so that a selection nobody reads copies
// no points.

#include "expr/DatFeldObj.h"
#include "expr/FastString.h"
#include "expr/GraphDataObj.h"
#include "expr/ZahlFormatObj.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class LineSource;
class ParserObj;

class GraphManagerObj : public ZahlFormatObj {
public:
    // Default colours (0x00BBGGRR) given to graphs that arrive without one.
    static constexpr int DefaultColorCount = 6;
    static const uint32_t DefaultColors[DefaultColorCount];
    static constexpr unsigned MaxTextPoints = 2000000;

    GraphManagerObj();
    GraphManagerObj(const GraphManagerObj& other);
    GraphManagerObj& operator=(const GraphManagerObj& other);
    virtual ~GraphManagerObj();

    void Init(const ZahlFormatObj& notation, uint32_t postProcMode);
    bool HasGraphs() const;
    void SelectFirst();
    bool SelectGraph(int n);
    // As SelectGraph, but the points are copied only when the working graph is next read.
    bool SelectGraphLazily(int n);
    // Whether the working graph still waits for the copy of a lazily selected graph.
    bool WorkingCopyDue() const { return workingOwed_; }
    bool LoadCurrent();
    void StoreCurrent(const GraphDataObj& graph, bool toAll, bool withPoints);
    void CopyCurrentTo(GraphDataObj& target) const;
    static void CopyGraph(const GraphDataObj& source, GraphDataObj& target, bool withPoints);
    void AppendGraph(const GraphDataObj& graph, bool keepColour);
    bool DeleteCurrent();
    void DeleteAll();
    GraphDataObj* FindGraphByName(const wchar_t* name);
    void ApplyPostProcessor(ParserObj& parser);
    // Every graph, post-processed, as one graph clipboard payload.
    std::vector<unsigned char> BuildGraphsBlock(ParserObj& parser);
    void TakeFrom(GraphManagerObj& other);
    // Exchanges everything, points included, without copying them.
    void Swap(GraphManagerObj& other);
    // Leaves target as a copy of this manager and this one as DeleteAll and an emptied working
    // graph leave it (notation, post-processor mode and the working graph's name and attributes
    // stay), without copying a point: the graphs move.
    void MoveGraphsTo(GraphManagerObj& target);

    // Graph text files and table texts. Exactly one of path and target/text is given. A table
    // text reports the rows written now and then to rowsDone, whose false stops it: the result
    // is then false.
    bool ExportText(const wchar_t* path, ZTPStr* target, bool header, bool tab,
                    bool ownSeparator, bool engineering,
                    const std::function<bool(unsigned rows)>& rowsDone = nullptr);
    bool ImportText(const wchar_t* path, const wchar_t* text, bool sort, bool asNew, bool link,
                    bool defaultAttributes);
    // Old binary graph records of legacy documents (read only).
    bool ReadBinaryGraph(std::istream& in);
    bool ReadBinaryGraphs(std::istream& in);

    // The colour an appended graph gets unless it keeps its own: the first of the least used
    // default colours. Costs the number of default colours, not the number of graphs.
    uint32_t NextDefaultColor();
    // Moves the points of the source (its first n) into the current graph, whose attributes
    // stay; the source is left without points.
    void MovePointsIntoCurrent(GraphDataObj& source, unsigned n);

    GraphDataObj& WorkingGraph() { return Working(); }
    const GraphDataObj& WorkingGraph() const { return Working(); }
    // The working graph for its name and attributes only: an owed copy is not made for them
    // (they are the current graph's).
    const GraphDataObj& WorkingGraphAttributes() const {
        return workingOwed_ && HasGraphs() ? graphs_->Current() : working_;
    }
    // Changes made through the list itself are not seen by the colour counts, so they are
    // counted afresh when the next colour is chosen. The list may change through it, so an
    // owed working graph is made first.
    DatFeldObj& Graphs() {
        MakeWorking();
        coloursCounted_ = false;
        return *graphs_;
    }
    const DatFeldObj& Graphs() const { return *graphs_; }

    uint32_t PostProcMode = 0;

private:
    // The working graph, copied from the current graph first when that copy is owed.
    GraphDataObj& Working() const {
        MakeWorking();
        return working_;
    }
    void TakeNotation(const ZahlFormatObj& notation);
    bool ExportToFile(const wchar_t* path, bool header, const ZTPStr& separator, int mode);
    void BuildRow(ZTPStr& row, unsigned i, const ZTPStr& separator, int mode, bool padded) const;
    bool ReadBinaryRecord(std::istream& in, GraphDataObj& graph, int index);
    bool ReadLines(LineSource& source, GraphDataObj& g, bool nameFromHeaderOnly);
    bool ReadHeader(LineSource& source, std::string& line, GraphDataObj& g, ZTPStr& separator);
    bool ReadRow(const ZTPStr& row, const ZTPStr& separator, double& x,
                 std::complex<double>& y);

    void CountColour(uint32_t colour, int change);
    void CountAllColours();
    // Copies the current graph into the working graph if that copy is owed.
    void MakeWorking() const {
        if (workingOwed_) MakeOwedWorking();
    }
    void MakeOwedWorking() const;

    // Init and a lazy selection owe the working graph a copy of the current graph instead of
    // making it: a diagram opened with large graphs copies them only when it is drawn, traced or
    // exported, and a walk over the graphs copies none. While the copy is owed the list is
    // unchanged, since every way to change it makes the copy first, so the copy is the one an
    // immediate selection would have made.
    mutable GraphDataObj working_;
    mutable bool workingOwed_ = false;
    std::unique_ptr<DatFeldObj> graphs_;
    // How many listed graphs have each default colour; valid while coloursCounted_ is set.
    std::array<std::size_t, DefaultColorCount> colourCounts_{};
    bool coloursCounted_ = true;
};
