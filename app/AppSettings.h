#pragma once
// The user's settings that only the application reads, with the values of a fresh
// installation. The settings the lower layers read too (options, diagram flags, separators, the
// undo depth) live in the process-wide record of expr/QMSettings.h; MyApp shows both as its
// own fields.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

// Bits of the "Options" setting.
enum OptionBits : std::uint32_t {
    OptFunctionsLowerCase = 0x1,
    OptSettingsWritten = 0x2,  // set at every exit before writing; nothing reads it
    OptFrameMaximized = 0x4,
    OptChildMaximized = 0x8,
    OptWarnSolve = 0x20,
    OptWarnDelete = 0x40,
    OptEmfFormat = 0x100,
    OptRealResults = 0x200,
    OptFuncSelVisible = 0x400,
};

// Bits of the "DiagFlags" setting: what new documents and new diagrams get.
enum DiagFlagBits : std::uint32_t {
    DiagAvail = 0x1,
    DiagFrame = 0x2,
    DiagEndValues = 0x4,
    DiagXValuesVert = 0x8,
};

// Bits of the "EditFlags" setting.
enum EditFlagBits : std::int32_t {
    EditScrollTrack = 0x1,
};

// Drawing of new graphs ("GraphDarst").
enum GraphDrawing : std::int32_t {
    GraphSinglePoints = 0,
    GraphInterpolate = 1,
    GraphInterpolateMark = 2,
};

struct AppSettings {
    wxString FilePath;  // default document folder
    std::int32_t Numberformat = 0;
    // Stored as edges, so a right edge left of the left edge gives a negative width.
    wxRect FrameRect{0, 0, 639, 479};
    std::int32_t GraphOpt = 1;   // GraphFett 0x1
    std::int32_t GraphSymb = 0;  // GraphNoSymbol 0x1
    std::int32_t GraphDarst = GraphInterpolate;
    std::int32_t EditFlags = EditScrollTrack;
    std::int32_t DbgOut = 0;  // read, never written: set by hand
    std::int32_t WriteFormat = 0;
    // Inline format codes: '0' plus the style bits 1 bold, 2 italic, 4 underlined.
    std::uint32_t LabelFontStyle = '2';
    std::uint32_t CommentFontStyle = '0';
    // 0x00BBGGRR
    std::uint32_t LabelFontColour = 0xC00000;
    std::uint32_t CommentFontColour = 0x7F00;
    std::uint32_t DiagColour = 0xFFFFFF;
};
