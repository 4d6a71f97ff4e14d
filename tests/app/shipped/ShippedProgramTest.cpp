// The shipped program as a user meets it: the Release build that scripts/run makes, started
// with a fresh home folder (default settings) on a desktop with a window manager, driven by
// real keys and clicks, its clipboard read and written by another program. Every run's error
// output must be free of toolkit asserts, GTK criticals and GTK warnings.

#include "UserDesktop.h"
#include "tests/app/TempFolder.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

const char* const FunctionLine = "[f] = SIN(X)";

std::string ShippedProgram() {
    const char* path = std::getenv("QM_SHIPPED_PROGRAM");
    return path ? path : "";
}

std::string ReadFile(const wxString& path) {
    if (!wxFileExists(path)) return std::string();
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text, wxConvUTF8);
    return text.ToStdString();
}

int PixelsOfColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
    int count = 0;
    if (!image.IsOk()) return 0;
    const unsigned char* data = image.GetData();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i) count += data[3 * i] == r && data[3 * i + 1] == g && data[3 * i + 2] == b;
    return count;
}

void SaveScreenshot(const wxImage& image, const std::string& label) {
    const char* dir = std::getenv("QM_TEST_SCREENSHOTS");
    if (!dir || !*dir || !image.IsOk()) return;
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + label + ".png";
    // Tests of a table are named "table/test/case".
    std::replace(name.begin(), name.end(), '/', '.');
    if (!wxImage(image).SaveFile(wxFileName(dir, name).GetFullPath(), wxBITMAP_TYPE_PNG))
        ADD_FAILURE() << "could not write the screenshot " << name;
}

// A document with this many windows takes long enough to build that the progress window shows,
// here before the program's event loop has started.
void WriteManyWindows(const wxString& path, int count) {
    wxFFile file(path, "wb");
    file.Write(wxString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n"));
    for (int n = 1; n <= count; ++n) {
        file.Write(wxString::Format("<Diagram%d><WinYPos>%d</WinYPos></Diagram%d>\n", n, 300 * n, n));
        file.Write(wxString::Format("<Equations%d><WinXPos>700</WinXPos><WinYPos>%d</WinYPos><WinWidth>300</WinWidth>"
                                    "<WinHeight>80</WinHeight><Equations>a = %d</Equations>"
                                    "</Equations%d>\n",
                                    n, 300 * n + 50, n, n));
    }
    file.Write(wxString("</Quarvelmatix_Document>\n"));
}

class Shipped : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        desktop_ = new UserDesktop;
    }
    static void TearDownTestSuite() {
        delete desktop_;
        desktop_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(wxFileExists(ShippedProgram()))
            << "QM_SHIPPED_PROGRAM names no program (\"" << ShippedProgram() << "\"); build it with scripts/run --build-only";
        ASSERT_TRUE(desktop_->Ready()) << "Xvfb with openbox did not start: " << desktop_->Diagnosis();
    }

    void TearDown() override {
        program_.Stop();
        const std::string errors = ReadFile(home_ / "errors.txt");
        EXPECT_EQ(std::string::npos, errors.find("toolkit assert")) << errors;
        EXPECT_EQ(std::string::npos, errors.find("Gtk-CRITICAL")) << errors;
        EXPECT_EQ(std::string::npos, errors.find("Gtk-WARNING")) << errors;
    }

    // Starts the program as a new user would, and waits until its window shows and, when asked,
    // settles.
    void Start(const std::vector<std::string>& environment = {}, const std::vector<std::string>& arguments = {},
               bool settle = true) {
        const std::string home = home_.Path().ToStdString();
        std::vector<std::string> settings = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                             "XDG_DATA_HOME=" + home + "/.local/share",
                                             "XDG_CACHE_HOME=" + home + "/.cache", "NO_AT_BRIDGE=1"};
        settings.insert(settings.end(), environment.begin(), environment.end());
        std::vector<std::string> command = {ShippedProgram()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        program_ = ChildProcess(command, {settings, home, home + "/errors.txt"});
        ASSERT_TRUE(program_.Started());
        ASSERT_TRUE(WaitUntil([this] { return !MainWindow().empty(); })) << "no main window";
        if (settle) UserDesktop::Settled();
    }

    // The main frame; the progress window of a long task bears the program's name too.
    std::string MainWindow() { return ProgramWindowNamedAfterIt(false); }
    std::string ProgressWindow() { return ProgramWindowNamedAfterIt(true); }
    std::string ProgramWindowNamedAfterIt(bool dialog) {
        for (const std::string& window : UserDesktop::Windows("^Quarvelmatix$"))
            if (UserDesktop::IsDialog(window) == dialog) return window;
        return std::string();
    }
    // Starts the program with a document of many windows named on its command line; the
    // progress window of their build once it shows.
    std::string StartWithManyWindows() {
        const wxString path = home_ / "many.mcx";
        WriteManyWindows(path, 1500);
        Start({}, {path.ToStdString()}, false);
        std::string progress;
        EXPECT_TRUE(WaitUntil([this, &progress] { return !(progress = ProgressWindow()).empty(); }, 30s))
            << "no progress window";
        return progress;
    }
    // Closes the main window with Alt+F4; the program's exit status.
    int CloseMainWindow() {
        const std::string main = MainWindow();
        if (main.empty()) {
            ADD_FAILURE() << "no main window";
            return -1;
        }
        UserDesktop::Run("xdotool windowactivate --sync " + main + " key --clearmodifiers alt+F4");
        return program_.Wait(15s);
    }
    // The windows of the program that the window manager shows (dialogs and frames).
    size_t ProgramWindows() {
        const std::string list = UserDesktop::Run("xdotool search --onlyvisible --pid " +
                                                  std::to_string(program_.Pid()) + " 2>/dev/null");
        return static_cast<size_t>(std::count(list.begin(), list.end(), '\n'));
    }

    static void Keys(const std::string& keys) {
        UserDesktop::Run("xdotool key --clearmodifiers --delay 80 " + keys);
        std::this_thread::sleep_for(300ms);
    }
    static void Type(const std::string& text) {
        UserDesktop::Run("xdotool type --clearmodifiers --delay 40 '" + text + "'");
        std::this_thread::sleep_for(300ms);
    }
    // A click on the function editor's empty page, below the document's diagram.
    static void ClickEditor() {
        UserDesktop::Run("xdotool mousemove 700 760 click 1");
        std::this_thread::sleep_for(300ms);
    }
    // Opens a menu of the menu bar by its key and, once it shows, chooses an item by its key.
    static void ChooseMenu(const std::string& menuKey, const std::string& itemKey) {
        const wxImage before = UserDesktop::Screenshot();
        Keys("alt+" + menuKey);
        EXPECT_TRUE(WaitUntil([&before] { return DifferingPixels(before, UserDesktop::Screenshot()) > 1000; }, 10s))
            << "the menu " << menuKey << " does not open";
        Keys(itemKey);
        UserDesktop::Settled();
    }

    static std::string Clipboard(const std::string& target) {
        return UserDesktop::Run("timeout 10 xclip -selection clipboard -o -t " + target + " 2>/dev/null");
    }
    // Selects the editor's whole text and copies it; the text the clipboard then holds, once
    // it holds the expected text or the time is up.
    static std::string CopyAll(const std::string& expected) {
        Keys("ctrl+a ctrl+c");
        std::string text;
        WaitUntil([&] {
            text = Clipboard("UTF8_STRING");
            return text.find(expected) != std::string::npos;
        }, 10s);
        return text;
    }

    static UserDesktop* desktop_;
    TempFolder home_;
    ChildProcess program_;
};

UserDesktop* Shipped::desktop_ = nullptr;

TEST_F(Shipped, TypingRightAfterTheStartReachesTheFunctionEditor) {
    Start();
    SaveScreenshot(UserDesktop::Screenshot(), "start");
    Type(FunctionLine);
    EXPECT_NE(std::string::npos, CopyAll(FunctionLine).find(FunctionLine));
}

TEST_F(Shipped, CtrlGDrawsTheFunctionInTheDocumentsDiagram) {
    Start();
    ClickEditor();
    Type(FunctionLine);
    const wxImage before = UserDesktop::Settled();
    Keys("ctrl+g");
    const wxImage after = UserDesktop::Settled();
    SaveScreenshot(after, "graph");
    // The diagram stands right of the function catalogue, between the tool bars and the
    // status line; a sine over the default range changes hundreds of its pixels.
    EXPECT_GT(DifferingPixels(before, after, wxRect(450, 130, 830, 800)), 300);
}

TEST_F(Shipped, CopyGivesTextAPictureThatDecodesAndSvg) {
    Start();
    ClickEditor();
    Type(FunctionLine);
    EXPECT_NE(std::string::npos, CopyAll(FunctionLine).find(FunctionLine));
    const std::string targets = Clipboard("TARGETS");
    EXPECT_NE(std::string::npos, targets.find("image/png")) << targets;
    EXPECT_NE(std::string::npos, targets.find("image/svg+xml")) << targets;

    const wxString png = home_ / "copied.png";
    UserDesktop::Run("timeout 10 xclip -selection clipboard -o -t image/png > '" + png.ToStdString() + "'");
    wxImage picture;
    {
        wxLogNull quiet;
        picture.LoadFile(png, wxBITMAP_TYPE_PNG);
    }
    ASSERT_TRUE(picture.IsOk()) << "the PNG flavour does not decode";
    EXPECT_GT(picture.GetWidth(), 20);
    EXPECT_GT(picture.GetHeight(), 5);
    EXPECT_NE(std::string::npos, Clipboard("image/svg+xml").find("<svg"));
}

// The picture of a copied line, of the function editor as of an equations pane, holds what the
// editor shows and nothing more: no mark in its bottom left corner.
TEST_F(Shipped, ACopiedLinesPictureHasNothingInItsCorner) {
    Start();
    ClickEditor();
    Type("y = 2*x + 1");
    EXPECT_NE(std::string::npos, CopyAll("y = 2*x + 1").find("y = 2*x + 1"));
    const auto check = [this](const std::string& label) {
        SCOPED_TRACE(label);
        const wxString png = home_ / wxString(label + ".png");
        UserDesktop::Run("timeout 10 xclip -selection clipboard -o -t image/png > '" + png.ToStdString() + "'");
        wxImage picture;
        {
            wxLogNull quiet;
            picture.LoadFile(png, wxBITMAP_TYPE_PNG);
        }
        ASSERT_TRUE(picture.IsOk()) << "the PNG flavour does not decode";
        SaveScreenshot(picture, label);
        const int bottom = picture.GetHeight() - 1;
        const bool inked = (!picture.HasAlpha() || picture.GetAlpha(0, bottom) > 0) && picture.GetRed(0, bottom) < 128 &&
                           picture.GetGreen(0, bottom) < 128 && picture.GetBlue(0, bottom) < 128;
        EXPECT_FALSE(inked) << "a dot at (0, " << bottom << ") of " << picture.GetWidth() << " x " << picture.GetHeight();
        const std::string svg = Clipboard("image/svg+xml");
        EXPECT_NE(std::string::npos, svg.find("<svg"));
        EXPECT_EQ(std::string::npos, svg.find("L0 " + std::to_string(bottom) + "\"")) << svg;
    };
    check("editor-line");
    // A new equations window takes the keys.
    ChooseMenu("i", "q");
    Type("a = 1");
    EXPECT_NE(std::string::npos, CopyAll("a = 1").find("a = 1"));
    check("pane-line");
}

TEST_F(Shipped, APngFromAnotherProgramIsPastedAsAPictureWindow) {
    constexpr int Width = 200, Height = 120;
    wxImage image(Width, Height);
    image.SetRGB(wxRect(0, 0, Width, Height), 255, 0, 255);
    const wxString png = home_ / "offered.png";
    ASSERT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
    Start();
    ASSERT_LT(PixelsOfColour(UserDesktop::Screenshot(), 255, 0, 255), 100);
    ChildProcess other({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", png.ToStdString()}, {});
    ASSERT_TRUE(WaitUntil([] { return Clipboard("TARGETS").find("image/png") != std::string::npos; }, 10s));
    ClickEditor();
    Keys("ctrl+v");
    wxImage shown;
    const bool pasted = WaitUntil([&shown] {
        shown = UserDesktop::Screenshot();
        return PixelsOfColour(shown, 255, 0, 255) > Width * Height / 2;
    }, 15s);
    SaveScreenshot(shown, "pasted-picture");
    EXPECT_TRUE(pasted) << "no picture window shows the pasted picture";
}

TEST_F(Shipped, HelpContentsOpensTheBookAndTheProgramClosesNormally) {
    Start();
    ClickEditor();
    ChooseMenu("h", "c");
    EXPECT_TRUE(WaitUntil([] { return !UserDesktop::Windows("^Help: ").empty(); }, 15s))
        << "no help window";
    EXPECT_TRUE(UserDesktop::Windows("Error").empty()) << "the help was reported missing";
    EXPECT_EQ(0, CloseMainWindow());
}

TEST_F(Shipped, TheWindowMenusNextStepsThroughTheDocuments) {
    Start();
    ClickEditor();
    Type("one");
    Keys("ctrl+n");
    UserDesktop::Settled();
    ClickEditor();
    Type("two");
    ChooseMenu("w", "n");
    ClickEditor();
    EXPECT_EQ("one", CopyAll("one")) << "after the last document comes the first";
    ChooseMenu("w", "n");
    ClickEditor();
    EXPECT_EQ("two", CopyAll("two"));
}

// A window's place and size on the screen as xdotool reports them.
wxRect WindowGeometry(const std::string& window) {
    const std::string shell = UserDesktop::Run("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
    const auto value = [&shell](const std::string& key) {
        const size_t at = shell.find(key + "=");
        return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
    };
    return wxRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

// The question what to copy opens over the program each time it is asked, wherever the window
// manager would put a new window.
TEST_F(Shipped, TheCopyChoiceOpensCentredOverTheProgram) {
    Start();
    ClickEditor();
    Type(FunctionLine);
    Keys("ctrl+g");
    UserDesktop::Settled();
    const std::string main = MainWindow();
    ASSERT_FALSE(main.empty());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Into the document's diagram, below its title.
        UserDesktop::Run("xdotool mousemove 720 300 click 1");
        std::this_thread::sleep_for(300ms);
        Keys("ctrl+c");
        std::string choice;
        ASSERT_TRUE(WaitUntil([this, &choice] { return !(choice = ProgressWindow()).empty(); }, 10s))
            << "no question what to copy";
        const wxImage shown = UserDesktop::Settled();
        if (i == 0) SaveScreenshot(shown, "copy-choice");
        const wxRect dialog = WindowGeometry(choice), program = WindowGeometry(main);
        const wxPoint centre = dialog.GetPosition() + dialog.GetSize() / 2;
        const wxPoint wanted = program.GetPosition() + program.GetSize() / 2;
        EXPECT_NEAR(wanted.x, centre.x, 40) << "the question stands at " << dialog.x << "," << dialog.y;
        EXPECT_NEAR(wanted.y, centre.y, 40) << "the question stands at " << dialog.x << "," << dialog.y;
        Keys("Escape");
        ASSERT_TRUE(WaitUntil([this] { return ProgressWindow().empty(); }, 10s));
    }
}

// The visible windows whose names begin so (dialogs of the program).
std::vector<std::string> ProgramWindowsNamed(const std::string& start) { return UserDesktop::Windows("^" + start); }

// Below the menu and tool bars: the frames and axes of diagrams.
int BlackPixelsOnThePage(const wxImage& screen) {
    return PixelsOfColour(screen.GetSubImage(wxRect(0, 200, screen.GetWidth(), screen.GetHeight() - 200)), 0, 0, 0);
}

TEST_F(Shipped, ADocumentOfManyWindowsNamedOnTheCommandLineOpensWithItsProgress) {
    StartWithManyWindows();
    ASSERT_TRUE(WaitUntil([this] { return ProgressWindow().empty(); }, 120s)) << "the document never opened";
    const wxImage shown = UserDesktop::Settled();
    SaveScreenshot(shown, "opened");
    EXPECT_GT(BlackPixelsOnThePage(shown), 1000) << "the document's diagrams do not show";
    EXPECT_EQ(0, CloseMainWindow()) << "the program ends normally";
}

// The program's windows as the window manager stacks them, lowest first.
std::vector<unsigned long> Stacking() {
    std::vector<unsigned long> windows;
    const std::string list = UserDesktop::Run("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null");
    for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
        windows.push_back(std::stoul(list.substr(at), nullptr, 16));
    return windows;
}

TEST_F(Shipped, TheProgressOfADocumentNamedOnTheCommandLineStandsInFrontCentredOverTheMainWindow) {
    const std::string progress = StartWithManyWindows();
    ASSERT_FALSE(progress.empty());
    const unsigned long progressId = std::stoul(progress);
    // In front of every window (the main window and the splash screen), not only for a moment.
    const bool inFront = WaitUntil([progressId] {
        const std::vector<unsigned long> stacking = Stacking();
        return !stacking.empty() && stacking.back() == progressId;
    }, 5s);
    SaveScreenshot(UserDesktop::Screenshot(), "progress");
    EXPECT_TRUE(inFront) << "the progress window is below another window: "
                         << UserDesktop::Run("xprop -root _NET_CLIENT_LIST_STACKING");
    const wxRect dialog = WindowGeometry(progress), main = WindowGeometry(MainWindow());
    const wxPoint offset = (dialog.GetPosition() + dialog.GetSize() / 2) - (main.GetPosition() + main.GetSize() / 2);
    EXPECT_LE(std::abs(offset.x), 30) << "not centred over the main window";
    EXPECT_LE(std::abs(offset.y), 30) << "not centred over the main window";
    EXPECT_TRUE(WaitUntil([this] { return ProgressWindow().empty(); }, 120s)) << "the document never opened";
}

// A real document named with another ending on the command line is refused with a message
// that stands centred over the main window, with the splash screen gone.
TEST_F(Shipped, ADocumentOfAnotherEndingIsRefusedWithAMessageCentredOverTheMainWindow) {
    const wxString path = home_ / "own.xml";
    WriteManyWindows(path, 1);
    Start({}, {path.ToStdString()}, false);
    std::string message;
    ASSERT_TRUE(WaitUntil([this, &message] { return !(message = ProgressWindow()).empty(); }, 30s)) << "no message";
    UserDesktop::Settled();
    SaveScreenshot(UserDesktop::Screenshot(), "message");
    EXPECT_EQ(2u, ProgramWindows()) << "the main window and the message, no splash screen";
    const wxRect dialog = WindowGeometry(message), main = WindowGeometry(MainWindow());
    const wxPoint offset = (dialog.GetPosition() + dialog.GetSize() / 2) - (main.GetPosition() + main.GetSize() / 2);
    EXPECT_LE(std::abs(offset.x), 30) << "not centred over the main window";
    EXPECT_LE(std::abs(offset.y), 30) << "not centred over the main window";
    UserDesktop::Run("xdotool windowactivate --sync " + message + " key --clearmodifiers Return");
    EXPECT_TRUE(WaitUntil([this] { return ProgressWindow().empty(); }, 10s));
    EXPECT_EQ(0, CloseMainWindow()) << "the program ends normally";
}

TEST_F(Shipped, ClosingTheProgressWindowCancelsTheOpenAndTheProgramStillEnds) {
    const std::string progress = StartWithManyWindows();
    ASSERT_FALSE(progress.empty());
    UserDesktop::Run("xdotool windowactivate --sync " + progress + " key --clearmodifiers alt+F4");
    ASSERT_TRUE(WaitUntil([this] { return ProgressWindow().empty(); }, 30s)) << "the progress window stays";
    const wxImage shown = UserDesktop::Settled();
    SaveScreenshot(shown, "cancelled");
    EXPECT_LT(BlackPixelsOnThePage(shown), 100) << "a window of the cancelled document shows";
    EXPECT_EQ(0, CloseMainWindow()) << "the program ends normally";
}

// Busy loops on every core while it lives: the toolkit's complaints about windows laid out
// before they had their size came with a busy machine.
class BusyMachine {
public:
    BusyMachine() {
        for (unsigned n = std::max(1u, std::thread::hardware_concurrency()); n > 0; --n)
            loops_.emplace_back(std::vector<std::string>{"sh", "-c", "while :; do :; done"}, ChildProcess::Options{});
    }

private:
    std::vector<ChildProcess> loops_;
};

TEST_F(Shipped, PageViewsOfThreeDocumentsLeaveNoToolkitComplaint) {
    Start();
    ClickEditor();
    for (int n = 0; n < 2; ++n) {
        Keys("ctrl+n");
        UserDesktop::Settled();
    }
    BusyMachine busy;
    // The third page view is asked for with the document's diagram in the focus.
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        if (view == 3) {
            UserDesktop::Run("xdotool mousemove 640 300 click 1");
            std::this_thread::sleep_for(500ms);
        }
        ChooseMenu("f", "v");
        std::string preview;
        ASSERT_TRUE(WaitUntil([&preview] {
            const std::vector<std::string> shown = UserDesktop::Windows("^Print preview$");
            if (!shown.empty()) preview = shown.front();
            return !preview.empty();
        }, 30s)) << "no preview";
        const wxImage shown = UserDesktop::Settled();
        if (view != 2) SaveScreenshot(shown, "preview-" + std::to_string(view));
        UserDesktop::Run("xdotool windowactivate --sync " + preview + " key --clearmodifiers alt+F4");
        EXPECT_TRUE(WaitUntil([] { return UserDesktop::Windows("^Print preview$").empty(); }, 30s));
        UserDesktop::Settled();
    }
    const std::string errors = ReadFile(home_ / "errors.txt");
    EXPECT_EQ(std::string::npos, errors.find("pixman")) << errors;
    EXPECT_EQ(std::string::npos, errors.find("Gtk-")) << errors;
}

TEST_F(Shipped, AfterACancelledOpenTheMenuBarIsBack) {
    const wxString path = home_ / "many.mcx";
    WriteManyWindows(path, 1500);
    Start();
    ClickEditor();
    Keys("ctrl+n");
    UserDesktop::Settled();
    // The file dialog takes a typed path.
    Keys("ctrl+o");
    ASSERT_TRUE(WaitUntil([] { return ProgramWindowsNamed("Open").size() > 0; }, 10s)) << "no file dialog";
    Keys("ctrl+l");
    Type(path.ToStdString());
    Keys("Return");
    std::string progress;
    ASSERT_TRUE(WaitUntil([this, &progress] { return !(progress = ProgressWindow()).empty(); }, 30s))
        << "no progress window";
    UserDesktop::Run("xdotool windowactivate --sync " + progress + " key --clearmodifiers Escape");
    ASSERT_TRUE(WaitUntil([this] { return ProgressWindow().empty(); }, 30s)) << "the progress window stays";
    const wxImage shown = UserDesktop::Settled();
    SaveScreenshot(shown, "cancelled");
    // The Window menu opens from the menu bar by its key only while the menu bar is there.
    ChooseMenu("w", "Escape");
}

TEST_F(Shipped, AFailedWebCommandShowsOneMessage) {
    // No browser can be found.
    Start({"PATH=/nonexistent"});
    ClickEditor();
    ASSERT_EQ(1u, ProgramWindows());
    ChooseMenu("h", "h");
    EXPECT_TRUE(WaitUntil([this] { return ProgramWindows() > 1; }, 10s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(2u, ProgramWindows()) << "the program's message and nothing on top of it";
    EXPECT_TRUE(UserDesktop::Windows("Error").empty());
}


// ---- A page view whose window is removed ----
//
// The page view is a window of its own beside the document; the window it shows can be
// removed meanwhile in many ways. Whichever it was, the page view keeps working and the
// document keeps its text. In the sanitized build the same runs use the program built there,
// where a use of the removed window fails at once.

// The page view's frame, once it shows.
std::string PageView() {
    const std::vector<std::string> shown = UserDesktop::Windows("^Print preview$");
    return shown.empty() ? std::string() : shown.front();
}

// The centre of the pixels of a colour on the screen; (-1, -1) when there are none.
wxPoint CentreOfColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
    long long x = 0, y = 0, count = 0;
    for (int row = 0; row < image.GetHeight(); ++row)
        for (int column = 0; column < image.GetWidth(); ++column)
            if (image.GetRed(column, row) == r && image.GetGreen(column, row) == g && image.GetBlue(column, row) == b) {
                x += column;
                y += row;
                ++count;
            }
    return count ? wxPoint(int(x / count), int(y / count)) : wxPoint(-1, -1);
}

// Places on the screen of a fresh program: an equations window's pane as Insert > Equations
// window makes it, the function catalogue's category list and its close button; in the page
// view, which covers the main window, its Print and zoom-in buttons.
const wxPoint EquationsPane(430, 335);
const wxPoint CatalogueCategories(40, 309);
const wxPoint CatalogueClose(257, 204);
const wxPoint PageViewPrint(28, 42);
const wxPoint PageViewZoomIn(536, 42);

class PageViewRemoval;

struct RemovalRoute {
    const char* name;
    // Makes the window and gives it the focus, from a program that shows the function line.
    std::function<void(PageViewRemoval&)> focus;
    // Removes it, from the main window (active again, the focus where it was).
    std::function<void(PageViewRemoval&)> remove;
};

std::ostream& operator<<(std::ostream& out, const RemovalRoute& route) { return out << route.name; }

class PageViewRemoval : public Shipped, public ::testing::WithParamInterface<RemovalRoute> {
public:
    using Shipped::ChooseMenu;
    using Shipped::ClickEditor;
    using Shipped::Clipboard;
    using Shipped::Keys;
    using Shipped::Type;

    static void Click(int x, int y, int button = 1) {
        UserDesktop::Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                         std::to_string(button));
        std::this_thread::sleep_for(500ms);
    }
    // Answers the question before deleting a window with its default, Yes.
    void ConfirmDelete() {
        std::string question;
        ASSERT_TRUE(WaitUntil([this, &question] { return !(question = ProgressWindow()).empty(); }, 10s))
            << "no question before the delete";
        UserDesktop::Run("xdotool windowactivate --sync " + question + " key --clearmodifiers Return");
        ASSERT_TRUE(WaitUntil([this] { return ProgressWindow().empty(); }, 10s));
        UserDesktop::Settled();
    }
    // A diagram that shows the function; it takes the focus.
    void FocusDiagram() {
        Keys("ctrl+g");
        UserDesktop::Settled();
        Click(720, 300);
    }
    // The pasted picture, a magenta square, on the screen.
    wxPoint Picture() { return CentreOfColour(UserDesktop::Screenshot(), 255, 0, 255); }
    wxString MacroPath() { return home_ / "delete.xml"; }
    wxString PngPath() { return home_ / "offered.png"; }
    // Prints from the page view through the print dialog into the file it offers; whether the
    // file was written.
    // A loaded machine builds GTK's print dialog and writes the file slowly (seen: more than
    // twenty seconds once); what the desktop shows is kept when either does not come.
    bool PrintFromThePageView() {
        const wxString file = home_ / "output.pdf";
        Click(PageViewPrint.x, PageViewPrint.y);
        std::string dialog;
        if (!WaitUntil([&dialog] {
                const std::vector<std::string> shown = UserDesktop::Windows("^Print$");
                if (!shown.empty()) dialog = shown.front();
                return !dialog.empty();
            }, 60s))
            return PrintFailed("no print dialog");
        UserDesktop::Settled();
        // The only printer, "Print to File", chosen and the dialog's default answer given.
        UserDesktop::Run("xdotool windowactivate --sync " + dialog + " key --clearmodifiers --delay 300 Down Return");
        if (!WaitUntil([&file] { return wxFileName::GetSize(file) > 0; }, 60s)) return PrintFailed("no file written");
        return true;
    }
    bool PrintFailed(const std::string& what) {
        SaveScreenshot(UserDesktop::Screenshot(), "print");
        ADD_FAILURE() << what << "; " << UserDesktop::Describe() << ReadFile(home_ / "errors.txt");
        return false;
    }
    std::unique_ptr<ChildProcess> offer_;
};

const RemovalRoute RemovalRoutes[] = {
    {"DiagramDeletedWithCtrlDel", [](PageViewRemoval& t) { t.FocusDiagram(); },
     [](PageViewRemoval& t) {
         PageViewRemoval::Click(720, 300);
         PageViewRemoval::Keys("ctrl+Delete");
         t.ConfirmDelete();
     }},
    {"EquationsWindowDeletedFromItsMenu",
     [](PageViewRemoval&) {
         // A new equations window takes the keys; its pane is printed.
         PageViewRemoval::ChooseMenu("i", "q");
         PageViewRemoval::Type("a = 1");
     },
     [](PageViewRemoval& t) {
         PageViewRemoval::Click(EquationsPane.x, EquationsPane.y, 3);
         // The menu's last entry: "Delete Window".
         PageViewRemoval::Keys("Up Return");
         t.ConfirmDelete();
     }},
    {"PastedPictureCut",
     [](PageViewRemoval& t) {
         t.offer_ = std::make_unique<ChildProcess>(std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-t",
                                                                             "image/png", "-i", t.PngPath().ToStdString()},
                                                    ChildProcess::Options{});
         ASSERT_TRUE(WaitUntil([] { return PageViewRemoval::Clipboard("TARGETS").find("image/png") != std::string::npos; }, 10s));
         // A click first, as a user pastes: the keys go to the page wherever the typing left
         // the focus. The sanitized program under load reads the clipboard slowly.
         PageViewRemoval::ClickEditor();
         PageViewRemoval::Keys("ctrl+v");
         ASSERT_TRUE(WaitUntil([&t] { return t.Picture().x >= 0; }, 40s)) << "no picture pasted";
         UserDesktop::Settled();
     },
     [](PageViewRemoval& t) {
         const wxPoint picture = t.Picture();
         PageViewRemoval::Click(picture.x, picture.y);
         PageViewRemoval::Keys("ctrl+x");
         ASSERT_TRUE(WaitUntil([&t] { return t.Picture().x < 0; }, 10s)) << "the picture stays";
     }},
    {"FunctionCatalogueClosed",
     [](PageViewRemoval&) { PageViewRemoval::Click(CatalogueCategories.x, CatalogueCategories.y); },
     [](PageViewRemoval&) { PageViewRemoval::Click(CatalogueClose.x, CatalogueClose.y); }},
    {"DiagramDeletedByAMacro", [](PageViewRemoval& t) { t.FocusDiagram(); },
     [](PageViewRemoval& t) {
         PageViewRemoval::ChooseMenu("x", "p");
         ASSERT_TRUE(WaitUntil([] { return !UserDesktop::Windows("^Select macro name").empty(); }, 10s)) << "no file dialog";
         PageViewRemoval::Keys("ctrl+l");
         PageViewRemoval::Type(t.MacroPath().ToStdString());
         PageViewRemoval::Keys("Return");
         UserDesktop::Settled();
     }},
};

TEST_P(PageViewRemoval, ThePageViewOutlivesItsWindowAndTheDocumentItsText) {
    wxImage magenta(120, 80);
    magenta.SetRGB(wxRect(0, 0, 120, 80), 255, 0, 255);
    ASSERT_TRUE(magenta.SaveFile(PngPath(), wxBITMAP_TYPE_PNG));
    {
        wxFFile macro(MacroPath(), "wb");
        macro.Write(wxString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<Quarvelmatix_Macro version=\"1.0\">\n  <CMD_DELWINDOW window=\"2001\"/>\n"
                             "</Quarvelmatix_Macro>\n"));
    }
    Start();
    ClickEditor();
    Type(FunctionLine);
    GetParam().focus(*this);
    ASSERT_FALSE(HasFatalFailure());

    ChooseMenu("f", "v");
    std::string view;
    ASSERT_TRUE(WaitUntil([&view] { return !(view = PageView()).empty(); }, 30s)) << "no page view";
    UserDesktop::Settled();

    ASSERT_TRUE(UserDesktop::Activate(MainWindow())) << UserDesktop::Describe();
    UserDesktop::Settled();
    GetParam().remove(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(program_.Running()) << "the removal ended the program\n" << ReadFile(home_ / "errors.txt");
    const wxImage removed = UserDesktop::Settled();
    SaveScreenshot(removed, "removed");

    // In the page view: zoom in, turn the pages, print.
    ASSERT_TRUE(UserDesktop::Activate(view)) << UserDesktop::Describe();
    UserDesktop::Settled();
    Click(PageViewZoomIn.x, PageViewZoomIn.y);
    Keys("ctrl+Next ctrl+Prior");
    const wxImage zoomed = UserDesktop::Settled();
    SaveScreenshot(zoomed, "zoomed");
    ASSERT_TRUE(program_.Running()) << "the page view ended the program\n" << ReadFile(home_ / "errors.txt");
    EXPECT_TRUE(PrintFromThePageView()) << "nothing printed";
    ASSERT_TRUE(program_.Running()) << "printing ended the program\n" << ReadFile(home_ / "errors.txt");

    const std::string errors = ReadFile(home_ / "errors.txt");
    std::string main;
    // The print run's own small window goes once the file is written.
    WaitUntil([this, &main] { return !(main = MainWindow()).empty(); }, 15s);
    ASSERT_FALSE(main.empty()) << "no main window; " << UserDesktop::Describe() << errors;
    ASSERT_TRUE(UserDesktop::Activate(main)) << UserDesktop::Describe();
    UserDesktop::Settled();
    ClickEditor();
    const std::string text = CopyAll(FunctionLine);
    if (text.find(FunctionLine) == std::string::npos) {
        SaveScreenshot(UserDesktop::Screenshot(), "lost");
        ADD_FAILURE() << "the document lost its text; the clipboard holds \"" << text << "\" of "
                      << Clipboard("TARGETS") << UserDesktop::Describe() << errors;
    }
    EXPECT_EQ(std::string::npos, errors.find("AddressSanitizer")) << errors;
    EXPECT_EQ(std::string::npos, errors.find("runtime error")) << errors;
}

INSTANTIATE_TEST_SUITE_P(Routes, PageViewRemoval, ::testing::ValuesIn(RemovalRoutes),
                         [](const ::testing::TestParamInfo<RemovalRoute>& info) { return std::string(info.param.name); });

}  // namespace
