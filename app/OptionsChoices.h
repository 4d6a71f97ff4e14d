#pragma once
// What the options dialog shows, one field per control, and how it is made from the user's
// settings and written back into them. Kept apart from the dialog so the rules can be checked
// without a window.

#include <wx/string.h>

#include <cstdint>

// The settings the options dialog edits (the application object's fields of the same names).
struct OptionsSettings {
    std::int32_t Numberformat = 0;
    std::int32_t Winseparators = 0;
    std::uint32_t Options = 0;
    wxString FilePath;
    std::uint32_t LabelFontStyle = 0;
    std::uint32_t CommentFontStyle = 0;
    std::int32_t EditFlags = 0;
    std::int32_t GraphDarst = 0;
    std::int32_t GraphSymb = 0;
    std::int32_t GraphOpt = 0;
    std::uint32_t DiagFlags = 0;
    std::int32_t UndoCount = 0;
};

// Style boxes of a font: the style field holds the character '0' plus the bits.
struct FontStyleChoices {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct OptionsChoices {
    // "General"
    bool exponentialFormat = false;   // ID_SW10
    bool windowsSeparators = false;   // ID_SW21
    bool functionsLowerCase = false;  // ID_SW20
    bool warnSolve = false;           // ID_WARN_SOLVE
    bool warnDelete = false;          // ID_WARN_DELETE
    bool diagramAvailable = false;    // ID_DIAGAVAIL
    bool emfFormat = false;           // ID_EMFFORMAT
    bool realResults = false;         // ID_REALRESULTS
    bool funcSelVisible = false;      // ID_FUNCSELVISIBLE
    wxString filePath;                // ID_ERGEBNIS
    // "Editor"
    FontStyleChoices labelStyle;
    FontStyleChoices commentStyle;
    bool scrollTrack = false;  // ID_SCROLLTRACK
    // "Diagram defaults"
    bool withSymbol = false;  // ID_GRAPHSYMBOL: shown inverted
    bool boldGraph = false;   // ID_GRAPHFETT
    int interpolation = 0;    // 0 ID_SINGLEPTS, 1 ID_INTERPTS, 2 ID_INTERPTSM
    bool diagramFrame = false;
    bool endValues = false;
    bool xValuesVertical = false;
    int undoCount = 0;

    static OptionsChoices FromSettings(const OptionsSettings& settings);
    // Writes every field back; bits of Options and GraphSymb/GraphOpt that the dialog does not
    // show keep their values, DiagFlags and EditFlags are rebuilt from the boxes alone.
    void ToSettings(OptionsSettings& settings) const;
};

// The range of the undo count's spin control (set in the layout): 0 switches diagram undo off.
constexpr int MinUndoCount = 0;
constexpr int MaxUndoCount = 1000;
