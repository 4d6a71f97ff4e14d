// Loading documents: the time our reader takes for a 5 MB document beside the time expat alone
// takes to parse the same bytes, then scaling cases: a small and a large generated document of
// one kind, read in the same run. For each the time ratio is divided by the size ratio
// (1.0 = linear), and the memory the reader claimed is given per element: the peak while
// loading and what the loaded data holds once loading ends.
//
//   document [megabytes] [runs] [case [small large]]     (defaults 5 and 5, every case)

#include "document/DocumentXml.h"
#include "document/LegacyDocumentReader.h"

#include <expat.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

// Every allocation of the program is counted, so that the peak while loading can be read.
namespace {
std::size_t g_current = 0;
std::size_t g_peak = 0;

void Counted(void* p) {
    if (!p) return;
    g_current += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_current);
}
void Uncounted(void* p) {
    if (p) g_current -= malloc_usable_size(p);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    Counted(p);
    return p;
}
void* calloc(std::size_t count, std::size_t n) {
    void* p = __libc_calloc(count, n);
    Counted(p);
    return p;
}
void* realloc(void* old, std::size_t n) {
    const std::size_t was = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) g_current -= was;
    Counted(p);
    return p;
}
void free(void* p) {
    Uncounted(p);
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
    void* p = __libc_memalign(alignment, n);
    Counted(p);
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    *out = memalign(alignment, n);
    return *out ? 0 : 12;
}
}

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

// ---- scaling cases ----

std::string XmlWithFunctions(std::size_t lines, std::size_t termLength) {
    QMDaten data(DefaultNumListFormat);
    const std::wstring term(termLength, L'x');
    for (std::size_t i = 0; i < lines; ++i) {
        data.Functions->AppendNew();
        data.Functions->Current().Label = L"[f]";
        data.Functions->Current().Term = termLength > 0 ? term.c_str() : L"SIN(X)+X^2/3 & \"comment\"";
    }
    std::ostringstream out;
    DiagDataPtArrObj none;
    WriteDocumentXml(data, out, none);
    return out.str();
}

std::string XmlWithDiagrams(std::size_t count) {
    QMDaten data(DefaultNumListFormat);
    DiagDataObj* empty = data.Diagrams->NewItem();
    DiagDataPtArrObj diagrams;
    for (std::size_t i = 0; i < count; ++i) {
        diagrams.AppendNew();
        diagrams.Current() = empty;
    }
    std::ostringstream out;
    WriteDocumentXml(data, out, diagrams);
    delete empty;
    return out.str();
}

// Diagram elements without content: each becomes a default diagram.
std::string XmlWithBareDiagrams(std::size_t count) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n";
    for (std::size_t i = 1; i <= count; ++i) text += "  <Diagram" + std::to_string(i) + "/>\n";
    return text + "</Quarvelmatix_Document>\n";
}

std::string LegacyWithSections(std::size_t count) {
    std::string text = "Quarvelmatix V 5.0 - Dokument\r\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "[Diagramm #]:" + std::to_string(i) + "\r\nLegend_Fontsize:20\r\n";
    return text;
}

struct Load {
    double seconds = 0;
    std::size_t peak = 0;  // bytes claimed above what was held before
    std::size_t held = 0;  // bytes the loaded data holds
};

// Every load starts as in a program that opens the document for the first time: the heap
// holds no free memory left by an earlier load. Without this, the small document of a case
// would be read into memory its previous load left mapped and in cache, while the large one,
// whose freed memory the allocator gives back, would fault in every page again.
Load LoadOnce(const std::string& text, bool legacy) {
    malloc_trim(0);
    std::istringstream in(text);
    const std::size_t before = g_current;
    g_peak = g_current;
    Load load;
    const auto start = Clock::now();
    {
        QMDaten data(DefaultNumListFormat);
        const bool ok = legacy ? ReadLegacyDocument(data, in) : LoadDocumentXml(data, in);
        load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            std::fprintf(stderr, "a generated document did not load\n");
            std::exit(1);
        }
        load.held = g_current - before;
        load.peak = g_peak - before;
    }
    return load;
}

Load BestOf(const std::string& text, bool legacy, int runs) {
    Load best = LoadOnce(text, legacy);
    for (int i = 1; i < runs; ++i) {
        const Load next = LoadOnce(text, legacy);
        best.seconds = std::min(best.seconds, next.seconds);
    }
    return best;
}

struct ScalingCase {
    const char* name;
    const char* unit;
    std::size_t small, large;
    std::function<std::string(std::size_t)> make;
    bool legacy;
};

void RunScaling(const ScalingCase& c, int runs) {
    const std::string smallText = c.make(c.small);
    const std::string largeText = c.make(c.large);
    // Both sizes get the same number of loads: the best of more loads would favour one side.
    Load small = BestOf(smallText, c.legacy, 1), large = BestOf(largeText, c.legacy, 1);
    for (int i = 1; i < runs; ++i) {  // interleaved, so a busy moment slows both alike
        small.seconds = std::min(small.seconds, BestOf(smallText, c.legacy, 1).seconds);
        large.seconds = std::min(large.seconds, BestOf(largeText, c.legacy, 1).seconds);
    }
    const double ratio = (large.seconds / small.seconds) / (double(c.large) / double(c.small));
    const double n = double(c.large);
    std::printf("%-22s %8zu / %8zu %-6s %9.1f / %9.1f ms  scaling %5.2f  (%6.2f MB file)\n"
                "%-22s peak %10.1f B/%s, held %10.1f B/%s, peak/held %.2f\n",
                c.name, c.small, c.large, c.unit, small.seconds * 1e3, large.seconds * 1e3, ratio,
                largeText.size() / 1048576.0, "", large.peak / n, c.unit, large.held / n, c.unit,
                double(large.peak) / double(large.held));
}

}  // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 5.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string text = MakeDocument(static_cast<std::size_t>(megabytes * 1024 * 1024));
    double expat = 1e9, tree = 1e9, ours = 1e9;
    for (int run = 0; run < runs; ++run) {
        expat = std::min(expat, ExpatAlone(text));
        tree = std::min(tree, TreeOnly(text));
        ours = std::min(ours, OurReader(text));
    }
    std::printf("document of %.2f MB: expat alone %.1f ms, XML tree %.1f ms, our reader %.1f ms, "
                "ratio %.2f\n\n",
                text.size() / 1048576.0, expat * 1e3, tree * 1e3, ours * 1e3, ours / expat);

    std::printf("record sizes: diagram %zu B, function line %zu B\n", sizeof(DiagDataObj), sizeof(CpxObj));
    const ScalingCase cases[] = {
        {"function lines", "lines", 50000, 1000000, [](std::size_t n) { return XmlWithFunctions(n, 0); }, false},
        {"empty diagrams", "diags", 1000, 20000, XmlWithDiagrams, false},
        {"bare diagram elements", "diags", 1000, 20000, XmlWithBareDiagrams, false},
        {"legacy sections", "sects", 5000, 100000, LegacyWithSections, true},
        {"one function line", "chars", 100 * 1024, 2 * 1024 * 1024,
         [](std::size_t n) { return XmlWithFunctions(1, n); }, false},
    };
    for (ScalingCase c : cases) {
        if (argc > 3 && std::string(argv[3]) != c.name) continue;
        if (argc > 5) {
            c.small = std::strtoul(argv[4], nullptr, 10);
            c.large = std::strtoul(argv[5], nullptr, 10);
        }
        RunScaling(c, runs);
        std::fflush(stdout);
    }
    return 0;
}
