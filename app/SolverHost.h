#pragma once
// What the solve command and the solver windows need of the view and its document: the
// editors, collecting an editor's lines, the templates, histories and parser, saving and the
// window that parents messages. The view fills it; tests put their own in place.

#include "document/AuflVorlageObj.h"

class FunctionArrObj;
class ParserObj;
class TQMEdit;
class wxWindow;
struct QMComboData;

class SolverHost {
public:
    virtual ~SolverHost() = default;

    // The editor with the keyboard focus, or null when the focus is elsewhere.
    virtual TQMEdit* FocusedEditor() = 0;
    // The editor the user worked in last (the function editor or an equations window's).
    virtual TQMEdit* CurrentEditor() = 0;
    virtual TQMEdit* FunctionEditor() = 0;
    // Fills list (null: the view's own function list) from the lines of editor, all of them or
    // the selected ones.
    virtual void CollectFunctions(FunctionArrObj* list, bool allLines, TQMEdit& editor) = 0;

    virtual AuflVorlageObj& SolveTemplates() = 0;
    virtual QMComboData& ResultHistory() = 0;
    virtual QMComboData& KeepHistory() = 0;
    virtual QMComboData& KeeptogetherHistory() = 0;
    virtual ParserObj& Parser() = 0;

    virtual bool IsModified() = 0;
    // Saves as File > Save does.
    virtual void Save() = 0;
    virtual void MarkModified() = 0;
    // The parent of the command's messages and dialogs.
    virtual wxWindow* TopWindow() = 0;
};
