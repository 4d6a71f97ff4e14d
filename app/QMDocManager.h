#pragma once
// The program's document manager: one template for ".mcx" documents, with the toolkit's file
// history of nine entries. (The multiple-document interface comes from the frame classes; the
// manager's old MDI flag means nothing to the toolkit any more.) The hook that builds a
// document's windows after it was opened comes with the document view.

#include <wx/docview.h>

class QMDocManager : public wxDocManager {
public:
    QMDocManager() : wxDocManager(0, true) {}
};
