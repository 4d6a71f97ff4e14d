/*
 * Records commands into an XML tree, saves and loads that tree, and steps through it for playback.
 * Recording appends elements below the root, and m_currentCommand is the latest one, which typed
 * characters may extend. During playback the same pointer marks the command to play; NextCommand
 * moves it on and FinishMacro either starts another pass or ends the macro. Two static slots own
 * the recorders: the current one and, while a sub-macro plays, the outer one waiting for it.
 * Switching slots can destroy a recorder, so callers should fetch the current one afresh instead
 * of keeping a reference.
 */
#include "controls/MyMacroRecorder.h"

#include "controls/MacroCommandLists.h"
#include "controls/MacroText.h"
#include "platform/AtomicFileWriter.h"
#include "expr/WideText.h"
#include "platform/FileSystemName.h"

#include <wx/event.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

const wchar_t* const MacroRootName = L"Quarvelmatix_Macro";
const wchar_t* const SubMacroName = L"ICM_SUBMACRO";
const wchar_t* const InsertName = L"CMD_EDITINSERT";

std::unique_ptr<MyMacroRecorder>& CurrentSlot()
{
    static std::unique_ptr<MyMacroRecorder> recorder;
    return recorder;
}

// Filled only while a sub-macro plays, and a filled slot is what tells the other methods that
// there is a macro to return to.
std::unique_ptr<MyMacroRecorder>& OuterSlot()
{
    static std::unique_ptr<MyMacroRecorder> recorder;
    return recorder;
}

// The sub-macro element is tested separately because it is in none of the command lists.
bool IsPlayable(const QMXmlNode& node)
{
    return node.GetType() == QMXmlElementNode &&
           (node.GetName() == SubMacroName || IsMacroCommandName(node.GetName()));
}

// Skips text, comments and unknown elements from node onwards; node itself is returned when it is
// playable.
QMXmlNode* PlayableFrom(QMXmlNode* node)
{
    while (node && !IsPlayable(*node))
        node = node->GetNext();
    return node;
}

// Blanks, an optional sign, then the decimal digits up to the first other character; no digits
// read as 0. False when the number does not fit 32 bits.
bool ParseInt(const wchar_t* text, int& value)
{
    while (*text == L' ' || *text == L'\t' || *text == L'\n' || *text == L'\r')
        ++text;
    const bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+')
        ++text;
    long long magnitude = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        magnitude = magnitude * 10 + (*text - L'0');
        // One above INT_MAX is let through because -2147483648 has that magnitude; without a minus
        // sign it is refused by the check after the loop. Stopping here also keeps the magnitude
        // from overflowing on long digit strings.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

std::wstring IntText(int value)
{
    return std::to_wstring(value);
}

// Changes the attribute in place when it exists, since an XML element may not carry the same
// attribute twice.
void SetIntAttribute(QMXmlNode& node, const wchar_t* name, int value)
{
    if (QMXmlProperty* property = MyMacroRecorder::FindAttribute(node.GetProperties(), name))
        property->SetValue(IntText(value).c_str());
    else
        node.AddProperty(name, IntText(value).c_str());
}

// The name's bytes as the system knows them; empty for a name no file can have.
std::string FileName(const wxString& path)
{
    std::string name;
    FileSystemName::ToBytes(path.wc_str(), name);
    return name;
}

bool IsRegularFile(const std::string& name)
{
    // With an error code the test does not throw; a missing or unreadable path simply gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

// Reports the first recorded insertion whose escaped text is damaged; false when there is one.
bool InsertedTextsReadable(const QMXmlNode& root, const wxString& path)
{
    std::size_t number = 0;
    for (const QMXmlNode* command = root.GetChildren(); command; command = command->GetNext()) {
        if (command->GetType() != QMXmlElementNode)
            continue;
        // Counts all elements, not just insertions, so the number in the message is the command's
        // place in the macro, starting at 1.
        ++number;
        std::wstring text;
        std::size_t at = 0;
        if (command->GetName() == InsertName &&
            MacroText::Get(*command, text, &at) == MacroText::Read::Damaged) {
            wxLogError(_("The macro \"%s\" cannot be played: the text of its command %zu "
                         "(\"%s\") holds a damaged escape at character %zu."),
                       path, number, InsertName, at + 1);
            return false;
        }
    }
    return true;
}

} // namespace

MyMacroRecorder::MyMacroRecorder() = default;

void MyMacroRecorder::StartRecording()
{
    // A file played before may have left its own declaration behind.
    m_macro.SetVersion(L"1.0");
    m_macro.SetEncoding(L"utf-8");
    m_macro.SetRoot(new QMXmlNode(QMXmlElementNode, MacroRootName));
    m_macro.GetRoot()->AddProperty(L"version", L"1.0");
    // Without a current command the first typed character has nothing to extend and starts its own
    // insertion.
    m_currentCommand = nullptr;
    m_recording = true;
    m_playing = false;
    m_repeatCount = 0;
}

// The new node is appended to the root and belongs to the tree, so callers may fill it but not
// delete it. It also becomes the current command, which ends any run of typed characters.
QMXmlNode* MyMacroRecorder::AddCommand(const wchar_t* name, int windowId)
{
    if (!m_recording || m_playing || !m_macro.GetRoot())
        return nullptr;
    m_currentCommand = new QMXmlNode(m_macro.GetRoot(), QMXmlElementNode, name);
    m_currentCommand->AddProperty(L"window", IntText(windowId).c_str());
    return m_currentCommand;
}

void MyMacroRecorder::RecordMenuEvent(wxEvent& event, int windowId)
{
    if (!m_recording || m_playing || Suppress || !m_macro.GetRoot())
        return;
    auto* command = dynamic_cast<wxCommandEvent*>(&event);
    if (!command || command->GetEventType() != wxEVT_MENU)
        return;
    // Events whose id is in none of the command lists are dropped here, so the lists decide which
    // menu commands can be recorded.
    const MacroCommandEntry* entry = FindMacroCommand(command->GetId());
    if (!entry)
        return;
    m_currentCommand = new QMXmlNode(m_macro.GetRoot(), QMXmlElementNode, entry->Name);
    // Unlike AddCommand, this leaves the window attribute out when the id is 0.
    if (windowId != 0)
        m_currentCommand->AddProperty(L"window", IntText(windowId).c_str());
    // A check item reports 1 or 0; an item that cannot be checked reports -1.
    if (command->GetInt() > 0)
        m_currentCommand->AddProperty(L"checked", L"1");
}

void MyMacroRecorder::RecordInsertText(const wchar_t* text, int windowId, int column, int line)
{
    const std::wstring_view all(text ? text : L"");
    std::size_t start = 0;
    do {
        // The editor breaks lines only at CR LF; a lone CR or LF stays inside the line.
        const std::size_t end = std::min(all.find(L"\r\n", start), all.size());
        // Limits only the recorded end column, which must not pass INT_MAX; the text itself is
        // stored uncut.
        const auto room = static_cast<std::size_t>(std::max(0LL, INT_MAX - 1LL * column));
        const std::size_t length = std::min(end - start, room);
        if (!AddCommand(InsertName, windowId))
            return;
        AddRangeAttributes(column, line, column + static_cast<int>(length), line);
        MacroText::Set(*m_currentCommand, all.substr(start, end - start));
        start = end;
        if (end < all.size()) {
            AddCommand(L"CMD_EDITRETURN", windowId);
            // Steps over the CR LF just recorded as a return. If nothing follows it, the loop ends
            // without an empty insertion.
            start += 2;
            column = 0;
            line = std::min(line, INT_MAX - 1) + 1;
        }
    } while (start < all.size());
}

// The column is the one after the character, so the character itself sits at column - 1. Typing
// "a" gives column 1 and records 0 to 1; "b" then arrives with column 2, its place 1 equals the
// recorded endx, and the same command grows to "ab" with endx 2. Another window, line or place, or
// another command in between, starts a new insertion.
void MyMacroRecorder::RecordTypedChar(wchar_t c, int windowId, int column, int line)
{
    if (!m_recording || m_playing)
        return;
    // The lower bound keeps the subtraction from overflowing at INT_MIN.
    const int typedAt = std::max(column, INT_MIN + 1) - 1;
    QMXmlNode* command = m_currentCommand;
    int window = 0;
    int endx = 0;
    int endy = 0;
    const bool continues =
        command && command->GetProperties() && command->GetName() == InsertName &&
        GetIntAttribute(command->GetProperties(), L"window", window) && window == windowId &&
        GetIntAttribute(command->GetProperties(), L"endy", endy) && endy == line &&
        GetIntAttribute(command->GetProperties(), L"endx", endx) && endx == typedAt;
    if (continues) {
        SetIntAttribute(*command, L"endy", line);
        SetIntAttribute(*command, L"endx", column);
    } else {
        command = AddCommand(InsertName, windowId);
        if (!command)
            return;
        AddRangeAttributes(typedAt, line, column, line);
    }
    MacroText::Append(*command, c);
}

void MyMacroRecorder::AddRangeAttributes(int startx, int starty, int endx, int endy)
{
    if (!m_currentCommand)
        return;
    m_currentCommand->AddProperty(L"startx", IntText(startx).c_str());
    m_currentCommand->AddProperty(L"starty", IntText(starty).c_str());
    m_currentCommand->AddProperty(L"endx", IntText(endx).c_str());
    m_currentCommand->AddProperty(L"endy", IntText(endy).c_str());
}

QMXmlProperty* MyMacroRecorder::FindAttribute(QMXmlProperty* first, const wchar_t* name)
{
    for (QMXmlProperty* property = first; property; property = property->GetNext())
        if (property->GetName() == name)
            return property;
    return nullptr;
}

// On false, value is left untouched, so callers set their default beforehand.
bool MyMacroRecorder::GetIntAttribute(QMXmlProperty* first, const wchar_t* name, int& value,
                                      int min, int max)
{
    const QMXmlProperty* property = FindAttribute(first, name);
    int read = 0;
    if (!property || !ParseInt(property->GetValue(), read) || read < min || read > max)
        return false;
    value = read;
    return true;
}

// A missing attribute reads as 0, but one that is present and invalid or out of range resets all
// four, so no half-valid range is returned. The result is false when all four are 0, whether they
// were absent, reset or really recorded so.
bool MyMacroRecorder::GetRangeAttributes(QMXmlProperty* first, int& startx, int& starty,
                                         int& endx, int& endy, int min, int max)
{
    int values[4] = {0, 0, 0, 0};
    const wchar_t* const names[4] = {L"startx", L"starty", L"endx", L"endy"};
    bool bad = false;
    for (int i = 0; i < 4; ++i)
        if (FindAttribute(first, names[i]) && !GetIntAttribute(first, names[i], values[i], min, max))
            bad = true;
    if (bad)
        std::fill(std::begin(values), std::end(values), 0);
    startx = values[0];
    starty = values[1];
    endx = values[2];
    endy = values[3];
    return std::any_of(std::begin(values), std::end(values), [](int v) { return v != 0; });
}

bool MyMacroRecorder::LoadMacro(const wxString& path)
{
    // Cleared first, so that a path which is no regular file leaves nothing to play instead of the
    // previous macro.
    m_macro.SetRoot(nullptr);
    const std::string name = FileName(path);
    if (IsRegularFile(name)) {
        std::ifstream input(name, std::ios::binary);
        m_macro.Load(input);
    }
    // A damaged text would insert something the recording never did: nothing plays.
    if (m_macro.GetRoot() && !InsertedTextsReadable(*m_macro.GetRoot(), path))
        m_macro.SetRoot(nullptr);
    m_repeatCount = 0;
    m_stepping = false;
    if (const QMXmlNode* root = m_macro.GetRoot()) {
        int repeat = 0;
        // The count is for extra passes: 2 plays the macro three times. Values outside the limits
        // are pulled to the nearest one.
        if (GetIntAttribute(root->GetProperties(), L"repeatcount", repeat))
            m_repeatCount = std::clamp(repeat, 0, MaxMacroRepeatCount);
        int stepping = 0;
        if (GetIntAttribute(root->GetProperties(), L"stepping", stepping))
            m_stepping = stepping > 0;
    }
    m_currentCommand = FirstCommand();
    m_playing = m_currentCommand != nullptr;
    m_recording = false;
    return m_playing;
}

// When a sub-macro has no command left, control returns to the outer macro and the result is the
// outer's next command, a node of another tree.
QMXmlNode* MyMacroRecorder::GetCurrentCommand()
{
    if (m_currentCommand || !OuterSlot() || CurrentSlot().get() != this)
        return m_currentCommand;
    // The sub-macro has run out: this recorder is deleted on return.
    std::unique_ptr<MyMacroRecorder> finished = std::move(CurrentSlot());
    CurrentSlot() = std::move(OuterSlot());
    return CurrentSlot()->NextCommand();
}

QMXmlNode* MyMacroRecorder::NextCommand()
{
    if (!m_currentCommand)
        return nullptr;
    // The successor has to be found before the played nodes are deleted, because it is reached
    // through the old current command.
    m_currentCommand = PlayableFrom(m_currentCommand->GetNext());
    // On the last pass played commands are freed at once, so a pointer to the previous command is
    // invalid after this call. While passes remain, the nodes are kept to be played again.
    if (m_playing && m_repeatCount == 0)
        DropPlayedCommands();
    return m_currentCommand;
}

// Deletes from the front up to the current command, including skipped nodes between commands. With
// no current command all children go.
void MyMacroRecorder::DropPlayedCommands()
{
    QMXmlNode* root = m_macro.GetRoot();
    if (!root)
        return;
    while (root->GetChildren() && root->GetChildren() != m_currentCommand)
        delete root->DetachFirstChild();
}

// Sub-macros nest one level deep; a second level is refused. The outer recorder keeps its place
// while it waits. If loading fails, the empty recorder stays current, and its GetCurrentCommand
// leads back to the outer macro.
bool MyMacroRecorder::StartSubMacro(const wxString& path)
{
    if (OuterSlot() || CurrentSlot().get() != this)
        return false;
    OuterSlot() = std::move(CurrentSlot());
    CurrentSlot() = std::make_unique<MyMacroRecorder>();
    return CurrentSlot()->LoadMacro(path);
}

// False means that another pass begins or that saving failed; true means that the macro is
// finished and its tree released.
bool MyMacroRecorder::FinishMacro(const wxString& path)
{
    // The player ends a pass when no command is left; a command still to play means the user
    // ends the playback, which ends every pass still to come and the outer macro as well.
    if (m_playing && m_currentCommand) {
        m_repeatCount = 0;
        if (OuterSlot() && CurrentSlot().get() == this) {
            std::unique_ptr<MyMacroRecorder> ended = std::move(CurrentSlot());
            CurrentSlot() = std::move(OuterSlot());
            // The outer slot is empty by now, so this call cannot recurse again. The empty path
            // keeps it from saving, and the local pointer deletes this recorder on return.
            return CurrentSlot()->FinishMacro(wxString());
        }
    }
    if (m_repeatCount > 0) {
        --m_repeatCount;
        // Going back to the start works because NextCommand deletes nothing while the count is
        // above 0.
        m_currentCommand = FirstCommand();
        return false;
    }
    // After a failed save the tree and the recording state remain, so the caller can try again
    // with another path.
    if (!path.empty() && m_macro.GetRoot() && !Save(path)) {
        wxLogError(_("The macro could not be saved as \"%s\"."), path);
        return false;
    }
    m_macro.SetRoot(nullptr);
    m_currentCommand = nullptr;
    m_playing = false;
    m_recording = false;
    return true;
}

QMXmlNode* MyMacroRecorder::FirstCommand() const
{
    const QMXmlNode* root = m_macro.GetRoot();
    return root ? PlayableFrom(root->GetChildren()) : nullptr;
}

bool MyMacroRecorder::Save(const wxString& path)
{
    const std::string name = FileName(path);
    if (name.empty())
        return false;
    // The old file stays until the new one is complete on disk.
    AtomicFileWriter file(name);
    if (!file.Open())
        return false;
    // The tree is written to memory first, and Commit runs only if that succeeded, so an
    // incomplete document never replaces the old file.
    std::ostringstream output;
    // Binary data stays in the tree, so that a save that fails can be repeated elsewhere.
    return m_macro.Save(output, false) && file.Commit(output.str());
}

// Creates the recorder on first use. The reference dies with its recorder when a sub-macro ends.
MyMacroRecorder& CurrentMacroRecorder()
{
    std::unique_ptr<MyMacroRecorder>& current = CurrentSlot();
    if (!current)
        current = std::make_unique<MyMacroRecorder>();
    return *current;
}

MyMacroRecorder* OuterMacroRecorder()
{
    return OuterSlot().get();
}

// Creates the recorder and the general list in advance; the other lists are built by the first
// lookup that reaches them.
void InitMacroRecorderModule()
{
    CurrentMacroRecorder();
    GeneralMacroCommands();
}
