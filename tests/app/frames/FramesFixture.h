#pragma once
// The running program's main frame with one fresh new document per test, stand-ins for the
// embedded windows that later stages build, and scripted answers to message boxes and file
// dialogs.

#include "../TempFolder.h"
#include "app/InternalCommands.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "app/QMDocManager.h"
#include "app/QMMDIChildFrame.h"
#include "app/TQMView.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "tests/gui_support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

#include <deque>
#include <string>
#include <vector>

// Answers modal dialogs without showing them: message boxes with the next scripted answer, file
// dialogs with the next scripted path. A dialog nobody scripted is cancelled and fails the test.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    void Answer(int id) { answers_.push_back({id, 0, wxMOD_NONE}); }
    // The message box is shown and answered with a real key on it, as a user answers: the
    // program's own windows lose the keyboard to the box meanwhile and get it back afterwards.
    void AnswerWithKey(int keyCode, int modifiers = wxMOD_NONE) {
        answers_.push_back({wxID_NONE, keyCode, modifiers});
    }
    void ChoosePath(const wxString& path) { paths_.push_back(path); }
    // Font dialogs are cancelled; their titles are kept.
    void CancelFontDialogs() { cancelFonts_ = true; }
    const std::vector<wxString>& FontDialogTitles() const { return fontTitles_; }
    const std::vector<wxString>& Messages() const { return messages_; }
    bool AllUsed() const { return answers_.empty() && paths_.empty(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages_.push_back(box->GetMessage());
            if (answers_.empty()) {
                ADD_FAILURE() << "unexpected message: " << box->GetMessage().utf8_str().data();
                return wxID_CANCEL;
            }
            const Reply reply = answers_.front();
            answers_.pop_front();
            if (reply.key != 0) presser_.PressOn(dialog, reply.key, reply.modifiers);
            return reply.id;
        }
        if (dynamic_cast<wxFileDialog*>(dialog)) {
            // The file dialog passes the hook twice on its way to showing.
            if (typist_.IsFor(dialog)) return wxID_NONE;
            if (paths_.empty()) {
                ADD_FAILURE() << "unexpected file dialog";
                return wxID_CANCEL;
            }
            // The toolkit's file chooser takes its path only from its own window: the path is
            // typed into the shown dialog.
            typist_.TypeInto(dialog, paths_.front());
            paths_.pop_front();
            return wxID_NONE;
        }
        if (cancelFonts_ && dynamic_cast<wxFontDialog*>(dialog)) {
            fontTitles_.push_back(dialog->GetTitle());
            return wxID_CANCEL;
        }
        ADD_FAILURE() << "unexpected dialog";
        return wxID_CANCEL;
    }
    void Exit(wxDialog* dialog) override {
        typist_.Done(dialog);
        presser_.Done(dialog);
    }

private:
    // Types a path into a shown file dialog's name or location field, then Enter.
    class Typist : public wxTimer {
    public:
        void TypeInto(wxDialog* dialog, const wxString& path) {
            dialog_ = dialog;
            path_ = path;
            tries_ = 0;
            typed_ = false;
            wxTimer::Start(300, wxTIMER_ONE_SHOT);
        }
        bool IsFor(wxDialog* dialog) const { return dialog_ == dialog; }
        void Done(wxDialog* dialog) {
            if (dialog != dialog_) return;
            Stop();
            dialog_ = nullptr;
        }
        void Notify() override {
            if (!dialog_) return;
            if (!dialog_->IsShown() && ++tries_ < 20) {
                wxTimer::Start(200, wxTIMER_ONE_SHOT);
                return;
            }
            wxUIActionSimulator sim;
            if (typed_) {
                // The location entry's completion list may have taken the first Return; the
                // dialog that is still open gets another, and is given up on after a while.
                if (++tries_ < 40) {
                    sim.Char(WXK_RETURN);
                    wxTimer::Start(300, wxTIMER_ONE_SHOT);
                } else {
                    ADD_FAILURE() << "the file dialog took no path";
                    dialog_->EndModal(wxID_CANCEL);
                }
                return;
            }
            const wxRect rect = dialog_->GetScreenRect();
            sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
            wxYield();
            // An open dialog has no name field until Ctrl+L shows its location entry; a
            // save dialog's name field has the focus already.
            if (dialog_->HasFlag(wxFD_OPEN)) sim.Char('L', wxMOD_CONTROL);
            sim.Char('A', wxMOD_CONTROL);
            sim.Text(path_.utf8_str());
            sim.Char(WXK_RETURN);
            typed_ = true;
            tries_ = 0;
            wxTimer::Start(500, wxTIMER_ONE_SHOT);
        }

    private:
        wxDialog* dialog_ = nullptr;
        wxString path_;
        int tries_ = 0;
        bool typed_ = false;
    };

    // Presses a key on a shown message box, the pointer over the box first (under bare Xvfb the
    // keyboard follows the pointer). A box still open after a while gets the key again.
    class KeyPresser : public wxTimer {
    public:
        void PressOn(wxDialog* dialog, int keyCode, int modifiers) {
            dialog_ = dialog;
            key_ = keyCode;
            modifiers_ = modifiers;
            tries_ = 0;
            wxTimer::Start(300, wxTIMER_ONE_SHOT);
        }
        // The box has gone: the window manager makes the window under it active again, a little
        // later, as the program goes on.
        void Done(wxDialog* dialog) {
            if (dialog != dialog_) return;
            Stop();
            dialog_ = nullptr;
            if (wxWindow* top = wxTheApp->GetTopWindow()) Present(*top);
        }
        void Notify() override {
            if (!dialog_) return;
            if (++tries_ > 20) {
                ADD_FAILURE() << "the message box took no key";
                dialog_->EndModal(wxID_CANCEL);
                return;
            }
            // A window manager makes the new box the active window, and the program's own
            // windows lose the keyboard meanwhile; bare Xvfb has no window manager to do it.
            Present(*dialog_);
            wxYield();
            wxUIActionSimulator sim;
            sim.Char(key_, modifiers_);
            wxTimer::Start(300, wxTIMER_ONE_SHOT);
        }

    private:
        // What a window manager does to activate a window (the test is built without GTK's
        // headers; the toolkit has loaded its library).
        static void Present(wxWindow& window) {
#ifdef __WXGTK__
            using PresentWindow = void (*)(void* window);
            static const auto present =
                reinterpret_cast<PresentWindow>(dlsym(RTLD_DEFAULT, "gtk_window_present"));
            if (present && window.GetHandle()) present(window.GetHandle());
#else
            window.Raise();
#endif
        }

        wxDialog* dialog_ = nullptr;
        int key_ = 0;
        int modifiers_ = wxMOD_NONE;
        int tries_ = 0;
    };

    struct Reply {
        int id;
        int key;  // 0: answered without showing the box
        int modifiers;
    };

    Typist typist_;
    KeyPresser presser_;
    std::deque<Reply> answers_;
    std::deque<wxString> paths_;
    std::vector<wxString> messages_;
    bool cancelFonts_ = false;
    std::vector<wxString> fontTitles_;
};

class AppFrames : public ::testing::Test {
protected:
    void SetUp() override {
        CloseAll();
        // A fresh installation opens the function catalogue beside every new document; these
        // tests meet the document alone (the catalogue's own tests set the option).
        App().Options &= ~OptFuncSelVisible;
        ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
        qmtest::Settle();
        ASSERT_NE(nullptr, View());
    }
    void TearDown() override {
        CloseAll();
        qmtest::Settle();
    }

    static MyApp& App() { return wxGetApp(); }
    static QMDocManager& Manager() { return *App().DocManager; }
    static MyFrame& Main() { return *static_cast<MyFrame*>(App().GetTopWindow()); }
    static TQMView* View() { return dynamic_cast<TQMView*>(Manager().GetCurrentView()); }
    static TQMDocument& Document() { return *View()->document; }
    static TQMEdit& Editor() { return *View()->functionEditor; }
    static QMMDIChildFrame& ChildFrame() {
        return *static_cast<QMMDIChildFrame*>(View()->GetFrame());
    }
    static int OpenDocuments() { return static_cast<int>(Manager().GetDocumentsVector().size()); }

    // Throws away unsaved changes (closing would ask about them).
    static void CloseAll() {
        for (wxDocument* document : Manager().GetDocumentsVector()) document->Modify(false);
        Manager().CloseDocuments(true);
        qmtest::Settle();
    }

    // Gives the window the keyboard focus, the pointer in it first (Xvfb's focus follows it).
    void FocusOn(wxWindow& window) {
        ui.MoveTo(window, wxPoint(5, 5));
        window.SetFocus();
        EXPECT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &window; }))
            << "the focus did not arrive";
    }

    // The function editor's lines as plain text.
    static std::vector<std::wstring> EditorLines() {
        std::vector<std::wstring> text;
        BruchArrObj& lines = Editor().Lines();
        for (int n = 1; n <= Editor().LineCount(); ++n) {
            lines.Select(n);
            text.emplace_back(lines.Current().text.c_str());
        }
        return text;
    }

    qmtest::UiDriver ui;
};

// A window the function editor holds as a diagram would: a direct child with a diagram's id.
class StandInWindow : public wxWindow {
public:
    StandInWindow(wxWindow* parent, int id)
        : wxWindow(parent, id, wxPoint(20, 60), wxSize(120, 80), wxWANTS_CHARS) {}
    bool AcceptsFocus() const override { return true; }
};
