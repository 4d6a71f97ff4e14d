#pragma once
// The solve command: the transform options dialog, then the solver dialog over the equations of
// an editor, then the solved equations written back into an editor.

#include "expr/FastString.h"

class FunctionArrObj;
class SolverHost;
class TQMEdit;
class ZahlFormatObj;
struct AuflVorlageStruct;
struct UmformenData;

class SolveCommand {
public:
    explicit SolveCommand(SolverHost& host) : host_(host) {}

    void Run();

    // Puts the names of entries first to last (0: to the list's end) in square brackets, unless
    // they are empty, bracketed already or begin with a control character.
    static void BracketLabels(FunctionArrObj& list, int first, int last);
    // The heading written before the results: " name (definitions) " and a line end.
    static ZTPStr ResultHeading(const AuflVorlageStruct& settings, const ZahlFormatObj& format,
                                const wchar_t* listSeparator);

private:
    void ConvertTemplates(const ZahlFormatObj& format, bool toUser);
    void SaveTemplateByName();
    void AppendEmptyLastLine(TQMEdit& editor);
    void BuildEquations(FunctionArrObj& equations, TQMEdit& editor, const ZahlFormatObj& format);
    void WriteResults(TQMEdit*& editor, const FunctionArrObj& equations, const UmformenData& data,
                      const ZahlFormatObj& format);

    SolverHost& host_;
};
