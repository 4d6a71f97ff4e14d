/*
 * Picks the parser class from one option bit; the caller owns the result.
 */
#include "expr/CreateParser.h"

#include "expr/ParserBaseObj.h"

std::unique_ptr<ParserObj> CreateParser(const QMSettings& settings) {
    if (settings.Options & QMSettings::OptRealResults) return std::make_unique<ParserDoubleObj>();
    return std::make_unique<ParserCpxObj>();
}
