// Arbitrary bytes as a legacy text document.

#include "document/LegacyDocumentReader.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The size is passed along with the pointer, so zero bytes in the input stay in the stream
    // instead of ending the text early.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    QMDaten document(ZahlFormatObj::NumListFormat(L";", L",", 1));
    ReadLegacyDocument(document, in);
    return 0;
}
