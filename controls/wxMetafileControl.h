#pragma once

// A picture that holds an enhanced metafile, played stretched into the window.

#include "controls/wxPictureControl.h"
#include "platform/gui/EnhMetaFile.h"

class wxMetafileControl : public wxPictureControl {
public:
    wxMetafileControl() = default;
    // Takes the metafile and sizes the window to its natural size (a metafile without one
    // leaves the size given).
    wxMetafileControl(wxWindow* parent, wxWindowID id, EnhMetaFile metafile, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxMetafileControl");
    // Builds the metafile from its bytes (none when they are not a metafile); the size given stays.
    wxMetafileControl(wxWindow* parent, wxWindowID id, const uint8_t* bytes, size_t count,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = "wxMetafileControl");

    void DrawContent(wxDC& dc, bool forOutput, const wxSize& size) override;
    wxSize GetOriginalSize() override;
    double GetAspectRatio() override;

    wxString GetTypeName() const override { return "EnhMetaFile"; }
    int GetDataSize() const override;
    int GetData(uint8_t* buffer, int bufferSize) const override;
    bool CopyToClipboard() override;

    const EnhMetaFile& GetMetafile() const { return m_metafile; }

private:
    EnhMetaFile m_metafile;

    wxDECLARE_DYNAMIC_CLASS(wxMetafileControl);
    wxDECLARE_EVENT_TABLE();
};
