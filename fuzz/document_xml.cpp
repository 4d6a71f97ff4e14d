// Arbitrary bytes as a document file: loaded the way documents are opened (binary data decoded
// while parsing) and read from a tree that keeps its binary data, as recorded commands do. A
// document that loads must save, and what is saved must load again.

#include "document/DocumentXml.h"
#include "document/QMXmlDocument.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

DiagDataPtArrObj Pointers(DiagDataArrObj& diagrams) {
    DiagDataPtArrObj pointers;
    for (DiagDataObj& diagram : diagrams) {
        pointers.AppendNew();
        pointers.Current() = &diagram;
    }
    return pointers;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        QMDaten document(DefaultNumListFormat);
        std::istringstream in(input);
        if (LoadDocumentXml(document, in)) {
            std::ostringstream out;
            if (!WriteDocumentXml(document, out, Pointers(*document.Diagrams))) std::abort();
            QMDaten again(DefaultNumListFormat);
            std::istringstream written(out.str());
            if (!LoadDocumentXml(again, written)) std::abort();
        }
    }
    QMXmlDocument tree;
    std::istringstream in(input);
    if (tree.Load(in)) {
        QMDaten document(DefaultNumListFormat);
        XmlReadContext keep(false);
        ReadDocumentXml(document, tree, keep);
        ReadDocumentXml(document, tree, keep);
    }
    return 0;
}
