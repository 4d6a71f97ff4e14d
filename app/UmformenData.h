#pragma once
// What the solve command asks of the transform options dialog and gets back: the function
// selection, the settings of one solve template and where the dialog finds the document's
// histories and templates.

#include "document/AuflVorlageObj.h"

#include <cstdint>

struct QMComboData;

struct UmformenData {
    // 0 the current function, 1 the selected text; set by the caller, never by a template.
    std::uint16_t Selection = 0;
    // Result, keep and keep-together texts, definitions, mode, range, option flags (Append) and
    // name, as the template shown last or the controls on OK left them.
    AuflVorlageStruct Settings;
    QMComboData* ResultHistory = nullptr;        // not owned
    QMComboData* KeepHistory = nullptr;          // not owned
    QMComboData* KeeptogetherHistory = nullptr;  // not owned
    AuflVorlageObj* Templates = nullptr;         // not owned; entry 0 the working template
};

// Option bits of the flags (AuflRec::Append).
enum UmformenFlag : std::uint16_t {
    UmformenAppend = 1,
    UmformenSingleStep = 2,
    UmformenShorting = 4,
    UmformenComment = 8,
    UmformenRules = 16,
};
