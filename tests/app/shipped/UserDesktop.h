#pragma once
// A desktop of its own for the program under test: an X server (Xvfb) on a free display with a
// window manager (openbox), and the outside programs a user's session offers there: input
// (xdotool), the clipboard (xclip) and screenshots (ImageMagick's import). Every outside
// program this process runs talks to that display.

#include <wx/image.h>

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// A started program; stopped (terminated, then killed) when it goes.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment;  // "NAME=value" entries that replace or add
        std::string directory;                 // working folder; empty: this one
        std::string output;                    // file for standard output and error; empty: none
        int descriptor3 = -1;                  // handed on as descriptor 3 when given
    };
    ChildProcess() = default;
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;

    bool Started() const { return pid_ > 0; }
    bool Running();
    // Waits for the end; the exit status, or -1 when it did not end in time or by a signal.
    int Wait(std::chrono::milliseconds limit);
    void Stop();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

class UserDesktop {
public:
    // Starts the X server and the window manager; Ready() tells whether both came up.
    UserDesktop();
    ~UserDesktop();
    bool Ready() const { return ready_; }
    const std::string& Display() const { return display_; }
    // What went wrong when the desktop is not ready: the display and the window manager's output.
    std::string Diagnosis() const;

    // Runs a command (through the shell) against the display; its standard output.
    static std::string Run(const std::string& command);
    // The whole screen as the user sees it.
    static wxImage Screenshot();
    // Waits until two screenshots a moment apart differ in fewer pixels than a blinking caret.
    static wxImage Settled(std::chrono::milliseconds limit = std::chrono::seconds(15));
    // The visible top-level windows whose names match the expression (xdotool search).
    static std::vector<std::string> Windows(const std::string& nameExpression);
    // Whether the window manager is told the window is a dialog (a progress or message window)
    // rather than a frame.
    static bool IsDialog(const std::string& window);
    // Makes the window the active one, as a click on its title would, asking again while the
    // window manager has not done it; whether it is active.
    static bool Activate(const std::string& window);
    // What the desktop shows, for a failure's message: the active window and every visible one.
    static std::string Describe();

private:
    ChildProcess server_;
    ChildProcess manager_;
    std::string display_;
    std::string home_;
    bool ready_ = false;
};

// Polls the condition until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

// How many pixels differ between two images of the same size inside the rectangle (all of it
// when the rectangle is empty); the whole area when the sizes differ.
int DifferingPixels(const wxImage& a, const wxImage& b, wxRect area = wxRect());
