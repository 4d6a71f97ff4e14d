#pragma once
// The editor's selection: the anchor (start), the caret end, their ordered copies for drawing,
// the state of the selection while a line is drawn, and the caret before its last move (for
// partial repaints). Changing the ends can be recorded as a macro command.

class TQMEdit;

struct TextPos {
    int column = 0;
    int line = 1;
    bool operator==(const TextPos& o) const { return column == o.column && line == o.line; }
    bool operator!=(const TextPos& o) const { return !(*this == o); }
    bool operator<(const TextPos& o) const
    {
        return line < o.line || (line == o.line && column < o.column);
    }
};

struct SelectionRec {
    enum DrawState { Before = 0, Inside = 1, After = 2 };

    TextPos start;
    TextPos end;  // the caret
    int extendMarker = 0;
    TQMEdit* owner = nullptr;
    bool recording = true;
    int drawState = Before;
    TextPos orderedStart{0, 0};
    TextPos orderedEnd{0, 0};
    TextPos previousCaret;

    // Stores both ends; with record set (and the recorder recording, the owner no dialog editor
    // and either end changed) the change becomes a "CMD_SETEDITSELECTION" command.
    void Set(const TextPos& newStart, const TextPos& newEnd, bool record);
    void Order();
    bool IsEmpty() const { return start == end; }
};
