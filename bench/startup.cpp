// Start-up time: from starting the process to its first idle event, for Quarvelmatix with one
// new document and, as the yardstick, a minimal toolkit program that shows one frame. Both run
// in turns in the same session; each figure is the best of several runs. Needs a display:
//     xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench/startup
// (the program itself is started with QM_QUIT_AT_IDLE=1, which makes it report its first idle
// event on the standard output and close normally).

#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The yardstick: one frame, closed at the first idle event.
class MinimalApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal", wxDefaultPosition, wxSize(639, 479));
        frame->Show();
        frame->Bind(wxEVT_IDLE, [frame](wxIdleEvent& event) {
            event.Skip();
            if (done_) return;
            done_ = true;
            std::printf("first idle\n");
            std::fflush(stdout);
            frame->Close();
            wxWakeUpIdle();  // the deferred destruction needs another idle pass
        });
        return true;
    }

private:
    static inline bool done_ = false;
};

// Milliseconds from spawning the program until it writes its first line; -1 on failure.
double TimeToFirstIdle(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    const auto end = std::chrono::steady_clock::now();
    // Drain, so the program never blocks on a full pipe while closing.
    while (read(out[0], &c, 1) == 1) {}
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (line != "first idle" || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--minimal") == 0) {
        wxApp::SetInstance(new MinimalApp);
        return wxEntry(argc, argv);
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "startup needs a display; run it under xvfb-run\n");
        return 1;
    }
    char folder[] = "/tmp/qm-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::vector<std::string> env = {"QM_QUIT_AT_IDLE=1", "GDK_BACKEND=x11",
                                          std::string("XDG_CONFIG_HOME=") + folder,
                                          std::string("XDG_DATA_HOME=") + folder};
    const int rounds = 9;
    std::vector<double> program, minimal;
    for (int round = 0; round < rounds; ++round) {
        program.push_back(TimeToFirstIdle({QM_PROGRAM}, env));
        minimal.push_back(TimeToFirstIdle({argv[0], "--minimal"}, env));
    }
    std::string cleanup = std::string("rm -rf '") + folder + "'";
    std::system(cleanup.c_str());
    if (std::count(program.begin(), program.end(), -1.0) || std::count(minimal.begin(), minimal.end(), -1.0)) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double best = *std::min_element(program.begin(), program.end());
    const double yardstick = *std::min_element(minimal.begin(), minimal.end());
    std::printf("start to first idle (best of %d): Quarvelmatix %.1f ms, minimal frame %.1f ms, ratio %.2f\n",
                rounds, best, yardstick, best / yardstick);
    return 0;
}
