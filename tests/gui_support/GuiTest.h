#pragma once

// What every GUI test program shares: the toolkit started inside the test process (the library
// supplies main), event pumping with bounded waits, real input through the X server, captures
// of what the screen shows and screenshots on request.

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

namespace qmtest {

// Runs pending toolkit events, posted events and idle handlers for about the given time.
void Pump(int milliseconds = 0);

// Pumps until the condition holds; false when it still does not after the timeout.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

// Pumps until nothing has arrived for a short while, so the display has caught up.
void Settle();

// The window's client area as the screen shows it (after pending paints).
wxImage CaptureClient(wxWindow& window);

// With QM_TEST_SCREENSHOTS=<dir> set, writes <dir>/<suite>.<test>-<label>.png of the window.
void SaveScreenshot(wxWindow& window, const std::string& label);
// The same for an image drawn off the screen (a printed page).
void SaveImage(const wxImage& image, const std::string& label);

// Real mouse and keyboard input. Under bare Xvfb the keyboard follows the pointer, so every
// action first moves the pointer into the window it is meant for.
class UiDriver {
public:
    void MoveTo(wxWindow& window, const wxPoint& client);
    void Press();
    void Release();
    void Click(wxWindow& window, const wxPoint& client);
    // Press at `from`, move there in steps, release at `to` (all client points of the window).
    void Drag(wxWindow& window, const wxPoint& from, const wxPoint& to);
    // One key press and release with the given modifiers (wxMOD_CONTROL, wxMOD_SHIFT, ...).
    void Key(int keyCode, int modifiers = wxMOD_NONE);

private:
    wxUIActionSimulator m_sim;
};

// Fixture: a shown frame at the top-left corner of the screen whose client area is a plain
// page window of PageSize pixels, for the windows under test to live on.
class GuiTest : public ::testing::Test {
protected:
    static const wxSize PageSize;

    void SetUp() override;
    void TearDown() override;

    wxFrame& Frame() { return *m_frame; }
    wxWindow& Page() { return *m_page; }

    UiDriver ui;

private:
    wxFrame* m_frame = nullptr;
    wxWindow* m_page = nullptr;
};

} // namespace qmtest
