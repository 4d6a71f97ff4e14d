// Notifications of a document's windows: where each one ends and what it changes.

#include "FramesFixture.h"

#include <wx/xrc/xmlres.h>

namespace {

using InternalCommands = AppFrames;

// Document().IsModified() and the qualified wxDocument::IsModified() are checked apart: the first
// already turns true when the editor is modified, the second only after NotifyModified().
TEST_F(InternalCommands, AChangeInADiagramMarksTheDocumentThroughTheFunctionEditor) {
    auto* diagram = new StandInWindow(&Editor(), 2001);
    EXPECT_FALSE(Document().IsModified());
    Icm::SendToParent(*diagram, Icm::SetModified());
    EXPECT_TRUE(Editor().IsModified());
    EXPECT_TRUE(Document().IsModified());
    // The qualified name bypasses virtual dispatch and so reads the base class's own answer.
    EXPECT_FALSE(Document().wxDocument::IsModified()) << "the notification stopped at the editor";

    // The function editor's own notification reaches the view.
    Editor().NotifyModified();
    EXPECT_TRUE(Document().wxDocument::IsModified());
    diagram->Destroy();
}

TEST_F(InternalCommands, ADiagramsRangeChangeChangesNothingMoreAtTheView) {
    auto* diagram = new StandInWindow(&Editor(), 2001);
    // The true result shows that the notification found a handler, so the unmodified document
    // below is not just a message that got lost.
    EXPECT_TRUE(Icm::SendToParent(*diagram, Icm::SetDiagramModified()));
    EXPECT_FALSE(Document().IsModified());
    diagram->Destroy();
}

TEST_F(InternalCommands, FocusNotificationsAcceptOnlyWindowsOfTheirKind) {
    auto* picture = new StandInWindow(&Editor(), 4001);
    View()->SetActiveDiagram(picture);
    Icm::SendToParent(*picture, Icm::SetActiveDiagram());
    EXPECT_EQ(nullptr, View()->activeDiagram) << "a picture is no diagram";

    // The editor is made current first; otherwise the null expected after the picture's
    // notification could just mean that nothing had ever been set.
    wxCommandEvent editorFocus = Icm::Make(Icm::EditSetFocus(), &Editor());
    View()->ProcessEvent(editorFocus);
    EXPECT_EQ(&Editor(), View()->currentEditor);
    Icm::SendToParent(*picture, Icm::EditSetFocus());
    EXPECT_EQ(nullptr, View()->currentEditor);
    picture->Destroy();
}

TEST_F(InternalCommands, ASecondPostedDeleteOfTheSameWindowIsIgnored) {
    const std::uint32_t options = App().Options;
    // With the bit cleared no question comes up, which matters because this test has no dialog
    // hook to answer one.
    App().Options &= ~OptWarnDelete;
    // A new document may hold its default diagram already.
    const size_t before = Editor().GetChildren().size();
    auto* picture = new StandInWindow(&Editor(), 4001);
    auto* other = new StandInWindow(&Editor(), 4002);
    // Both deletes are posted before Settle() runs, so the second arrives with the picture already
    // gone. With one child before, the count goes 1, 3, then 2, which is before + 1.
    Icm::Post(Editor(), Icm::DelWindow(), picture);
    Icm::Post(Editor(), Icm::DelWindow(), picture);
    qmtest::Settle();
    EXPECT_EQ(before + 1, Editor().GetChildren().size());
    // The window created last is still at the back, so the right one was deleted.
    EXPECT_EQ(other, Editor().GetChildren().back());
    EXPECT_TRUE(Document().IsModified());
    App().Options = options;
}

TEST_F(InternalCommands, DeletingAWindowAsksFirstWhenTheSettingSaysSo) {
    const std::uint32_t options = App().Options;
    App().Options |= OptWarnDelete;
    const size_t before = Editor().GetChildren().size();
    auto* picture = new StandInWindow(&Editor(), 4001);
    ScriptedDialogs dialogs;
    dialogs.Answer(wxID_NO);
    Icm::Post(Editor(), Icm::DelWindow(), picture);
    qmtest::Settle();
    ASSERT_EQ(1u, dialogs.Messages().size());
    EXPECT_TRUE(dialogs.Messages()[0].StartsWith("Delete active window ?"));
    // After No the picture is still a child, hence the explicit Destroy() at the end.
    EXPECT_EQ(before + 1, Editor().GetChildren().size());
    EXPECT_FALSE(Document().IsModified());
    App().Options = options;
    picture->Destroy();
}

TEST_F(InternalCommands, ClearModifiedLeavesEditorUndoAndDocumentFresh) {
    FocusOn(Editor());
    ui.Key('A');
    ASSERT_TRUE(qmtest::PumpUntil([] { return Editor().IsModified(); }));
    // Typing marks the editor; this call also sets the document's base flag, so ClearModified has
    // both to clear.
    Editor().NotifyModified();
    ASSERT_TRUE(Document().wxDocument::IsModified());
    Icm::Post(*View(), Icm::ClearModified());
    qmtest::Settle();
    EXPECT_FALSE(Editor().IsModified());
    EXPECT_FALSE(Document().IsModified());
    // The typed A must not remain as a current undo position either.
    EXPECT_EQ(0, Editor().Undo().CurrentIndex());
}

}  // namespace
