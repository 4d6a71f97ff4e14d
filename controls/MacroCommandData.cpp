/*
 * Turns dialog results into macro commands and back. Each recording function asks the recorder for
 * a new command element and, when it gets one, lets the document's XML writers fill that element.
 * Where a state before the change is passed, the writers receive it too and leave out what did not
 * change. The reading functions hand the same element to the matching XML readers, so a writer and
 * its reader have to stay in step.
 */
#include "controls/MacroCommandData.h"

#include "controls/MyMacroRecorder.h"
#include "document/DiagramXml.h"
#include "document/GraphXml.h"
#include "document/LabelsXml.h"
#include "document/XmlReadContext.h"
#include "document/XmlValueForms.h"

#include <cwchar>

QMXmlNode* RecordFontCommand(MyMacroRecorder& recorder, int windowId, const FontRec& font)
{
    // AddCommand gives null unless a recording is running, so the font is written only into a
    // command that exists.
    QMXmlNode* command = recorder.AddCommand(L"CMD_EDITFONT", windowId);
    if (command)
        WriteFontXml(*command, font);
    return command;
}

void ReadFontCommand(const QMXmlNode& command, FontRec& font)
{
    ReadCommandFontXml(command, font);
}

QMXmlNode* RecordDiagramCommand(MyMacroRecorder& recorder, const wchar_t* name, int windowId,
                                const DiagDataBaseObj& settings, const DiagDataBaseObj& before)
{
    QMXmlNode* command = recorder.AddCommand(name, windowId);
    if (command)
        WriteDiagramSettingsXml(settings, *command, &before);
    return command;
}

void ReadDiagramCommand(QMXmlNode& command, DiagDataObj& diagram)
{
    // False here, in ReadLabelCommand and in the ReadGraphXml call keeps binary data in the
    // macro's tree, where a repeated pass needs it again.
    XmlReadContext context(false);
    ReadDiagramXml(diagram, command, context);
}

QMXmlNode* RecordLegendCommand(MyMacroRecorder& recorder, int windowId,
                               const DiagDataBaseObj& settings, const DiagDataBaseObj& before)
{
    QMXmlNode* command = recorder.AddCommand(L"CMD_MODIFYLEGEND", windowId);
    if (command)
        WriteLegendXml(settings, *command, &before);
    return command;
}

void ReadLegendCommand(const QMXmlNode& command, DiagDataBaseObj& settings)
{
    ReadLegendXml(settings, command);
}

// A null before makes WriteLabelsXml write each label in full, which a newly added label needs
// because there is nothing to compare it with.
QMXmlNode* RecordLabelCommand(MyMacroRecorder& recorder, const wchar_t* name, int windowId,
                              const LabelArrObj& labels, const LabelArrObj* before)
{
    QMXmlNode* command = recorder.AddCommand(name, windowId);
    if (command)
        WriteLabelsXml(labels, *command, before);
    return command;
}

void ReadLabelCommand(const QMXmlNode& command, LabelArrObj& labels)
{
    XmlReadContext context(false);
    // Label elements are picked by their first five characters, because the rest of the name
    // carries the label's number. Other children are skipped, and one context serves all labels of
    // the command.
    for (const QMXmlNode* child = command.GetChildren(); child; child = child->GetNext())
        if (child->GetType() == QMXmlElementNode && std::wcsncmp(child->GetName(), L"Label", 5) == 0)
            ReadLabelXml(labels, *child, ParseTrailingNumber(child->GetName()), context);
}

QMXmlNode* RecordGraphCommand(MyMacroRecorder& recorder, const wchar_t* name, int windowId,
                              bool allGraphs, const GraphDataObj& graph,
                              const GraphDataObj& current, const DiagDataBaseObj& settings,
                              const DiagDataBaseObj& before)
{
    QMXmlNode* command = recorder.AddCommand(name, windowId);
    if (!command)
        return nullptr;
    // Graph and legend values share this one element with the flag, so ReadGraphCommand runs both
    // readers over the same command.
    command->AddProperty(L"allgraphs", allGraphs ? L"1" : L"0");
    WriteGraphXml(graph, *command, &current);
    WriteLegendXml(settings, *command, &before);
    return command;
}

bool ReadGraphCommand(QMXmlNode& command, GraphDataObj& graph, DiagDataBaseObj& settings)
{
    ReadGraphXml(graph, command, false);
    ReadLegendXml(settings, command);
    // Stays 0 when the attribute is missing or is no valid number, so such a command applies to a
    // single graph.
    int allGraphs = 0;
    MyMacroRecorder::GetIntAttribute(command.GetProperties(), L"allgraphs", allGraphs);
    return allGraphs != 0;
}
