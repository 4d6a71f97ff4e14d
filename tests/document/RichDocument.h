#pragma once
// A document whose diagram sets every short text of its record, many at or past their length
// limit, for tests that compare the bytes a save writes with a file kept from earlier code.

#include "document/DiagDataObj.h"
#include "document/DocumentXml.h"
#include "document/QMDaten.h"
#include "expr/FixedText.h"

#include <sstream>
#include <string>

namespace rich_document {

// A text of the given length made of a repeated mark and its position, so that a cut shows.
inline std::wstring Text(const wchar_t* mark, std::size_t length) {
    std::wstring text;
    while (text.size() < length) text += mark + std::to_wstring(text.size()) + L' ';
    return text.substr(0, length);
}

inline void FillTexts(DiagDataObj& d) {
    SetFixedText(d.Hi.ParList, L"1, 2.5, 1e3,4");
    SetFixedText(d.Hi.Label, Text(L"hi", 100).c_str());
    SetFixedText(d.Hi.Unit, L"\u00B5s");
    d.Hi.Mode = 5;
    d.PostProc = 1;
    SetFixedText(d.PostProcTerm, Text(L"Y*", 150).c_str());
    SetFixedText(d.FontLegend.FaceName, L"DejaVu Sans & \"Mono\" <b>");
    SetFixedText(d.FontAxis.FaceName, Text(L"ax", 99).c_str());
    SetFixedText(d.FontTitle.FaceName, L"");
    SetFixedText(d.FontAxisLabels.FaceName, L" ");
    for (int p = 0; p < 2; ++p) {
        PlotRec& plot = d.Plot[p];
        SetFixedText(plot.Title, p == 0 ? L"\U0001D49C title \u00E9" : Text(L"t", 120).c_str());
        for (int i = 0; i < AxisRec::ScaleCount; ++i) {
            const std::wstring n = std::to_wstring(10 * p + i);
            SetFixedText(plot.XAxis.Skal[i].Unit, (L"x" + n).c_str());
            SetFixedText(plot.YAxis.Skal[i].Unit, i == 3 ? Text(L"y", 101).c_str() : (L"y" + n).c_str());
            plot.YAxis.Skal[i].Options = i % 2 ? SkalRec::Shown : 0;
        }
    }
    for (const wchar_t* face : {L"Courier", L"", L"Label face that is long enough to be cut at its end "
                                                L"by the record, which keeps ninety-nine characters"}) {
        d.Labels.AppendNew();
        d.Labels.Current().Text = L"label";
        SetFixedText(d.Labels.Current().Font.FaceName, face);
        d.Labels.Current().Font.Size = 9;
    }
}

// The saved XML of a document holding two such diagrams (the second with default texts).
inline std::string SavedXml(QMDaten& data) {
    DiagDataPtArrObj diagrams;
    for (DiagDataObj& diagram : *data.Diagrams) {
        diagrams.AppendNew();
        diagrams.Current() = &diagram;
    }
    std::ostringstream out;
    WriteDocumentXml(data, out, diagrams);
    return out.str();
}

inline std::string RichXml() {
    QMDaten data(DefaultNumListFormat);
    data.Diagrams->AppendNew();
    FillTexts(data.Diagrams->Current());
    data.Diagrams->AppendNew();
    return SavedXml(data);
}

// A legacy document setting the same kinds of text, several past their limit.
inline std::string RichLegacy() {
    std::string long150;
    for (int i = 0; i < 15; ++i) long150 += "abcdefghi" + std::to_string(i % 10);
    std::string text = "Quarvelmatix V 5.0 - Dokument\r\n[Diagramm #]:0\r\n";
    const char* keys[] = {"hi-Bezeichner", "hi-Einheit", "XEin_#1", "YEin_#2", "Dia-Titel#1",
                          "Dia-Titel#2", "Legend_Font", "Axis_Font", "Title_Font", "AxisLabel_Font",
                          "hi-Parameterliste", "PostProc_Term", "Label_Title#1", "Label_Font#1"};
    int n = 0;
    for (const char* key : keys) {
        ++n;
        const std::string value = n % 3 == 0 ? long150 : n % 3 == 1 ? "v\xB5" + std::to_string(n) : long150.substr(0, 99 + n % 2);
        text += std::string(key) + ":" + value + "\r\n";
    }
    return text;
}

}  // namespace rich_document
