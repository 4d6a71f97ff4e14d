#pragma once

// Records the commands that windows carry out, and the text typed or inserted into editors, as
// the elements of a macro (an XML tree), saves it as a macro file, and on the player's behalf
// loads a macro file and walks through its commands: one pass after another while the repeat
// count lasts, and one level of sub-macros.
//
// The recorder is idle, recording or playing. Recording appends one element per command to the
// root "Quarvelmatix_Macro"; the element that was appended last is the current command, to
// which the recording code adds attributes and children. Playing, the current command is the
// one to play next. Playback offers only elements named by a registered macro command or
// "ICM_SUBMACRO": anything else in a file is stepped over.
//
// Command elements are outside input: read their numbers with the bounded attribute helpers
// below, the text of a "CMD_EDITINSERT" with MacroText::Get (it may be escaped), and their
// document-format children with the readers set not to consume binary data (a pass that
// repeats plays the same elements again).

#include "document/QMXmlDocument.h"
#include "document/QMXmlNode.h"

#include <wx/string.h>

#include <cstdint>

class wxEvent;

// Bounds of the numbers that command attributes may carry.
constexpr int MaxMacroTextPosition = 1 << 24;     // lines and columns of editor text
constexpr int MaxMacroWindowCoordinate = 1 << 24; // positions and sizes of windows on a page
constexpr int MaxMacroIndex = 1 << 20;            // plots, graphs, labels
constexpr int MaxMacroRepeatCount = 10000;

class MyMacroRecorder {
public:
    MyMacroRecorder();
    MyMacroRecorder(const MyMacroRecorder&) = delete;
    MyMacroRecorder& operator=(const MyMacroRecorder&) = delete;

    // Recording

    // Starts a new, empty macro and leaves playing.
    void StartRecording();
    // Appends a command element with "window" = windowId while recording (not while playing)
    // and makes it the current command; null otherwise.
    QMXmlNode* AddCommand(const wchar_t* name, int windowId);
    // Records a menu command (menu, tool bar, accelerator) that a window handled, when its id
    // belongs to a macro command: "window" unless windowId is 0, "checked" when the event's
    // integer is not 0. Nothing while Suppress is set.
    void RecordMenuEvent(wxEvent& event, int windowId);
    // One "CMD_EDITINSERT" per line of the text, "CMD_EDITRETURN" between lines (only CR LF
    // breaks a line, as in the editor); the text starts at (column, line). A text that XML
    // cannot hold as it is is written escaped (MacroText).
    void RecordInsertText(const wchar_t* text, int windowId, int column, int line);
    // One typed character; (column, line) is the caret behind it. Typing that goes on directly
    // behind the last recorded insertion in the same window and line extends it.
    void RecordTypedChar(wchar_t c, int windowId, int column, int line);
    // "startx", "starty", "endx", "endy" on the current command.
    void AddRangeAttributes(int startx, int starty, int endx, int endy);

    // Attribute helpers for the code that records and plays commands

    static QMXmlProperty* FindAttribute(QMXmlProperty* first, const wchar_t* name);
    // The attribute's value as a decimal integer (blanks, sign, digits up to the first other
    // character; no digits read as 0). False, and value unchanged, when the attribute is
    // missing, its number does not fit 32 bits or lies outside [min, max].
    static bool GetIntAttribute(QMXmlProperty* first, const wchar_t* name, int& value,
                                int min = INT32_MIN, int max = INT32_MAX);
    // Sets the four values to 0, then to the range attributes present. False (all four 0) when
    // none is present, all are 0, or one lies outside [min, max].
    static bool GetRangeAttributes(QMXmlProperty* first, int& startx, int& starty, int& endx,
                                   int& endy, int min = 0, int max = MaxMacroTextPosition);

    // Playback

    // Loads the file (a regular file only) and goes to its first command; false when it cannot
    // be read, holds no command or an insertion whose escaped text is damaged (reported). Reads the root's "repeatcount" (kept to
    // 0..MaxMacroRepeatCount) and "stepping".
    bool LoadMacro(const wxString& path);
    // The command to play next. When a sub-macro has run out, it is deleted, the outer
    // recorder becomes current again and the command after its "ICM_SUBMACRO" is returned; the
    // caller must go on with CurrentMacroRecorder().
    QMXmlNode* GetCurrentCommand();
    // Moves to the next command and returns it. On the last pass the commands before it are
    // not needed again and are deleted, so that a long macro's tree gives its memory back while
    // it plays.
    QMXmlNode* NextCommand();
    // Plays the macro file at its place: this recorder (which must be current) becomes the
    // outer one and a new recorder loads the file. False, changing nothing, when a sub-macro
    // already plays; false when the file cannot be loaded (the next GetCurrentCommand returns
    // to the outer macro).
    bool StartSubMacro(const wxString& path);
    // Ends a pass or a recording. While the repeat count lasts, starts the next pass and
    // returns false. Otherwise saves the macro when a path is given and returns to idle (true).
    // A save that fails is reported and keeps everything as it was, still recording, so that
    // another path can be chosen (false). Called while a command is still to play (the user
    // ends the playback), it ends the playback at once: no further pass, and a sub-macro ends
    // together with its outer macro.
    bool FinishMacro(const wxString& path);

    // State

    // Set by the view while its own event table runs; RecordMenuEvent records nothing then.
    bool Suppress = false;
    bool Stepping() const { return m_stepping; }
    bool Playing() const { return m_playing; }
    bool Recording() const { return m_recording; }
    int RepeatCount() const { return m_repeatCount; }
    QMXmlDocument& Macro() { return m_macro; }

private:
    QMXmlNode* FirstCommand() const;
    void DropPlayedCommands();
    bool Save(const wxString& path);

    bool m_stepping = false;
    QMXmlDocument m_macro;
    QMXmlNode* m_currentCommand = nullptr;
    bool m_playing = false;
    bool m_recording = false;
    int m_repeatCount = 0;
};

// The recorder that every recording hook and the player use; made on first use.
MyMacroRecorder& CurrentMacroRecorder();
// The interrupted recorder while a sub-macro plays; null otherwise.
MyMacroRecorder* OuterMacroRecorder();
// Makes the current recorder and the command lists at start-up rather than on first use.
void InitMacroRecorderModule();
