/*
 * Saves a whole document as XML and loads it again, both in pieces to keep memory low.
 * WriteDocumentXml opens the root, writes the functions in batches, then histories, solve
 * templates, editor state and approximation together, and finally one window after another.
 * LoadDocumentXml fills a working copy of the document: while the input is parsed, finished
 * elements are handed to ReadDocumentXml, and one XmlReadContext serves all these calls. The copy
 * replaces the document's contents only when everything was read, so a failed parse or a foreign
 * root changes nothing.
 */
#include "document/DocumentXml.h"

#include "document/DiagramXml.h"
#include "document/EquationsXml.h"
#include "document/PictureXml.h"
#include "document/QMXmlWriter.h"
#include "document/XmlValueForms.h"

#include <algorithm>
#include <ctime>
#include <cwchar>
#include <exception>
#include <new>
#include <string>

namespace {

const wchar_t RootName[] = L"Quarvelmatix_Document";
// Function lines made before they are written and dropped together.
constexpr long long LinesWrittenTogether = 256;

// The writer and the reader both walk this table, so a history added as a row is saved and loaded
// without further code.
struct HistoryField {
    const wchar_t* name;
    QMComboData QMDaten::*field;
};
const HistoryField Histories[] = {
    {L"ResultHistory", &QMDaten::ResultHistory},
    {L"KeepHistory", &QMDaten::KeepHistory},
    {L"KeeptogetherHistory", &QMDaten::KeeptogetherHistory},
    {L"SinglevalueHistory", &QMDaten::SinglevalueHistory},
};

// Each flag is one bit of EditorFlags in memory but an element of its own, 0 or 1, in the file.
struct EditorFlag {
    const wchar_t* name;
    uint32_t bit;
};
const EditorFlag EditorFlags[] = {
    {L"FractionDisplay", QMDaten::FractionDisplay},
    {L"Brackets", QMDaten::Brackets},
    {L"HideDiags", QMDaten::HideDiags},
    {L"MarkLabels", QMDaten::MarkLabels},
};

ZTPStr LocalDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's structure instead of a static buffer shared between threads.
    localtime_r(&now, &local);
    wchar_t text[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the two corrections.
    std::swprintf(text, 64, L"%02d.%02d.%4d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return ZTPStr(text);
}

// The editor line of a function entry: label and parameters, " = " and the term.
ZTPStr FunctionLine(const CpxObj& function) {
    // Label "f", parameters "(x)" and term "2*x" give "f(x) = 2*x". The sign is left out when
    // either side is empty, so a line that is only a term or only a label comes out unchanged.
    ZTPStr line(function.Label);
    line.Append(function.Parameters);
    if (line.Length() > 0 && function.Term.Length() > 0) line.Append(L" = ");
    line.Append(function.Term);
    return line;
}

// Writes the children the parent holds and drops them.
void WriteOut(QMXmlWriter& writer, QMXmlNode& parent) {
    writer.Children(parent);
    // Pointers to the parent's children are dead after this; the parent itself stays usable and
    // can be filled again.
    parent.DeleteChildren();
}

void WriteFunctions(const FunctionArrObj& functions, QMXmlWriter& writer) {
    QMXmlNode element(QMXmlElementNode, L"Functions");
    // Entry 0 of the list is a placeholder and is not counted; the lower limit keeps an empty list
    // from giving -1.
    element.AddProperty(L"count", std::to_wstring(std::max(0, functions.Count() - 1)).c_str());
    writer.Open(element);
    long long n = 0;
    for (const CpxObj& function : functions) {
        // n counts the placeholder as well. The second entry leaves here with n = 2 and is written
        // as "Function1", the number that is also its index in the list.
        if (n++ == 0) continue;  // the placeholder
        ZTPStr line = FunctionLine(function);
        // ReadFunctions undoes this escaping with UnescapeXmlText, so the two calls have to stay
        // paired.
        EscapeXmlText(line);
        AppendXmlText(element, NumberedName(L"Function", n - 1), line);
        // The first batch ends at n = 256 with 255 lines, as the placeholder added none; the
        // following ones hold 256.
        if (n % LinesWrittenTogether == 0) WriteOut(writer, element);
    }
    // Writes the lines left over from the last, incomplete batch.
    WriteOut(writer, element);
    writer.Close();
}

void WriteHistory(QMXmlNode& root, const wchar_t* name, const QMComboData& history) {
    QMXmlNode* element = AppendXmlGroup(root, name);
    // Count is a plain number in the record, so it is limited to the size of Items before it is
    // used as a loop bound.
    const int count = std::clamp(history.Count, 0, QMComboData::MaxItems);
    for (int k = 0; k < count; ++k) AppendXmlText(*element, NumberedName(L"Item", k), history.Items[k]);
}

void WriteTemplate(QMXmlNode& solve, const AuflVorlageStruct& entry, long long k) {
    QMXmlNode* item = AppendXmlGroup(solve, NumberedName(L"Item", k));
    // The first template is written without a name, and ReadTemplate then leaves the name of that
    // entry alone.
    if (k > 0) AppendXmlText(*item, L"Name", entry.Name);
    if (entry.ParamList.Count() > 0) {
        QMXmlNode* list = AppendXmlGroup(*item, L"ParamList");
        list->AddProperty(L"count", std::to_wstring(entry.ParamList.Count()).c_str());
        // Parameters are numbered from 1, unlike the templates around them, which start at
        // "Item0". ReadParamList takes the 1 off again.
        long long j = 0;
        for (const ZTPStr& param : entry.ParamList) AppendXmlText(*list, NumberedName(L"Param", ++j), param);
    }
    AppendXmlText(*item, L"ErgStr", entry.ErgStr);
    AppendXmlText(*item, L"KeepStr", entry.KeepStr);
    AppendXmlText(*item, L"KeeptogetherStr", entry.KeeptogetherStr);
    AppendXmlInt(*item, L"Mode", entry.Mode);
    AppendXmlInt(*item, L"Range", entry.Range);
    AppendXmlInt(*item, L"Append", entry.Append);
}

void WriteEditor(const QMDaten& data, QMXmlNode& root) {
    QMXmlNode* editor = AppendXmlGroup(root, L"Editor");
    // Flags that are off are written as 0, so reading the file also clears a bit that was set
    // before.
    for (const EditorFlag& flag : EditorFlags)
        AppendXmlInt(*editor, flag.name, (data.EditorFlags & flag.bit) != 0 ? 1 : 0);
    AppendXmlInt(*editor, L"Zoom", data.Zoom);
    AppendXmlInt(*editor, L"PageLandscape", data.PageLandscape);
    WriteFontXml(*editor, data.EditorFont);
    AppendXmlUnsigned(*editor, L"ScrollLine", static_cast<uint32_t>(data.ScrollLine));
    AppendXmlUnsigned(*editor, L"ScrollPosX", static_cast<uint32_t>(data.ScrollPosX));
    AppendXmlUnsigned(*editor, L"ScrollPosY", static_cast<uint32_t>(data.ScrollPosY));
    AppendXmlUnsigned(*editor, L"SelStart", static_cast<uint32_t>(data.SelStart));
    AppendXmlUnsigned(*editor, L"SelEnd", static_cast<uint32_t>(data.SelEnd));
}

void WriteApproximation(const NaeherungDataType& a, QMXmlNode& root) {
    QMXmlNode* element = AppendXmlGroup(root, L"ApproximationData");
    for (int j = 0; j < 3; ++j) {
        AppendXmlText(*element, NumberedName(L"XStr", j), a.XStr[j]);
        AppendXmlText(*element, NumberedName(L"YStr", j), a.YStr[j]);
    }
    AppendXmlText(*element, L"ErgStr", a.ErgStr);
    AppendXmlText(*element, L"ParamStr", a.ParamStr);
    AppendXmlInt(*element, L"CurGraph", a.CurGraph ? 1 : 0);
    AppendXmlInt(*element, L"NumPts", a.NumPts);
    AppendXmlInt(*element, L"Mode", a.Mode);
}

// Each window is written as soon as its element is made.
void WriteWindows(QMDaten& data, QMXmlWriter& writer, QMXmlNode& root, const DiagDataPtArrObj& diagrams) {
    long long n = 0;
    for (const DiagDataObj* diagram : diagrams) {
        // The number advances for a null entry too, so each window keeps the number of its place
        // in the list: with the second diagram missing, the third is still "Diagram3".
        ++n;
        if (diagram) WriteDiagramXml(*diagram, *AppendXmlGroup(root, NumberedName(L"Diagram", n)));
        WriteOut(writer, root);
    }
    n = 0;
    for (PictureObj& picture : *data.Pictures) {
        ++n;
        // A picture without data is left out in the same way and still uses up its number.
        if (!picture.Data.empty()) WritePictureXml(picture, *AppendXmlGroup(root, NumberedName(L"Picture", n)));
        WriteOut(writer, root);
    }
    n = 0;
    for (const EquationsObj& equations : *data.EquationsWindows) {
        WriteEquationsXml(equations, *AppendXmlGroup(root, NumberedName(L"Equations", ++n)));
        WriteOut(writer, root);
    }
}

// A tree that is consumed while read gives its texts away instead of having them copied: a
// long function line is then held once.
void ReadFunctions(QMDaten& data, QMXmlNode& element, XmlReadContext& context) {
    for (QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        // The number is used directly as the index, because "Function1" belongs behind the
        // placeholder at 0. When SelectNumbered refuses it, the line is skipped.
        if (!context.SelectNumbered(*data.Functions, ParseTrailingNumber(child->GetName()))) continue;
        // The whole line goes into Term, label and " = " included; it is not taken apart here.
        ZTPStr& term = data.Functions->Current().Term;
        QMXmlNode* text = child->GetChildren();
        // TakeContent is used only where the context allows the tree to be consumed, since the
        // node's text is gone afterwards.
        if (text && context.ConsumeBinary())
            term = text->TakeContent();
        else
            term = XmlElementText(*child);
        UnescapeXmlText(term);
    }
}

void ReadHistory(QMComboData& history, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const int n = ParseTrailingNumber(child->GetName());
        // A number outside the array is ignored instead of being written past its end.
        if (n < 0 || n >= QMComboData::MaxItems) continue;
        history.Items[n] = XmlElementText(*child);
        // Count grows to cover the highest item read and does not shrink. Reading "Item1" into an
        // empty history gives a Count of 2, even if "Item0" did not appear.
        history.Count = std::max(history.Count, n + 1);
    }
}

void ReadParamList(ZTStrListObj& list, const QMXmlNode& element, XmlReadContext& context) {
    // "Param1" is entry 0. The number is widened before 1 is taken off, so even the smallest int
    // cannot overflow.
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext())
        if (context.SelectNumbered(list, static_cast<long long>(ParseTrailingNumber(child->GetName())) - 1))
            list.Current() = XmlElementText(*child);
}

// Only children that are present change the entry, so a template selected again keeps its other
// fields.
void ReadTemplate(AuflVorlageStruct& entry, const QMXmlNode& element, XmlReadContext& context) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"Name")
            entry.Name = XmlElementText(*child);
        else if (name == L"ErgStr")
            entry.ErgStr = XmlElementText(*child);
        else if (name == L"KeepStr")
            entry.KeepStr = XmlElementText(*child);
        else if (name == L"KeeptogetherStr")
            entry.KeeptogetherStr = XmlElementText(*child);
        else if (name == L"Mode")
            entry.Mode = static_cast<uint16_t>(XmlElementUnsigned(*child));
        else if (name == L"Range")
            entry.Range = static_cast<uint16_t>(XmlElementUnsigned(*child));
        else if (name == L"Append")
            entry.Append = static_cast<uint16_t>(XmlElementUnsigned(*child));
        else if (name == L"ParamList")
            ReadParamList(entry.ParamList, *child, context);
    }
}

void ReadSolve(AuflVorlageObj& templates, const QMXmlNode& element, XmlReadContext& context) {
    // Template numbers start at 0, as WriteDocumentXml counts them, so they are used as the index
    // without a correction.
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext())
        if (context.SelectNumbered(templates, ParseTrailingNumber(child->GetName())))
            ReadTemplate(templates.Current(), *child, context);
}

void ReadEditor(QMDaten& data, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        bool flag = false;
        for (const EditorFlag& f : EditorFlags)
            if (name == f.name) {
                // Sets or clears this one bit and leaves the other flags as they are.
                data.EditorFlags = XmlElementInt(*child) != 0 ? data.EditorFlags | f.bit
                                                              : data.EditorFlags & ~f.bit;
                flag = true;
            }
        // A child that was a flag is finished; the names below are for the values that have fields
        // of their own.
        if (flag) continue;
        if (name == L"Zoom")
            data.Zoom = XmlElementInt(*child);
        else if (name == L"PageLandscape")
            data.PageLandscape = XmlElementInt(*child);
        else if (name == L"ScrollLine")
            data.ScrollLine = XmlElementInt(*child);
        else if (name == L"ScrollPosX")
            data.ScrollPosX = XmlElementInt(*child);
        // Files store the vertical position as "ScrollPosY", which is deliberately not read:
        // the view restores the stored line and horizontal position only while it is 0.
        else if (name == L"ScrollPoxY")
            data.ScrollPosY = XmlElementInt(*child);
        else if (name == L"SelStart")
            data.SelStart = XmlElementInt(*child);
        else if (name == L"SelEnd")
            data.SelEnd = XmlElementInt(*child);
        else if (name == L"Font")
            ReadFontXml(data.EditorFont, *child);
    }
}

void ReadApproximation(NaeherungDataType& a, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        const bool x = std::wcsncmp(name, L"XStr", 4) == 0;
        if (x || std::wcsncmp(name, L"YStr", 4) == 0) {
            const int n = ParseTrailingNumber(name);
            // There are three x and three y texts, so a number outside 0 to 2 is dropped.
            if (n >= 0 && n < 3) (x ? a.XStr : a.YStr)[n] = XmlElementText(*child);
        } else if (name == L"ErgStr") {
            a.ErgStr = XmlElementText(*child);
        } else if (name == L"ParamStr") {
            a.ParamStr = XmlElementText(*child);
        } else if (name == L"CurGraph" || name == L"Options") {  // "Options" in older files
            // Any positive number counts as true, while 0 and negative numbers count as false.
            a.CurGraph = XmlElementInt(*child) > 0;
        } else if (name == L"NumPts") {
            a.NumPts = XmlElementInt(*child);
        } else if (name == L"Mode") {
            a.Mode = static_cast<uint16_t>(XmlElementUnsigned(*child));
        }
    }
}

// Elements numbered from 1 at the root: diagrams, pictures, equations windows.
void ReadWindow(QMDaten& data, QMXmlNode& child, XmlReadContext& context) {
    const ZTPStr& name = child.GetName();
    // Windows count from 1 in the file and from 0 in the lists. A name without one of the three
    // prefixes is ignored, whatever its number.
    const long long index = static_cast<long long>(ParseTrailingNumber(name)) - 1;
    if (std::wcsncmp(name, L"Diagram", 7) == 0) {
        if (context.SelectNumbered(*data.Diagrams, index)) ReadDiagramXml(data.Diagrams->Current(), child, context);
    } else if (std::wcsncmp(name, L"Picture", 7) == 0) {
        if (context.SelectNumbered(*data.Pictures, index))
            ReadPictureXml(data.Pictures->Current(), child, context.ConsumeBinary());
    } else if (std::wcsncmp(name, L"Equations", 9) == 0) {
        if (context.SelectNumbered(*data.EquationsWindows, index))
            ReadEquationsXml(data.EquationsWindows->Current(), child);
    }
}

// The elements below the root and the function lines are read as soon as they end, so that a
// large file never stands as a whole tree beside the records read from it.
bool ReadAsItEnds(const QMXmlNode& element) {
    // The root has no parent and is not read on its own. Its children have a parent but no
    // grandparent and are read when they end. One level deeper this holds only for children of
    // "Functions"; parts of a diagram, for example, wait until the whole diagram is complete.
    const QMXmlNode* parent = element.GetParent();
    if (!parent) return false;
    const QMXmlNode* grandparent = parent->GetParent();
    if (!grandparent) return true;
    return !grandparent->GetParent() && parent->GetName() == L"Functions";
}

// Everything but the four lists.
void CopyDocumentState(const QMDaten& from, QMDaten& to) {
    // LoadDocumentXml calls this in both directions: to fill the working copy and to bring the
    // result back. A new member of QMDaten has to be added here, or its loaded value is dropped
    // with the copy.
    to.EditorFlags = from.EditorFlags;
    to.EditorFont = from.EditorFont;
    to.SolveTemplates = from.SolveTemplates;
    to.SinglevalueHistory = from.SinglevalueHistory;
    to.ResultHistory = from.ResultHistory;
    to.KeepHistory = from.KeepHistory;
    to.KeeptogetherHistory = from.KeeptogetherHistory;
    to.ScrollPosY = from.ScrollPosY;
    to.ScrollPosX = from.ScrollPosX;
    to.ScrollLine = from.ScrollLine;
    to.SelStart = from.SelStart;
    to.SelEnd = from.SelEnd;
    to.Approximation = from.Approximation;
    to.Zoom = from.Zoom;
    to.PageLandscape = from.PageLandscape;
}

}  // namespace

// The tree of a document is written in parts as they are made and dropped once written, so that
// a large document never stands as a whole tree beside its data: each function line and each
// window is a small tree that stays in the processor's cache while it is made and written.
bool WriteDocumentXml(QMDaten& data, std::ostream& output, const DiagDataPtArrObj& diagrams) {
    try {
        QMXmlWriter writer(output);
        // Serves only to supply the default version and encoding for the declaration.
        const QMXmlDocument defaults;
        writer.Declaration(defaults.GetVersion(), defaults.GetEncoding());
        QMXmlNode root(QMXmlElementNode, RootName);
        root.AddProperty(L"version", L"5.31");
        root.AddProperty(L"date", LocalDate());
        // The attributes have to be in place by now, because opening the root writes its start
        // tag. The children follow later in parts.
        writer.Open(root);
        WriteFunctions(*data.Functions, writer);
        for (const HistoryField& history : Histories) WriteHistory(root, history.name, data.*history.field);
        // This pointer is good until WriteOut below deletes the root's children, so all templates
        // have to be written into it before that.
        QMXmlNode* solve = AppendXmlGroup(root, L"Solve");
        long long k = 0;
        for (const AuflVorlageStruct& entry : data.SolveTemplates) WriteTemplate(*solve, entry, k++);
        WriteEditor(data, root);
        WriteApproximation(data.Approximation, root);
        // Histories, templates, editor state and approximation go out together, leaving the root
        // empty for the windows.
        WriteOut(writer, root);
        WriteWindows(data, writer, root, diagrams);
        writer.Close();
        writer.LineBreak();
        return writer.Finish();
    } catch (const std::exception&) {
        // Running out of memory ends here as well. Part of the document may already be in the
        // stream by then, so after false its content is not a complete document.
        return false;
    }
}

void ReadDocumentXml(QMDaten& data, QMXmlDocument& document, XmlReadContext& context) {
    QMXmlNode* root = document.GetRoot();
    // Also called for sections during parsing, so a document with a foreign root has no effect on
    // the data at any stage.
    if (!root || !(root->GetName() == RootName)) return;
    for (QMXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"Functions") {
            ReadFunctions(data, *child, context);
        } else if (name == L"Solve") {
            ReadSolve(data.SolveTemplates, *child, context);
        } else if (name == L"Editor") {
            ReadEditor(data, *child);
        } else if (name == L"ApproximationData") {
            ReadApproximation(data.Approximation, *child);
        } else {
            // Histories are matched by their whole names first; what is left is tried as a
            // numbered window.
            bool history = false;
            for (const HistoryField& h : Histories)
                if (name == h.name) {
                    ReadHistory(data.*h.field, *child);
                    history = true;
                }
            if (!history) ReadWindow(data, *child, context);
        }
    }
}

void ReadDocumentXml(QMDaten& data, QMXmlDocument& document) {
    XmlReadContext context;
    ReadDocumentXml(data, document, context);
}

// For callers that do not need to know whether a failure came from a foreign root.
bool LoadDocumentXml(QMDaten& data, std::istream& input) {
    bool foreign = false;
    return LoadDocumentXml(data, input, foreign);
}

bool LoadDocumentXml(QMDaten& data, std::istream& input, bool& foreignRoot) {
    foreignRoot = false;
    try {
        const DiagDataArrObj& diagrams = *data.Diagrams;
        // The working copy takes over the notation of the existing diagrams and, below, all
        // present contents. Elements missing from the file therefore keep what the document held
        // before.
        QMDaten loaded(ZahlFormatObj::NumListFormat(diagrams.ListSeparator, diagrams.DecimalSeparator,
                                                    diagrams.LeadingZero));
        *loaded.Diagrams = *data.Diagrams;
        *loaded.Pictures = *data.Pictures;
        *loaded.EquationsWindows = *data.EquationsWindows;
        *loaded.Functions = *data.Functions;
        CopyDocumentState(data, loaded);

        // Declared before the document and captured by reference, so the same context serves the
        // sections read while parsing and the final pass below.
        XmlReadContext context;
        QMXmlDocument document([&](QMXmlDocument& section) { ReadDocumentXml(loaded, section, context); },
                               ReadAsItEnds);
        // Sections may have been read into the working copy already; returning discards it and
        // leaves data as it was.
        if (!document.Load(input)) return false;
        const QMXmlNode* root = document.GetRoot();
        if (!root || !(root->GetName() == RootName)) {
            // Set only after parsing succeeded, so the caller can tell XML of another kind from
            // input that could not be parsed.
            foreignRoot = true;
            return false;
        }
        // Reads what the tree still holds after parsing.
        ReadDocumentXml(loaded, document, context);

        // Exchanging the lists avoids copying all graphs and pictures a second time. The previous
        // lists now belong to the working copy, so references to them taken before loading no
        // longer lead to the document's contents.
        std::swap(data.Diagrams, loaded.Diagrams);
        std::swap(data.Pictures, loaded.Pictures);
        std::swap(data.EquationsWindows, loaded.EquationsWindows);
        std::swap(data.Functions, loaded.Functions);
        CopyDocumentState(loaded, data);
        return true;
    } catch (const std::bad_alloc&) {
        // Only a lack of memory is turned into false here; other exceptions pass on to the caller,
        // unlike in WriteDocumentXml.
        return false;
    }
}
