#include "editor/gui/SelectionPicture.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <memory>
#include <utility>

SelectionPicture::SelectionPicture(std::vector<FormatStrObj> lines, TQMEdit::PictureLook look)
    : lines_(std::move(lines)), look_(std::move(look))
{
}

EnhMetaFile SelectionPicture::Draw(wxSize& size) const
{
    size = wxSize();
    if (lines_.empty()) return EnhMetaFile();
    // A frame never shown holds the drawing editor: nothing appears, and nothing of the
    // program's windows is touched.
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, wxEmptyString));
    auto* editor = new TQMEdit(frame.get(), wxID_ANY, wxDefaultPosition, wxSize(400, 300), 0,
                               "QM_Edit", &look_.format, look_.mode);
    // Text measures as the screen the program shows on measures it.
    editor->MeasureAs(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    editor->TakePictureLook(look_);
    BruchArrObj& list = editor->Lines();
    list.Reset();
    list.Select(1);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) list.AppendNew();
        list.Current().text = lines_[i];
    }
    const int last = editor->LineCount();
    list.Select(last);
    editor->Selection().recording = false;
    editor->Selection().Set(TextPos{0, 1},
                            TextPos{static_cast<int>(list.Current().text.VisibleLength()), last}, false);
    EnhMetaFile metafile = editor->SelectionMetafile(size);
    // The frame was never shown and nothing is pending for it: it goes at once.
    frame.reset();
    return metafile;
}
