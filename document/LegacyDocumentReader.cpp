/*
 * Fills a document from old keyed text, one line at a time. Read takes the version from the first
 * line, then each further line is split and its key matched: document keys go to ApplyMainKey, the
 * rest to the picture, equations window or diagram that is current. Section lines move these
 * current elements, so the order of lines in the file decides where a value lands. Some keys
 * announce lines or raw bytes that follow, and their handlers take those from the same input
 * before the loop goes on.
 */
#include "document/LegacyDocumentReader.h"

#include "document/LegacyFunctionLines.h"
#include "document/LegacyInput.h"
#include "document/LegacyLine.h"
#include "document/LegacySections.h"
#include "expr/WideText.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace {

// The document-level keys, in the order in which a line's key text is matched against them
// (the first key that begins with the key text wins).
enum MainKey {
    // The values index MainKeys, so a new key must be added at the same place in both lists;
    // MainKeyCount has to stay last because it sizes the table.
    AkFunktionNr, FunktionN, FuNameN, PostTerm, FktDateiName, SuchString, ErhaltString,
    AuflsMode, AuflsBereich, Anhngen, FunktionsAnz, SolverErgebnis, SolverParameter, SolverMode,
    SolverBereich, SolverOptionen, BildschirmMode, EditorFont, EditorFontsize, EditorFontstyle,
    EditorFontcolor, BildschirmTeilung, EinzelwertHistory, ErgebnisHistory, ParameterHistory,
    Bruchdarstellung, KlammernAnzeigen, EditorScrollpos, EditorSelAnf, EditorSelEnde, NaeherungX,
    NaeherungY, NaeherungBezeichnung, NaeherungWerte, NaeherungOptionen, NaeherungModus,
    DiagrammSection, Zoom, SeiteQuer, DiagrammeVerstecken, EditorScrollposX, LabelsMarkieren,
    PictureSection, SolverZusammenhalten, ZusammenhaltenHistory, EditorScrollposY,
    SolverVorlageSection, SolverParamsAnz, SolverVorlageName, EquationsSection, MainKeyCount
};

// The "#" is part of the key text: "Funktion_#3:" has the key "Funktion_#" and the number 3.
// Section names contain a blank, where the key text is cut, so "[Diagramm #]: 2" arrives as
// "[Diagramm" and is found only because the beginning of a name is enough. A name that begins
// another, such as Editor_Font and Editor_Fontsize, must come first, or the shorter key would hit
// the longer name.
const char* const MainKeys[MainKeyCount] = {
    "Ak._Funktion_NR", "Funktion_#", "Fu.-Name_#", "Post_Term", "Fkt_Datei_Name", "SuchString",
    "ErhaltString", "AuflsMode", "AuflsBereich", "Anhngen", "Funktions_Anz", "Solver_Ergebnis",
    "Solver_Parameter", "Solver_Mode", "Solver_Bereich", "Solver_Optionen", "Bildschirm_Mode",
    "Editor_Font", "Editor_Fontsize", "Editor_Fontstyle", "Editor_Fontcolor",
    "Bildschirm_Teilung", "Einzelwert_History#", "Ergebnis_History#", "Parameter_History#",
    "Bruchdarstellung", "Klammern_anzeigen", "Editor_Scrollpos", "Editor_SelAnf",
    "Editor_SelEnde", "Naeherung_X#", "Naeherung_Y#", "Naeherung_Bezeichnung", "Naeherung_Werte",
    "Naeherung_Optionen", "Naeherung_Modus", "[Diagramm #]", "Zoom", "SeiteQuer",
    "Diagramme_verstecken", "Editor_ScrollposX", "Labels_markieren", "[Picture #]",
    "Solver_Zusammenhalten", "Zusammenhalten_History#", "Editor_ScrollposY", "[SolverVorlage #]",
    "SolverParams_Anz", "SolverVorlage_Name", "[Equations #]",
};

int MatchMainKey(const std::string& key) {
    for (int i = 0; i < MainKeyCount; ++i) {
        if (std::string_view(MainKeys[i]).substr(0, key.size()) == key) return i;
    }
    return -1;
}

// The number behind the first " V " of the version line; -1 when there is none.
int ReadVersion(const std::string& line) {
    // Reading stops at the first character that is no digit, so " V 4.2" gives 4.
    const std::size_t mark = line.find(" V ");
    if (mark == std::string::npos) return -1;
    const char* digits = line.c_str() + mark + 3;
    char* end = nullptr;
    const long version = std::strtol(digits, &end, 10);
    if (end == digits) return -1;
    // A negative number becomes 0, which keeps it apart from the -1 that means no version.
    return version < 0 ? 0 : version > 1000 ? 1000 : static_cast<int>(version);
}

// Carries one read from start to end. It owns neither the document nor the input; what it keeps
// between lines is the read state and the post-processing term.
class LegacyDocumentReader {
public:
    LegacyDocumentReader(QMDaten& data, LegacyInput& input) : data_(data), input_(input) {}

    bool Read();

private:
    void ApplyLine(const LegacyLine& line);
    void ApplyMainKey(int key, const LegacyLine& line);
    void OfferToSections(const LegacyLine& line);
    void SetFunctionText(const LegacyLine& line, ZTPStr CpxObj::*field);
    void SetHistory(QMComboData& history, const LegacyLine& line);
    void SetFlag(uint32_t bit, const LegacyLine& line);
    void ReadParamList(const LegacyLine& line);
    // The solver keys write to whichever template is current, so a [SolverVorlage #] line must
    // come before the lines meant for its template.
    AuflVorlageStruct& Template() { return data_.SolveTemplates.Current(); }

    QMDaten& data_;
    LegacyInput& input_;
    LegacyReadState state_;
    // Set by Post_Term or by a function line labelled PostProc, the later one winning; Read hands
    // it to the diagrams at the end.
    ZTPStr postProcTerm_;
};

bool LegacyDocumentReader::Read() {
    data_.SolveTemplates.Select(0);
    // Tested before Clear, so an unreadable input leaves the document's contents in place. A
    // failure on the first line comes after Clear and leaves the document emptied.
    if (!input_.Readable()) return false;
    data_.Clear();
    std::string text;
    if (!input_.ReadLine(text) || text.empty()) return false;
    state_.Version = ReadVersion(text);
    if (state_.Version < 0) return false;
    // Gives the diagram keys of these versions a target even when no section line precedes them,
    // since OfferToSections passes nothing to an empty diagram list.
    if (state_.Version < 5) data_.Diagrams->AppendNew();

    while (input_.ReadLine(text)) {
        if (!text.empty()) ApplyLine(LegacyLine::Split(text));
    }
    // Done after the last line because the term may stand before or after the diagrams it applies
    // to. A diagram with a PostProc_Term of its own keeps it.
    if (postProcTerm_.Length() > 0) {
        for (DiagDataObj& diagram : *data_.Diagrams)
            if (diagram.PostProcTerm[0] == 0) SetFixedText(diagram.PostProcTerm, postProcTerm_.c_str());
    }
    return true;
}

void LegacyDocumentReader::ApplyLine(const LegacyLine& line) {
    const int key = MatchMainKey(line.Key);
    // Bildschirm_Teilung is known here but has no case in ApplyMainKey; none of the section
    // readers has that key either, so the line has no effect.
    if (key < 0 || key == BildschirmTeilung) OfferToSections(line);
    else ApplyMainKey(key, line);
}

// The first reader that knows the key takes the line. The picture and equations readers refuse
// foreign keys, so a diagram line still reaches its diagram after a picture section was opened.
void LegacyDocumentReader::OfferToSections(const LegacyLine& line) {
    if (data_.Pictures->Count() > 0 && ReadLegacyPictureKey(data_.Pictures->Current(), line, input_))
        return;
    if (data_.EquationsWindows->Count() > 0 &&
        ReadLegacyEquationsKey(data_.EquationsWindows->Current(), line, input_))
        return;
    if (data_.Diagrams->Count() > 0) ReadLegacyDiagramKey(data_.Diagrams->Current(), line, input_, state_);
}

void LegacyDocumentReader::SetFunctionText(const LegacyLine& line, ZTPStr CpxObj::*field) {
    FunctionArrObj& list = *data_.Functions;
    const int noted = list.Index();
    // Element 0 is the placeholder, so "Funktion_#0:" fills element 1. Widening before the
    // addition keeps the largest line number from overflowing.
    if (!input_.SelectGrowing(list, static_cast<long long>(line.Number) + 1)) return;
    list.Current().*field = line.Text();
    // Puts the selection back, so that filling in texts does not undo the choice made by
    // Ak._Funktion_NR.
    list.Select(noted);
}

void LegacyDocumentReader::SetHistory(QMComboData& history, const LegacyLine& line) {
    const int n = line.Number;
    if (n < 0 || n >= QMComboData::MaxItems) return;
    history.Items[n] = line.Text();
    // Count follows the highest slot seen, in whatever order the lines come: slot 3 alone gives a
    // count of 4.
    if (history.Count < n + 1) history.Count = n + 1;
}

void LegacyDocumentReader::SetFlag(uint32_t bit, const LegacyLine& line) {
    if (line.Integer() != 0) data_.EditorFlags |= bit;
    else data_.EditorFlags &= ~bit;
}

void LegacyDocumentReader::ReadParamList(const LegacyLine& line) {
    ZTStrListObj& list = Template().ParamList;
    list.DeleteAll();
    std::string text;
    // The value says how many of the following lines belong to the list; they are consumed here
    // and never reach ApplyLine. The count is tested first, so no line beyond it is taken. A blank
    // line inside the block becomes an empty entry, although Read skips blank lines elsewhere.
    for (long long k = 0; k < line.Integer() && input_.ReadLine(text); ++k) {
        list.AppendNew();
        list.Current() = MultiByteToWide(text.c_str());
    }
}

void LegacyDocumentReader::ApplyMainKey(int key, const LegacyLine& line) {
    switch (key) {
    // One is added to step over the placeholder at element 0.
    case AkFunktionNr: input_.SelectGrowing(*data_.Functions, static_cast<long long>(line.Integer()) + 1); break;
    case FunktionN: SetFunctionText(line, &CpxObj::Term); break;
    case FuNameN: SetFunctionText(line, &CpxObj::Label); break;
    case PostTerm:
        // An empty value does not erase a term found earlier.
        if (!line.Value.empty()) postProcTerm_ = line.Text();
        break;
    // Replaces the function list; reading goes on with the next line whether or not the file could
    // be read.
    case FktDateiName: ReadFunctionFile(data_, line.Text().c_str()); break;
    case SuchString: case SolverErgebnis: Template().ErgStr = line.Text(); break;
    case ErhaltString: case SolverParameter: Template().KeepStr = line.Text(); break;
    case AuflsMode: case SolverMode: Template().Mode = static_cast<uint16_t>(line.Integer()); break;
    case AuflsBereich: case SolverBereich: Template().Range = static_cast<uint16_t>(line.Integer()); break;
    case Anhngen: case SolverOptionen: Template().Append = static_cast<uint16_t>(line.Integer()); break;
    case FunktionsAnz:
        // Affects how diagram numbers are converted from here on, because the section readers pass
        // this flag to FileTextToValue.
        state_.BlankBeforeUnit = false;
        ReadLegacyFunctionLines(*data_.Functions, line.Integer(), input_, false, &postProcTerm_);
        break;
    // Recognised and dropped, so the line is not offered to the sections.
    case BildschirmMode: break;
    case EditorFont: line.CopyFace(data_.EditorFont.FaceName); break;
    case EditorFontsize: {
        const long long size = line.Integer();
        // Before version 5 a stored 16 becomes 12. The product is formed in 64 bits, so even the
        // largest 32-bit value can be scaled before it is clamped.
        data_.EditorFont.Size = ClampFontSize(state_.Version < 5 ? size * 3 / 4 : size);
        break;
    }
    case EditorFontstyle: data_.EditorFont.Style = line.Integer(); break;
    case EditorFontcolor: data_.EditorFont.Color = line.Bits(); break;
    case EinzelwertHistory: SetHistory(data_.SinglevalueHistory, line); break;
    case ErgebnisHistory: SetHistory(data_.ResultHistory, line); break;
    case ParameterHistory: SetHistory(data_.KeepHistory, line); break;
    case ZusammenhaltenHistory: SetHistory(data_.KeeptogetherHistory, line); break;
    case Bruchdarstellung: SetFlag(QMDaten::FractionDisplay, line); break;
    case KlammernAnzeigen: SetFlag(QMDaten::Brackets, line); break;
    case DiagrammeVerstecken: SetFlag(QMDaten::HideDiags, line); break;
    case LabelsMarkieren: SetFlag(QMDaten::MarkLabels, line); break;
    case EditorScrollpos: data_.ScrollLine = line.Integer(); break;
    case EditorScrollposX: data_.ScrollPosX = line.Integer(); break;
    case EditorScrollposY: data_.ScrollPosY = line.Integer(); break;
    case EditorSelAnf: data_.SelStart = line.Integer(); break;
    case EditorSelEnde: data_.SelEnd = line.Integer(); break;
    case NaeherungX:
        // There are three slots; a line without a number carries NoNumber (255) and is ignored.
        if (line.Number >= 0 && line.Number <= 2) data_.Approximation.XStr[line.Number] = line.Text();
        break;
    case NaeherungY:
        if (line.Number >= 0 && line.Number <= 2) data_.Approximation.YStr[line.Number] = line.Text();
        break;
    case NaeherungBezeichnung: data_.Approximation.ErgStr = line.Text(); break;
    case NaeherungWerte: data_.Approximation.ParamStr = line.Text(); break;
    case NaeherungOptionen: data_.Approximation.CurGraph = line.Integer() > 0; break;
    case NaeherungModus: data_.Approximation.Mode = static_cast<uint16_t>(line.Integer()); break;
    case DiagrammSection: input_.SelectSection(*data_.Diagrams, line.ElementNumber()); break;
    case PictureSection: input_.SelectSection(*data_.Pictures, line.ElementNumber()); break;
    case SolverVorlageSection: input_.SelectSection(data_.SolveTemplates, line.ElementNumber()); break;
    case EquationsSection:
        // Windows are numbered from 1 in the file. A section line without a colon has number 0,
        // gives -1 and is refused, which leaves the current window selected. The other sections
        // use their number unchanged.
        input_.SelectSection(*data_.EquationsWindows, static_cast<long long>(line.ElementNumber()) - 1);
        break;
    case Zoom: data_.Zoom = line.Integer(); break;
    case SeiteQuer: data_.PageLandscape = line.Integer(); break;
    case SolverZusammenhalten: Template().KeeptogetherStr = line.Text(); break;
    case SolverParamsAnz: ReadParamList(line); break;
    case SolverVorlageName: Template().Name = line.Text(); break;
    default: break;
    }
}

}  // namespace

// Nothing is rolled back: when an exception ends the reading, the document holds what was read up
// to then, and the caller gets false.
bool ReadLegacyDocument(QMDaten& data, std::istream& input) {
    try {
        LegacyInput source(input);
        return LegacyDocumentReader(data, source).Read();
    } catch (const std::exception&) {  // no memory for what the file asks
        return false;
    }
}
