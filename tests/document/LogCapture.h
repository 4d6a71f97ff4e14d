#pragma once
// Collects the toolkit's log messages while it exists, instead of printing them.

#include <wx/log.h>

#include <string>
#include <vector>

class LogCapture : public wxLog {
public:
    LogCapture() { previous_ = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(previous_); }

    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        messages.push_back(message.utf8_string());
    }

private:
    wxLog* previous_ = nullptr;
};
