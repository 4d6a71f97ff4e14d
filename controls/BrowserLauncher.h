#pragma once
// Opens web and mail addresses: with the desktop's default browser, or with a configured
// browser command run directly from an argument vector (never through a shell). Only http,
// https and mailto addresses are opened, so an address can never become a command or an option.

#include <wx/string.h>

#include <vector>

class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;

    // Both start the program without waiting; true when it could be started.
    virtual bool OpenWithDefaultBrowser(const wxString& address);
    virtual bool Run(const std::vector<wxString>& arguments);

    // The launcher in use; tests install their own. Passing null restores the system one.
    static BrowserLauncher& Current();
    static BrowserLauncher* Install(BrowserLauncher* launcher);
};

// True for http:, https: and mailto: addresses (the scheme in any letter case).
bool IsOpenableAddress(const wxString& address);

// The browser command split into words as a POSIX shell would split it, but without any
// expansion, followed by the address as one more argument.
std::vector<wxString> BrowserCommandArguments(const wxString& command, const wxString& address);
