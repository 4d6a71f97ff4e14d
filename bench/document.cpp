// Time to load a 5 MB document through our reader beside the time expat alone takes to parse
// the same bytes with empty handlers.
//
//   document [megabytes]     (default 5)

#include "document/DocumentXml.h"

#include <expat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string MakeDocument(std::size_t bytes) {
    QMDaten data(DefaultNumListFormat);
    for (QMComboData* history : {&data.ResultHistory, &data.KeepHistory, &data.KeeptogetherHistory,
                                 &data.SinglevalueHistory}) {
        history->Count = QMComboData::MaxItems;
        for (ZTPStr& item : history->Items) item = L"[a], [b], [c] & 1.5";
    }
    std::ostringstream probe;
    DiagDataPtArrObj none;
    WriteDocumentXml(data, probe, none);
    const std::size_t lineBytes = 92;  // one escaped function line
    const std::size_t lines = bytes > probe.str().size() ? (bytes - probe.str().size()) / lineBytes : 1;
    for (std::size_t i = 0; i < lines; ++i) {
        data.Functions->AppendNew();
        data.Functions->Current().Label = L"[f]";
        data.Functions->Current().Parameters = L"(a)";
        data.Functions->Current().Term = L"SIN([a]*X)+X^2/3 & \"comment\"\t< 1.25";
    }
    std::ostringstream out;
    WriteDocumentXml(data, out, none);
    return out.str();
}

void EmptyStart(void*, const XML_Char*, const XML_Char**) {}
void EmptyEnd(void*, const XML_Char*) {}
void EmptyText(void*, const XML_Char*, int) {}

double ExpatAlone(const std::string& text) {
    const auto start = Clock::now();
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, EmptyStart, EmptyEnd);
    XML_SetCharacterDataHandler(parser, EmptyText);
    const std::size_t block = 65535;
    for (std::size_t at = 0; at < text.size(); at += block) {
        const std::size_t n = std::min(block, text.size() - at);
        if (XML_Parse(parser, text.data() + at, static_cast<int>(n), at + n >= text.size()) != XML_STATUS_OK) {
            std::fprintf(stderr, "expat refused the document\n");
            std::exit(1);
        }
    }
    XML_ParserFree(parser);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double TreeOnly(const std::string& text) {
    const auto start = Clock::now();
    QMXmlDocument document;
    std::istringstream in(text);
    if (!document.Load(in)) std::exit(1);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double OurReader(const std::string& text) {
    const auto start = Clock::now();
    QMDaten data(DefaultNumListFormat);
    std::istringstream in(text);
    if (!LoadDocumentXml(data, in)) {
        std::fprintf(stderr, "the document did not load\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 5.0;
    const std::string text = MakeDocument(static_cast<std::size_t>(megabytes * 1024 * 1024));
    double expat = 1e9, tree = 1e9, ours = 1e9;
    for (int run = 0; run < 5; ++run) {
        expat = std::min(expat, ExpatAlone(text));
        tree = std::min(tree, TreeOnly(text));
        ours = std::min(ours, OurReader(text));
    }
    std::printf("document of %.2f MB: expat alone %.1f ms, XML tree %.1f ms, our reader %.1f ms, "
                "ratio %.2f\n",
                text.size() / 1048576.0, expat * 1e3, tree * 1e3, ours * 1e3, ours / expat);
    return 0;
}
