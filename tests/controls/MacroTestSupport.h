#pragma once
// Macro files and recorded commands in tests: commands described as one line of text each,
// files written into a temporary folder, and the process-wide recorders put back to idle.

#include "controls/MyMacroRecorder.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// "NAME attr=value ... [text]" for an element.
inline std::string DescribeCommand(const QMXmlNode& command)
{
    std::string text = wxString(command.GetName().c_str()).utf8_string();
    for (const QMXmlProperty* p = command.GetProperties(); p; p = p->GetNext())
        text += " " + wxString(p->GetName().c_str()).utf8_string() + "=" +
                wxString(p->GetValue().c_str()).utf8_string();
    for (const QMXmlNode* child = command.GetChildren(); child; child = child->GetNext())
        if (child->GetType() == QMXmlTextNode)
            text += " [" + wxString(child->GetContent().c_str()).utf8_string() + "]";
    return text;
}

// The root's element children as recorded (all of them).
inline std::vector<std::string> RecordedCommands(MyMacroRecorder& recorder)
{
    std::vector<std::string> commands;
    if (const QMXmlNode* root = recorder.Macro().GetRoot())
        for (const QMXmlNode* c = root->GetChildren(); c; c = c->GetNext())
            commands.push_back(DescribeCommand(*c));
    return commands;
}

// Idles the process-wide recorders: ends sub-macros and every pass still to come.
inline void ResetMacroRecorders()
{
    while (OuterMacroRecorder()) {
        MyMacroRecorder& sub = CurrentMacroRecorder();
        while (sub.NextCommand()) {
        }
        sub.GetCurrentCommand();
    }
    while (!CurrentMacroRecorder().FinishMacro(wxString())) {
    }
    CurrentMacroRecorder().Suppress = false;
}

// A temporary folder for macro files, removed with its content.
class MacroFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("qm-macro-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(m_dir);
        ResetMacroRecorders();
    }
    void TearDown() override
    {
        ResetMacroRecorders();
        std::filesystem::remove_all(m_dir);
    }

    // Names are UTF-8.
    wxString PathOf(const std::string& name) const
    {
        return wxString::FromUTF8((m_dir / name).string());
    }

    wxString WriteFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << content;
        return PathOf(name);
    }

    std::string ReadFile(const wxString& path) const
    {
        std::ifstream in(path.utf8_string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_dir;
};

// Plays the current recorder's macro to its end as the player does (sub-macros started with
// StartSubMacro, refused ones stepped over), describing each command played. Stops after
// `limit` commands.
inline std::vector<std::string> PlayAll(int limit = 1000)
{
    std::vector<std::string> played;
    while (static_cast<int>(played.size()) < limit) {
        QMXmlNode* command = CurrentMacroRecorder().GetCurrentCommand();
        if (!command) {
            if (CurrentMacroRecorder().FinishMacro(wxString()))
                break;
            played.push_back("-- next pass");
            continue;
        }
        played.push_back(DescribeCommand(*command));
        if (command->GetName() == L"ICM_SUBMACRO") {
            const QMXmlNode* pathNode = command->GetChildren();
            const wxString path(pathNode ? pathNode->GetContent().c_str() : L"");
            MyMacroRecorder& outer = CurrentMacroRecorder();
            if (!outer.StartSubMacro(path) && &CurrentMacroRecorder() == &outer)
                outer.NextCommand();
        } else {
            CurrentMacroRecorder().NextCommand();
        }
    }
    return played;
}
