#pragma once
// The window ids of the function editor's embedded windows. Recorded macros name windows by
// these ids, so they follow from the windows' order among the editor's children alone: each
// kind is counted from 1 in child order.

#include <vector>

enum class ChildKind { Diagram, Picture, Equations, Other };

struct ChildIds {
    int window = 0;  // 0: not numbered (not an embedded window)
    int editor = 0;  // the equations window's own editor; 0 for every other kind
    bool operator==(const ChildIds& o) const { return window == o.window && editor == o.editor; }
};

namespace ChildNumbering {

constexpr int FunctionEditorId = 1000;
constexpr int EquationsEditorBase = 1000;
constexpr int DiagramBase = 2000;
constexpr int EquationsBase = 3000;
constexpr int PictureBase = 4000;

// One entry per child, in the same order.
std::vector<ChildIds> Number(const std::vector<ChildKind>& children);

}  // namespace ChildNumbering

// What a reset of an editor's change record does to its modified flag. Numbering windows
// anew changes nothing in the document, but the function editor's flag is the document's
// only record of changes made in equations panes, diagrams and pasted pictures: clearing it
// there would let a document with a new or pasted window close without asking to be saved.
enum class EditorResetCause {
    Renumbering,        // after a window was added, pasted, cut or deleted
    StoringViewState,   // the document is being saved
    UndoReset,          // the document was marked unmodified
    NewEquationsEditor  // the editor of a just built equations window
};

struct EditorReset {
    bool keepModified = false;
    bool restartUndo = true;

    static EditorReset For(EditorResetCause cause);
    bool ModifiedAfter(bool modifiedBefore) const { return keepModified && modifiedBefore; }
};
