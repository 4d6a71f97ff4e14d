// The diagram properties command of a diagram window (part of TQMGraphControl).

#include "controls/MyMacroRecorder.h"
#include "diagram/DiagramPropertiesEdit.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMDarstellungDlg.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/DiagramXml.h"

#include <wx/intl.h>

#include <memory>

namespace {

constexpr int PropertiesHelpId = 3003;

// InvalidRange leaves the switch by break and shares the last return, so a check without its own
// text still gets a message.
wxString FailureText(const DiagramPropertiesEdit::Failure& f) {
    using Check = DiagramPropertiesEdit::Check;
    switch (f.check) {
    case Check::HiSteps: return _("Too many steps for 'Hi' !");
    case Check::Points:
        return wxString::Format(_("Number of points must be between 2 and %i !"),
                                DiagramPropertiesEdit::MaxPoints);
    case Check::XRange: return _("Invalid X range !");
    case Check::LogPositive: return _("In logarithmic mode only positive values !");
    case Check::InvalidRange: break;
    }
    return _("Value range invalid !");
}

// The x axis is tested first, so XScale gets its own caption whatever its sign. Other values from
// 0 up are shown as the y axis number, so 0 reads "Y axis 0", and a negative scale belongs to no
// axis.
wxString FailureCaption(const DiagramPropertiesEdit::Failure& f) {
    if (f.scale == DiagramPropertiesEdit::XScale) return _("X axis");
    if (f.scale >= 0) return wxString::Format(_("Y axis %i"), f.scale);
    return "Quarvelmatix";
}

}  // namespace

void TQMGraphControl::EditDiagramProperties(int page, int axis) {
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    // A recorded command holds only what differs from the settings before it.
    std::unique_ptr<DiagDataBaseObj> reference;
    // The copy has to be taken here, before any attempt touches DiagData. It stays null when
    // nothing is being recorded, and the recording step below tests just that.
    if (recorder.Recording()) reference = std::make_unique<DiagDataBaseObj>(DiagData);
    DiagramPropertiesEdit edit(DiagData, SelectedDiagram, page, axis);
    wxString title = _("Diagram properties");
    if (SecondDiagramOn()) title += SelectedDiagram == 1 ? " #2" : " #1";
    DiagramServices& services = GetDiagramServices();
    // Each round builds a new dialog over the same edit record. The loop ends only with a cancel
    // or with an attempt that has no failures.
    for (;;) {
        // Starting from cancel means that a dialog that cannot be created leaves through the
        // cancel path instead of repeating the loop.
        int result = wxID_CANCEL;
        {
            TQMDarstellungDlg dialog(&edit.Record());
            if (dialog.Create(services.GetTopWindow(), PropertiesHelpId, title))
                result = dialog.ShowModal();
        }
        if (result != wxID_OK) {
            // Rejected attempts may have cleared automatic range bits and stored digits and
            // calculation settings: a cancelled command leaves no trace.
            edit.PutState(DiagData, edit.Before());
            return;
        }
        const std::vector<DiagramPropertiesEdit::Failure> failures = edit.CheckAttempt(DiagData);
        for (const DiagramPropertiesEdit::Failure& f : failures)
            services.ShowMessage(FailureText(f), FailureCaption(f), wxOK | wxICON_EXCLAMATION);
        if (failures.empty()) break;
    }

    // The undo state holds the settings from before the first attempt.
    const DiagramPropertiesEdit::AttemptState checked = edit.StateOf(DiagData);
    // The checked state is set aside, the old one put back for the undo step, and the checked one
    // restored because Apply continues from it. Without the swap, undo would return to values the
    // attempts had already changed.
    edit.PutState(DiagData, edit.Before());
    PushDiagramUndo(UndoPartFunctions | UndoPartSettings);
    edit.PutState(DiagData, checked);

    edit.Apply(DiagData);
    DiagData.Graphs.PostProcMode = static_cast<uint32_t>(DiagData.PostProc);
    // The term is also kept as the term of function 0; if that function cannot be selected, this
    // copy is skipped.
    if (Functions.Select(0)) Functions.Current().Term = DiagData.PostProcTerm;
    if (reference) {
        // This runs after Apply, so the comparison with the reference sees the new settings.
        if (QMXmlNode* command = recorder.AddCommand(L"CMD_MODIFYDIAGRAM", GetId()))
            WriteDiagramSettingsXml(DiagData, *command, reference.get());
    }
    AutoAdjustRanges();
    NotifyModified();
    NotifyDiagramModified();
}
