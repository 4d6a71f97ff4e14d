// Copy, paste and drop of a diagram window (part of TQMGraphControl): the diagram format with
// the display settings, the graph format with graphs and their points, the current graph as
// table text, and a picture of the diagrams.
//
// Both private formats arrive from other processes and drops: their readers check every byte
// before it is used, and whatever a reader refuses is reported once.

#include "diagram/DiagramClipboardRecord.h"
#include "diagram/GraphClipboardPayload.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/QMGraphDropTarget.h"
#include "diagram/gui/TQMGraphControl.h"
#include "expr/FunctionArrObj.h"
#include "platform/gui/ByteDataObject.h"
#include "platform/gui/ClipboardState.h"
#include "platform/gui/LenientTextDataObject.h"
#include "platform/gui/PictureClipboard.h"

#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A window pasted from the diagram format lands this far right of and below the copied one.
constexpr int PasteOffset = 20;

// All graphs of a window can hold millions of points: the payload is handed over, not copied.
wxDataObjectSimple* GraphsObject(std::vector<unsigned char> bytes) {
    return new ByteDataObject(GraphClipboardFormat(), std::move(bytes));
}

const wxDataFormat& DiagramFormat() {
    static const wxDataFormat format = DiagramClipboardFormat();
    return format;
}

const wxDataFormat& GraphFormat() {
    static const wxDataFormat format = GraphClipboardFormat();
    return format;
}

bool ReadCustom(const wxDataFormat& format, std::vector<unsigned char>& bytes) {
    wxCustomDataObject data(format);
    if (!wxTheClipboard->GetData(data)) return false;
    const auto* begin = static_cast<const unsigned char*>(data.GetData());
    bytes.assign(begin, begin + data.GetSize());
    return true;
}

}  // namespace

// ---- copy ----

void TQMGraphControl::OnCopy(wxCommandEvent&) {
    int choice = CopyBlankDiagram;
    if (DiagData.Graphs.HasGraphs()) {
        wxArrayString choices;
        choices.Add(_("Blank diagram"));
        choices.Add(_("Current graph"));
        choices.Add(_("All graphs"));
        choices.Add(_("Diagram with graphs"));
        wxSingleChoiceDialog dialog(GetDiagramServices().GetTopWindow(), _("Chose item to copy:"),
                                    "Quarvelmatix", choices, static_cast<void**>(nullptr),
                                    wxCHOICEDLG_STYLE);
        if (dialog.ShowModal() != wxID_OK) return;
        choice = dialog.GetSelection();
    }
    CopyToClipboard(choice);
}

void TQMGraphControl::OnGraphCopy(wxCommandEvent&) { CopyToClipboard(CopyCurrentGraph); }

bool TQMGraphControl::CopyToClipboard(int choice) {
    switch (choice) {
    case CopyBlankDiagram: {
        auto* data = new wxDataObjectComposite;
        AddDiagramData(*data);
        return PictureClipboard::Put(data);
    }
    case CopyCurrentGraph: {
        if (!DiagData.Graphs.HasGraphs()) return false;
        auto* data = new wxDataObjectComposite;
        MakeGraphCopyData(*data);
        return PictureClipboard::Put(data);
    }
    case CopyAllGraphs:
        return PictureClipboard::Put(GraphsObject(DiagData.Graphs.BuildGraphsBlock(Parser)));
    case CopyDiagramWithGraphs: {
        auto* data = new wxDataObjectComposite;
        // The picture comes first, so that it is the preferred format.
        const wxSize size = GetClientSize();
        PictureClipboard::AddMetafileFlavours(*data, CopyAsMetafile(size), size);
        AddDiagramData(*data);
        data->Add(GraphsObject(DiagData.Graphs.BuildGraphsBlock(Parser)));
        const bool ok = PictureClipboard::Put(data);
        InvalidateLayout();
        return ok;
    }
    default:
        return false;
    }
}

void TQMGraphControl::MakeGraphCopyData(wxDataObjectComposite& data) {
    ZTPStr text;
    {
        wxBusyCursor busy;
        DiagData.Graphs.ExportText(nullptr, &text, true, true, false, false);
    }
    data.Add(new wxTextDataObject(wxString(text.c_str())), true);
    if (wxCustomDataObject* graph = MakeGraphDataObject()) data.Add(graph);
}

void TQMGraphControl::AddDiagramData(wxDataObjectComposite& data) {
    DiagDataObj record;
    record.SetDefaults();
    record.Graphs.Init(Parser, 0);
    record.CopySettings(DiagData, true, false);
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    record.WinXPos = position.x;
    record.WinYPos = position.y;
    record.WinWidth = size.x;
    record.WinHeight = size.y;
    const std::vector<unsigned char> bytes = DiagramClipboardRecord::Write(record);
    auto* diagram = new wxCustomDataObject(DiagramFormat());
    diagram->SetData(bytes.size(), bytes.data());
    data.Add(diagram);
}

// ---- paste ----

void TQMGraphControl::OnPaste(wxCommandEvent&) { PasteFromClipboard(); }

void TQMGraphControl::PasteFromClipboard() {
    wxClipboardLocker lock;
    if (!lock) return;
    PushDiagramUndo(UndoPartData);
    std::vector<wxDataFormat> found;
    // Both private formats are checked whole before either changes the window, so that a
    // damaged payload leaves it as it was.
    std::vector<unsigned char> diagram;
    bool damaged = false;
    if (wxTheClipboard->IsSupported(DiagramFormat())) {
        found.push_back(DiagramFormat());
        damaged = !ReadCustom(DiagramFormat(), diagram) ||
                  !DiagramClipboardRecord::Acceptable(diagram.data(), diagram.size());
    }
    std::vector<unsigned char> graphs;
    const bool graphFormat = wxTheClipboard->IsSupported(GraphFormat());
    if (graphFormat) {
        found.push_back(GraphFormat());
        damaged = damaged || !ReadCustom(GraphFormat(), graphs) || !GraphPayloadIsWhole(graphs.data(), graphs.size());
    }
    if (damaged) {
        ClipboardState::Get().NoteFound(found);
        ReportDamagedPayload();
        return;
    }
    bool pasted = false;
    if (!diagram.empty()) {
        TakeDiagramSettings(diagram);
        pasted = true;
    }
    if (graphFormat) {
        AddPastedGraphs(graphs.data(), graphs.size());
        pasted = true;
    } else if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        found.push_back(wxDataFormat(wxDF_UNICODETEXT));
        pasted = PasteText() || pasted;
    }
    ClipboardState::Get().NoteFound(found);
    if (pasted) {
        AutoAdjustRanges();
        NotifyModified();
    }
}

void TQMGraphControl::TakeDiagramSettings(const std::vector<unsigned char>& record) {
    DiagramClipboardRecord::Read(record.data(), record.size(), DiagData);
    if (Functions.Count() > 0 && Functions.Select(0)) Functions.Current().Term = DiagData.PostProcTerm;
    DiagData.Graphs.PostProcMode = static_cast<uint32_t>(DiagData.PostProc);
    SetSize(DiagData.WinXPos + PasteOffset, DiagData.WinYPos + PasteOffset, DiagData.WinWidth,
            DiagData.WinHeight, wxSIZE_AUTO);
    // The settings hold where the window now is, not where the copied one was.
    const wxRect placed = GetRect();
    DiagData.WinXPos = placed.x;
    DiagData.WinYPos = placed.y;
    DiagData.WinWidth = placed.width;
    DiagData.WinHeight = placed.height;
    InvalidateContent();
}

bool TQMGraphControl::PasteText() {
    // Read leniently: a damaged byte inside the table must not lose the whole table.
    LenientTextDataObject text;
    bool ok = false;
    if (wxTheClipboard->GetData(text)) {
        wxBusyCursor busy;
        // The table is read as a C string, which a NUL would end: the NUL is marked as damage
        // and the points behind it stay.
        std::wstring table = text.GetText().ToStdWstring();
        std::replace(table.begin(), table.end(), L'\0', L'\xFFFD');
        ok = DiagData.Graphs.ImportText(nullptr, table.c_str(), true, true, false, true);
    }
    if (ok) {
        DiagData.AkGraph = DiagData.Graphs.Graphs().Index() + 1;
        return true;
    }
    GetDiagramServices().ShowMessage(_("Invalid entry !"), "Quarvelmatix", wxOK | wxICON_EXCLAMATION);
    return false;
}

// Read through once without keeping the graphs: a payload may hold millions of points.
bool TQMGraphControl::GraphPayloadIsWhole(const void* bytes, std::size_t size) {
    GraphClipboardPayload reader(static_cast<const unsigned char*>(bytes), size);
    GraphDataObj graph;
    while (reader.Next(graph)) {}
    return !reader.Refused();
}

void TQMGraphControl::ReportDamagedPayload() {
    GetDiagramServices().ShowMessage(_("The clipboard data is damaged: nothing was pasted."), "Quarvelmatix",
                                     wxOK | wxICON_EXCLAMATION);
}

bool TQMGraphControl::AddPastedGraphs(const void* bytes, std::size_t size) {
    GraphClipboardPayload reader(static_cast<const unsigned char*>(bytes), size);
    GraphManagerObj& graphs = DiagData.Graphs;
    bool lastAdded = false;
    GraphDataObj graph;
    while (reader.Next(graph)) {
        ZTPStr name(graph.Name.c_str());
        lastAdded = AskUniqueGraphName(name, nullptr) == wxID_OK;
        graph.SetName(name.c_str());
        if (lastAdded) {
            graphs.AppendGraph(graph, true);
            DiagData.AkGraph = graphs.Graphs().Index() + 1;
        }
    }
    return lastAdded;
}

bool TQMGraphControl::PasteGraphData(const void* bytes, std::size_t size) {
    if (!GraphPayloadIsWhole(bytes, size)) {
        ReportDamagedPayload();
        return false;
    }
    const bool lastAdded = AddPastedGraphs(bytes, size);
    AutoAdjustRanges();
    NotifyModified();
    return lastAdded;
}

void TQMGraphControl::UpdatePasteUI(wxUpdateUIEvent& event) {
    ClipboardState& state = ClipboardState::Get();
    static const bool watching = [&state] {
        state.Watch(GraphFormat());
        state.Watch(DiagramFormat());
        return true;
    }();
    (void)watching;
    event.Enable(state.OffersText() || state.Offers(GraphFormat()) || state.Offers(DiagramFormat()));
}
