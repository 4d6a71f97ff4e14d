// qm_solver_driver [--label L] [--keep T] [--keep-together T] [--options N] [--render]
//                  [--rule R] [--eliminate] [--apply OP OPERAND] [file]
// Reads one equation per line (UTF-8, from the file or standard input) and prints the report.

#include "solver/SolverDriver.h"

#include <codecvt>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <locale>
#include <string>

namespace {

std::wstring FromUtf8(const std::string& text) {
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

int Usage() {
    std::cerr << "usage: qm_solver_driver [--label L] [--keep T] [--keep-together T] "
                 "[--options N] [--render] [--rule R] [--eliminate] [--apply OP OPERAND] [file]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SolverDriverInput input;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--render") {
            input.renderOnly = true;
        } else if (arg == "--rule" && hasValue) {
            input.rule = FromUtf8(argv[++i]);
        } else if (arg == "--eliminate") {
            input.eliminate = true;
        } else if (arg == "--apply" && i + 2 < argc) {
            std::wstring op = FromUtf8(argv[++i]);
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
            input.options = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg.rfind("--", 0) == 0 || !path.empty()) {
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
    std::istream& in = path.empty() ? std::cin : file;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        input.equations.push_back(FromUtf8(line));
    }
    std::cout << ToUtf8(SolverDriver::Run(input));
    return 0;
}
