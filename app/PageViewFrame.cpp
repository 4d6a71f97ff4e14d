#include "app/PageViewFrame.h"

PageViewFrame::PageViewFrame(wxPrintPreview* preview, wxWindow* shown, wxWindow* parent, const wxString& title,
                             const wxPoint& position, const wxSize& size)
    : wxPreviewFrame(preview, parent, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"), shown_(shown, *this)
{
}

void PageViewFrame::ShownWindow::OnObjectDestroy()
{
    wxWeakRef<wxWindow>::OnObjectDestroy();
    // The window is half destroyed here: the page is drawn once its removal is over. A call
    // still queued when the frame goes goes with it.
    frame_.CallAfter(&PageViewFrame::RedrawPage);
}

void PageViewFrame::RedrawPage()
{
    // Closing the frame deletes the preview before the frame itself.
    if (!m_printPreview || !m_previewCanvas) return;
    m_printPreview->RenderPage(m_printPreview->GetCurrentPage());
    m_previewCanvas->Refresh();
}
