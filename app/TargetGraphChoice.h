#pragma once
// What a definition's parameter part asks of a calculation: nothing, or the x values of a graph
// of the diagram named in it as ('name'). Any other parameter part cannot be drawn as a graph.

#include "expr/FastString.h"
#include "expr/ParserObj.h"

#include <functional>

struct TargetGraphChoice {
    enum : int { Malformed = 114, NoSuchGraph = 115 };

    int code = 0;            // 0, Malformed or NoSuchGraph
    bool hasTarget = false;  // graphName names the graph whose x values are used
    ZTPStr graphName;

    // The report of a refused parameter part of entry number entry.
    ParserObj::FehlerRec Error(int entry) const;
};

TargetGraphChoice CheckParameterPart(const wchar_t* parameters,
                                     const std::function<bool(const wchar_t*)>& graphExists);
