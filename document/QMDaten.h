#pragma once
// Everything a document file holds, as plain records: the staging area between the files and
// the windows. The window lists are empty while the document is open; readers fill them, the
// view builds its windows from them, and saving fills them again until the writer is done.

#include "document/AuflVorlageObj.h"
#include "document/DiagDataArrObj.h"
#include "document/EquationsObj.h"
#include "document/FontRec.h"
#include "document/NaeherungDataType.h"
#include "document/PictureObj.h"
#include "document/QMComboData.h"
#include "document/QMDataIOObj.h"
#include "expr/FunctionArrObj.h"
#include "expr/ZahlFormatObj.h"

#include <cstdint>
#include <memory>

class QMDaten : public QMDataIOObj {
public:
    // Bits of EditorFlags.
    static constexpr uint32_t FractionDisplay = 0x2;
    static constexpr uint32_t Brackets = 0x4;
    static constexpr uint32_t HideDiags = 0x8;
    static constexpr uint32_t MarkLabels = 0x10;

    // format: the notation of the graph texts of new diagrams.
    explicit QMDaten(const ZahlFormatObj::NumListFormat& format);
    virtual ~QMDaten();
    QMDaten(const QMDaten&) = delete;
    QMDaten& operator=(const QMDaten&) = delete;

    // An empty document; pictures and equations windows stay.
    void Clear();

    std::unique_ptr<DiagDataArrObj> Diagrams;
    std::unique_ptr<PictureArrObj> Pictures;
    std::unique_ptr<EquationsArrObj> EquationsWindows;
    std::unique_ptr<FunctionArrObj> Functions;  // entry 0 is a placeholder
    uint32_t EditorFlags = 0;
    FontRec EditorFont{L"Arial", 12};
    AuflVorlageObj SolveTemplates;
    QMComboData SinglevalueHistory;
    QMComboData ResultHistory;
    QMComboData KeepHistory;
    QMComboData KeeptogetherHistory;
    int32_t ScrollPosY = 0;  // 1/96 inch; the editor's position is restored only while this is 0
    int32_t ScrollPosX = 0;
    int32_t ScrollLine = 0;
    int32_t SelStart = 0;  // a start behind the end puts the caret at the end of the text
    int32_t SelEnd = 0;
    NaeherungDataType Approximation;
    int32_t Zoom = 100;  // percent
    int32_t PageLandscape = 0;
};
