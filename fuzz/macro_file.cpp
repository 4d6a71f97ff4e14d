// Arbitrary bytes as a macro file: loaded and played through to the end as the player does,
// every command's attributes, dialog results and inserted texts read as their handlers read
// them, sub-macros started (the same file again, so that one nests inside the other and is
// refused), passes repeated.

#include "controls/MacroCommandData.h"
#include "controls/MacroText.h"
#include "controls/MyMacroRecorder.h"

#include <wx/log.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string g_path;

void ReadAttributes(QMXmlNode& command)
{
    QMXmlProperty* first = command.GetProperties();
    int value = 0;
    MyMacroRecorder::GetIntAttribute(first, L"window", value);
    MyMacroRecorder::GetIntAttribute(first, L"checked", value);
    MyMacroRecorder::GetIntAttribute(first, L"index", value, 0, MaxMacroIndex);
    int range[4];
    MyMacroRecorder::GetRangeAttributes(first, range[0], range[1], range[2], range[3]);
}

void ReadData(QMXmlNode& command)
{
    const ZTPStr& name = command.GetName();
    if (name == L"CMD_ADDGRAPH" || name == L"CMD_MODIFYGRAPH") {
        GraphDataObj graph;
        DiagDataObj settings;
        ReadGraphCommand(command, graph, settings);
    } else if (name == L"CMD_MODIFYDIAGRAM" || name == L"CMD_MODIFYFOURIERSETTINGS") {
        DiagDataObj diagram;
        ReadDiagramCommand(command, diagram);
    } else if (name == L"CMD_MODIFYLEGEND") {
        DiagDataObj settings;
        ReadLegendCommand(command, settings);
    } else if (name == L"CMD_ADDLABEL" || name == L"CMD_MODIFYLABEL") {
        LabelArrObj labels;
        ReadLabelCommand(command, labels);
    } else if (name == L"CMD_EDITFONT") {
        FontRec font;
        ReadFontCommand(command, font);
    } else if (name == L"CMD_EDITINSERT") {
        // A file that loads holds no damaged text.
        std::wstring text;
        if (MacroText::Get(command, text) == MacroText::Read::Damaged)
            std::abort();
    }
}

// Plays at most `limit` commands; false when the macro had not ended by then.
bool Play(int limit)
{
    for (int steps = 0; steps < limit; ++steps) {
        MyMacroRecorder& recorder = CurrentMacroRecorder();
        QMXmlNode* command = recorder.GetCurrentCommand();
        if (!command) {
            if (CurrentMacroRecorder().FinishMacro(wxString()))
                return true;
            continue;
        }
        ReadAttributes(*command);
        ReadData(*command);
        MyMacroRecorder& player = CurrentMacroRecorder();
        if (command->GetName() == L"ICM_SUBMACRO") {
            if (!player.StartSubMacro(wxString(g_path)) && &CurrentMacroRecorder() == &player)
                player.NextCommand();
        } else {
            player.NextCommand();
        }
    }
    return false;
}

void Reset()
{
    while (OuterMacroRecorder()) {
        MyMacroRecorder& sub = CurrentMacroRecorder();
        while (sub.NextCommand()) {
        }
        sub.GetCurrentCommand();
    }
    while (!CurrentMacroRecorder().FinishMacro(wxString())) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxLog::EnableLogging(false);
    g_path = "/tmp/qm-fuzz-macro-" + std::to_string(::getpid()) + ".xml";
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(g_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            std::abort();
    }
    if (CurrentMacroRecorder().LoadMacro(wxString(g_path)))
        Play(20000);
    Reset();
    if (OuterMacroRecorder() || CurrentMacroRecorder().Playing())
        std::abort();
    return 0;
}
