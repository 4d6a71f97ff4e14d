/*
 * Runs a private X display with its own window manager, and offers helpers to photograph it and to
 * find and activate the windows on it. ChildProcess starts the two servers and ends and reaps
 * them; the short-lived tools go through UserDesktop::Run, which hands back their output as text.
 * The constructor puts the new display's number into this process's DISPLAY, and that is how later
 * children and shell commands reach it. WaitUntil is the polling loop beneath process waits,
 * startup and window activation, while DifferingPixels tells Settled when the picture has stopped
 * changing.
 */
#include "UserDesktop.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Keys each entry by the text before '=', so a change replaces the inherited value instead of
// adding a second one: with "HOME=/a" inherited, "HOME=/b" leaves just "HOME=/b". Among changes to
// the same name, the last wins.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::map<std::string, std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        entries[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& change : changes) entries[change.substr(0, change.find('='))] = change;
    std::vector<std::string> merged;
    for (const auto& [name, entry] : entries) merged.push_back(entry);
    return merged;
}

// The result points into texts, which must stay alive and unmodified while it is used. The closing
// null marks the end of the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// argv must not be empty, as its first element names the program. pid_ is set only if the spawn
// succeeds.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they are added, so a relative output path is resolved inside
    // options.directory.
    if (!options.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string output = options.output.empty() ? "/dev/null" : options.output;
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (options.descriptor3 >= 0) posix_spawn_file_actions_adddup2(&actions, options.descriptor3, 3);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(environment);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args.front().c_str(), &actions, nullptr, argPointers.data(), envPointers.data()) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { Stop(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), status_(other.status_) {
    other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Stop();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

// Also reaps the child once it has ended. Clearing pid_ then keeps later calls from waiting for or
// signalling a number the system may have given to another process.
bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return true;
    // An exit with code 3 stores 3; death by a signal or a failed waitpid stores -1.
    status_ = ended == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
}

// Returns -1 on timeout as well as for a child that did not exit normally. After a timeout the
// child is still running and pid_ is still set.
int ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (!WaitUntil([this] { return !Running(); }, limit)) return -1;
    return status_;
}

void ChildProcess::Stop() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    // A child killed by SIGTERM also yields -1, so pid_ tells whether it is really still there and
    // needs SIGKILL.
    if (Wait(5s) == -1 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

UserDesktop::UserDesktop() {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) return;
    // Xvfb picks a free display and writes its number to the descriptor it is given.
    ChildProcess::Options serverOptions;
    serverOptions.descriptor3 = pipe[1];
    server_ = ChildProcess({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-dpi", "96",
                            "-nolisten", "tcp"},
                           serverOptions);
    // With this copy of the write end open, the read below would never see end of file if the
    // server quit without writing a number.
    close(pipe[1]);
    std::string number;
    char c = 0;
    while (read(pipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe[0]);
    if (!server_.Started() || number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);

    char pattern[] = "/tmp/qm-desktop-XXXXXX";
    if (!mkdtemp(pattern)) return;
    home_ = pattern;
    manager_ = ChildProcess({"openbox", "--sm-disable"},
                            {{"HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/.config"}, home_, home_ + "/openbox.log"});
    // The window manager announces itself on the root window.
    ready_ = manager_.Started() && WaitUntil([] {
                 return Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
             }, 60s);
}

std::string UserDesktop::Diagnosis() const {
    std::string log;
    if (!home_.empty()) log = Run("cat '" + home_ + "/openbox.log' 2>&1");
    return "display \"" + display_ + "\", window manager: " + log;
}

UserDesktop::~UserDesktop() {
    // The window manager is a client of the server, so it goes first. The directory is removed
    // last because the manager's log lies in it.
    manager_.Stop();
    server_.Stop();
    if (!home_.empty()) wxFileName::Rmdir(home_, wxPATH_RMDIR_RECURSIVE);
}

// Returns standard output alone and drops the exit status, so callers see a failed command as
// empty or unexpected text unless they add 2>&1.
std::string UserDesktop::Run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

wxImage UserDesktop::Screenshot() {
    char pattern[] = "/tmp/qm-screen-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return wxImage();
    // Only the unique name is needed, since import writes to the file by path. If it fails, the
    // file stays empty, loading fails and the caller gets an invalid image.
    close(fd);
    Run(std::string("import -window root png:") + pattern + " 2>/dev/null");
    wxImage image;
    {
        wxLogNull quiet;
        image.LoadFile(pattern, wxBITMAP_TYPE_PNG);
    }
    unlink(pattern);
    return image;
}

// Two successive pictures with fewer than 60 differing pixels count as settled. If the limit
// passes first, the latest picture is returned all the same.
wxImage UserDesktop::Settled(std::chrono::milliseconds limit) {
    wxImage last = Screenshot();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(400ms);
        wxImage next = Screenshot();
        const bool still = DifferingPixels(last, next) < 60;
        last = next;
        if (still) break;
    }
    return last;
}

std::vector<std::string> UserDesktop::Windows(const std::string& nameExpression) {
    std::vector<std::string> windows;
    const std::string list = Run("xdotool search --onlyvisible --name '" + nameExpression + "' 2>/dev/null");
    size_t start = 0;
    // Takes newline-terminated lines and skips blank ones: "12\n\n34\n" gives "12" and "34".
    for (size_t end = list.find('\n'); end != std::string::npos; start = end + 1, end = list.find('\n', start))
        if (end > start) windows.push_back(list.substr(start, end - start));
    return windows;
}

bool UserDesktop::IsDialog(const std::string& window) {
    return Run("xprop -id " + window + " _NET_WM_WINDOW_TYPE 2>/dev/null").find("_NET_WM_WINDOW_TYPE_DIALOG") !=
           std::string::npos;
}

bool UserDesktop::Activate(const std::string& window) {
    // A busy program may map, raise or focus another of its windows meanwhile: ask until the
    // window manager reports this one active.
    return WaitUntil([&window] {
        // The timeout ends an attempt whose --sync wait hangs, so that the outer limit gets
        // checked.
        Run("timeout 5 xdotool windowactivate --sync " + window + " 2>/dev/null");
        std::string active = Run("xdotool getactivewindow 2>/dev/null");
        while (!active.empty() && std::isspace(static_cast<unsigned char>(active.back()))) active.pop_back();
        return active == window;
    }, std::chrono::seconds(20));
}

std::string UserDesktop::Describe() {
    return "active: " + Run("xdotool getactivewindow getwindowname 2>&1") + "shown:\n" +
           Run("xdotool search --onlyvisible --name . getwindowname %@ 2>&1");
}

// The condition is tested at least once, even with a zero limit, and once more after each sleep
// before time is judged. A slow condition can overrun the limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

int DifferingPixels(const wxImage& a, const wxImage& b, wxRect area) {
    // Images that cannot be compared count as wholly different: a 20 by 10 area gives 200.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return area.IsEmpty() ? a.GetWidth() * a.GetHeight() : area.width * area.height;
    if (area.IsEmpty()) area = wxRect(a.GetSize());
    area.Intersect(wxRect(a.GetSize()));
    int differing = 0;
    // GetBottom and GetRight are the last row and column inside the area, hence the + 1: y 10 with
    // height 5 covers rows 10 to 14.
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            differing += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                         a.GetBlue(x, y) != b.GetBlue(x, y);
    return differing;
}
