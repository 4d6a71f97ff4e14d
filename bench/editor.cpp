// Time to classify and lay out every line of a 20,000-line editor text through the measuring
// interface, beside the time to read the same text into the line list. A second pass over the
// unchanged lines must lay out nothing: the layout stays in the line records.
//
//   editor [lines [nolabels]]     (default 20000, label indexes marked)

#include "editor/BruchArrObj.h"
#include "editor/LineClassifier.h"
#include "editor/MonospaceMeasurer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Comments, formatted text lines, page breaks and function lines with fractions, powers,
// brackets and labels, one line per kind in turn.
std::wstring MakeText(int lines) {
    static const wchar_t* const kinds[] = {
        L" Damped oscillation of the circuit, with the values measured on the bench",
        L"\fq\x18Results\f0 of the second series",
        L"f1(x)=[A_0]*exp(-x\\[tau])*sin(2*pi*[f_r]*x)",
        L"g(x) = (x^2+1)\\(x^3-2*x+1) + sqrt(x)\\2",
        L"h(x)=1\\(1+1\\(1+x^2))",
        L"\"Resonance\" [U_out](x)=[U_in]*1\\sqrt(1+(x\\[f_g])^(2*[n]))",
        L"y=max(x;0)^(1\\3)-[k_1]*x\\([k_2]+x)",
        L"",
        L"p(x)=(a+b)*(c+d)\\e+x^2\\3-1 1\\2",
        L"\fP",
    };
    std::wstring text;
    for (int i = 0; i < lines; ++i) {
        if (i) text += L"\r\n";
        text += kinds[i % (sizeof kinds / sizeof *kinds)];
    }
    return text;
}

// Reads the text into the list: the head line, then one record per line.
void ReadText(BruchArrObj& list, const std::wstring& text) {
    list.DeleteAll();
    list.AppendNew();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find_first_of(L"\r\n", start);
        list.AppendNew();
        list.Current().text.Append(text.c_str() + start,
                                   static_cast<unsigned>((end == std::wstring::npos ? text.size() : end) - start));
        if (end == std::wstring::npos) break;
        start = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
    }
    list.Select(0);
}

// Lays out every line after the head line, fetching the lines ahead as the editor does.
long long LayOutAll(BruchArrObj& list, LineClassifier& classifier) {
    long long laidOut = 0;
    list.Select(1);
    for (int k = 1; k < list.Count(); ++k, list.Next()) {
        LineClassifier::FetchAhead(list.Ahead(1), list.Ahead(2));
        if (classifier.ClassifyIfChanged(list.Current())) ++laidOut;
    }
    return laidOut;
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const std::wstring text = MakeText(lines);
    LineLayoutSettings settings;
    settings.markLabels = argc < 3;  // a second argument turns label indexes off
    settings.format = ZahlFormatObj::NumListFormat(L";", L".", 2);

    double bestRead = 1e9, bestLayout = 1e9, bestSecond = 1e9, bestRelayout = 1e9;
    long long firstCount = 0, secondCount = 0, formulaLines = 0, laidOut2d = 0;
    for (int run = 0; run < 15; ++run) {
        BruchArrObj list;
        auto start = Clock::now();
        ReadText(list, text);
        bestRead = std::min(bestRead, Seconds(start));

        MonospaceMeasurer measurer;
        LineClassifier classifier(measurer, settings);
        start = Clock::now();
        firstCount = LayOutAll(list, classifier);
        bestLayout = std::min(bestLayout, Seconds(start));
        start = Clock::now();
        secondCount = LayOutAll(list, classifier);
        bestSecond = std::min(bestSecond, Seconds(start));

        // A change of font or zoom lays every line out again, into the buffers it has.
        LineLayoutSettings zoomed = settings;
        ++zoomed.generation;
        LineClassifier again(measurer, zoomed);
        start = Clock::now();
        LayOutAll(list, again);
        bestRelayout = std::min(bestRelayout, Seconds(start));

        formulaLines = laidOut2d = 0;
        int k = 0;
        for (const BruchType& line : list) {
            if (k++ == 0) continue;
            if (!line.textLine) ++formulaLines;
            if (!line.textLine && !line.noLayout) ++laidOut2d;
        }
    }
    std::printf("lines %d (formula lines %lld, laid out in two dimensions %lld)\n", lines, formulaLines,
                laidOut2d);
    std::printf("reading into the line list   %8.2f ms\n", bestRead * 1e3);
    std::printf("classify and lay out          %8.2f ms   (%.2f x reading; target <= 3 x)\n", bestLayout * 1e3,
                bestLayout / bestRead);
    std::printf("second pass without changes   %8.2f ms\n", bestSecond * 1e3);
    std::printf("all again after a zoom change %8.2f ms   (%.2f x reading)\n", bestRelayout * 1e3,
                bestRelayout / bestRead);
    std::printf("layout counter: first pass %lld, second pass %lld\n", firstCount, secondCount);
    return firstCount == lines && secondCount == 0 ? 0 : 1;
}
