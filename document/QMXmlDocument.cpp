/*
 * Moves a tree between streams and memory. Loading runs a parsing context made for that one call
 * and takes over its results only once the parse has succeeded; saving passes the root to a writer
 * made for the call and turns its exceptions into a false result.
 */
#include "document/QMXmlDocument.h"

#include "document/QMXmlParsingContext.h"
#include "document/QMXmlWriter.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/string.h>

#include <climits>
#include <exception>

QMXmlDocument::QMXmlDocument(CdataReader cdataReader, HandOffFilter handOff)
    : cdataReader_(std::move(cdataReader)), handOff_(std::move(handOff)) {}

QMXmlDocument::~QMXmlDocument() = default;

bool QMXmlDocument::Load(std::istream& input) {
    // The filter is dropped without a reader, because whatever it selects is passed to the reader,
    // and calling an empty std::function throws.
    QMXmlParsingContext context(cdataReader_, cdataReader_ ? handOff_ : nullptr);
    if (!context.Parse(input)) {
        unsigned long line = context.ErrorLine();
        wxLogError(_("XML parsing error: '%s' at line %d"), wxString::FromUTF8(context.ErrorText()),
                   line > INT_MAX ? INT_MAX : static_cast<int>(line));
        return false;
    }
    version_ = context.Version();
    encoding_ = context.Encoding();
    root_ = context.TakeRoot();
    return true;
}

bool QMXmlDocument::Save(std::ostream& output, bool releaseCdata) {
    if (!root_) return false;
    try {
        QMXmlWriter writer(output, releaseCdata);
        writer.Declaration(version_, encoding_);
        writer.Node(*root_, 0);
        writer.LineBreak();
        return writer.Finish();
    } catch (const std::exception&) {
        return false;
    }
}
