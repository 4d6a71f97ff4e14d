#pragma once
// Documents of earlier program versions: line-oriented text of keyed lines with German keys,
// Windows-1252, with raw picture bytes and old binary graph records embedded. Read only.

#include "document/QMDaten.h"

#include <istream>

// Fills the data from the stream. False when the stream cannot be read, the first line is
// empty or it names no version (" V " and a number).
bool ReadLegacyDocument(QMDaten& data, std::istream& input);
