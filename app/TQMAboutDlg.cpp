/*
 * Create loads the dialog from the resource, fills in the version and puts four link controls
 * built here into the places the resource names for them. OnSendItem answers the menu command
 * CMD_SENDITEM by opening the feedback mail, and the OK button goes to the base class.
 */
#include "app/TQMAboutDlg.h"

#include "app/MyApp.h"
#include "app/ProgramInfo.h"
#include "app/QMXmlResource.h"
#include "app/SendControl.h"
#include "app/ShowHTMLControl.h"
#include "controls/wxHyperlinksCtrl.h"
#include "platform/desktop/MailClient.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>

bool TQMAboutDlg::Create(wxWindow* parent, int id, const wxString& title) {
    QMXmlResource* resource = QMXmlResource::Get();
    // The load comes first, since the version text and the named places used below belong to the
    // loaded layout.
    if (!resource->LoadDialog(this, parent, "dlgAbout")) return false;
    RememberDefaultButton();
    SetId(id);
    SetTitle(title);
    if (auto* version = XRCCTRL(*this, "ID_VERSION", wxStaticText))
        version->SetLabel(wxString("Version ") + ProgramInfo::Version);

    // Each link control is created as a child of the dialog, which therefore deletes it; the name
    // selects the place in the layout that it fills.
    resource->AttachUnknownControl("ID_LICENCE",
                                   new ShowHTMLControl(this, wxID_ANY, _("Show GPL licence"), wxGetApp().LicencePage()),
                                   this);
    resource->AttachUnknownControl(
        "ID_EMAILCONTROL", new SendControl(this, wxID_ANY, "mailto:" + ProgramInfo::FeedbackAddress()), this);
    resource->AttachUnknownControl("ID_HOMEPAGE",
                                   new wxHyperlinksCtrl(this, wxID_ANY, "Homepage", wxDefaultPosition, wxDefaultSize,
                                                        wxALIGN_CENTRE, "staticText", ProgramInfo::HomepageAddress()),
                                   this);
    resource->AttachUnknownControl(
        "ID_WXCONTROL",
        new wxHyperlinksCtrl(this, wxID_ANY, ProgramInfo::ToolkitAddress(), wxDefaultPosition, wxDefaultSize,
                             wxALIGN_CENTRE, "staticText", ProgramInfo::ToolkitAddress()),
        this);
    // The size is worked out last, since the version text and the attached controls change the
    // room needed, and centring needs the final size.
    Fit();
    Centre(wxBOTH);
    return true;
}

void TQMAboutDlg::OnSendItem(wxCommandEvent&) {
    if (!MailClient::Current().Open(ProgramInfo::FeedbackMail()))
        wxMessageBox(_("Couldn't send eMail!"), wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
    EndDialog(wxID_OK);
}

wxBEGIN_EVENT_TABLE(TQMAboutDlg, TQMHilfeDlg)
    EVT_MENU(XRCID("CMD_SENDITEM"), TQMAboutDlg::OnSendItem)
    EVT_BUTTON(wxID_OK, TQMHilfeDlg::OnOKClick)
wxEND_EVENT_TABLE()
