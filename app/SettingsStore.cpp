/*
 * Moves settings between a configuration object and the two settings structures, key by key, with
 * Read and Write as mirror images for the stored values. Numbers pass through signed 32-bit
 * helpers, so flags and colours keep their bits although the file shows them as signed decimals.
 * The window is stored by its edges but held as position and size. Both directions have side
 * effects: Read may change the working directory of the process, and Write alters the caller's
 * options.
 */
#include "app/SettingsStore.h"

#include "expr/QMSettings.h"

#include <wx/confbase.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>

namespace {

std::int32_t ReadInt(wxConfigBase& config, const char* key, std::int32_t fallback) {
    long value = fallback;
    config.Read(key, &value, fallback);
    return static_cast<std::int32_t>(value);
}

// The bits survive the signed form: 0x80000000 is stored as -2147483648 and the casts turn it back
// into 0x80000000.
std::uint32_t ReadBits(wxConfigBase& config, const char* key, std::uint32_t fallback) {
    return static_cast<std::uint32_t>(ReadInt(config, key, static_cast<std::int32_t>(fallback)));
}

wxString ReadText(wxConfigBase& config, const char* key, const char* fallback) {
    wxString value;
    config.Read(key, &value, fallback);
    return value;
}

// 32-bit arithmetic that wraps like the stored values do, instead of overflowing.
std::int32_t Wrapped(std::int64_t value) {
    // Going through the unsigned type drops the upper 32 bits: 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The 64-bit parameter takes signed and unsigned 32-bit values and the edge sums unchanged;
// wrapping happens only here.
void WriteInt(wxConfigBase& config, const char* key, std::int64_t value) {
    config.Write(key, static_cast<long>(Wrapped(value)));
}

}  // namespace

std::uint32_t SettingsStore::StyleCode(const wxString& text) {
    // The result is the character's code, not the digit's value: "2" gives 50. Characters after
    // the first are ignored.
    return text.empty() ? 0 : static_cast<std::uint32_t>(text[0].GetValue());
}

wxString SettingsStore::StyleText(std::uint32_t code) {
    // A character of code 0 would not survive the file; the empty text reads back as 0.
    return code == 0 ? wxString() : wxString(wxUniChar(code));
}

void SettingsStore::Read(wxConfigBase& config, AppSettings& app, QMSettings& shared,
                         wxFileHistory* history) {
    // Fresh objects supply the fallbacks, so a missing key resets a setting to its initial value
    // instead of keeping what app or shared held before the call.
    const AppSettings defaults;
    const QMSettings sharedDefaults;
    app.Numberformat = ReadInt(config, "/Formats/Numberformat", defaults.Numberformat);
    shared.Winseparators = ReadInt(config, "/Formats/Winseparators", sharedDefaults.Winseparators);
    shared.Options = ReadBits(config, "/Formats/Options", sharedDefaults.Options);
    app.FilePath = ReadText(config, "/Formats/FilePath", "");
    // A folder that no longer exists stays in FilePath and is written back later; only the change
    // of directory is skipped.
    if (!app.FilePath.empty() && wxDirExists(app.FilePath)) wxSetWorkingDirectory(app.FilePath);
    app.LabelFontStyle = StyleCode(ReadText(config, "/Formats/LabelFontStyle", "2"));
    app.CommentFontStyle = StyleCode(ReadText(config, "/Formats/CommentFontStyle", "0"));
    app.LabelFontColour = ReadBits(config, "/Formats/LabelFontColour", defaults.LabelFontColour);
    app.CommentFontColour = ReadBits(config, "/Formats/CommentFontColour", defaults.CommentFontColour);
    app.DiagColour = ReadBits(config, "/Formats/DiagColour", defaults.DiagColour);
    app.GraphDarst = ReadInt(config, "/Formats/GraphDarst", defaults.GraphDarst);
    app.GraphOpt = ReadInt(config, "/Formats/GraphOpt", defaults.GraphOpt);
    app.GraphSymb = ReadInt(config, "/Formats/GraphSymb", defaults.GraphSymb);
    shared.DiagFlags = ReadBits(config, "/Formats/DiagFlags", sharedDefaults.DiagFlags);
    app.EditFlags = ReadInt(config, "/Formats/EditFlags", defaults.EditFlags);
    app.WriteFormat = ReadInt(config, "/Graph-File/Write-Format", defaults.WriteFormat);
    const std::int32_t x = ReadInt(config, "/Window/XMin", 0);
    const std::int32_t y = ReadInt(config, "/Window/YMin", 0);
    const std::int32_t right = ReadInt(config, "/Window/XMax", 639);
    const std::int32_t bottom = ReadInt(config, "/Window/YMax", 479);
    // Edges 100 and 739 give a width of 639. The difference is taken in 64 bits because damaged
    // edges could overflow 32: from -2147483648 to 2147483647 it is 4294967295, which wraps to -1.
    app.FrameRect = wxRect(x, y, Wrapped(std::int64_t(right) - x), Wrapped(std::int64_t(bottom) - y));
    shared.UndoCount = ReadInt(config, "/Diagram/UndoCount", sharedDefaults.UndoCount);
    app.DbgOut = ReadInt(config, "/Solver/DbgOut", defaults.DbgOut);
    if (history) {
        // The history reads its keys relative to the current path, so the path must be the root
        // here and in Write, or the entries would not be found again.
        config.SetPath("/");
        history->Load(config);
    }
}

void SettingsStore::Write(wxConfigBase& config, AppSettings& app, QMSettings& shared,
                          wxFileHistory* history) {
    WriteInt(config, "/Formats/Numberformat", app.Numberformat);
    WriteInt(config, "/Formats/Winseparators", shared.Winseparators);
    // The flag is set in the caller's object, so memory and file agree after the write.
    shared.Options |= OptSettingsWritten;
    WriteInt(config, "/Formats/Options", shared.Options);
    config.Write("/Formats/FilePath", app.FilePath);
    WriteInt(config, "/Formats/LabelFontColour", app.LabelFontColour);
    WriteInt(config, "/Formats/CommentFontColour", app.CommentFontColour);
    WriteInt(config, "/Formats/DiagColour", app.DiagColour);
    config.Write("/Formats/LabelFontStyle", StyleText(app.LabelFontStyle));
    config.Write("/Formats/CommentFontStyle", StyleText(app.CommentFontStyle));
    WriteInt(config, "/Formats/GraphDarst", app.GraphDarst);
    WriteInt(config, "/Formats/GraphOpt", app.GraphOpt);
    WriteInt(config, "/Formats/GraphSymb", app.GraphSymb);
    WriteInt(config, "/Formats/DiagFlags", shared.DiagFlags);
    WriteInt(config, "/Formats/EditFlags", app.EditFlags);
    WriteInt(config, "/Graph-File/Write-Format", app.WriteFormat);
    const wxRect& frame = app.FrameRect;
    WriteInt(config, "/Window/XMin", frame.x);
    WriteInt(config, "/Window/YMin", frame.y);
    // The edge is x plus width, the exact inverse of Read. wxRect::GetRight would be one less, and
    // the window would shrink by a pixel with each round of writing and reading.
    WriteInt(config, "/Window/XMax", std::int64_t(frame.x) + frame.width);
    WriteInt(config, "/Window/YMax", std::int64_t(frame.y) + frame.height);
    WriteInt(config, "/Diagram/UndoCount", shared.UndoCount);
    if (history) {
        config.SetPath("/");
        history->Save(config);
    }
}
