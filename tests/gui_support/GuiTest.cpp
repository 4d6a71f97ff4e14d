/*
 * Drives real windows from inside a test process: events are pumped by hand, input is simulated
 * and the screen is copied into images. RunPending is the single step under Pump, PumpUntil and
 * Settle, which differ in when they stop. The driver's actions end in Settle, so the statement
 * after them sees their effects. The fixture builds a frame with one page in it for each test and
 * destroys it afterwards.
 */
#include "tests/gui_support/GuiTest.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdlib>

namespace qmtest {

namespace {

// Handles what is waiting; true when anything was.
bool RunPending()
{
    bool any = false;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending()) {
        loop->Dispatch();
        any = true;
    }
    if (wxTheApp->HasPendingEvents()) {
        wxTheApp->ProcessPendingEvents();
        any = true;
    }
    // Idle work does not count as activity, so a handler that keeps asking for idle time cannot
    // keep Settle from seeing quiet.
    wxTheApp->ProcessIdle();
    return any;
}

} // namespace

void Pump(int milliseconds)
{
    wxStopWatch watch;
    // The time is checked after a pass, so Pump(0) still does one.
    do {
        if (!RunPending())
            wxMilliSleep(2);
    } while (watch.Time() < milliseconds);
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    wxStopWatch watch;
    while (!condition()) {
        if (watch.Time() > timeoutMs)
            return false;
        if (!RunPending())
            wxMilliSleep(2);
    }
    return true;
}

void Settle()
{
    const long quietMs = 40;
    const long limitMs = 2000;
    wxStopWatch watch;
    long lastBusy = 0;
    // Each handled event restarts the quiet time: if the last one comes at 15 ms, the loop ends at
    // about 55 ms. The limit stops it for a window that never falls quiet.
    while (watch.Time() - lastBusy < quietMs && watch.Time() < limitMs) {
        if (RunPending())
            lastBusy = watch.Time();
        else
            wxMilliSleep(2);
    }
}

wxImage CaptureClient(wxWindow& window)
{
    window.Update();
    Settle();
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxClientDC source(&window);
        // The block ends the memory DC, which releases the bitmap before it is converted.
        wxMemoryDC target(bitmap);
        target.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    return bitmap.ConvertToImage();
}

void SaveScreenshot(wxWindow& window, const std::string& label)
{
    const char* dir = std::getenv("QM_TEST_SCREENSHOTS");
    if (!dir || !*dir)
        return;
    SaveImage(CaptureClient(window), label);
}

void SaveImage(const wxImage& image, const std::string& label)
{
    const char* dir = std::getenv("QM_TEST_SCREENSHOTS");
    if (!dir || !*dir)
        return;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = label;
    if (info)
        name = std::string(info->test_suite_name()) + "." + info->name() + "-" + label;
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = wxFileName(dir, wxString::FromUTF8(name) + ".png").GetFullPath();
    if (!wxImage(image).SaveFile(path, wxBITMAP_TYPE_PNG))
        ADD_FAILURE() << "could not write the screenshot " << path;
}

void UiDriver::MoveTo(wxWindow& window, const wxPoint& client)
{
    const wxPoint target = window.ClientToScreen(client);
    m_sim.MouseMove(target);
    PumpUntil([&] { return wxGetMousePosition() == target; }, 1000);
    Settle();
}

void UiDriver::Press()
{
    // Two presses within the double-click time would make the second one a double click.
    static wxStopWatch sinceLastPress;
    static bool pressedBefore = false;
    const long doubleClickMs = 500;
    // Waits only for the rest of the interval: a press 180 ms after the last one waits 320 ms. The
    // statics are shared by all drivers, so this also holds from one test to the next.
    if (pressedBefore && sinceLastPress.Time() < doubleClickMs)
        Pump(doubleClickMs - sinceLastPress.Time());
    pressedBefore = true;
    sinceLastPress.Start();
    m_sim.MouseDown();
    Settle();
}

void UiDriver::Release()
{
    m_sim.MouseUp();
    Settle();
}

void UiDriver::Click(wxWindow& window, const wxPoint& client)
{
    MoveTo(window, client);
    Press();
    Release();
}

void UiDriver::Drag(wxWindow& window, const wxPoint& from, const wxPoint& to)
{
    MoveTo(window, from);
    Press();
    // The window may move or resize meanwhile; the path is fixed in screen coordinates.
    const wxPoint start = window.ClientToScreen(from);
    const wxPoint end = window.ClientToScreen(to);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the end: a distance of
        // 10 gives 2, 5, 7, 10.
        m_sim.MouseMove(start + (end - start) * i / steps);
        Settle();
    }
    Release();
}

void UiDriver::Key(int keyCode, int modifiers)
{
    m_sim.Char(keyCode, modifiers);
    Settle();
}

const wxSize GuiTest::PageSize(800, 600);

void GuiTest::SetUp()
{
    m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(0, 0), wxDefaultSize);
    m_page = new wxWindow(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    // A frame stretches its only child over its client area, so this sizes the page too.
    m_frame->SetClientSize(PageSize);
    m_frame->Show();
    m_frame->Raise();
    // If this fails, the test body is skipped but TearDown still runs and destroys the frame.
    ASSERT_TRUE(PumpUntil([this] { return m_frame->IsShownOnScreen() && m_frame->IsActive(); }));
    Settle();
}

void GuiTest::TearDown()
{
    if (m_frame) {
        // A test that stopped in the middle of a drag may leave the mouse captured by a window
        // about to be destroyed.
        if (wxWindow::GetCapture())
            wxWindow::GetCapture()->ReleaseMouse();
        // Destroy only queues a top-level window for deletion; the Settle below runs the idle
        // handling that deletes it.
        m_frame->Destroy();
        m_frame = nullptr;
        m_page = nullptr;
    }
    Settle();
}

} // namespace qmtest
