// A document printed through the print command into PDF files: the function editor's pages
// with a diagram and a picture on them, a diagram whose layout asks for landscape on a
// landscape page, where a diagram's trace readouts stand (read back with Ghostscript), and the
// value table's own Print button.

#include "FramesFixture.h"
#include "controls/TQMBitmapControl.h"
#include "diagram/gui/TQMGraphControl.h"
#include "editor/gui/TQMEditDlg.h"
#include "editor/gui/TQMEquationsControl.h"
#include "tests/controls/gui/DialogTestSupport.h"

#include <wx/cmndata.h>
#include <wx/ffile.h>
#include <wx/gtk/print.h>
#include <wx/filename.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/print.h>
#include <wx/regex.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/listbox.h>
#include <wx/xrc/xmlres.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A toolkit context made over a cairo context knows no size of its own, and the printout lays
// out its pages by the size of its drawing context.
struct ContextSize : wxGraphicsContext {
    static void Set(wxGraphicsContext& context, const wxSize& size) {
        context.*(&ContextSize::m_width) = size.x;
        context.*(&ContextSize::m_height) = size.y;
    }
};

// Prints the printout into a PDF file of A4 pages in the print data's orientation, as the
// toolkit's printing does through cairo. (The toolkit prints to a file only from its print
// dialog; cairo is taken from the loaded library, so that the test needs no cairo headers.)
bool PrintToPdfFile(wxPrintout& printout, const wxPrintData& data, const wxString& path) {
    using CreateSurface = void* (*)(const char*, double, double);
    using Create = void* (*)(void*);
    using Release = void (*)(void*);
    using Scale = void (*)(void*, double, double);
    auto createSurface = reinterpret_cast<CreateSurface>(dlsym(RTLD_DEFAULT, "cairo_pdf_surface_create"));
    auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_create"));
    auto scale = reinterpret_cast<Scale>(dlsym(RTLD_DEFAULT, "cairo_scale"));
    auto showPage = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_show_page"));
    auto destroy = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
    auto finish = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_finish"));
    auto destroySurface = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
    if (!createSurface || !create || !scale || !showPage || !destroy || !finish || !destroySurface)
        return false;

    // The toolkit's context over cairo reports the screen's 96 pixels per inch: the page is
    // drawn in such pixels and scaled to the file's points.
    const bool landscape = data.GetOrientation() == wxLANDSCAPE;
    const wxSize millimetres = landscape ? wxSize(297, 210) : wxSize(210, 297);
    const wxSize pixels(int(millimetres.x * 96 / 25.4), int(millimetres.y * 96 / 25.4));
    void* surface = createSurface(path.utf8_str(), millimetres.x * 72 / 25.4, millimetres.y * 72 / 25.4);
    int pages = 0;
    // Each page is drawn through a drawing context of its own and shown once that is gone.
    auto withDC = [&](const std::function<void()>& draw) {
        void* context = create(surface);
        scale(context, 72.0 / 96, 72.0 / 96);
        {
            // The toolkit's context holds a reference of its own.
            wxGraphicsContext* graphics =
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(context);
            ContextSize::Set(*graphics, pixels);
            wxGCDC dc(graphics);
            printout.SetDC(&dc);
            draw();
            printout.SetDC(nullptr);
        }
        destroy(context);
    };
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetPageSizePixels(pixels.x, pixels.y);
    printout.SetPageSizeMM(millimetres.x, millimetres.y);
    printout.SetPaperRectPixels(wxRect(pixels));
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    bool begun = false;
    withDC([&] {
        printout.OnPreparePrinting();
        printout.GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
        // No pages chosen: all of them, as the print dialog offers.
        if (fromPage < minPage || toPage < fromPage) {
            fromPage = minPage;
            toPage = maxPage;
        }
        printout.OnBeginPrinting();
        begun = printout.OnBeginDocument(fromPage, toPage);
    });
    for (int page = fromPage; begun && page <= toPage && printout.HasPage(page); ++page) {
        withDC([&] { printout.OnPrintPage(page); });
        showPage(surface);
        ++pages;
    }
    withDC([&] {
        if (begun) printout.OnEndDocument();
        printout.OnEndPrinting();
    });
    finish(surface);
    destroySurface(surface);
    return pages > 0;
}

// GTK's own printing, as the print command runs it: GTK's print dialog, answered with Print
// once it has chosen GTK's file printer, prints into the PDF file named in the print settings.
// Only that printer is offered: a print server that never answers would hold the dialog. (The
// program is built without GTK's headers: the few calls are taken from the loaded library.)
// The run is the printing call that shows the dialog. Pages, when given, is what the user
// chooses under Range > Pages in the dialog: ranges of page numbers from 1, as "2" or "1-2,4".
bool PrintThroughGtk(wxPrintDialogData& data, const wxString& path, const std::function<bool()>& run,
                     const wxString& pages = wxString()) {
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    using SettingsDefault = void* (*)();
    using ObjectSet = void (*)(void*, const char*, ...);
    using SettingsSet = void (*)(GtkPrintSettings*, const char*, const char*);
    using Toplevels = List* (*)();
    using ListFree = void (*)(List*);
    using TypeName = const char* (*)(unsigned long);
    using SelectedPrinter = void* (*)(void*);
    using Response = void (*)(void*, int);
    using DialogSettings = void* (*)(void*);
    using SetDialogSettings = void (*)(void*, void*);
    using SetPrintPages = void (*)(void*, int);
    struct PageRange {
        int start, end;  // GtkPageRange: from 0
    };
    using SetPageRanges = void (*)(void*, PageRange*, int);
    using Unref = void (*)(void*);
    auto dialogSettings = reinterpret_cast<DialogSettings>(dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_get_settings"));
    auto setDialogSettings =
        reinterpret_cast<SetDialogSettings>(dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_set_settings"));
    auto setPrintPages = reinterpret_cast<SetPrintPages>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set_print_pages"));
    auto setPageRanges = reinterpret_cast<SetPageRanges>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set_page_ranges"));
    auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    if (!dialogSettings || !setDialogSettings || !setPrintPages || !setPageRanges || !unref) return false;
    std::vector<PageRange> ranges;
    for (const wxString& part : wxSplit(pages, ',')) {
        long from = 0, to = 0;
        if (!part.BeforeFirst('-').ToLong(&from) || !part.AfterFirst('-').ToLong(&to)) to = from;
        ranges.push_back({int(from) - 1, int(to) - 1});
    }
    auto settingsDefault = reinterpret_cast<SettingsDefault>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto objectSet = reinterpret_cast<ObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    auto settingsSet = reinterpret_cast<SettingsSet>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
    auto toplevels = reinterpret_cast<Toplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    auto listFree = reinterpret_cast<ListFree>(dlsym(RTLD_DEFAULT, "g_list_free"));
    auto typeName = reinterpret_cast<TypeName>(dlsym(RTLD_DEFAULT, "g_type_name"));
    auto selectedPrinter =
        reinterpret_cast<SelectedPrinter>(dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_get_selected_printer"));
    auto response = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    if (!settingsDefault || !objectSet || !settingsSet || !toplevels || !listFree || !typeName || !selectedPrinter ||
        !response)
        return false;
    objectSet(settingsDefault(), "gtk-print-backends", "file", nullptr);
    const char* const fileprinter = "Print to File";
    data.GetPrintData().SetPrinterName(fileprinter);
    data.GetPrintData().ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetPrintData().GetNativeData());
    if (!native || !native->GetPrintConfig()) return false;
    settingsSet(native->GetPrintConfig(), "printer", fileprinter);
    settingsSet(native->GetPrintConfig(), "output-uri", ("file://" + path).utf8_str());
    settingsSet(native->GetPrintConfig(), "output-file-format", "pdf");

    // The dialog runs GTK's own loop; the timer answers it there.
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        List* windows = toplevels();
        for (List* w = windows; w; w = w->next) {
            // A GObject starts with its class, which starts with its type.
            const unsigned long type = **static_cast<unsigned long**>(w->data);
            if (std::string(typeName(type)) == "GtkPrintUnixDialog" && selectedPrinter(w->data)) {
                if (!ranges.empty()) {
                    void* chosen = dialogSettings(w->data);
                    setPrintPages(chosen, 2);  // GTK_PRINT_PAGES_RANGES
                    setPageRanges(chosen, ranges.data(), int(ranges.size()));
                    setDialogSettings(w->data, chosen);
                    unref(chosen);
                }
                response(w->data, -5);  // GTK_RESPONSE_OK: Print
                answer.Stop();
                break;
            }
        }
        listFree(windows);
    });
    answer.Start(200);
    const bool printed = run();
    answer.Stop();
    return printed &&
           qmtest::PumpUntil([&] { return wxFileExists(path) && wxFileName::GetSize(path) > 0; }, 20000);
}

struct PdfPage {
    double width = 0, height = 0;
};

wxString ReadPdf(const wxString& path) {
    std::string bytes;
    wxFFile file(path, "rb");
    if (!file.IsOpened()) return {};
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty()) file.Read(&bytes[0], bytes.size());
    return wxString::From8BitData(bytes.data(), bytes.size());
}

// The pages of a PDF file with their media boxes.
std::vector<PdfPage> ReadPages(const wxString& path) {
    const wxString text = ReadPdf(path);
    wxRegEx page("/Type\\s*/Page[^s]");
    wxRegEx box("/MediaBox\\s*\\[\\s*[-0-9.]+\\s+[-0-9.]+\\s+([0-9.]+)\\s+([0-9.]+)");
    std::vector<PdfPage> pages;
    // Each page object holds its box between its own start and the next object's end.
    size_t start = 0, length = 0;
    wxString rest = text;
    while (page.Matches(rest) && page.GetMatch(&start, &length)) {
        wxString object = rest.Mid(start);
        const size_t end = object.find("endobj");
        if (end != wxString::npos) object = object.Left(end);
        PdfPage p;
        if (box.Matches(object)) {
            box.GetMatch(object, 1).ToCDouble(&p.width);
            box.GetMatch(object, 2).ToCDouble(&p.height);
        }
        pages.push_back(p);
        rest = rest.Mid(start + length);
    }
    return pages;
}

// A line of text on a PDF page as Ghostscript's text extraction places it: the baseline and the
// left and right ends, in points from the page's top left corner.
struct PdfTextLine {
    std::string text;
    double left = 0, right = 0, baseline = 0;
};

// The text lines of the file's first page; characters on one baseline with a gap between them
// (spaces are characters too) make separate lines.
std::vector<PdfTextLine> ReadTextLines(const wxString& path) {
    wxArrayString output, errors;
    const wxString command = "gs -q -dNOPAUSE -dBATCH -dLastPage=1 -sDEVICE=txtwrite -dTextFormat=1 -sOutputFile=- \"" +
                             path + "\"";
    if (wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0) return {};
    wxRegEx character("<char bbox=\"([-0-9.]+) ([-0-9.]+) ([-0-9.]+) [-0-9.]+\" c=\"(.*)\"/>");
    std::vector<PdfTextLine> lines;
    for (const wxString& row : output) {
        if (!character.Matches(row)) continue;
        double x0 = 0, y = 0, x1 = 0;
        character.GetMatch(row, 1).ToCDouble(&x0);
        character.GetMatch(row, 2).ToCDouble(&y);
        character.GetMatch(row, 3).ToCDouble(&x1);
        if (lines.empty() || lines.back().baseline != y || x0 - lines.back().right > 4) lines.push_back({"", x0, x1, y});
        lines.back().text += character.GetMatch(row, 4).utf8_string();
        lines.back().right = x1;
    }
    return lines;
}

// The runs of text of one size on a PDF file's first page, as Ghostscript's text extraction
// gives them: sizes and places in points, from the page's top left corner.
struct PdfTextRun {
    std::string text;
    double size = 0, left = 0, right = 0, baseline = 0;
};

std::vector<PdfTextRun> ReadTextRuns(const wxString& path) {
    wxArrayString output, errors;
    const wxString command = "gs -q -dNOPAUSE -dBATCH -dLastPage=1 -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile=- \"" +
                             path + "\"";
    if (wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0) return {};
    wxRegEx span("<span bbox=\"([-0-9.]+) ([-0-9.]+) ([-0-9.]+) [-0-9.]+\" font=\"[^\"]*\" size=\"([0-9.]+)\">");
    wxRegEx character("<char bbox=\"[^\"]*\" c=\"(.*)\"/>");
    std::vector<PdfTextRun> runs;
    for (const wxString& row : output) {
        if (span.Matches(row)) {
            PdfTextRun run;
            span.GetMatch(row, 1).ToCDouble(&run.left);
            span.GetMatch(row, 2).ToCDouble(&run.baseline);
            span.GetMatch(row, 3).ToCDouble(&run.right);
            span.GetMatch(row, 4).ToCDouble(&run.size);
            // A span may hold a single character: spans of one size that follow each other on
            // one baseline make one run.
            PdfTextRun* last = runs.empty() ? nullptr : &runs.back();
            if (last && last->baseline == run.baseline && last->size == run.size && run.left - last->right <= 4)
                last->right = run.right;
            else
                runs.push_back(run);
        } else if (character.Matches(row) && !runs.empty()) {
            runs.back().text += character.GetMatch(row, 1).utf8_string();
        }
    }
    return runs;
}

// Page n of a printout as the page view draws it: into a bitmap of the page at the screen's
// resolution, where the printout's pixels are the screen's.
wxImage RenderPage(wxPrintout& printout, int page) {
    const wxSize size(794, 1123);  // A4 at 96 pixels per inch
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        printout.SetPageSizePixels(size.x, size.y);
        printout.SetPageSizeMM(210, 297);
        printout.SetDC(&dc);
        printout.OnPreparePrinting();
        int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
        printout.GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
        printout.OnBeginPrinting();
        if (printout.HasPage(page)) printout.OnPrintPage(page);
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
    }
    return bitmap.ConvertToImage();
}

// Page n of a PDF file at the screen's resolution.
wxImage PdfPageImage(const wxString& path, int page) {
    const wxString png = path + wxString::Format("-%d.png", page);
    wxImage image;
    if (wxExecute(wxString::Format("gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r96 -dFirstPage=%d -dLastPage=%d -o \"",
                                   page, page) +
                      png + "\" \"" + path + "\"",
                  wxEXEC_SYNC | wxEXEC_NODISABLE) == 0)
        image.LoadFile(png, wxBITMAP_TYPE_PNG);
    return image;
}

// The top and bottom edges of window frames on a page: the first rows of each band of rows that
// hold a dark line about as long as a window is wide, with the number of such lines in the row.
std::vector<std::pair<int, int>> FrameEdges(const wxImage& page, int width) {
    std::vector<std::pair<int, int>> edges;
    int lastRow = -2;
    for (int y = 0; y < page.GetHeight(); ++y) {
        int lines = 0;
        for (int x = 0, run = 0; x <= page.GetWidth(); ++x) {
            const bool dark = x < page.GetWidth() && page.GetRed(x, y) < 128 && page.GetGreen(x, y) < 128 &&
                              page.GetBlue(x, y) < 128;
            if (dark) {
                ++run;
                continue;
            }
            lines += std::abs(run - width) <= 3;
            run = 0;
        }
        if (lines == 0) continue;
        if (lastRow != y - 1) edges.push_back({y, lines});
        lastRow = y;
    }
    return edges;
}

// The control bar of a page view's frame, or null.
wxPreviewControlBar* ControlBarOf(wxWindow& frame) {
    for (wxWindow* child : frame.GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) return bar;
    return nullptr;
}

class PrintToPdf : public AppFrames {
protected:
    void TearDown() override {
        TQMView::PrintRun = savedRun_;
        AppFrames::TearDown();
    }
    // A new equations window from the Insert menu's command, with the focus in the text first:
    // the newest of the page's equations windows.
    TQMEquationsControl* NewEquationsWindow() {
        FocusOn(Editor());
        wxCommandEvent command(wxEVT_MENU, XRCID("CMD_NEWEQUATIONS"));
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
        TQMEquationsControl* newest = nullptr;
        for (wxWindow* child : Editor().GetChildren())
            if (auto* window = dynamic_cast<TQMEquationsControl*>(child)) newest = window;
        return newest;
    }
    // The print command, printing into the file without a dialog.
    void PrintInto(const wxString& path) {
        bool printed = false;
        TQMView::PrintRun = [&](wxWindow*, wxPrintout* printout, wxPrintDialogData& data) {
            printed = PrintToPdfFile(*printout, data.GetPrintData(), path);
            return printed;
        };
        wxCommandEvent command(wxEVT_MENU, wxID_PRINT);
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
        EXPECT_TRUE(printed);
        EXPECT_TRUE(qmtest::PumpUntil([&] { return wxFileExists(path) && wxFileName::GetSize(path) > 0; }));
    }
    // Both diagrams of the window with a graph and their trace and reference markers set; the
    // diagram has the focus.
    void ShowReadouts(TQMGraphControl& diagram) {
        diagram.DiagData.Plot[1].Conversion = 0;  // second diagram on
        diagram.InvalidateLayout();
        FocusOn(Editor());
        wxUIActionSimulator().Text("[f] = SIN(X)");
        ui.Key('G', wxMOD_CONTROL);
        qmtest::Settle();
        ASSERT_TRUE(diagram.DiagData.Graphs.HasGraphs());
        for (uint8_t index : {1, 0}) {
            diagram.SetSelectedDiagram(index, false);
            diagram.MoveTraceCursor(QMDiagObj::StepLast);
            diagram.SetReferenceMark(true);
            diagram.MoveTraceCursor(QMDiagObj::StepFirst);
        }
        FocusOn(diagram);
    }
    // The print command through GTK's print dialog into the file, as Ctrl+P prints.
    // Pages: as PrintThroughGtk takes them. Returns whether a file was printed.
    bool PrintThroughGtkInto(const wxString& path, const wxString& pages = wxString(), bool expectPrint = true) {
        bool printed = false;
        TQMView::PrintRun = [&](wxWindow*, wxPrintout* printout, wxPrintDialogData& data) {
            printed = PrintThroughGtk(
                data, path,
                [&] {
                    wxPrinter printer(&data);
                    if (!printer.Print(wxTheApp->GetTopWindow(), printout, true)) return false;
                    data = printer.GetPrintDialogData();
                    return true;
                },
                pages);
            return printed;
        };
        wxCommandEvent command(wxEVT_MENU, wxID_PRINT);
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
        if (expectPrint) EXPECT_TRUE(printed) << "GTK printed nothing";
        return printed;
    }

    // File > Page view, then its Print button through GTK's print dialog into the file; the
    // page view closes again.
    void PrintFromThePageViewInto(const wxString& path, const wxString& pages = wxString()) {
        wxCommandEvent command(wxEVT_MENU, wxID_PREVIEW);
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
        auto* frame = dynamic_cast<wxPreviewFrame*>(View()->PreviewFrame());
        ASSERT_NE(nullptr, frame);
        wxPreviewControlBar* bar = ControlBarOf(*frame);
        ASSERT_TRUE(bar && bar->GetPrintPreview());
        EXPECT_TRUE(PrintThroughGtk(
            bar->GetPrintPreview()->GetPrintDialogData(), path,
            [&] {
                wxCommandEvent print(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
                bar->ProcessWindowEvent(print);
                return true;
            },
            pages));
        frame->Close(true);
        qmtest::Settle();
    }

    TempFolder folder_;

private:
    decltype(TQMView::PrintRun) savedRun_ = TQMView::PrintRun;
};

TEST_F(PrintToPdf, TwoPagesWithADiagramAndAPictureThenALandscapeDiagramPage) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    wxImage image(80, 60);
    image.SetRGB(wxRect(0, 0, 80, 60), 40, 160, 40);
    auto* picture = new TQMBitmapControl(&Editor(), 0, wxBitmap(image), wxPoint(10, 10), wxSize(80, 60),
                                         wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE, "panel");
    View()->AddPictureWindow(*picture);
    Editor().InsertText(L"f(x)=x^2\r\n", false, false, false);
    Editor().InsertPageBreak();
    Editor().InsertText(L"g(x)=2*x", false, false, false);
    qmtest::Settle();

    FocusOn(Editor());
    const wxString text = folder_ / "text.pdf";
    PrintInto(text);
    const std::vector<PdfPage> textPages = ReadPages(text);
    ASSERT_EQ(2u, textPages.size());
    for (const PdfPage& page : textPages) EXPECT_LT(page.width, page.height) << "portrait";
    EXPECT_NE(wxNOT_FOUND, ReadPdf(text).Find("/Subtype /Image")) << "the picture";

    // A diagram whose layout asks for a landscape page prints on one; the text's orientation
    // comes back afterwards.
    diagram->DiagData.Plot[1].Conversion = 8;
    FocusOn(*diagram);
    const wxString chart = folder_ / "diagram.pdf";
    PrintInto(chart);
    const std::vector<PdfPage> chartPages = ReadPages(chart);
    ASSERT_EQ(1u, chartPages.size());
    EXPECT_GT(chartPages[0].width, chartPages[0].height) << "landscape";
    EXPECT_EQ(wxPORTRAIT, View()->printData->GetOrientation());
}

// Answers every message box with OK and keeps its text; other dialogs (the print dialog) show.
ModalAnswer AnswerMessagesInto(std::vector<wxString>& messages) {
    return ModalAnswer([&messages](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return int(wxID_NONE);
        messages.push_back(box->GetMessage());
        return int(wxID_OK);
    });
}

// A range chosen under Pages in GTK's print dialog prints the pages it names: a later page alone
// too, numbered in its header as in the page view, with Ctrl+P as from the page view. A range
// beyond the last page prints nothing and says why.
TEST_F(PrintToPdf, APageRangeChosenInThePrintDialogPrintsThosePages) {
    Editor().InsertText(L"f(x)=x^2\r\n", false, false, false);
    Editor().InsertPageBreak();
    Editor().InsertText(L"g(x)=2*x", false, false, false);
    qmtest::Settle();
    FocusOn(Editor());
    const struct {
        const char* pages;
        bool fromPageView;
        size_t count;
        const char* text;    // on the file's first page
        const char* header;  // likewise
        const char* absent;
    } cases[] = {{"2", false, 1, "g(x)", "Page 2", "f(x)"},
                 {"2", true, 1, "g(x)", "Page 2", "f(x)"},
                 {"1-2", false, 2, "f(x)", "Page 1", "g(x)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pages) + (c.fromPageView ? " from the page view" : " with Ctrl+P"));
        const wxString path = folder_ / wxString::Format("pages-%s-%d.pdf", c.pages, int(c.fromPageView));
        if (c.fromPageView) {
            ASSERT_NO_FATAL_FAILURE(PrintFromThePageViewInto(path, c.pages));
            FocusOn(Editor());
        } else if (!PrintThroughGtkInto(path, c.pages)) {
            continue;
        }
        EXPECT_EQ(c.count, ReadPages(path).size());
        std::string text;
        for (const PdfTextLine& line : ReadTextLines(path)) text += line.text + "\n";
        EXPECT_NE(std::string::npos, text.find(c.text)) << text;
        EXPECT_NE(std::string::npos, text.find(c.header)) << text;
        EXPECT_EQ(std::string::npos, text.find(c.absent)) << text;
    }

    std::vector<wxString> messages;
    ModalAnswer answer = AnswerMessagesInto(messages);
    const wxString beyond = folder_ / "pages-3.pdf";
    EXPECT_FALSE(PrintThroughGtkInto(beyond, "3", false));
    qmtest::Settle();
    ASSERT_EQ(1u, messages.size()) << "no word why nothing was printed";
    EXPECT_TRUE(messages[0].Contains("2")) << messages[0] << ": the last page";
    EXPECT_FALSE(wxFileExists(beyond) && wxFileName::GetSize(beyond) > 0);
}

// The trace readouts of both diagrams stand below the printed diagrams, inside the page.
TEST_F(PrintToPdf, TheReadoutsStandBelowTheDiagramsInsideThePage) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    ASSERT_NO_FATAL_FAILURE(ShowReadouts(*diagram));
    const wxString path = folder_ / "readouts.pdf";
    PrintInto(path);
    const std::vector<PdfPage> pages = ReadPages(path);
    ASSERT_EQ(1u, pages.size());
    if (const char* shots = std::getenv("QM_TEST_SCREENSHOTS"))
        wxExecute("gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r72 -o \"" + wxString(shots) +
                      "/PrintToPdf.TheReadoutsStandBelowTheDiagramsInsideThePage-page.png\" \"" + path + "\"",
                  wxEXEC_SYNC | wxEXEC_NODISABLE);

    const std::vector<PdfTextLine> lines = ReadTextLines(path);
    ASSERT_FALSE(lines.empty()) << "Ghostscript read no text";
    const char* heads[] = {"Diag 1 Pos :", "Diag 1 Del :", "Diag 2 Pos :", "Diag 2 Del :"};
    const PdfTextLine* readouts[4] = {};
    double diagramBottom = 0;
    for (const PdfTextLine& line : lines) {
        bool readout = false;
        for (int i = 0; i < 4; ++i)
            if (line.text.rfind(heads[i], 0) == 0) {
                readouts[i] = &line;
                readout = true;
            }
        if (!readout) diagramBottom = std::max(diagramBottom, line.baseline);
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(nullptr, readouts[i]) << heads[i];
        SCOPED_TRACE(heads[i]);
        EXPECT_GT(readouts[i]->baseline, diagramBottom + 5) << "below every text of the diagrams";
        EXPECT_LT(readouts[i]->baseline, pages[0].height - 5) << "inside the page";
        EXPECT_GT(readouts[i]->left, 0);
        EXPECT_LT(readouts[i]->right, pages[0].width);
    }
    EXPECT_LT(readouts[0]->baseline, readouts[1]->baseline) << "Pos above Del";
    EXPECT_EQ(readouts[0]->baseline, readouts[2]->baseline);
    EXPECT_LT(std::max(readouts[0]->right, readouts[1]->right), pages[0].width / 2) << "diagram 1's at the left";
    EXPECT_GE(readouts[2]->left, pages[0].width / 2 - 2) << "diagram 2's from the middle";
}

// GTK prints each page where the page view shows it: the header's margins are a fortieth of the
// page width on both sides, for the text on an upright and on a landscape page and for a
// focused diagram, which prints on a landscape page.
TEST_F(PrintToPdf, ThroughGtkTheHeaderKeepsItsMarginsOnUprightAndLandscapePages) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    const struct {
        const char* name;
        bool landscape;
        bool diagram;
    } cases[] = {{"upright-text", false, false}, {"landscape-text", true, false}, {"diagram", false, true}};
    wxRegEx date("^[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}$");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As the page setup leaves it.
        View()->printData->SetOrientation(c.landscape ? wxLANDSCAPE : wxPORTRAIT);
        View()->ApplyPageSettings(&Editor(), false, nullptr);
        FocusOn(c.diagram ? static_cast<wxWindow&>(*diagram) : Editor());
        const wxString path = folder_ / (wxString(c.name) + ".pdf");
        PrintThroughGtkInto(path);
        const std::vector<PdfPage> pages = ReadPages(path);
        ASSERT_FALSE(pages.empty());
        const double width = pages[0].width;
        EXPECT_EQ(c.landscape || c.diagram, width > pages[0].height);
        if (const char* shots = std::getenv("QM_TEST_SCREENSHOTS"))
            wxExecute("gs -q -dNOPAUSE -dBATCH -dLastPage=1 -sDEVICE=png16m -r72 -o \"" + wxString(shots) +
                          "/PrintToPdf.ThroughGtk-" + c.name + ".png\" \"" + path + "\"",
                      wxEXEC_SYNC | wxEXEC_NODISABLE);
        // The page's width in the screen's pixels, of which the margin is a fortieth, in points.
        const double margin = std::floor(width / 0.75 / 40) * 0.75;
        const PdfTextLine* page = nullptr;
        const PdfTextLine* day = nullptr;
        const std::vector<PdfTextLine> lines = ReadTextLines(path);
        for (const PdfTextLine& line : lines) {
            if (line.text == "Page 1") page = &line;
            if (date.Matches(line.text)) day = &line;
        }
        ASSERT_NE(nullptr, page);
        ASSERT_NE(nullptr, day);
        EXPECT_NEAR(margin, page->left, 2.5) << "the page number's left margin";
        EXPECT_NEAR(width - margin, day->right, 2.5) << "the date's right margin";
        EXPECT_LT(day->right, width);
    }
    View()->printData->SetOrientation(wxPORTRAIT);
    View()->ApplyPageSettings(&Editor(), false, nullptr);
}

// The readouts of a diagram print in one font whichever way the page goes to paper: with Ctrl+P
// as with Print from the page view, and as the page view draws them.
TEST_F(PrintToPdf, TheReadoutsPrintInOneSizeWithCtrlPAndFromThePageView) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    ASSERT_NO_FATAL_FAILURE(ShowReadouts(*diagram));
    const wxString drawn = folder_ / "drawn.pdf", printed = folder_ / "printed.pdf", fromView = folder_ / "view.pdf";
    PrintInto(drawn);
    PrintThroughGtkInto(printed);

    ASSERT_NO_FATAL_FAILURE(PrintFromThePageViewInto(fromView));

    // The size of the first readout and the distance from its baseline to the next one's.
    struct Readouts {
        double size = 0, pitch = 0;
    };
    std::string texts;
    const auto readouts = [&texts](const wxString& path) {
        texts += path.utf8_string() + ":\n";
        Readouts found;
        double pos = 0;
        for (const PdfTextRun& run : ReadTextRuns(path)) {
            texts += "  " + run.text + " (" + std::to_string(run.size) + " at " + std::to_string(run.baseline) + ")\n";
            if (run.text.rfind("Diag 1 Pos :", 0) == 0) {
                found.size = run.size;
                pos = run.baseline;
            }
            if (run.text.rfind("Diag 1 Del :", 0) == 0) found.pitch = run.baseline - pos;
        }
        return found;
    };
    const Readouts shown = readouts(drawn), byKey = readouts(printed), byView = readouts(fromView);
    ASSERT_GT(shown.size, 0) << "no readout in the page view's drawing:\n" << texts;
    ASSERT_GT(shown.pitch, 0) << texts;
    EXPECT_NEAR(shown.size, byKey.size, shown.size * 0.05) << "Ctrl+P\n" << texts;
    EXPECT_NEAR(shown.pitch, byKey.pitch, shown.pitch * 0.05) << "Ctrl+P\n" << texts;
    EXPECT_NEAR(shown.size, byView.size, shown.size * 0.05) << "Print in the page view\n" << texts;
    EXPECT_NEAR(shown.pitch, byView.pitch, shown.pitch * 0.05) << "Print in the page view\n" << texts;
}

// A diagram that loses the focus, as to the page view, clears its selected diagram's readout and
// hides the trace markers. The next printout carries fewer lines, yet prints them in the font
// the page view printed.
TEST_F(PrintToPdf, TheReadoutsKeepTheirSizeAfterThePageViewTookTheFocus) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    ASSERT_NO_FATAL_FAILURE(ShowReadouts(*diagram));
    // Diagram 2's reference mark on its trace point: its delta readout has no slope, so diagram
    // 1's is the widest line.
    diagram->SetSelectedDiagram(1, false);
    diagram->SetReferenceMark(true);
    diagram->SetSelectedDiagram(0, false);
    qmtest::Settle();
    const wxString fromView = folder_ / "view.pdf", afterwards = folder_ / "afterwards.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintFromThePageViewInto(fromView));
    // Where the window manager hands the focus to the page view; under the test's bare X
    // server the focus stays, so it leaves as it does for the text.
    FocusOn(Editor());
    FocusOn(*diagram);
    PrintThroughGtkInto(afterwards);

    std::string texts;
    const auto readouts = [&texts](const wxString& path) {
        texts += path.utf8_string() + ":\n";
        std::vector<PdfTextRun> found;
        for (const PdfTextRun& run : ReadTextRuns(path)) {
            if (run.text.rfind("Diag ", 0) != 0) continue;
            texts += "  " + run.text + " (" + std::to_string(run.size) + ")\n";
            found.push_back(run);
        }
        return found;
    };
    const std::vector<PdfTextRun> before = readouts(fromView), after = readouts(afterwards);
    ASSERT_EQ(4u, before.size()) << texts;
    ASSERT_FALSE(after.empty()) << texts;
    ASSERT_LT(after.size(), before.size()) << "the focus change left every line\n" << texts;
    EXPECT_NEAR(before[0].size, after[0].size, before[0].size * 0.05) << texts;
}

// The value table opened from the legend's context menu: a click into its editor leaves no grey
// caret mark of the time before it had the focus, and its Print button prints the table, not
// the diagram the menu came from.
TEST_F(PrintToPdf, TheValueTableFromTheLegendPrintsItsOwnText) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    FocusOn(Editor());
    wxUIActionSimulator().Text("[f] = X^2");
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    ASSERT_TRUE(diagram->DiagData.Graphs.HasGraphs());
    ASSERT_FALSE(diagram->FunctionMenu.Items.empty());
    const MenueItemObj& item = diagram->FunctionMenu.Items[0];
    const wxPoint legend(diagram->FunctionMenu.Left + (item.Left + item.Right) / 2,
                         diagram->FunctionMenu.Top + (item.Top + item.Bottom) / 2);

    const wxString path = folder_ / "table.pdf";
    bool printed = false;
    TQMView::PrintRun = [&](wxWindow*, wxPrintout* printout, wxPrintDialogData& data) {
        printed = PrintToPdfFile(*printout, data.GetPrintData(), path);
        return printed;
    };
    std::vector<std::string> tableLines;
    int markColumns = -1;
    bool seen = false;
    // The dialog is looked for while it runs its own loop inside the menu's command.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        TQMEditDlg* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* d = dynamic_cast<TQMEditDlg*>(window); d && d->IsModal() && d->IsShownOnScreen()) dialog = d;
        if (!dialog || seen) return;
        seen = true;
        watch.Stop();
        qmtest::Settle();
        TQMEdit& table = *dialog->Editor();
        for (int n = 1; n <= table.LineCount(); ++n) {
            table.Lines().Select(n);
            tableLines.push_back(wxString(table.Lines().Current().text.c_str()).utf8_string());
        }
        // A click right of a line's end, away from the caret mark at the text's start.
        ui.Click(table, wxPoint(table.GetClientSize().x - 30, 3 * table.GetCharHeight() * 2 + 5));
        qmtest::Settle();
        qmtest::Pump(300);
        const wxImage shown = qmtest::CaptureClient(table);
        qmtest::SaveImage(shown, "table-editor");
        // The grey mark is a two-pixel-wide frame as high as a line: count the columns that
        // hold a run of such grey.
        markColumns = 0;
        for (int x = 0; x < shown.GetWidth(); ++x) {
            int run = 0, longest = 0;
            for (int y = 0; y < shown.GetHeight(); ++y) {
                const bool grey = shown.GetRed(x, y) == 127 && shown.GetGreen(x, y) == 127 && shown.GetBlue(x, y) == 127;
                run = grey ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest >= 8) ++markColumns;
        }
        ClickOn(*dialog->FindWindow(XRCID("IDIGNORE")));
        dialog->EndModal(wxID_CANCEL);
    });
    watch.Start(200);
    // The keys go to the menu once it has been open for a while (on a busy machine it opens
    // late), and again should they have been lost before the menu took the keyboard.
    wxTimer keys;
    int openTicks = 0;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        openTicks = diagram->MenuActive && !seen ? openTicks + 1 : 0;
        if (openTicks % 10 != 3) return;
        wxUIActionSimulator sim;
        for (int key : {WXK_DOWN, WXK_DOWN, WXK_RETURN}) sim.Char(key);
    });
    keys.Start(200);
    ui.MoveTo(*diagram, legend);
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return seen; }, 15000)) << "no value table";
    qmtest::Settle();
    watch.Stop();
    keys.Stop();

    ASSERT_GE(tableLines.size(), 3u);
    EXPECT_EQ(0, markColumns) << "a grey caret mark stays beside the caret";
    ASSERT_TRUE(printed);
    const std::vector<PdfTextLine> lines = ReadTextLines(path);
    ASSERT_FALSE(lines.empty()) << "Ghostscript read no text";
    std::string printedText;
    for (const PdfTextLine& line : lines) printedText += line.text + "\n";
    if (const char* shots = std::getenv("QM_TEST_SCREENSHOTS"))
        wxExecute("gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r72 -o \"" + wxString(shots) +
                      "/PrintToPdf.TheValueTableFromTheLegendPrintsItsOwnText-page.png\" \"" + path + "\"",
                  wxEXEC_SYNC | wxEXEC_NODISABLE);
    // The table's rows, each printed as its words.
    for (size_t n = 1; n < 3; ++n) {
        wxString row(wxString::FromUTF8(tableLines[n]));
        row.Replace("\t", " ");
        const wxString first = row.Strip(wxString::both).BeforeFirst(' ');
        EXPECT_NE(std::string::npos, printedText.find(first.utf8_string())) << first << " of row " << n << " in\n" << printedText;
    }
}

// An equations window scrolled sideways prints what it shows: the text scrolled out of its pane
// reaches neither into the margin between the pane and the window's frame nor up to the frame.
TEST_F(PrintToPdf, AScrolledEquationsWindowPrintsWhatItShows) {
    TQMEquationsControl* window = NewEquationsWindow();
    ASSERT_NE(nullptr, window);
    // Below the document's diagram, alone on the page, narrower than the equation.
    window->SetSize(20, 420, 70, 100);
    qmtest::Settle();
    wxUIActionSimulator().Text("x^2 + 3*x = 10");
    qmtest::Settle();
    qmtest::SaveScreenshot(ChildFrame(), "window");
    ASSERT_GT(window->Pane()->HorizontalOffset(), 20) << "the caret at the end scrolls the start out of view";
    FocusOn(Editor());
    const wxString path = folder_ / "equations.pdf";
    PrintInto(path);
    // The page at the screen's resolution, where the printout's pixels are the screen's.
    const wxImage page = PdfPageImage(path, 1);
    ASSERT_TRUE(page.IsOk());
    qmtest::SaveImage(page, "page");
    const auto dark = [&](int x, int y) {
        return page.GetRed(x, y) < 128 && page.GetGreen(x, y) < 128 && page.GetBlue(x, y) < 128;
    };
    // The frame's left edge: the column of the longest dark run left of the page's middle.
    int frameLeft = -1, frameTop = 0, frameHeight = 0;
    for (int x = 0; x < page.GetWidth() / 3; ++x)
        for (int y = 0, run = 0; y < page.GetHeight(); ++y) {
            run = dark(x, y) ? run + 1 : 0;
            if (run > frameHeight) {
                frameHeight = run;
                frameLeft = x;
                frameTop = y - run + 1;
            }
        }
    ASSERT_GT(frameHeight, 80) << "no window frame on the page";
    int inMargin = 0, inPane = 0;
    for (int y = frameTop + 3; y < frameTop + frameHeight - 3; ++y) {
        for (int x = frameLeft + 3; x < frameLeft + 9; ++x) inMargin += dark(x, y);
        for (int x = frameLeft + 12; x < frameLeft + 80; ++x) inPane += dark(x, y);
    }
    EXPECT_EQ(0, inMargin) << "text between the frame and the pane";
    EXPECT_GT(inPane, 20) << "the shown text is printed";
}


// Nine equations windows stacked below the document's diagram over more than two pages keep
// their places at every zoom: each is printed, below a single text line (on pages the text no
// longer reaches) as among many. The printer's fonts measure smaller than the screen's.
TEST_F(PrintToPdf, EveryStackedWindowIsPrintedAtEveryZoom) {
    constexpr int Windows = 9;
    const auto label = [](int k) { return "qq" + std::to_string(k); };
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    const int top = diagram->GetRect().GetBottom() + 20;
    std::vector<TQMEquationsControl*> windows;
    for (int k = 1; k <= Windows; ++k) {
        TQMEquationsControl* window = NewEquationsWindow();
        ASSERT_NE(nullptr, window) << "window " << k;
        windows.push_back(window);
        window->SetSize(300, top + (k - 1) * 260, 200, 80);
        qmtest::Settle();
        wxUIActionSimulator().Text((label(k) + "=" + std::to_string(k)).c_str());
        qmtest::Settle();
    }
    struct Case {
        const char* where;
        int textLines;
        int zoom;
    };
    const Case cases[] = {{"below", 1, 100}, {"below", 1, 150}, {"among", 180, 100}, {"among", 180, 150}};
    const int savedZoom = App().Zoom;
    for (const Case& c : cases) {
        if (Editor().LineCount() < c.textLines) {
            std::wstring text;
            for (int n = 1; n < c.textLines; ++n) text += L"Line " + std::to_wstring(n) + L"\r\n";
            Editor().InsertText(text.c_str(), false, false, false);
            Editor().ScrollToLine(1, false);
            qmtest::Settle();
        }
        ASSERT_EQ(c.textLines, Editor().LineCount());
        App().Zoom = c.zoom;
        wxCommandEvent zoom(wxEVT_MENU, XRCID("ICM_ZOOM"));
        View()->ProcessEventLocally(zoom);
        qmtest::Settle();
        FocusOn(Editor());
        const std::string name = std::string(c.where) + std::to_string(c.zoom);
        const wxString path = folder_ / (name + ".pdf");
        PrintInto(path);
        wxArrayString output, errors;
        ASSERT_EQ(0, wxExecute("gs -q -dNOPAUSE -dBATCH -sDEVICE=txtwrite -sOutputFile=- \"" + path + "\"", output,
                               errors, wxEXEC_SYNC | wxEXEC_NODISABLE));
        for (int k = 1; k <= Windows; ++k)
            EXPECT_TRUE(std::any_of(output.begin(), output.end(),
                                    [&](const wxString& row) { return row.Contains(label(k)); }))
                << "window " << k << ", " << c.where << " the text at " << c.zoom << " %";
        if (std::getenv("QM_TEST_SCREENSHOTS"))
            for (size_t page = 1; page <= ReadPages(path).size(); ++page) {
                const wxString png = folder_ / (name + "-" + std::to_string(page) + ".png");
                wxExecute("gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r48 -dFirstPage=" + std::to_string(page) +
                              " -dLastPage=" + std::to_string(page) + " -o \"" + png + "\" \"" + path + "\"",
                          wxEXEC_SYNC | wxEXEC_NODISABLE);
                wxImage image;
                if (image.LoadFile(png, wxBITMAP_TYPE_PNG)) qmtest::SaveImage(image, name + "-" + std::to_string(page));
            }
    }
    App().Zoom = savedZoom;
}

// A larger equations window laid over a smaller one, over part of the diagram and over lines of
// the text covers them on paper as it does on the screen: where it lies, the page shows its own
// text and background only. The smaller window, made first, stays below also after a click
// selected it.
TEST_F(PrintToPdf, OverlappingWindowsPrintAsTheScreenShowsThem) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    std::wstring text;
    for (int n = 1; n <= 10; ++n) text += L"a" + std::to_wstring(n) + L"(x)=x^2+2*x+1+x^3+x^4+x^5+x^6+x^7+x^8\r\n";
    Editor().SetSelection(0, 0, false);
    Editor().InsertText(text.c_str(), false, false, false);
    diagram->SetSize(20, 140, 250, 130);
    qmtest::Settle();
    const auto newEquations = [&](const std::vector<std::string>& lines) -> TQMEquationsControl* {
        TQMEquationsControl* window = NewEquationsWindow();
        if (!window) return nullptr;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) ui.Key(WXK_RETURN);
            wxUIActionSimulator().Text(lines[k].c_str());
            qmtest::Settle();
        }
        ui.Key(WXK_HOME, wxMOD_CONTROL);
        qmtest::Settle();
        return window;
    };
    TQMEquationsControl* small =
        newEquations({"s+s+s+s+s=1", "s+s+s+s+s=2", "s+s+s+s+s=3", "s+s+s+s+s=4", "s+s+s+s+s=5"});
    ASSERT_NE(nullptr, small);
    TQMEquationsControl* large = newEquations({"L=1"});
    ASSERT_NE(nullptr, large);
    small->SetSize(350, 150, 200, 115);
    large->SetSize(120, 50, 330, 165);
    qmtest::Settle();
    ASSERT_LT(small->GetRect().GetBottom(), Editor().GetClientSize().y) << "all on the screen";
    ui.Click(*small->Pane(), wxPoint(150, 90));
    qmtest::Settle();
    FocusOn(Editor());
    Editor().SetSelection(0, 0, false);
    qmtest::Settle();
    qmtest::SaveScreenshot(ChildFrame(), "screen");

    const wxString path = folder_ / "overlap.pdf";
    PrintInto(path);
    // The page at the screen's resolution, where the printout's pixels are the screen's.
    const wxImage page = PdfPageImage(path, 1);
    ASSERT_TRUE(page.IsOk());
    qmtest::SaveImage(page, "page");
    const wxImage screen = qmtest::CaptureClient(Editor());

    // The page place of a point of the editor's client area.
    const PageGeometry geometry = Editor().PagePixels();
    const wxPoint shift(Editor().HorizontalOffset() - TQMEdit::LeftMargin + geometry.left, geometry.top);
    // Ink: anything darker than a window's pale background (text, grid lines, frames).
    const auto inkIn = [](const wxImage& image, const wxRect& r) {
        int n = 0;
        for (int y = std::max(r.y, 0); y <= std::min(r.GetBottom(), image.GetHeight() - 1); ++y)
            for (int x = std::max(r.x, 0); x <= std::min(r.GetRight(), image.GetWidth() - 1); ++x)
                n += std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) < 200;
        return n;
    };
    const wxRect largeRect = large->GetRect();
    ASSERT_GT(inkIn(page, wxRect(largeRect.GetTopLeft() + shift + wxPoint(0, 50), wxSize(1, largeRect.height - 100))),
              largeRect.height - 110)
        << "the larger window's frame is not where it is expected";
    const struct {
        const char* what;
        wxRect area;  // client pixels of the editor, inside the larger window
    } covered[] = {
        {"the smaller window", wxRect(small->GetPosition(), largeRect.GetBottomRight()).Deflate(4)},
        {"the diagram", diagram->GetRect().Intersect(largeRect).Deflate(4)},
        {"the text", wxRect(largeRect.x, largeRect.y + 40, largeRect.width, 80).Deflate(4)},
    };
    for (const auto& c : covered) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.area.width, 20);
        ASSERT_GT(c.area.height, 20);
        EXPECT_EQ(0, inkIn(screen, c.area)) << "the screen shows it through the larger window";
        EXPECT_EQ(0, inkIn(page, wxRect(c.area.GetTopLeft() + shift, c.area.GetSize()))) << "printed through the larger window";
    }
    // What the larger window leaves free of the others shows on paper as on the screen.
    const struct {
        const char* what;
        wxRect area;
    } shown[] = {
        {"the larger window's text", wxRect(largeRect.GetTopLeft(), wxSize(80, 35)).Deflate(4)},
        {"the smaller window below it", wxRect(small->GetPosition().x, largeRect.GetBottom() + 2, small->GetSize().x, small->GetRect().GetBottom() - largeRect.GetBottom() - 2).Deflate(4, 0)},
        {"the diagram left of it", wxRect(diagram->GetPosition(), wxSize(largeRect.x - diagram->GetPosition().x - 2, diagram->GetSize().y)).Deflate(4)},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(inkIn(screen, c.area), 10) << "on the screen";
        EXPECT_GT(inkIn(page, wxRect(c.area.GetTopLeft() + shift, c.area.GetSize())), 10) << "on paper";
    }
}

// Two equations windows whose top edges lie a few pixels under a page-break line print where
// the page view shows them: on the page the break ends and, cut by its top margin, on the next.
TEST_F(PrintToPdf, WindowsJustUnderAPageBreakPrintOnThePagesOfThePageView) {
    std::wstring text;
    for (int n = 1; n <= 8; ++n) text += L"Line " + std::to_wstring(n) + L"\r\n";
    Editor().InsertText(text.c_str(), false, false, false);
    Editor().InsertPageBreak();
    Editor().InsertText(L"after the break", false, false, false);
    Editor().ScrollToLine(1, false);
    qmtest::Settle();
    // The document's diagram small and aside, its lines shorter than the windows' frames.
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    diagram->SetSize(500, 10, 150, 100);
    const int breakLine = 9;
    // The screen draws the page-break line in the middle of its line.
    const int breakY = (Editor().GetLineTop(breakLine) + Editor().GetLineTop(breakLine + 1)) / 2 - 1 - Editor().TopOffset();
    constexpr int Width = 200;
    for (int k = 0; k < 2; ++k) {
        FocusOn(Editor());
        wxCommandEvent command(wxEVT_MENU, XRCID("CMD_NEWEQUATIONS"));
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
        TQMEquationsControl* window = nullptr;
        for (wxWindow* child : Editor().GetChildren())
            if (auto* made = dynamic_cast<TQMEquationsControl*>(child); made && made->GetPosition().x != 20 + 240 * (1 - k))
                window = made;
        ASSERT_NE(nullptr, window);
        window->SetSize(20 + 240 * k, breakY + 3, Width, 60);
        qmtest::Settle();
        wxUIActionSimulator().Text(k == 0 ? "a=1" : "b=2");
        qmtest::Settle();
    }
    qmtest::SaveScreenshot(ChildFrame(), "screen");
    FocusOn(Editor());

    wxCommandEvent command(wxEVT_MENU, wxID_PREVIEW);
    Main().ProcessWindowEvent(command);
    qmtest::Settle();
    wxWeakRef<wxFrame> frame = View()->PreviewFrame();
    ASSERT_TRUE(frame);
    wxPreviewControlBar* bar = ControlBarOf(*frame);
    wxPrintPreviewBase* shown = bar ? bar->GetPrintPreview() : nullptr;
    ASSERT_TRUE(shown && shown->GetPrintout());
    const wxImage viewed[] = {RenderPage(*shown->GetPrintout(), 1), RenderPage(*shown->GetPrintout(), 2)};
    frame->Close(true);
    qmtest::Settle();

    FocusOn(Editor());
    const wxString path = folder_ / "break.pdf";
    PrintThroughGtkInto(path);
    ASSERT_EQ(2u, ReadPages(path).size());
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const wxImage printed = PdfPageImage(path, page);
        ASSERT_TRUE(printed.IsOk());
        qmtest::SaveImage(viewed[page - 1], "viewed-" + std::to_string(page));
        qmtest::SaveImage(printed, "printed-" + std::to_string(page));
        const auto inView = FrameEdges(viewed[page - 1], Width), onPaper = FrameEdges(printed, Width);
        std::string edges = "page view:";
        for (const auto& e : inView) edges += " " + std::to_string(e.second) + " at " + std::to_string(e.first);
        edges += "; printed:";
        for (const auto& e : onPaper) edges += " " + std::to_string(e.second) + " at " + std::to_string(e.first);
        EXPECT_FALSE(inView.empty()) << "both windows reach onto each page\n" << edges;
        ASSERT_EQ(inView.size(), onPaper.size()) << edges;
        for (size_t k = 0; k < inView.size(); ++k) {
            EXPECT_EQ(inView[k].second, onPaper[k].second) << edges;
            EXPECT_NEAR(inView[k].first, onPaper[k].first, 3) << edges;
        }
    }
}

// A text without any page with content (no text, no window) shows one page with its header in
// the page view, and printing it writes nothing and says why.
TEST_F(PrintToPdf, NothingToPrintIsSaidAndThePageViewShowsAnEmptyPage) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    diagram->Destroy();
    qmtest::Settle();
    FocusOn(Editor());
    std::vector<wxString> messages;
    ModalAnswer answer = AnswerMessagesInto(messages);
    const wxString path = folder_ / "empty.pdf";
    EXPECT_FALSE(PrintThroughGtkInto(path, wxString(), false));
    qmtest::Settle();
    ASSERT_EQ(1u, messages.size()) << "no word why nothing was printed";
    EXPECT_TRUE(messages[0].Contains("content")) << messages[0];
    EXPECT_FALSE(wxFileExists(path) && wxFileName::GetSize(path) > 0);

    wxCommandEvent command(wxEVT_MENU, wxID_PREVIEW);
    Main().ProcessWindowEvent(command);
    qmtest::Settle();
    wxWeakRef<wxFrame> frame = View()->PreviewFrame();
    ASSERT_TRUE(frame);
    qmtest::SaveScreenshot(*frame.get(), "page-view");
    frame->Close(true);
    qmtest::Settle();
}


// The page view as the user sees it at 100 %: File > Page view in a frame as large as the main
// window, its canvas captured. The frame stays open until the returned guard goes.
struct ShownPageView {
    wxWeakRef<wxFrame> frame;
    wxPrintPreviewBase* preview = nullptr;
    wxImage canvas;
    ~ShownPageView() {
        if (frame) frame->Close(true);
        qmtest::Settle();
    }
};

std::unique_ptr<ShownPageView> OpenPageView(TQMView& view, wxFrame& main) {
    auto shown = std::make_unique<ShownPageView>();
    wxCommandEvent command(wxEVT_MENU, wxID_PREVIEW);
    main.ProcessWindowEvent(command);
    qmtest::Settle();
    shown->frame = view.PreviewFrame();
    if (!shown->frame) return shown;
    if (wxPreviewControlBar* bar = ControlBarOf(*shown->frame)) shown->preview = bar->GetPrintPreview();
    if (!shown->preview) return shown;
    shown->preview->SetZoom(100);
    qmtest::Settle();
    shown->canvas = qmtest::CaptureClient(*shown->preview->GetCanvas());
    return shown;
}

bool Dark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

// The top left corner of the first black frame of the given size (give or take a pixel) on the
// image, or (-1, -1): a dark row as wide as the frame whose left column is dark as far down.
wxPoint FindFrame(const wxImage& image, const wxSize& size) {
    for (int y = 0; y + size.y <= image.GetHeight(); ++y)
        for (int x = 0, run = 0; x <= image.GetWidth(); ++x) {
            if (x < image.GetWidth() && Dark(image, x, y)) {
                ++run;
                continue;
            }
            const int left = x - run;
            const bool wide = std::abs(run - size.x) <= 1;
            run = 0;
            if (!wide) continue;
            int down = 0;
            while (down <= size.y && y + down < image.GetHeight() && Dark(image, left, y + down)) ++down;
            if (std::abs(down - size.y) <= 1) return wxPoint(left, y);
        }
    return wxPoint(-1, -1);
}

// The leftmost and rightmost columns of text in the area, or (-1, -1): pixels darker than the
// grey caret an editor without the focus shows.
std::pair<int, int> InkColumns(const wxImage& image, const wxRect& area) {
    std::pair<int, int> columns(-1, -1);
    for (int x = area.x; x <= area.GetRight(); ++x)
        for (int y = area.y; y <= area.GetBottom(); ++y)
            if (std::max({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) < 100) {
                if (columns.first < 0) columns.first = x - area.x;
                columns.second = x - area.x;
                break;
            }
    return columns;
}

// An equations window shows its text in the page view as wide as on the screen and cut where
// the screen cuts it: unscrolled, and scrolled sideways to the end of a long line.
TEST_F(PrintToPdf, ThePageViewShowsAnEquationsWindowsTextAsTheScreenDoes) {
    const wxRect mainRect = Main().GetRect();
    Main().SetSize(wxSize(1200, 1000));
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    diagram->SetSize(500, 10, 150, 100);
    TQMEquationsControl* window = NewEquationsWindow();
    ASSERT_NE(nullptr, window);
    const wxSize size(260, 60);
    window->SetSize(wxRect(wxPoint(20, 30), size));
    qmtest::Settle();
    const struct {
        const char* name;
        const char* typed;
    } cases[] = {
        {"plain", "FIRST LINE e1 = 11"},
        {"scrolled", " xyz xyz xyz xyz xyz xyz xyz END [w] = 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Click(*window->Pane(), wxPoint(window->Pane()->GetClientSize().x - 5, 10));
        ui.Key(WXK_END);
        wxUIActionSimulator().Text(c.typed);
        qmtest::Settle();
        FocusOn(Editor());
        qmtest::Settle();
        const wxImage screen = qmtest::CaptureClient(Editor());
        qmtest::SaveImage(screen, std::string(c.name) + "-screen");
        const wxRect text(window->GetPosition() + wxPoint(TQMEquationsControl::Inset, TQMEquationsControl::Inset),
                          window->Pane()->GetClientSize());
        const std::pair<int, int> onScreen = InkColumns(screen, text);
        ASSERT_GT(onScreen.second - onScreen.first, 80) << "no text on the screen";

        const std::unique_ptr<ShownPageView> shown = OpenPageView(*View(), Main());
        ASSERT_TRUE(shown->canvas.IsOk());
        qmtest::SaveImage(shown->canvas, std::string(c.name) + "-page-view");
        const wxPoint frame = FindFrame(shown->canvas, size);
        ASSERT_NE(-1, frame.x) << "no equations window in the page view";
        const std::pair<int, int> inView = InkColumns(
            shown->canvas, wxRect(frame + wxPoint(TQMEquationsControl::Inset, TQMEquationsControl::Inset), text.GetSize()));
        EXPECT_NEAR(onScreen.first, inView.first, 2) << "where the text starts";
        EXPECT_NEAR(onScreen.second, inView.second, 2) << "where the text ends";
    }
    Main().SetSize(mainRect);
}

// The page view draws a diagram as it stands on the screen and on paper: its frame black, its
// minor grid lines dotted, not as grey lines.
TEST_F(PrintToPdf, ThePageViewShowsADiagramsDottedGridAndBlackFrame) {
    const wxRect mainRect = Main().GetRect();
    Main().SetSize(wxSize(1200, 1000));
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    const wxSize size(400, 283);
    diagram->SetSize(wxRect(wxPoint(20, 30), size));
    qmtest::Settle();
    FocusOn(Editor());
    qmtest::Settle();
    const wxImage screen = qmtest::CaptureClient(Editor()).GetSubImage(diagram->GetRect());
    qmtest::SaveImage(screen, "screen");
    const std::unique_ptr<ShownPageView> shown = OpenPageView(*View(), Main());
    ASSERT_TRUE(shown->canvas.IsOk());
    qmtest::SaveImage(shown->canvas, "page-view");
    const wxPoint frame = FindFrame(shown->canvas, size);
    ASSERT_NE(-1, frame.x) << "no black frame of the diagram's size in the page view";
    const wxImage viewed = shown->canvas.GetSubImage(wxRect(frame, size));

    // Dots: short runs of ink with short gaps between them along a row; grey lines: long runs
    // of pale grey.
    const auto count = [](const wxImage& image) {
        std::pair<int, int> dotsAndGrey(0, 0);
        for (int y = 0; y < image.GetHeight(); ++y) {
            std::vector<std::pair<bool, int>> runs;  // ink or not, length
            for (int x = 0, greyRun = 0; x < image.GetWidth(); ++x) {
                const int red = image.GetRed(x, y);
                const bool ink = red < 170;
                if (runs.empty() || runs.back().first != ink) runs.push_back({ink, 0});
                ++runs.back().second;
                greyRun = red >= 100 && red < 235 ? greyRun + 1 : 0;
                dotsAndGrey.second += greyRun == 8;
            }
            for (size_t k = 2; k < runs.size(); ++k)
                dotsAndGrey.first += runs[k].first && runs[k].second <= 3 && runs[k - 1].second <= 3 &&
                                     runs[k - 2].second <= 3;
        }
        return dotsAndGrey;
    };
    const auto onScreen = count(screen);
    const auto inView = count(viewed);
    EXPECT_GT(onScreen.first, 200) << "the screen's dots";
    EXPECT_GT(inView.first, onScreen.first / 2) << "the page view's dots";
    EXPECT_LT(inView.second, 5) << "grey lines in the page view";
    Main().SetSize(mainRect);
}

// With the keyboard in the function catalogue's Category list, outside every window of the page,
// the page view and the print show the document's pages, not an empty page with its header.
TEST_F(PrintToPdf, TheFocusOutsideThePagePrintsTheDocument) {
    Editor().InsertText(L"first(x)=x^2\r\n", false, false, false);
    Editor().InsertPageBreak();
    Editor().InsertText(L"second(x)=2*x", false, false, false);
    qmtest::Settle();
    wxCommandEvent select(wxEVT_MENU, XRCID("ICM_SELECTFUNCTION"));
    ChildFrame().GetEventHandler()->ProcessEvent(select);
    qmtest::Settle();
    wxWindow* panel = ChildFrame().FindWindow(XRCID("pnlFunktionen"));
    ASSERT_NE(nullptr, panel);
    auto* categories = dynamic_cast<wxListBox*>(panel->FindWindow(XRCID("ID_FUKAT")));
    ASSERT_NE(nullptr, categories);
    for (int y = 1; y < categories->GetClientSize().y; y += 2)
        if (categories->HitTest(wxPoint(10, y)) == categories->FindString("Constants")) {
            ui.Click(*categories, wxPoint(10, y + 3));
            break;
        }
    qmtest::Settle();
    ASSERT_EQ(categories, wxWindow::FindFocus());
    ASSERT_EQ("Constants", categories->GetStringSelection());

    {
        const std::unique_ptr<ShownPageView> shown = OpenPageView(*View(), Main());
        ASSERT_TRUE(shown->preview);
        qmtest::SaveScreenshot(*shown->frame.get(), "page-view");
        EXPECT_EQ(2, shown->preview->GetMaxPage()) << "the document's pages";
    }
    FocusOn(*categories);
    const wxString path = folder_ / "catalogue.pdf";
    ASSERT_TRUE(PrintThroughGtkInto(path));
    EXPECT_EQ(2u, ReadPages(path).size());
    wxArrayString output, errors;
    ASSERT_EQ(0, wxExecute("gs -q -dNOPAUSE -dBATCH -sDEVICE=txtwrite -sOutputFile=- \"" + path + "\"", output,
                           errors, wxEXEC_SYNC | wxEXEC_NODISABLE));
    for (const char* text : {"first", "second"})
        EXPECT_TRUE(std::any_of(output.begin(), output.end(), [&](const wxString& row) { return row.Contains(text); }))
            << text << " is not printed";
}

}  // namespace

namespace {

// The pages the page view counts for the printout of the window with the focus.
int PageViewPages(TQMView& view, wxWindow& main) {
    wxCommandEvent command(wxEVT_MENU, wxID_PREVIEW);
    main.ProcessWindowEvent(command);
    qmtest::Settle();
    wxWeakRef<wxFrame> frame = view.PreviewFrame();
    if (!frame) return 0;
    wxPreviewControlBar* bar = ControlBarOf(*frame);
    const int pages = bar ? bar->GetPrintPreview()->GetMaxPage() : 0;
    frame->Close(true);
    qmtest::Settle();
    return pages;
}

// The x of the screen's right margin guide in the editor's capture: the column with the most
// light grey pixels, dotted from top to bottom.
int MarginGuideX(TQMEdit& editor) {
    qmtest::Settle();
    const wxImage shot = qmtest::CaptureClient(editor);
    int best = -1, most = shot.GetHeight() / 3;
    for (int x = 0; x < shot.GetWidth(); ++x) {
        int grey = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            grey += shot.GetRed(x, y) == shot.GetGreen(x, y) && shot.GetGreen(x, y) == shot.GetBlue(x, y) &&
                    shot.GetRed(x, y) >= 150 && shot.GetRed(x, y) <= 230;
        if (grey > most) {
            most = grey;
            best = x;
        }
    }
    return best;
}

// The main window wide enough to show a page's right margin guide, for the time of a test.
class WideMainWindow {
public:
    explicit WideMainWindow(wxFrame& main) : main_(main), size_(main.GetSize()) {
        main_.SetSize(wxSize(1200, 900));
        qmtest::Settle();
    }
    ~WideMainWindow() { main_.SetSize(size_); }

private:
    wxFrame& main_;
    wxSize size_;
};

}  // namespace

// A diagram whose right edge stands a few pixels inside the right margin guide prints whole on
// one page, as the page view shows it, whatever the printer's own measure of the paper.
TEST_F(PrintToPdf, AWindowJustInsideTheRightMarginPrintsWholeOnThePageOfThePageView) {
    const WideMainWindow wide(Main());
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    Editor().InsertText(L"f(x)=x^2", false, false, false);
    qmtest::Settle();
    const int guide = MarginGuideX(Editor());
    ASSERT_GT(guide, 300);
    constexpr int Width = 300, Height = 200;
    diagram->SetSize(guide - 3 - Width, 40, Width, Height);
    qmtest::Settle();
    qmtest::SaveScreenshot(ChildFrame(), "right-margin-screen");
    FocusOn(Editor());
    const int viewed = PageViewPages(*View(), Main());
    EXPECT_EQ(1, viewed);

    FocusOn(Editor());
    const wxString path = folder_ / "right-margin.pdf";
    ASSERT_TRUE(PrintThroughGtkInto(path));
    EXPECT_EQ(size_t(viewed), ReadPages(path).size());
    const wxImage printed = PdfPageImage(path, 1);
    ASSERT_TRUE(printed.IsOk());
    qmtest::SaveImage(printed, "right-margin-printed");
    // The diagram's frame stands whole on the page: its right edge as long as its left.
    std::vector<int> columns;
    for (int x = 0; x < printed.GetWidth(); ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < printed.GetHeight(); ++y) {
            const bool dark = printed.GetRed(x, y) < 128 && printed.GetGreen(x, y) < 128 && printed.GetBlue(x, y) < 128;
            run = dark ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (std::abs(longest - Height) <= 4) columns.push_back(x);
    }
    ASSERT_FALSE(columns.empty()) << "no frame of the diagram's height";
    EXPECT_NEAR(Width, columns.back() - columns.front() + 1, 4) << "both sides of the frame";
}

// Printing into a file that cannot be written (its folder is a plain file, which stops root as
// well) says which file it was and why, instead of a bare "Error while printing:", and the print
// does not count as done.
TEST_F(PrintToPdf, AFileThatCannotBeWrittenIsNamedInTheMessage) {
    Editor().InsertText(L"f(x)=x^2", false, false, false);
    qmtest::Settle();
    FocusOn(Editor());
    const wxString notAFolder = folder_ / "plain.txt";
    ASSERT_TRUE(wxFFile(notAFolder, "w").Write("text"));
    const wxString path = notAFolder + "/printed.pdf";
    bool done = true;
    TQMView::PrintRun = [&](wxWindow*, wxPrintout* printout, wxPrintDialogData& data) {
        PrintThroughGtk(data, path, [&] {
            wxPrinter printer(&data);
            done = printer.Print(wxTheApp->GetTopWindow(), printout, true);
            return done;
        });
        return done;
    };
    std::vector<wxString> messages;
    {
        const ModalAnswer answer = AnswerMessagesInto(messages);
        wxCommandEvent command(wxEVT_MENU, wxID_PRINT);
        Main().ProcessWindowEvent(command);
        qmtest::PumpUntil([&] { return !messages.empty(); }, 5000);
        qmtest::Settle();
    }
    EXPECT_FALSE(done) << "the printer reports the print as done";
    ASSERT_EQ(1u, messages.size()) << (messages.empty() ? "" : messages.back().utf8_str().data());
    const wxString named = "Nothing was printed: the file \"" + path + "\" could not be written.\n";
    EXPECT_TRUE(messages[0].StartsWith(named)) << messages[0].utf8_str().data();
    EXPECT_GT(messages[0].length(), named.length()) << "GTK's reason follows";
    EXPECT_FALSE(wxFileExists(path));
}

// Printing on the paper the page is set for leaves the document as it was: not modified, the
// same page settings, the right margin guide where it stood.
TEST_F(PrintToPdf, APrintThatChangesNothingLeavesTheDocumentAsItWas) {
    const WideMainWindow wide(Main());
    Editor().InsertText(L"f(x)=x^2", false, false, false);
    qmtest::Settle();
    Document().Modify(false);
    Editor().SetModified(false);
    qmtest::Settle();
    int before[6] = {}, after[6] = {};
    bool landscape = false, colour = false;
    Editor().GetPageSettings(before[0], before[1], before[2], before[3], before[4], before[5], landscape, colour);
    const int guide = MarginGuideX(Editor());

    FocusOn(Editor());
    ASSERT_TRUE(PrintThroughGtkInto(folder_ / "unchanged.pdf"));
    qmtest::Settle();
    Editor().GetPageSettings(after[0], after[1], after[2], after[3], after[4], after[5], landscape, colour);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)))
        << "paper " << before[0] << " x " << before[1] << " mm became " << after[0] << " x " << after[1];
    EXPECT_FALSE(Document().IsModified());
    EXPECT_FALSE(Editor().IsModified());
    EXPECT_EQ(guide, MarginGuideX(Editor()));
}

// The page view's Print with pages beyond the last says why nothing was printed over the page
// view, which stays in front.
TEST_F(PrintToPdf, ThePageViewStaysInFrontAfterSayingNothingWasPrinted) {
    Editor().InsertText(L"f(x)=x^2", false, false, false);
    qmtest::Settle();
    FocusOn(Editor());
    wxCommandEvent command(wxEVT_MENU, wxID_PREVIEW);
    Main().ProcessWindowEvent(command);
    qmtest::Settle();
    wxWeakRef<wxFrame> frame = View()->PreviewFrame();
    ASSERT_TRUE(frame);
    wxPreviewControlBar* bar = ControlBarOf(*frame);
    ASSERT_TRUE(bar && bar->GetPrintPreview());

    std::vector<wxWindow*> parents;
    ModalAnswer answer([&parents](wxDialog* dialog) {
        if (!dynamic_cast<wxMessageDialog*>(dialog)) return int(wxID_NONE);
        parents.push_back(dialog->GetParent());
        return int(wxID_OK);
    });
    const wxString path = folder_ / "beyond.pdf";
    PrintThroughGtk(
        bar->GetPrintPreview()->GetPrintDialogData(), path,
        [&] {
            wxCommandEvent print(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
            bar->ProcessWindowEvent(print);
            return true;
        },
        "3");
    qmtest::Settle();
    ASSERT_EQ(1u, parents.size()) << "no word why nothing was printed";
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame.get(), parents[0]) << "the message stands over the page view";
    qmtest::SaveScreenshot(*frame.get(), "page-view-after-nothing-printed");
    frame->Close(true);
    qmtest::Settle();
}
