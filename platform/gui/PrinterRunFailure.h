#pragma once
// Why a print run failed after the print dialog: the text GTK gives, and the file it was to
// write when printing into a file.
//
// GTK's texts are UTF-8; the toolkit passes them through the C library's character set, which
// stays plain ASCII in this program, so that a reason such as a file that cannot be written
// reached the user as "Error while printing:" and nothing more. The printout takes GTK's own
// account at the end of the run instead; the toolkit then sees the run as cancelled and says
// nothing of its own.

#include <wx/string.h>

#include <functional>

class wxDC;

class PrinterRunFailure {
public:
    struct Failure {
        wxString reason;  // GTK's text
        wxString file;    // the file that could not be written; empty when no file was at fault
    };
    using Report = std::function<void(const Failure&)>;

    // Watches the print run of the printer DC: report is called, inside the run, when it ends in
    // an error, and the printer's Print then returns false. Nothing happens for other DCs and on
    // other toolkits.
    static void Watch(wxDC& dc, Report report);
};
