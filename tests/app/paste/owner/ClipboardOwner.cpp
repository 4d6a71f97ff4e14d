// Another program on the clipboard: puts the given data there and keeps it until it is ended
// (or a minute has passed), so that the program under test pastes what a different process
// owns. Arguments: the file to create once the data is on the clipboard, then pairs of a
// format and a file; the format "text" offers the file's UTF-8 content as plain text, any
// other name offers the file's bytes under that name.

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/ffile.h>
#include <wx/timer.h>

#include <string>

namespace {

std::string ReadFile(const wxString& path) {
    std::string bytes;
    wxFFile file(path, "rb");
    if (!file.IsOpened()) return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size()) bytes.clear();
    return bytes;
}

class OwnerApp : public wxApp {
public:
    bool OnInit() override {
        auto* data = new wxDataObjectComposite;
        if (argc < 2) return false;
        for (int i = 2; i + 1 < argc; i += 2) {
            const wxString format = argv[i];
            const std::string bytes = ReadFile(argv[i + 1]);
            if (format == "text") {
                data->Add(new wxTextDataObject(wxString::FromUTF8(bytes.data(), bytes.size())), true);
            } else {
                auto* custom = new wxCustomDataObject(wxDataFormat(format));
                custom->SetData(bytes.size(), bytes.data());
                data->Add(custom);
            }
        }
        if (!wxTheClipboard->Open()) return false;
        wxTheClipboard->Clear();
        const bool set = wxTheClipboard->SetData(data);
        wxTheClipboard->Close();
        if (!set) return false;
        wxFFile ready(argv[1], "w");
        if (!ready.IsOpened()) return false;
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ExitMainLoop(); });
        timer_.StartOnce(60000);
        return true;
    }

private:
    wxTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new OwnerApp);
    return wxEntry(argc, argv);
}
