// Loading documents: the time our reader takes for a 5 MB document beside the time expat alone
// takes to parse the same bytes, then scaling cases: a small and a large generated document of
// one kind, read in the same run. For each the time ratio is divided by the size ratio
// (1.0 = linear), and the memory the reader claimed is given per element: the peak while
// loading and what the loaded data holds once loading ends.
//
// Saving beside loading: a document file is loaded and saved again through the program's atomic
// file writer, each run in a new process of its own, for 200,000 function lines, 20,000
// diagrams (whose files hold a few settings each while a save writes them all) and the 5 MB
// document. Given are the median times of the runs and the process's resident memory: once
// loaded and at its peak while saving, beside the targets (save time at most 1.5 times the
// load time, peak at most the loaded memory plus twice the file written).
//
//   document [megabytes] [runs] [case [small large]]     (defaults 5 and 5, every case)
//   document save [runs] [case]                          (the saving cases only)

#include "bench/median.h"
#include "bench/resident_memory.h"
#include "document/DocumentXml.h"
#include "document/LegacyDocumentReader.h"
#include "platform/AtomicFileStream.h"
#include "platform/AtomicFileWriter.h"

#include <expat.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// ---- saving beside loading ----

// Diagram elements holding a few settings each; a save writes every setting of every diagram.
std::string XmlWithSetDiagrams(std::size_t count) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n";
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string name = "Diagram" + std::to_string(i);
        text += "  <" + name + ">\n    <Points>" + std::to_string(100 + i % 900) + "</Points>\n    <WinXPos>" +
                std::to_string(i % 1000) + "</WinXPos>\n  </" + name + ">\n";
    }
    return text + "</Quarvelmatix_Document>\n";
}

struct SaveRun {
    double load = 0, save = 0;
    std::size_t loadedRss = 0, savePeakRss = 0;  // the process's resident bytes
    std::size_t heldHeap = 0, savePeakHeap = 0;  // bytes claimed from the allocator
    std::size_t fileSize = 0;
};

// What the document's save does: the whole file through the atomic writer.
bool SaveToFile(QMDaten& data, const DiagDataPtArrObj& diagrams, const std::string& path) {
    AtomicFileWriter file(path);
    if (!file.Open()) return false;
    AtomicFileStream out(file);
    return WriteDocumentXml(data, out, diagrams) && file.Commit();
}

// Loads the file as the program opens one (no copy of it in memory), then saves it.
SaveRun LoadAndSave(const std::string& input, const std::string& path) {
    SaveRun run;
    QMDaten data(DefaultNumListFormat);
    ResetResidentPeak();
    auto start = Clock::now();
    {
        std::ifstream in(input, std::ios::binary);
        if (!LoadDocumentXml(data, in)) {
            std::fprintf(stderr, "a generated document did not load\n");
            std::exit(1);
        }
    }
    run.load = std::chrono::duration<double>(Clock::now() - start).count();
    DiagDataPtArrObj diagrams;
    for (DiagDataObj& diagram : *data.Diagrams) {
        diagrams.AppendNew();
        diagrams.Current() = &diagram;
    }
    ResetResidentPeak();
    run.loadedRss = static_cast<std::size_t>(ResidentBytes("VmRSS:"));
    run.heldHeap = g_current;
    g_peak = g_current;
    start = Clock::now();
    if (!SaveToFile(data, diagrams, path)) {
        std::fprintf(stderr, "the document was not saved\n");
        std::exit(1);
    }
    run.save = std::chrono::duration<double>(Clock::now() - start).count();
    run.savePeakRss = static_cast<std::size_t>(ResidentBytes("VmHWM:"));
    run.savePeakHeap = g_peak - run.heldHeap;
    std::ifstream written(path, std::ios::binary | std::ios::ate);
    run.fileSize = static_cast<std::size_t>(written.tellg());
    return run;
}

// The child's side: one run, its figures printed on one line.
int SaveChild(const char* input, const char* output) {
    const SaveRun r = LoadAndSave(input, output);
    std::printf("%.9f %.9f %zu %zu %zu %zu %zu\n", r.load, r.save, r.loadedRss, r.savePeakRss, r.heldHeap,
                r.savePeakHeap, r.fileSize);
    return 0;
}

// One run in a new process of this program, so that neither the generation of the text nor an
// earlier run leaves its heap or its peak memory to the run measured.
SaveRun InChild(const std::string& input, const std::string& output) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) std::exit(1);
    self[n] = 0;
    const std::string command = std::string("'") + self + "' save-child '" + input + "' '" + output + "'";
    std::fflush(stdout);
    FILE* child = popen(command.c_str(), "r");
    SaveRun run;
    const int read = child ? std::fscanf(child, "%lf %lf %zu %zu %zu %zu %zu", &run.load, &run.save, &run.loadedRss,
                                         &run.savePeakRss, &run.heldHeap, &run.savePeakHeap, &run.fileSize)
                           : 0;
    if (!child || pclose(child) != 0 || read != 7) {
        std::fprintf(stderr, "a saving run failed\n");
        std::exit(1);
    }
    return run;
}

void RunSaving(const char* name, const std::string& text, int runs) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/qm-bench-save-" + std::to_string(getpid()) + ".mcx";
    const std::string input = path + ".in";
    std::ofstream(input, std::ios::binary) << text;
    std::vector<double> loads, saves;
    SaveRun worst;
    for (int i = 0; i < runs; ++i) {
        const SaveRun run = InChild(input, path);
        loads.push_back(run.load);
        saves.push_back(run.save);
        if (i == 0 || run.savePeakRss - run.loadedRss > worst.savePeakRss - worst.loadedRss) worst = run;
    }
    std::remove(path.c_str());
    std::remove(input.c_str());
    const double load = Median(loads), save = Median(saves);
    const double mb = 1048576.0;
    const double limit = worst.loadedRss + 2.0 * worst.fileSize;
    std::printf("%-16s %7.2f MB read, %7.2f MB written: load %8.1f ms, save %8.1f ms, save/load %5.2f "
                "(at most 1.50) %s\n"
                "%-16s resident: loaded %7.1f MB, peak while saving %7.1f MB, limit %7.1f MB %s; "
                "allocator: held %7.1f MB, peak above it %7.1f MB\n",
                name, text.size() / mb, worst.fileSize / mb, load * 1e3, save * 1e3, save / load,
                save <= 1.5 * load ? "met" : "MISSED", "", worst.loadedRss / mb, worst.savePeakRss / mb,
                limit / mb, worst.savePeakRss <= limit ? "met" : "MISSED", worst.heldHeap / mb,
                worst.savePeakHeap / mb);
    std::fflush(stdout);
}

void RunSavingCases(const std::string& mixed, int runs, const char* only) {
    struct SavingCase {
        const char* name;
        std::function<std::string()> make;
    };
    const SavingCase cases[] = {
        {"function lines", [] { return XmlWithFunctions(200000, 0); }},
        {"diagrams", [] { return XmlWithSetDiagrams(20000); }},
        {"mixed document", [&] { return mixed; }},
    };
    std::printf("saving: median of %d runs, each loading and saving in a new process\n", runs);
    for (const SavingCase& c : cases)
        if (!only || std::string(only) == c.name) RunSaving(c.name, c.make(), runs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "save-child") return SaveChild(argv[2], argv[3]);
    if (argc > 1 && std::string(argv[1]) == "save") {
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
        RunSavingCases(MakeDocument(5 * 1024 * 1024), runs, argc > 3 ? argv[3] : nullptr);
        return 0;
    }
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
    if (argc <= 3) {
        std::printf("\n");
        RunSavingCases(text, runs, nullptr);
    }
    return 0;
}
