#pragma once
// Stand-ins for the mail program and the browser (nothing is started in a test) and a fixture
// that installs them around each test of the running program.

#include "FramesFixture.h"
#include "controls/BrowserLauncher.h"
#include "platform/desktop/MailClient.h"

#include <vector>

class FakeMail : public MailClient {
public:
    bool Open(const MailMessage& message) override {
        sent.push_back(message);
        return works;
    }
    std::vector<MailMessage> sent;
    bool works = true;
};

class FakeBrowser : public BrowserLauncher {
public:
    bool OpenWithDefaultBrowser(const wxString& address) override {
        opened.push_back(address);
        return works;
    }
    std::vector<wxString> opened;
    bool works = true;
};

// Answers message boxes with OK, keeping "caption|message"; cancels file dialogs.
class BoxRecorder : public wxModalDialogHook {
public:
    BoxRecorder() { Register(); }
    ~BoxRecorder() override { Unregister(); }
    std::vector<wxString> boxes;
    int fileDialogs = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            boxes.push_back(box->GetCaption() + "|" + box->GetMessage());
            return wxID_OK;
        }
        if (dynamic_cast<wxFileDialog*>(dialog)) {
            ++fileDialogs;
            return wxID_CANCEL;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class MailAndWeb : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        previousMail_ = MailClient::Install(&mail);
        previousBrowser_ = BrowserLauncher::Install(&browser);
    }
    void TearDown() override {
        MailClient::Install(previousMail_);
        BrowserLauncher::Install(previousBrowser_);
        AppFrames::TearDown();
    }
    // The command as the menu item sends it.
    static void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        ChildFrame().GetEventHandler()->ProcessEvent(command);
        qmtest::Settle();
    }

    FakeMail mail;
    FakeBrowser browser;
    TempFolder folder;

private:
    MailClient* previousMail_ = nullptr;
    BrowserLauncher* previousBrowser_ = nullptr;
};

