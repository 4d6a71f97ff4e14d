// The Fourier mode of a diagram window's helper variable (the class's other files: see
// TQMGraphControl.h).

#include "diagram/gui/TQMGraphControl.h"

#include "controls/MyMacroRecorder.h"
#include "diagram/DiagUndoItem.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMFourierDlg.h"
#include "document/DiagramXml.h"
#include "document/PlotScales.h"

#include <wx/intl.h>

namespace {

constexpr int HelpFourier = 3005;

// The first scale of the axis, linear, with the range and unit; the axis shows it.
void SetFirstScale(AxisRec& axis, double min, double max, const wchar_t* unit) {
    axis.Current = 0;
    SkalRec& scale = axis.Skal[0];
    scale.Min = min;
    scale.Max = max;
    SetFixedText(scale.Unit, unit);
    scale.Options &= ~SkalRec::Logarithmic;
}

}  // namespace

void TQMGraphControl::OnFourierDialog() {
    DiagramServices& services = GetDiagramServices();
    // The synthesis changes only the first scale of each axis of the first diagram; its other
    // scales stay its own, also while the second diagram is selected.
    AxisRec x = DiagData.Plot[0].XAxis;
    AxisRec y = DiagData.Plot[0].YAxis;
    const DiagDataBaseObj before = DiagData;
    FourierDialogData d;
    d.Hi = DiagData.Hi;
    int result = wxID_CANCEL;
    {
        TQMFourierDlg dialog(&d, services.NumberFormat());
        if (dialog.Create(services.GetTopWindow(), HelpFourier, _("Fourier options")))
            result = dialog.ShowModal();
    }
    if (result != wxID_OK) return;

    const bool pushed = Undo.PushDiagramUndo(UndoPartFunctions | UndoPartSettings);
    if ((d.Options & FourierDialogData::Valid) == 0) {
        // Nothing changed: no undo state stays and the document is not marked modified.
        DropPushedUndo(pushed);
        services.ShowMessage(_("Invalid values entered, operation cancelled."), "Quarvelmatix",
                             wxOK | wxICON_EXCLAMATION);
        return;
    }
    d.Hi.Mode = HiParamRec::FourierCounter;
    const uint32_t output = d.Options & ~FourierDialogData::Valid;
    if (output == FourierDialogData::OutputMinusOneToOne ||
        output == FourierDialogData::OutputZeroToOne) {
        const bool symmetric = output == FourierDialogData::OutputMinusOneToOne;
        SetFirstScale(x, -0.75 / d.Hi.Start, 0.75 / d.Hi.Start, L"[s]");
        SetFirstScale(y, -1.3, 1.3, L"");
        PlotRec& plot = DiagData.Plot[0];
        const wxString title = symmetric ? _("Fourier summing-Values -1 to 1")
                                         : _("Fourier summing-Values 0 to 1");
        SetPlotDisplay(plot, 0, 0, (plot.Mode & 0x2) | 0x1, title.wc_str(), plot.NumDigits);
        plot.XAxis = x;
        plot.YAxis = y;
        SetFixedText(DiagData.PostProcTerm, symmetric ? L"4\\pi*y" : L"2\\pi*y+1\\2");
        if (Functions.Select(0)) Functions.Current().Term = DiagData.PostProcTerm;
        DiagData.PostProc = 1;
        DiagData.Graphs.PostProcMode = 1;
        DiagData.AutoMode = (DiagData.AutoMode & ~AutoFitX) | AutoFitY;
        AutoAdjustRanges();
    }
    DiagData.Hi = d.Hi;
    if (QMXmlNode* command =
            CurrentMacroRecorder().AddCommand(L"CMD_MODIFYFOURIERSETTINGS", GetId()))
        WriteDiagramSettingsXml(DiagData, *command, &before);
    InvalidateLayout();
    InvalidateContent();
    NotifyModified();
}
