/*
 * Builds the document record and brings it to the state of an empty document. The constructor
 * creates the lists and then relies on Clear for the starting values, so these replace some of the
 * header's initial ones, such as the font.
 */
#include "document/QMDaten.h"

QMDaten::QMDaten(const ZahlFormatObj::NumListFormat& format)
    : Diagrams(std::make_unique<DiagDataArrObj>(format)),
      Pictures(std::make_unique<PictureArrObj>()),
      EquationsWindows(std::make_unique<EquationsArrObj>()),
      Functions(std::make_unique<FunctionArrObj>()) {
    Functions->AppendNew();
    Clear();
}

QMDaten::~QMDaten() = default;

void QMDaten::Clear() {
    Diagrams->DeleteAll();
    EditorFont = FontRec(L"Times New Roman", 12);
    // Only adds bits: Brackets and HideDiags keep their state, so 0x8 becomes 0x1A.
    EditorFlags |= MarkLabels | FractionDisplay;
    Functions->DeleteAll();
    // Restores the placeholder that DeleteAll removed.
    Functions->AppendNew();

    SolveTemplates.DeleteAll();
    SolveTemplates.AppendNew();
    AuflVorlageStruct& solve = SolveTemplates.Current();
    solve.ErgStr = L"";
    solve.KeepStr = L"";
    solve.KeeptogetherStr = L"";
    solve.Mode = 0;
    solve.Range = 0;
    solve.Append = 25;

    for (QMComboData* history :
         {&SinglevalueHistory, &ResultHistory, &KeepHistory, &KeeptogetherHistory})
        history->Count = 0;

    ScrollPosY = 0;
    ScrollPosX = 0;
    ScrollLine = 0;
    // A start behind the end, unlike the header's 0 and 0.
    SelStart = 1;
    SelEnd = 0;

    Approximation.ErgStr = L"";
    Approximation.ParamStr = L"";
    for (int i = 0; i < 3; ++i) {
        Approximation.XStr[i] = L"";
        Approximation.YStr[i] = L"";
    }
    Approximation.Mode = 0;
    Approximation.CurGraph = false;
    Approximation.NumPts = 10;

    Zoom = 100;
    PageLandscape = 0;
}
