/*
 * Marks just the changed field for repainting, or the whole bar when that field has no rectangle.
 */
#include "app/QMStatusBar.h"

void QMStatusBar::DoUpdateStatusText(int field) {
    wxRect rect;
    if (GetFieldRect(field, rect))
        RefreshRect(rect);
    else
        Refresh();
}
