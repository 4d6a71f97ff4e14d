#include "platform/gui/ClipboardState.h"

#include <algorithm>

ClipboardState& ClipboardState::Get()
{
    // Never destroyed: the toolkit's clipboard may still hold a reference to it as the sink
    // of a question when the program ends.
    static ClipboardState* state = new ClipboardState;
    return *state;
}

ClipboardState::ClipboardState()
{
    // (On GTK the bitmap format is PNG.)
    watched_ = {wxDataFormat(wxDF_UNICODETEXT), wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_BITMAP)};
    Bind(wxEVT_CLIPBOARD_CHANGED, &ClipboardState::OnChanged, this);
}

void ClipboardState::Watch(const wxDataFormat& format)
{
    if (std::find(watched_.begin(), watched_.end(), format) == watched_.end())
        watched_.push_back(format);
}

bool ClipboardState::Offers(const wxDataFormat& format)
{
    RefreshIfStale();
    return std::find(formats_.begin(), formats_.end(), format) != formats_.end();
}

bool ClipboardState::OffersText()
{
    RefreshIfStale();
    return std::any_of(formats_.begin(), formats_.end(), [](const wxDataFormat& f) {
        return f == wxDataFormat(wxDF_UNICODETEXT) || f == wxDataFormat(wxDF_TEXT);
    });
}

void ClipboardState::RefreshIfStale()
{
    if (known_ && age_.Time() < RefreshMs) return;
    if (asking_ && askedFor_.Time() < LostAnswerMs) return;
    asking_ = false;
    if (!wxTheClipboard) return;
    // The toolkit refuses while an earlier question of anyone's is open: try again later.
    if (!wxTheClipboard->IsSupportedAsync(this)) {
        age_.Start();
        return;
    }
    asking_ = true;
    askedFor_.Start();
    ++requests_;
}

void ClipboardState::OnChanged(wxClipboardEvent& event)
{
    asking_ = false;
    std::vector<wxDataFormat> formats;
    for (const wxDataFormat& f : watched_)
        if (event.SupportsFormat(f)) formats.push_back(f);
    // What the program wrote itself stays known while the clipboard still offers it.
    for (const wxDataFormat& f : formats_)
        if (event.SupportsFormat(f) && std::find(formats.begin(), formats.end(), f) == formats.end())
            formats.push_back(f);
    Keep(std::move(formats));
}

void ClipboardState::NoteWritten(const wxDataObject* data)
{
    std::vector<wxDataFormat> formats;
    if (data) {
        const size_t count = data->GetFormatCount(wxDataObject::Get);
        formats.resize(count);
        if (count > 0) data->GetAllFormats(formats.data(), wxDataObject::Get);
    }
    Keep(std::move(formats));
}

void ClipboardState::NoteFound(const std::vector<wxDataFormat>& formats) { Keep(formats); }

void ClipboardState::Invalidate() { known_ = false; }

void ClipboardState::AskNowUnlessOwn()
{
    if (!wxTheClipboard || (known_ && HoldsOwnData())) return;
    wxTheClipboard->UsePrimarySelection(false);
    if (!wxTheClipboard->Open()) return;
    std::vector<wxDataFormat> formats;
    for (const wxDataFormat& f : watched_)
        if (wxTheClipboard->IsSupported(f)) formats.push_back(f);
    wxTheClipboard->Close();
    Keep(std::move(formats));
}

bool ClipboardState::HoldsOwnData() const
{
#ifdef __WXGTK__
    // The toolkit keeps the data object while the program owns the clipboard and drops it
    // when another program takes the clipboard over.
    return wxTheClipboard && !wxTheClipboard->IsUsingPrimarySelection() &&
           wxTheClipboard->GTKGetDataObject(wxTheClipboard->GTKGetClipboardAtom()) != nullptr;
#else
    return false;
#endif
}

bool ClipboardState::OwnText(wxString& text) const
{
#ifdef __WXGTK__
    if (!shortcut_ || !HoldsOwnData()) return false;
    wxDataObject* data = wxTheClipboard->GTKGetDataObject(wxTheClipboard->GTKGetClipboardAtom());
    if (!data) return false;
    const wxDataFormat format(wxDF_UNICODETEXT);
    wxDataObject* simple = data;
    if (auto* composite = dynamic_cast<wxDataObjectComposite*>(data)) simple = composite->GetObject(format);
    auto* textData = dynamic_cast<wxTextDataObject*>(simple);
    if (!textData) return false;
    text = textData->GetText();
    return true;
#else
    (void)text;
    return false;
#endif
}

void ClipboardState::Keep(std::vector<wxDataFormat> formats)
{
    formats_ = std::move(formats);
    known_ = true;
    age_.Start();
}
