// Arbitrary bytes as an XML file: loaded with and without a reader of CDATA sections, then
// written back; what the writer makes must load again.

#include "document/Base64.h"
#include "document/QMXmlDocument.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Follows GetChildren down to a node that has none and joins all its chunks before decoding, so a
// Base64 group split between two chunks still decodes whole. The decoded bytes are dropped; only
// the run through the decoder matters.
void DecodeSections(QMXmlDocument& section) {
    QMXmlNode* node = section.GetRoot();
    while (node && node->GetChildren()) node = node->GetChildren();
    if (!node || !node->GetChunks()) return;
    std::string text, bytes;
    for (const std::string& chunk : *node->GetChunks()) text += chunk;
    Base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                 static_cast<unsigned>(text.size()), bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Malformed input is the normal case here, so messages logged through wxWidgets would only
    // slow the run and flood its output.
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (bool withReader : {false, true}) {
        QMXmlDocument document(withReader ? QMXmlDocument::CdataReader(DecodeSections) : nullptr);
        std::istringstream in(input);
        // Rejected input is a valid outcome; only input that loads has to survive the way back.
        if (!document.Load(in)) continue;
        std::ostringstream out;
        if (!document.Save(out)) std::abort();
        // Reloaded without a reader in both passes, so only the written text decides whether it
        // loads.
        QMXmlDocument again;
        std::istringstream written(out.str());
        if (!again.Load(written)) std::abort();
    }
    return 0;
}
