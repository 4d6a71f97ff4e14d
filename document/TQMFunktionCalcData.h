#pragma once
// What the caller hands a function calculation: the diagram, the function's label, an optional
// graph that supplies the x values, the probe request and where errors go.

#include "expr/FastString.h"
#include "expr/ParserObj.h"

#include <cstdint>
#include <vector>

class DiagDataObj;
class GraphDataObj;

struct TQMFunktionCalcData {
    TQMFunktionCalcData(DiagDataObj* diagram, const wchar_t* label, ParserObj::FehlerRec* status)
        : Diagram(diagram), Label(label), Status(status) {}
    virtual ~TQMFunktionCalcData() = default;

    DiagDataObj* Diagram;  // not owned
    ZTPStr Label;          // as the function list holds it, e.g. "[f]"
    GraphDataObj* TargetGraph = nullptr;  // gives x, Y and the point count when set
    // When set, the calculation makes one evaluation and stores here whether the function's
    // definition changed since it was last computed.
    uint8_t Probe = 0;
    std::vector<bool>* ComputedBits = nullptr;  // for the next point's evaluations only
    ParserObj::FehlerRec* Status;  // cleared by the calculation; owned by the caller
};
