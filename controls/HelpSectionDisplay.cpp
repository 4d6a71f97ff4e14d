/*
 * Holds the installed display in a function-local static, so it can be set or called even while
 * other statics are initialising.
 */
#include "controls/HelpSectionDisplay.h"

#include <utility>

namespace {

HelpSectionDisplay& InstalledDisplay() {
    static HelpSectionDisplay display;
    return display;
}

}  // namespace

HelpSectionDisplay SetHelpSectionDisplay(HelpSectionDisplay display) {
    return std::exchange(InstalledDisplay(), std::move(display));
}

void DisplayHelpSection(int section) {
    if (InstalledDisplay()) InstalledDisplay()(section);
}
