// A document printed through the print command into PDF files: the function editor's pages
// with a diagram and a picture on them, and a diagram whose layout asks for landscape on a
// landscape page.

#include "FramesFixture.h"
#include "controls/TQMBitmapControl.h"
#include "diagram/gui/TQMGraphControl.h"

#include <wx/cmndata.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/print.h>
#include <wx/regex.h>

#include <dlfcn.h>

#include <functional>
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

class PrintToPdf : public AppFrames {
protected:
    void TearDown() override {
        TQMView::PrintRun = savedRun_;
        AppFrames::TearDown();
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

}  // namespace
