/*
 * Sets up and takes down the desktop's knowledge of the document type from one fixed table.
 * Registration walks the table forwards: it creates each entry's key, puts the program path into
 * the value, writes it and closes the key. Removal walks it backwards and deletes the keys.
 * Neither stops at a failed entry; both end with the store's Finish and return true only if that
 * and each step before it succeeded. The icon conversion stands apart from both walks and only
 * delivers PNG bytes.
 */
#include "app/FileAssociation.h"

#include "app/QMXmlResource.h"
#include "platform/desktop/DesktopEntryText.h"

#include <wx/image.h>
#include <wx/mstream.h>

// An entry with a null value only creates its key, while an empty string is still written as a
// value, as for "NullFile". New entries must follow their parent key, and entries of one key must
// stay side by side, because the removal relies on both. The literal with "\x96" is split in two
// so that the "ff" after it isn't read as more hex digits.
const std::vector<AssociationEntry>& FileAssociation::Table() {
    // "%f" is the desktop's place for the opened file; it may not stand inside quotes.
    static const std::vector<AssociationEntry> table = {
        {".mcx", nullptr, "Quarvelmatix.Document.5"},
        {".mcx", "Content Type", "application/Quarvelmatix"},
        {".mcx\\ShellNew", "NullFile", ""},
        {"Quarvelmatix.Document.5", nullptr, "Quarvelmatix Arbeitsblatt"},
        {"Quarvelmatix.Document.5\\protocol", nullptr, nullptr},
        {"Quarvelmatix.Document.5\\protocol\\StdFileEditing", nullptr, nullptr},
        {"Quarvelmatix.Document.5\\protocol\\StdFileEditing\\verb", nullptr, nullptr},
        {"Quarvelmatix.Document.5\\protocol\\StdFileEditing\\verb\\0", nullptr, "&Bearbeiten"},
        {"Quarvelmatix.Document.5\\protocol\\StdFileEditing\\verb\\1", nullptr, "&\xC3\x96" "ffnen"},
        {"Quarvelmatix.Document.5\\Shell", nullptr, nullptr},
        {"Quarvelmatix.Document.5\\Shell\\Open", nullptr, nullptr},
        {"Quarvelmatix.Document.5\\Shell\\Open\\Command", nullptr, "$p %f"},
        {"Quarvelmatix.Document.5\\DefaultIcon", nullptr, "$P,1"},
    };
    return table;
}

// Values are growable strings: a long program path cannot overrun anything.
wxString FileAssociation::ExpandValue(const wxString& value, const wxString& programPath) {
    // The marker is case-sensitive and counts only at the start; Mid(2) keeps what follows it. "$p
    // %f" becomes the quoted path followed by " %f", so the file placeholder stays outside the
    // quotes, and "$P,1" with /opt/qm becomes "/opt/qm,1".
    if (value.StartsWith("$p")) return DesktopEntryText::QuoteArgument(programPath) + value.Mid(2);
    if (value.StartsWith("$P")) return programPath + value.Mid(2);
    return value;
}

std::string FileAssociation::IconPng(int index) {
    if (index != 0 && index != 1) return {};
    const wxIcon icon = QMXmlResource::Get()->LoadIcon(index == 0 ? "app_icon_qm" : "doc_icon_qm");
    if (!icon.IsOk()) return {};
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    // The icon theme's 48 x 48 folder expects that size.
    image.Rescale(48, 48, wxIMAGE_QUALITY_HIGH);
    wxMemoryOutputStream png;
    // The image is written to memory, so no temporary file is needed. A failed write gives the
    // same empty result as a missing icon.
    if (!image.SaveFile(png, wxBITMAP_TYPE_PNG)) return {};
    std::string bytes(png.GetSize(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool CreateAssociationKey(AssociationStore& store, const wxString& key, const AssociationReport& report) {
    if (store.CreateKey(key)) return true;
    report("Error registring key", key);
    return false;
}

bool SetAssociationValue(AssociationStore& store, const wxString& key, const wxString& name,
                         const wxString& value, const AssociationReport& report) {
    if (store.SetValue(key, name, value)) return true;
    report("Error setting key", name);
    return false;
}

bool RegisterFileType(AssociationStore& store, const wxString& programPath, const AssociationReport& report) {
    bool ok = true;
    for (const AssociationEntry& entry : FileAssociation::Table()) {
        const wxString key = wxString::FromUTF8(entry.key);
        if (!CreateAssociationKey(store, key, report)) {
            ok = false;
            continue;
        }
        // Only a null pointer skips the write. A null valueName becomes an empty name, which
        // stands for the key's default value.
        if (entry.value) {
            const wxString name = entry.valueName ? wxString::FromUTF8(entry.valueName) : wxString();
            const wxString value = FileAssociation::ExpandValue(wxString::FromUTF8(entry.value), programPath);
            // The call stands before "&& ok" so that the value is still written after an earlier
            // entry failed.
            ok = SetAssociationValue(store, key, name, value, report) && ok;
        }
        store.CloseKey(key);
    }
    // Finish comes first in the expression, so it runs even when ok is already false.
    return store.Finish(report) && ok;
}

// Children come after their parents in the table, so going backwards deletes every key before
// its parent; a key repeated by neighbouring entries is deleted once.
bool UnregisterFileType(AssociationStore& store, const AssociationReport& report) {
    bool ok = true;
    const auto& table = FileAssociation::Table();
    wxString last;
    bool attempted = false;
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry) {
        const wxString key = wxString::FromUTF8(entry->key);
        if (attempted && key == last) continue;
        if (!store.DeleteKey(key)) {
            report("Error deleting key", key);
            ok = false;
        }
        // The key is remembered after a failure too, so ".mcx" with its two entries is tried and
        // reported once.
        last = key;
        attempted = true;
    }
    return store.Finish(report) && ok;
}
