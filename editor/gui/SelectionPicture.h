#pragma once
// The picture of an editor's selected lines, taken at Copy and drawn only when a program asks
// for it: the lines' stored texts and the way the editor draws them are kept, not the editor,
// which may be changed or closed by then. A hidden editor of its own draws them as the editor
// would have drawn them at Copy.

#include "editor/FormatStrObj.h"
#include "editor/gui/TQMEdit.h"
#include "platform/gui/EnhMetaFile.h"

#include <wx/gdicmn.h>

#include <vector>

class SelectionPicture {
public:
    SelectionPicture(std::vector<FormatStrObj> lines, TQMEdit::PictureLook look);

    // Draws the lines into a metafile; size becomes the picture's. Not OK when the picture is
    // larger than a bitmap can be after all.
    EnhMetaFile Draw(wxSize& size) const;

private:
    std::vector<FormatStrObj> lines_;
    TQMEdit::PictureLook look_;
};
