#pragma once

// Commands recorded after a dialog carry its result: document-format elements written against
// the state before the change, so that each command holds exactly its change. Playing one reads
// the elements back without taking binary data out of the macro, because a macro played more
// than once (a repeat count) reads the same elements again.
//
// The recording functions append the command to the recorder while it records and return it;
// they return null and write nothing otherwise.

#include "document/DiagDataBaseObj.h"
#include "document/DiagDataObj.h"
#include "document/FontRec.h"
#include "document/LabelObj.h"
#include "document/QMXmlNode.h"
#include "expr/GraphDataObj.h"

class MyMacroRecorder;

// "CMD_EDITFONT": the font the focused editor has after the font dialog.
QMXmlNode* RecordFontCommand(MyMacroRecorder& recorder, int windowId, const FontRec& font);
void ReadFontCommand(const QMXmlNode& command, FontRec& font);

// "CMD_MODIFYDIAGRAM" or "CMD_MODIFYFOURIERSETTINGS": the settings that changed.
QMXmlNode* RecordDiagramCommand(MyMacroRecorder& recorder, const wchar_t* name, int windowId,
                                const DiagDataBaseObj& settings, const DiagDataBaseObj& before);
void ReadDiagramCommand(QMXmlNode& command, DiagDataObj& diagram);

// "CMD_MODIFYLEGEND": the legend values that changed.
QMXmlNode* RecordLegendCommand(MyMacroRecorder& recorder, int windowId,
                               const DiagDataBaseObj& settings, const DiagDataBaseObj& before);
void ReadLegendCommand(const QMXmlNode& command, DiagDataBaseObj& settings);

// "CMD_ADDLABEL" (before null: every label in full) or "CMD_MODIFYLABEL" (the changed values).
QMXmlNode* RecordLabelCommand(MyMacroRecorder& recorder, const wchar_t* name, int windowId,
                              const LabelArrObj& labels, const LabelArrObj* before);
void ReadLabelCommand(const QMXmlNode& command, LabelArrObj& labels);

// "CMD_ADDGRAPH" or "CMD_MODIFYGRAPH": "allgraphs", the graph's values that differ from the
// current graph, then the legend values that changed.
QMXmlNode* RecordGraphCommand(MyMacroRecorder& recorder, const wchar_t* name, int windowId,
                              bool allGraphs, const GraphDataObj& graph,
                              const GraphDataObj& current, const DiagDataBaseObj& settings,
                              const DiagDataBaseObj& before);
// Reads the graph's values into `graph` and the legend's into `settings`; the result is the
// "allgraphs" flag.
bool ReadGraphCommand(QMXmlNode& command, GraphDataObj& graph, DiagDataBaseObj& settings);
