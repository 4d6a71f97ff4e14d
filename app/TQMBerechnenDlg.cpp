#include "app/TQMBerechnenDlg.h"

#include "app/MyApp.h"
#include "diagram/gui/TQMGraphControl.h"

#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cwchar>

TQMBerechnenDlg::TQMBerechnenDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                 ParserObj* parser)
    : parent_(parent), id_(id), title_(title), parser_(parser) {}

TQMBerechnenDlg::~TQMBerechnenDlg() {
    calculation_.reset();
    input_.reset();
    if (window_) window_->Destroy();
}

void TQMBerechnenDlg::StartCalculation(BerechnenData* request) {
    request_ = request;
    calculation_.reset();
    input_ = std::make_unique<TQMFunktionCalcData>(&request->Diagram->DiagData, request->Name.c_str(),
                                                   &request->Status);
    input_->TargetGraph = request->TargetGraph;
    input_->ComputedBits = request->Used;
    calculation_ = std::make_unique<TQMFunktionCalc>(parser_, input_.get());
    switch (request->Diagram->DiagData.Hi.Mode) {
    case HiParamRec::FourierCounter:
        message_ = _("Calculate coefficients");
        break;
    case HiParamRec::Parameter:
    case HiParamRec::ParameterList:
        message_ = ParameterMessage();
        break;
    case HiParamRec::SumCounter:
        message_ = _("Value calculation with summing");
        break;
    default:
        message_ = _("Value calculation");
    }
    value_ = 0;
    if (window_) UpdateWindow();
}

wxString TQMBerechnenDlg::ParameterMessage() const {
    return wxString::Format(_("Value calculation - parameter %i"), calculation_->Pass());
}

void TQMBerechnenDlg::Hide() {
    if (window_) window_->Hide();
}

// The window appears with the progress and message the run has reached; it is application
// modal, so the rest of the program takes no input while it is shown.
void TQMBerechnenDlg::ShowWindow() {
    window_ = new wxProgressDialog(title_, message_, TQMFunktionCalc::ProgressRange, parent_,
                                   wxPD_CAN_ABORT | wxPD_APP_MODAL);
    window_->SetId(id_);
    window_->CentreOnParent(wxBOTH);
    FindControls();
    UpdateWindow();
}

// The toolkit dialog keeps its gauge and message to itself; the lean update reaches them as
// children (the message is its first text).
void TQMBerechnenDlg::FindControls() {
    gauge_ = nullptr;
    messageText_ = nullptr;
    for (wxWindow* child : window_->GetChildren()) {
        if (!gauge_) gauge_ = dynamic_cast<wxGauge*>(child);
        if (!messageText_) messageText_ = dynamic_cast<wxStaticText*>(child);
    }
}

// The toolkit's own update repaints the dialog synchronously and yields up to three times per
// call, which costs more than a tenth of a short calculation; this one changes only what
// changed, so that the one yield of Report paints it while the next tenth is computed.
void TQMBerechnenDlg::UpdateWindow() {
    if (!gauge_ || !messageText_) {
        window_->Update(value_, message_);
        return;
    }
    if (gauge_->GetValue() != value_) gauge_->SetValue(value_);
    if (message_ != messageText_->GetLabel()) {
        const int width = messageText_->GetSize().x;
        messageText_->SetLabel(message_);
        if (messageText_->GetSize().x > width) window_->Fit();
    }
}

// The Cancel button's handler runs inside the yield.
bool TQMBerechnenDlg::Report(int progress, const wxString& message) {
    value_ = std::clamp(progress, 0, TQMFunktionCalc::ProgressRange - 1);
    if (!message.empty()) message_ = message;
    if (window_)
        UpdateWindow();
    else if (Clock::now() - started_ >= ShowDelay())
        ShowWindow();
    else
        return true;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    return !window_ || !window_->WasCancelled();
}

int TQMBerechnenDlg::ShowModal() {
    if (!request_ || !calculation_) return wxID_CANCEL;
    TQMFunktionCalc& calc = *calculation_;
    double helperValue = calc.HelperValue();
    if (calc.IsFinished()) return wxID_OK;
    started_ = Clock::now();
    // The progress after one step is the progress before the next: read once per step.
    int progress = calc.GetProgress();
    bool more = true;
    while (more) {
        const int pass = calc.Pass();
        const bool sampling = calc.IsSampling();
        const int before = progress;
        more = calc.Step();
        progress = calc.GetProgress();
        bool goOn = true;
        if (calc.Pass() != pass) {
            // A curve of the family is complete; the helper still holds its value.
            helperValue = calc.HelperValue();
            ZTPStr title;
            calc.GetCurveTitle(title, helperValue);
            StoreResult(title.c_str());
            goOn = Report(progress, ParameterMessage());
        } else if (calc.IsSampling() != sampling) {
            goOn = Report(progress, _("Value calculation"));
        } else if (progress != before) {
            goOn = Report(progress, wxEmptyString);
        }
        if (!goOn) {
            StoreResult(nullptr);
            request_ = nullptr;
            return wxID_CANCEL;
        }
        if (calc.IsFinished()) return Finish();
    }
    return wxID_OK;
}

int TQMBerechnenDlg::Finish() {
    StoreResult(nullptr);
    const int code = request_->Status.Code;
    request_ = nullptr;
    return code != 0 ? wxID_CANCEL : wxID_OK;
}

wxWindow* TQMBerechnenDlg::QuestionParent() const {
    return window_ ? static_cast<wxWindow*>(window_) : parent_;
}

void TQMBerechnenDlg::StoreResult(const wchar_t* title) {
    TQMFunktionCalc& calc = *calculation_;
    ZTPStr name;
    if (title)
        name = title;
    else
        calc.GetCurveTitle(name);
    if (std::min(calc.PointIndex(), calc.Result().PointCount) < 2) return;
    MyApp& app = wxGetApp();
    calc.SetResultAttributes(name.c_str(), static_cast<int16_t>(app.GraphSymb),
                             static_cast<int16_t>(app.GraphOpt), static_cast<uint16_t>(app.GraphDarst));
    TQMGraphControl& diagram = *request_->Diagram;
    GraphManagerObj& graphs = diagram.DiagData.Graphs;
    if (request_->Replace) {
        // The first graph of that name in the diagram's order takes the points.
        int found = 0;
        int n = 0;
        for (const GraphDataObj& graph : graphs.Graphs()) {
            ++n;
            if (std::wcscmp(graph.Name, name.c_str()) == 0) {
                found = n;
                break;
            }
        }
        // Its old points are about to go: no working copy of them is made.
        if (found && graphs.SelectGraphLazily(found)) {
            calc.ReplaceCurrentGraph();
            diagram.GraphsChanged();
            return;
        }
        const int answer = wxMessageBox(
            wxString::Format(_("Graph with name '%s' not found, create new graph ?"), wxString(name.c_str())),
            "Quarvelmatix", wxYES_NO | wxICON_EXCLAMATION, QuestionParent());
        if (answer != wxYES) return;
    }
    if (diagram.AskUniqueGraphName(name, QuestionParent()) != wxID_OK) return;
    calc.AppendNewGraph(name.c_str());
    diagram.GraphsChanged();
}
