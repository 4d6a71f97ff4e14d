// qm_solver_driver [--label L] [--keep T] [--keep-together T] [--options N] [--render]
//                  [--rule R] [--eliminate] [--apply OP OPERAND] [--batch] [file]
// Reads one equation per line (UTF-8, from the file or standard input) and prints the report.
// With --batch the input holds several systems, each begun by a line "solve LABEL keep KEPT"
// (further words ignored; blank lines and lines starting with '#' skipped); each system's report
// follows a line "==== N" with its number from 1.

#include "solver/SolverDriver.h"

#include <codecvt>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

namespace {

std::wstring FromUtf8(const std::string& text) {
    // With both error strings given, a failed conversion returns the second one: a line that is
    // not valid UTF-8 becomes a single "?".
    std::wstring_convert<std::codecvt_utf8<wchar_t> > convert("?", L"?");
    try {
        return convert.from_bytes(text);
    } catch (const std::range_error&) {
        return std::wstring(text.begin(), text.end());
    }
}

std::string ToUtf8(const std::wstring& text) {
    std::wstring_convert<std::codecvt_utf8<wchar_t> > convert("?", L"?");
    try {
        return convert.to_bytes(text);
    } catch (const std::range_error&) {
        return "?";
    }
}

// Returns the exit status 2, so main can leave with "return Usage()"; an unreadable file gives 1.
int Usage() {
    std::cerr << "usage: qm_solver_driver [--label L] [--keep T] [--keep-together T] "
                 "[--options N] [--render] [--rule R] [--eliminate] [--apply OP OPERAND] "
                 "[--batch] [file]\n";
    return 2;
}

// The input is a copy that starts with the command line's settings. Rule, options and operation
// hold for each system, while label, kept text and equations are set anew by its lines.
void RunBatch(SolverDriverInput input, std::istream& in) {
    int number = 0;
    bool open = false;
    // Runs the system collected so far, and does nothing before the first "solve" line. Clearing
    // the equations keeps them out of the next system.
    auto flush = [&] {
        if (!open) return;
        std::cout << "==== " << number << "\n" << ToUtf8(SolverDriver::Run(input));
        input.equations.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The blank belongs to the prefix: a bare "solve" inside a system is taken as an equation.
        if (line.rfind("solve ", 0) == 0) {
            flush();
            std::istringstream words(line);
            std::string solve, label, keepWord, keep;
            // Words end at blanks, so "solve x keep a b" keeps only "a". A line without "keep"
            // clears the text given by --keep.
            words >> solve >> label >> keepWord >> keep;
            input.searchedLabel = FromUtf8(label);
            input.keepText = keepWord == "keep" ? FromUtf8(keep) : std::wstring();
            open = true;
            ++number;
        } else if (open) {
            // Equations ahead of the first "solve" line belong to no system and are dropped.
            input.equations.push_back(FromUtf8(line));
        }
    }
    // No further "solve" line follows the last system, so it has to be run here.
    flush();
}

}  // namespace

int main(int argc, char** argv) {
    SolverDriverInput input;
    std::string path;
    bool batch = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option at the end without its value fails its own test, falls through to the "--"
        // branch below and ends in the usage text.
        bool hasValue = i + 1 < argc;
        if (arg == "--batch") {
            batch = true;
        } else if (arg == "--render") {
            input.renderOnly = true;
        } else if (arg == "--rule" && hasValue) {
            input.rule = FromUtf8(argv[++i]);
        } else if (arg == "--eliminate") {
            input.eliminate = true;
        } else if (arg == "--apply" && i + 2 < argc) {
            std::wstring op = FromUtf8(argv[++i]);
            // The operator is measured after decoding, so one character outside ASCII also counts
            // as one.
            if (op.size() != 1) return Usage();
            input.applyOperator = op[0];
            input.applyOperand = FromUtf8(argv[++i]);
        } else if (arg == "--label" && hasValue) {
            input.searchedLabel = FromUtf8(argv[++i]);
        } else if (arg == "--keep" && hasValue) {
            input.keepText = FromUtf8(argv[++i]);
        } else if (arg == "--keep-together" && hasValue) {
            input.keepTogetherText = FromUtf8(argv[++i]);
        } else if (arg == "--options" && hasValue) {
            // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal: "0x10" and
            // "020" are both 16. Text without a number gives 0.
            input.options = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg.rfind("--", 0) == 0 || !path.empty()) {
            // Also reached by a second file name, since only one is accepted.
            return Usage();
        } else {
            path = arg;
        }
    }
    std::ifstream file;
    if (!path.empty()) {
        file.open(path);
        if (!file) {
            std::cerr << "cannot read " << path << "\n";
            return 1;
        }
    }
    // Only a reference is held, so file is declared outside the block that opens it and lives
    // until main returns.
    std::istream& in = path.empty() ? std::cin : file;
    if (batch) {
        RunBatch(input, in);
        return 0;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Unlike in batch mode, blank lines and lines starting with '#' are passed on as
        // equations.
        input.equations.push_back(FromUtf8(line));
    }
    std::cout << ToUtf8(SolverDriver::Run(input));
    return 0;
}
