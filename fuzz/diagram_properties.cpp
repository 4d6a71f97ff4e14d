// Whatever a user types or pastes into the diagram properties dialog's fields, reading the
// fields, checking the record and applying it never crash and never hang.

#include "diagram/DarstellungsFields.h"
#include "diagram/DiagramPropertiesEdit.h"
#include "document/DiagDataObj.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t choices = data[0];
    // The fields, one per line: x from, x to, y from, y to, calculation from and to, Hi start,
    // end and step, points, the Hi value list, a label.
    std::vector<std::wstring> fields(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n' && fields.size() < 12)
            fields.emplace_back();
        else
            fields.back() += static_cast<wchar_t>(data[i] < 0x80 ? data[i] : 0xC0 + (data[i] & 0x3F));
    }
    fields.resize(12);
    const bool comma = (choices & 0x80) != 0;
    DarstellungsFields reader(comma ? ZahlFormatObj::NumListFormat(L";", L",", 0) : DefaultNumListFormat);

    DiagDataObj window;
    window.AutoMode = (choices & 0x3) << 8;
    DiagramPropertiesEdit edit(window, (choices >> 2) & 1, 0, 0);
    DarstellungsData& r = edit.Record();
    r.XAxis[0].Min = reader.EvaluateNumber(fields[0].c_str());
    r.XAxis[0].Max = reader.EvaluateNumber(fields[1].c_str());
    r.YAxis[choices % 5].Min = reader.EvaluateNumber(fields[2].c_str());
    r.YAxis[choices % 5].Max = reader.EvaluateNumber(fields[3].c_str());
    if (choices & 0x8) r.YAxis[choices % 5].Options |= SkalRec::Logarithmic;
    if (choices & 0x10) r.XAxis[0].Options |= SkalRec::Logarithmic;
    r.Einst.CXMin = reader.EvaluateNumber(fields[4].c_str());
    r.Einst.CXMax = reader.EvaluateNumber(fields[5].c_str());
    r.Einst.Hi.Start = reader.EvaluateNumber(fields[6].c_str());
    r.Einst.Hi.End = reader.EvaluateNumber(fields[7].c_str());
    r.Einst.Hi.Step = reader.EvaluateNumber(fields[8].c_str());
    r.Einst.Hi.Mode = (choices >> 4) % 6;
    r.Einst.Points = reader.PointsFromText(fields[9].c_str());
    r.Einst.Hi.ParList = reader.HiListForFile(fields[10].c_str()).c_str();
    reader.HiListForScreen(r.Einst.Hi.ParList);
    r.Title = fields[11].c_str();
    r.NumDigits = 1 + (choices >> 5);
    r.Conversion = DarstellungsFields::ConversionFromEntry(choices % 7, 0);
    if (edit.CheckAttempt(window).empty()) edit.Apply(window);
    // The shown forms of the stored values read back.
    for (int mode = 0; mode < 8; ++mode)
        reader.EvaluateNumber(reader.FormatNumber(r.XAxis[0].Max, mode).c_str());
    return 0;
}
