/*
 * Connects a handler to the done signal of GTK's print operation and turns an error result into a
 * Failure for the caller's callback. Watch puts the callback on the heap, owned by the signal
 * connection. Done fetches the error, cancels the operation, copies the text and, for a file
 * error, the output path, and then calls back. Without the library calls, a print operation or a
 * callback, Watch connects nothing.
 */
#include "platform/gui/PrinterRunFailure.h"

#include "platform/gui/PrintOperation.h"

#include <wx/dc.h>

#ifdef __WXGTK__

#include <cstdint>

namespace {

// GError.
struct Error {
    std::uint32_t domain;
    int code;
    char* message;
};

struct Gtk {
    void (*getError)(void* operation, Error** error) = nullptr;
    void* (*settings)(void* operation) = nullptr;
    const char* (*setting)(void* settings, const char* key) = nullptr;
    char* (*filenameFromUri)(const char* uri, char** hostname, void** error) = nullptr;
    std::uint32_t (*ioErrorDomain)() = nullptr;
    void (*freeError)(Error* error) = nullptr;
    void (*free)(void* memory) = nullptr;
    void (*cancel)(void* operation) = nullptr;
    unsigned long (*connect)(void* instance, const char* signal, void* handler, void* data,
                             void (*destroy)(void* data, void* closure), int flags) = nullptr;

    // Done and OutputFile use these pointers unchecked, relying on Watch to connect only when all
    // were found.
    bool Found() const
    {
        return getError && settings && setting && filenameFromUri && ioErrorDomain && freeError && free && cancel &&
               connect;
    }

    static const Gtk& Get()
    {
        static const Gtk gtk = [] {
            Gtk g;
            FindToolkitCall(g.getError, "gtk_print_operation_get_error");
            FindToolkitCall(g.settings, "gtk_print_operation_get_print_settings");
            FindToolkitCall(g.setting, "gtk_print_settings_get");
            FindToolkitCall(g.filenameFromUri, "g_filename_from_uri");
            FindToolkitCall(g.ioErrorDomain, "g_io_error_quark");
            FindToolkitCall(g.freeError, "g_error_free");
            FindToolkitCall(g.free, "g_free");
            FindToolkitCall(g.cancel, "gtk_print_operation_cancel");
            FindToolkitCall(g.connect, "g_signal_connect_data");
            return g;
        }();
        return gtk;
    }
};

constexpr int ResultError = 0;  // GTK_PRINT_OPERATION_RESULT_ERROR

// The local file the run printed into; empty when it printed elsewhere.
wxString OutputFile(void* operation)
{
    const Gtk& gtk = Gtk::Get();
    void* settings = gtk.settings(operation);
    const char* uri = settings ? gtk.setting(settings, "output-uri") : nullptr;
    // Null for a URI that names no local file, such as an http one; a returned path is allocated
    // and has to be freed.
    char* path = uri ? gtk.filenameFromUri(uri, nullptr, nullptr) : nullptr;
    if (!path) return wxString();
    const wxString file = wxString::FromUTF8(path);
    gtk.free(path);
    return file;
}

void Done(void* operation, int result, void* data)
{
    // The error result is the value 0, so it is the nonzero ones, such as a cancelled run, that
    // return here.
    if (result != ResultError) return;
    const Gtk& gtk = Gtk::Get();
    // GTK hands its error over and forgets it; the run then ends as cancelled, so that the
    // toolkit adds no line of its own to the printout's message.
    Error* error = nullptr;
    gtk.getError(operation, &error);
    if (!error) return;
    gtk.cancel(operation);
    PrinterRunFailure::Failure failure;
    failure.reason = wxString::FromUTF8(error->message ? error->message : "");
    // A file error of a run into a file is that file's.
    if (error->domain == gtk.ioErrorDomain()) failure.file = OutputFile(operation);
    // The reason holds its own copy of the message and the domain has been compared, so the error
    // can go before the callback runs.
    gtk.freeError(error);
    (*static_cast<PrinterRunFailure::Report*>(data))(failure);
}

void DeleteReport(void* data, void*)
{
    delete static_cast<PrinterRunFailure::Report*>(data);
}

}  // namespace

void PrinterRunFailure::Watch(wxDC& dc, Report report)
{
    const Gtk& gtk = Gtk::Get();
    void* operation = gtk.Found() ? PrintOperationOf(dc) : nullptr;
    if (!operation || !report) return;
    // The callback has to last until the run ends, so the connection keeps its own heap copy,
    // deleted by DeleteReport when the handler is released.
    gtk.connect(operation, "done", reinterpret_cast<void*>(&Done), new Report(std::move(report)), &DeleteReport, 0);
}

#else

void PrinterRunFailure::Watch(wxDC&, Report) {}

#endif
