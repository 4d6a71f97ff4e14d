#pragma once

// Sizes the toolkit's ready-made dialogs to their content when they are shown: a choice list
// shows every entry (up to a screenful) without scrolling, and a message box is wide enough for
// the window manager to write its whole caption. (GTK makes a list three rows high and a box
// for a short message so narrow that the caption is cut short.) One hook serves every such
// dialog of the program once installed. A choice dialog opens centred over its parent.

#include <wx/modalhook.h>

class wxAnyChoiceDialog;
class wxDialog;

class DialogFit : public wxModalDialogHook {
public:
    // Most entries a list is made tall enough for; more scroll.
    static constexpr int MaxListRows = 12;
    // Room beside a caption for the window manager's icon and buttons, in pixels.
    static constexpr int CaptionMargin = 160;

    static void Install();

    // How long after a dialog opens a move by the window manager counts as its placement, and
    // how far the dialog's centre may then lie from its parent's.
    static constexpr int PlacementTimeMs = 2000;
    static constexpr int PlacementSlack = 40;

    static void FitList(wxAnyChoiceDialog& dialog);
    // Centres the dialog over its parent, and again when the window manager places it elsewhere.
    static void KeepOverParent(wxDialog& dialog);
    // The width a dialog needs to show its caption whole.
    static int CaptionWidth(const wxDialog& dialog);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};
