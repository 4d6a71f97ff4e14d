#pragma once
// The program's ways out to its makers: the feedback mail and its web pages. They need no
// document, so the main window offers them too when none is open.

namespace ProgramLinks {

// Opens the user's mail program with a message to the feedback address.
void SendFeedback();
void OpenHomepage();
void OpenForum();

}  // namespace ProgramLinks
