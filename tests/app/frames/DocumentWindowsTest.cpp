// A document's diagram and picture windows as the user meets them: built from the file at their
// places, saved and opened again unchanged (also scrolled, also on screens whose horizontal and
// vertical resolutions differ), numbered for macros, kept modified after adding windows; the
// equations windows' records come back unchanged through their windows.

#include "FramesFixture.h"
#include "app/PictureXpm.h"
#include "app/TQMBerechnenDlg.h"
#include "platform/gui/WindowBuildProgress.h"
#include "controls/MacroCommandData.h"
#include "controls/MyMacroRecorder.h"
#include "controls/TQMBitmapControl.h"
#include "controls/TQMMetafileControl.h"
#include "platform/gui/EmfDC.h"
#include "platform/gui/FrontProgressDialog.h"
#include "platform/gui/PackedDib.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphControl.h"
#include "editor/gui/TQMEquationsControl.h"
#include "document/DocumentXml.h"

#include <wx/eventfilter.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <fstream>
#include <memory>

namespace {

// A child window of the editor as the tests compare it: the rectangle is in pixels relative to the
// editor's visible area, so it shifts when the page scrolls. Two lists of places therefore compare
// equal only when both were taken at the same scroll position.
struct Place {
    wxRect rect;
    int id;
    // Exact comparison without a tolerance: one pixel of drift in a place fails a test.
    bool operator==(const Place& o) const { return rect == o.rect && id == o.id; }
};

// The test framework finds this operator through the type's namespace and prints it when a
// comparison fails. Without it a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << p.id << " at (" << p.rect.x << ", " << p.rect.y << ") " << p.rect.width << "x"
               << p.rect.height;
}

// Squares of 4 by 4 pixels alternate between red 30 and red 220, and green grows by 5 a column, so
// a shifted or mirrored copy gives other bytes. Pixel (5, 2): 5/4 + 2/4 is 1 + 0, odd, so it is
// light: (220, 25, 90).
wxImage Checkerboard(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            // Green would wrap at column 52 (260 becomes 4). The widest image the tests make is 37
            // pixels, whose last column has 180, so the green of each column is its own.
            image.SetRGB(x, y, dark ? 30 : 220, static_cast<unsigned char>(x * 5), 90);
        }
    return image;
}

// A document file made from the data model alone: 80 function lines, two diagrams, two
// pictures and two equations windows at given places in 1/96 inch.
void WriteSample(const wxString& path, int32_t selStart = 0, int32_t selEnd = 0) {
    TQMDocument model;
    model.SelStart = selStart;
    model.SelEnd = selEnd;
    FunctionArrObj& functions = *model.Functions;
    // The list is emptied first, then one entry is appended and left as it is, so f1 to f80 take
    // the indexes 1 to 80. The selection test relies on this when it turns an index into a line.
    functions.DeleteAll();
    functions.AppendNew();
    for (int n = 1; n <= 80; ++n) {
        functions.AppendNew();
        functions.Current().Label = wxString::Format("f%d(x)", n).wc_str();
        functions.Current().Term = wxString::Format("x^2 + %d*x + a_long_constant_name_%d", n, n).wc_str();
    }
    // The numbers differ in position, width and height, so a mix-up of the axes or of the two
    // windows cannot pass unnoticed.
    const PlaceRect diagramPlaces[] = {{250, 20, 378, 267}, {40, 700, 301, 199}};
    for (const PlaceRect& p : diagramPlaces) {
        model.Diagrams->AppendNew();
        DiagDataObj& d = model.Diagrams->Current();
        d.WinXPos = p.x;
        d.WinYPos = p.y;
        d.WinWidth = p.width;
        d.WinHeight = p.height;
    }
    // Several of these numbers do not divide evenly at other resolutions: 1201 in 1/96 inch is
    // 900.75 pixels at 72 dpi. They put the rounding between file and screen to the test.
    const PlaceRect picturePlaces[] = {{700, 50, 97, 61}, {333, 1201, 150, 75}};
    for (const PlaceRect& p : picturePlaces) {
        model.Pictures->AppendNew();
        PictureObj& picture = model.Pictures->Current();
        ASSERT_TRUE(PictureXpm::Store(picture, Checkerboard(37, 19)));
        picture.WinXPos = p.x;
        picture.WinYPos = p.y;
        picture.WinWidth = p.width;
        picture.WinHeight = p.height;
    }
    for (int n = 0; n < 2; ++n) {
        model.EquationsWindows->AppendNew();
        EquationsObj& e = model.EquationsWindows->Current();
        // The line break is the pair \r\n and is expected back in that form from the window's
        // text. The two texts differ in their number, so swapped windows would show.
        e.Equations = wxString::Format("x + %d = y\r\ny = 2", n).wc_str();
        e.WinXPos = 500 + n;
        e.WinYPos = 900 + n;
        e.WinWidth = 211;
        e.WinHeight = 113;
        // Neither the selection nor the scroll position is zero, so a value that was dropped on
        // the way cannot pass for one that was kept.
        e.SelStart = 3;
        e.SelEnd = 5;
        e.ScrollPosY = 1;
    }
    // Saving through a document would gather windows it does not have: the writer alone.
    DiagDataPtArrObj diagrams;
    // The writer takes the diagrams as a list of pointers. They point into the model above, which
    // has to stay alive and unchanged until the file is written.
    for (DiagDataObj& d : *model.Diagrams) {
        diagrams.AppendNew();
        diagrams.Current() = &d;
    }
    std::ofstream out(path.fn_str().data(), std::ios::binary);
    // The stream is closed when the function returns, so the file is complete before a test opens
    // it. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(WriteDocumentXml(model, out, diagrams));
}

// A document file holding one picture of the given type and bytes at a place in 1/96 inch.
void WritePictureDocument(const wxString& path, const wchar_t* type, const std::vector<unsigned char>& bytes,
                          const PlaceRect& place) {
    // The type name and the bytes go into the record as given, with no encoding on the way. A test
    // can thus store a picture in a form the program itself would not write, and knows exactly
    // which bytes the file holds.
    TQMDocument model;
    model.Pictures->AppendNew();
    PictureObj& entry = model.Pictures->Current();
    entry.Type = type;
    entry.SetData(bytes);
    entry.WinXPos = place.x;
    entry.WinYPos = place.y;
    entry.WinWidth = place.width;
    entry.WinHeight = place.height;
    std::ofstream out(path.fn_str().data(), std::ios::binary);
    // There are no diagrams to write, so the list is empty. A caller that has to stop when this
    // fails wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(WriteDocumentXml(model, out, DiagDataPtArrObj()));
}

// A page of diagrams and equations windows side by side, each pair a step lower than the last:
// window n sits at (20, 30 n) and (400, 30 n + 7) in 1/96 inch.
void WriteManyWindows(const wxString& path, int pairs) {
    TQMDocument model;
    DiagDataPtArrObj diagrams;
    // Diagrams are 200 high but only 30 apart, so each lies over most of the one before. With 200
    // pairs the last diagram begins at 5970 and ends at 6170, the lowest point of the page.
    for (int n = 0; n < pairs; ++n) {
        model.Diagrams->AppendNew();
        DiagDataObj& d = model.Diagrams->Current();
        d.WinXPos = 20;
        d.WinYPos = 30 * n;
        d.WinWidth = 300;
        d.WinHeight = 200;
        diagrams.AppendNew();
        // The pointer is used only after the loop, so the entries must keep their addresses while
        // further ones are appended.
        diagrams.Current() = &d;
        model.EquationsWindows->AppendNew();
        EquationsObj& e = model.EquationsWindows->Current();
        e.Equations = wxString::Format("a = %d", n).wc_str();
        e.WinXPos = 400;
        e.WinYPos = 30 * n + 7;
        e.WinWidth = 150;
        e.WinHeight = 40;
    }
    std::ofstream out(path.fn_str().data(), std::ios::binary);
    ASSERT_TRUE(WriteDocumentXml(model, out, diagrams));
}

// The file is read in binary so that line ends count too. A file that cannot be opened gives an
// empty string, not an error, so the comparison with the expected bytes is what fails.
std::string FileBytes(const wxString& path) {
    std::ifstream in(path.fn_str().data(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data model of a stored file, read without a view.
std::unique_ptr<TQMDocument> ReadModel(const wxString& path) {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. On a failed read
    // the caller still gets a model, never a null pointer, and its own checks go on from there.
    auto model = std::make_unique<TQMDocument>();
    EXPECT_TRUE(model->ReadDocumentFile(path));
    return model;
}

// Holds what the window tests share: the program's flags are saved and put back around each test,
// and the helpers look at the current editor. A test that does not call Open works on the new
// document the base fixture has ready.
class DocumentWindows : public AppFrames {
protected:
    void SetUp() override {
        // The flags belong to the program object, which outlives the test. They are copied before
        // anything changes them, so that TearDown can give the next test the same start.
        flags_ = App().DiagFlags;
        options_ = App().Options;
        // Set before the base fixture runs, so the document it makes is already built with this
        // flag on.
        App().DiagFlags |= DiagAvail;
        AppFrames::SetUp();
    }
    void TearDown() override {
        // The resolution test hands over the address of an entry of its own array, which is gone
        // by now. The override is withdrawn before the base fixture closes the frames, also when
        // the test ended early.
        TQMView::OverrideResolution(nullptr);
        AppFrames::TearDown();
        // Put back last, so the frames still close under the settings the test ran with.
        App().DiagFlags = flags_;
        App().Options = options_;
    }

    void Open(const wxString& path) {
        // Earlier documents are closed first, so View(), Document() and Editor() can afterwards
        // mean only the one opened here. Pointers to windows of the previous document are dead
        // after this call.
        CloseAll();
        ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
        // Opening leaves events in the queue. They have to run before a test looks at places,
        // focus or the modified flag.
        qmtest::Settle();
        ASSERT_NE(nullptr, View());
    }

    // Every embedded window's place inside the scrolled editor, in child order.
    static std::vector<Place> Places() {
        // Tests index the result by kind: diagrams come first, then pictures, then equations
        // windows, each kind in the order of the file.
        std::vector<Place> places;
        for (wxWindow* child : Editor().GetChildren())
            places.push_back({child->GetRect(), child->GetId()});
        return places;
    }

    template <class T>
    static std::vector<T*> Children() {
        // Picks the children of one class, or of a class derived from it, and keeps their order.
        // The windows still belong to the editor, so the pointers hold only until a window is
        // deleted or the document closed.
        std::vector<T*> found;
        for (wxWindow* child : Editor().GetChildren())
            if (auto* window = dynamic_cast<T*>(child)) found.push_back(window);
        return found;
    }

    // Destroyed with the fixture, after TearDown has closed the documents whose files lie in it.
    TempFolder folder_;

private:
    std::uint32_t flags_ = 0;
    std::uint32_t options_ = 0;
};

TEST_F(DocumentWindows, AreBuiltAtTheirStoredPlacesWithTheirIds) {
    const wxString path = folder_ / "sample.mcx";
    WriteSample(path);
    Open(path);
    // Macros name the function editor by this number, as the font tests below show.
    EXPECT_EQ(1000, Editor().GetId());
    const std::vector<Place> places = Places();
    ASSERT_EQ(6u, places.size()) << "two diagrams, two pictures and two equations windows";
    const PixelDensity density = View()->Resolution();
    // The two directions are converted with their own resolution: 40 in 1/96 inch is 50 pixels at
    // 120 dpi and 30 at 72 dpi. Both axes use the same function, so the flag has to match the
    // coordinate it goes with.
    const auto px = [&](int32_t v, bool x) { return WindowPlacement::ToPixels(v, x ? density.x : density.y); };
    EXPECT_EQ((Place{wxRect(px(250, true), px(20, false), px(378, true), px(267, false)), 2001}), places[0]);
    EXPECT_EQ((Place{wxRect(px(40, true), px(700, false), px(301, true), px(199, false)), 2002}), places[1]);
    EXPECT_EQ((Place{wxRect(px(700, true), px(50, false), px(97, true), px(61, false)), 4001}), places[2]);
    EXPECT_EQ(4002, places[3].id);
    EXPECT_EQ((Place{wxRect(px(500, true), px(900, false), px(211, true), px(113, false)), 3001}), places[4]);
    EXPECT_EQ((Place{wxRect(px(501, true), px(901, false), px(211, true), px(113, false)), 3002}), places[5]);
    const auto equations = Children<TQMEquationsControl>();
    ASSERT_EQ(2u, equations.size());
    for (int n = 0; n < 2; ++n) {
        TQMChildEdit& pane = *equations[n]->Pane();
        EXPECT_EQ(1001 + n, pane.GetId()) << "the pane is numbered with its window";
        FastString<wchar_t> text;
        equations[n]->GetText(text);
        EXPECT_EQ(wxString::Format("x + %d = y\r\ny = 2", n), wxString(text.c_str()));
        unsigned start = 0, end = 0;
        pane.GetSelection(start, end);
        EXPECT_EQ(3u, start);
        EXPECT_EQ(5u, end);
        // Setting the text and the selection from the file must not count as a change by the user.
        EXPECT_FALSE(pane.IsModified());
    }
    EXPECT_EQ(2, View()->DiagramWindowCount());
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(0, Document().Diagrams->Count()) << "the windows hold the diagrams now";

    // The pictures show the stored pixels.
    const auto pictures = Children<TQMBitmapControl>();
    ASSERT_EQ(2u, pictures.size());
    const wxImage shown = pictures[0]->GetBitmap()->ConvertToImage();
    const wxImage stored = Checkerboard(37, 19);
    // The sizes have to agree before the bytes are compared, as the comparison below reads 37 * 19
    // * 3 = 2109 bytes from both images.
    ASSERT_EQ(stored.GetSize(), shown.GetSize());
    EXPECT_EQ(0, memcmp(stored.GetData(), shown.GetData(), 37 * 19 * 3));
    qmtest::SaveScreenshot(ChildFrame(), "document-windows-built");
}

TEST_F(DocumentWindows, SaveAndReopenKeepEveryPlaceAlsoScrolledAndWithUnequalResolutions) {
    const wxString sample = folder_ / "sample.mcx";
    WriteSample(sample);
    // Equal, coarser and finer resolutions, also with the larger one on either axis, so that using
    // the horizontal value for the vertical direction would move the windows.
    const PixelDensity densities[] = {{96, 96}, {120, 72}, {72, 144}, {144, 120}};
    for (const PixelDensity& density : densities) {
        SCOPED_TRACE(testing::Message() << density.x << "x" << density.y << " dpi");
        // Has to come before the document is opened, because the stored places are turned into
        // pixels while the windows are built.
        TQMView::OverrideResolution(&density);
        Open(sample);
        // Scrolled down and a little to the right, then saved: the saved places are what the
        // screen showed.
        Editor().ScrollBy(30, 25);
        // The scrolling has to be finished before the save, which takes both the scroll position
        // and the places from the windows.
        qmtest::Settle();
        const wxString first = folder_ / "first.mcx";
        ASSERT_TRUE(Document().OnSaveDocument(first));
        Open(first);
        // The reference is taken after the first save, not from the sample. A place such as 1201
        // is no whole pixel at 72 dpi, so the first trip may round it, but from then on the
        // numbers must stand still.
        const std::vector<Place> opened = Places();
        const int top = Editor().TopLine();
        const int left = Editor().HorizontalOffset();
        // The editor's top line counts from 1, so scrolling 25 lines down makes it 26. Read after
        // reopening, the value also shows that the file carried the scroll position.
        EXPECT_EQ(26, top);
        const wxString second = folder_ / "second.mcx";
        ASSERT_TRUE(Document().OnSaveDocument(second));
        Open(second);
        // The whole lists are compared, ids included, which is possible only because the page is
        // at the same scroll position both times.
        EXPECT_EQ(opened, Places());
        EXPECT_EQ(top, Editor().TopLine());
        EXPECT_EQ(left, Editor().HorizontalOffset());
        if (density.x == 96 && density.y == 96) qmtest::SaveScreenshot(ChildFrame(), "document-windows-reopened-scrolled");

        // Saved again unchanged, the file holds the same numbers.
        auto a = ReadModel(first);
        auto b = ReadModel(second);
        // Stops the test when the counts differ, since the loop uses one count to index both
        // lists.
        ASSERT_EQ(a->Diagrams->Count(), b->Diagrams->Count());
        for (int n = 0; n < a->Diagrams->Count(); ++n) {
            const DiagDataObj& x = (*a->Diagrams)[n];
            const DiagDataObj& y = (*b->Diagrams)[n];
            EXPECT_EQ((PlaceRect{x.WinXPos, x.WinYPos, x.WinWidth, x.WinHeight}),
                      (PlaceRect{y.WinXPos, y.WinYPos, y.WinWidth, y.WinHeight}));
        }
        ASSERT_EQ(a->Pictures->Count(), b->Pictures->Count());
        for (int n = 0; n < a->Pictures->Count(); ++n) {
            const PictureObj& x = (*a->Pictures)[n];
            const PictureObj& y = (*b->Pictures)[n];
            EXPECT_EQ((PlaceRect{x.WinXPos, x.WinYPos, x.WinWidth, x.WinHeight}),
                      (PlaceRect{y.WinXPos, y.WinYPos, y.WinWidth, y.WinHeight}));
            EXPECT_EQ(x.Data, y.Data);
        }
        EXPECT_EQ(a->ScrollPosY, b->ScrollPosY);
        EXPECT_EQ(a->ScrollPosX, b->ScrollPosX);
        EXPECT_EQ(a->ScrollLine, b->ScrollLine);
        // Closed while the resolution it was built with still holds, so no open window lives
        // through the change to the next one.
        CloseAll();
    }
}

TEST_F(DocumentWindows, EquationsWindowsRecordsComeBackUnchanged) {
    const wxString sample = folder_ / "sample.mcx";
    WriteSample(sample);
    Open(sample);
    const wxString saved = folder_ / "saved.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(saved));
    // The expected values are read from the sample file, not repeated here. Fields the sample
    // never set, such as the options and the font, are thereby compared with what reading gives
    // for them.
    auto before = ReadModel(sample);
    auto after = ReadModel(saved);
    ASSERT_EQ(2, after->EquationsWindows->Count());
    for (int n = 0; n < 2; ++n) {
        const EquationsObj& x = (*before->EquationsWindows)[n];
        const EquationsObj& y = (*after->EquationsWindows)[n];
        EXPECT_STREQ(x.Equations.c_str(), y.Equations.c_str());
        EXPECT_EQ((PlaceRect{x.WinXPos, x.WinYPos, x.WinWidth, x.WinHeight}),
                  (PlaceRect{y.WinXPos, y.WinYPos, y.WinWidth, y.WinHeight}));
        EXPECT_EQ(x.Options, y.Options);
        EXPECT_EQ(x.SelStart, y.SelStart);
        EXPECT_EQ(x.SelEnd, y.SelEnd);
        EXPECT_EQ(x.ScrollPosY, y.ScrollPosY);
        EXPECT_EQ(x.ScrollPosX, y.ScrollPosX);
        EXPECT_STREQ(x.Font.FaceName, y.Font.FaceName);
        EXPECT_EQ(x.Font.Size, y.Font.Size);
        EXPECT_EQ(x.Font.Style, y.Font.Style);
    }
    // Writing a document gathers records from the windows, and the windows must still be there
    // afterwards for the user to go on with.
    EXPECT_EQ(2u, Children<TQMEquationsControl>().size()) << "saved from the windows, not kept";
}

TEST_F(DocumentWindows, ANewDocumentHasItsActiveDefaultDiagramAndIsNotModified) {
    ASSERT_EQ(1, View()->DiagramWindowCount());
    // The active diagram and the keyboard focus are two different things: the diagram is active
    // for commands while the focus checked below stays in the function editor.
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    EXPECT_EQ(2001, diagram->GetId());
    EXPECT_TRUE(diagram->IsActive());
    // Making the default diagram is the program's doing, so it must not lead to a question about
    // saving.
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(&Editor(), wxWindow::FindFocus());
}

TEST_F(DocumentWindows, DiagramsReachTheStatusBarToolBarAndMenusOfTheProgram) {
    DiagramServices& services = GetDiagramServices();
    services.SetStatusText("X:1", 1);
    ASSERT_NE(nullptr, wxGetApp().StatusBar);
    EXPECT_EQ(wxString("X:1"), wxGetApp().StatusBar->GetStatusText(1));
    // The field is shared with the caret's line and column, so the test text is taken out again.
    services.SetStatusText("", 1);
    EXPECT_EQ(wxGetApp().Numberformat, services.NumberFormat());
    EXPECT_EQ(wxGetApp().IsZoomInToolChecked(), services.IsZoomInToolChecked());
    // The menus are attached to no window and nothing else would delete them, so the test owns
    // them.
    std::unique_ptr<wxMenu> plain(services.LoadDiagramMenu(false));
    std::unique_ptr<wxMenu> edit(services.LoadDiagramMenu(true));
    ASSERT_TRUE(plain && edit);
    // The command to copy tells the two menus apart: only the one loaded for editing has it.
    EXPECT_EQ(nullptr, plain->FindChildItem(wxID_COPY));
    EXPECT_NE(nullptr, edit->FindChildItem(wxID_COPY));
}

TEST_F(DocumentWindows, ANewDiagramOrAPictureThenCloseAsksToSave) {
    ScriptedDialogs dialogs;
    const struct {
        const char* what;
        std::function<void()> add;
    } cases[] = {
        {"new diagram command",
         [] {
             wxCommandEvent event(wxEVT_MENU, XRCID("CMD_NEWDIAGRAM"));
             // The event is offered to the view alone and does not travel on to the frame or the
             // program, so what happens is the view's own handling.
             View()->ProcessEventLocally(event);
         }},
        {"picture",
         [] {
             // Created with id 0, as AddPictureWindow gives it its number. The editor is the
             // parent and deletes the window, so the test does not.
             auto* picture = new TQMBitmapControl(&Editor(), 0, wxBitmap(Checkerboard(20, 10)),
                                                  wxPoint(30, 40), wxSize(20, 10));
             View()->AddPictureWindow(*picture);
         }},
    };
    // Counts over both cases, because the scripted dialogs collect their messages for the whole
    // test: 1 after the first case, 2 after the second.
    size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CloseAll();
        ASSERT_TRUE(Manager().CreateDocument(wxEmptyString, wxDOC_NEW));
        qmtest::Settle();
        // A clean start is needed here, or the modified flag checked below could come from making
        // the document and not from the added window.
        ASSERT_FALSE(Document().IsModified());
        c.add();
        qmtest::Settle();  // the posted renumbering runs
        EXPECT_TRUE(Document().IsModified()) << "renumbering keeps the change";
        dialogs.Answer(wxID_CANCEL);
        // With the answer Cancel the document refuses to close and stays open, so it still has to
        // be closed before the next round.
        EXPECT_FALSE(Document().Close()) << "closing asked and was cancelled";
        EXPECT_EQ(++asked, dialogs.Messages().size());
        CloseAll();
    }
}

TEST_F(DocumentWindows, ZoomAppliesToTheDocumentAndTheEditorAndMarksItModified) {
    // The zoom is a setting of the program and is not among those TearDown puts back, so the test
    // keeps it and restores it at its end.
    const int zoom = App().Zoom;
    ASSERT_NE(nullptr, View()->ActiveGraphControl());
    const wxSize before = View()->ActiveGraphControl()->GetSize();
    // The same value twice: the first round changes the zoom, the second sets what is already
    // there. The modified flag is cleared before each, so the second round shows that the command
    // alone sets it.
    for (int percent : {150, 150}) {
        App().Zoom = percent;
        Document().Modify(false);
        wxCommandEvent event(wxEVT_MENU, XRCID("ICM_ZOOM"));
        View()->ProcessEventLocally(event);
        EXPECT_EQ(150, Document().Zoom);
        EXPECT_FLOAT_EQ(1.5f, Editor().Zoom());
        EXPECT_TRUE(Document().IsModified()) << "also when the value did not change";
    }
    // The diagram scales with the text by the zoom the editor's font reached.
    const wxSize after = View()->ActiveGraphControl()->GetSize();
    // A pixel of tolerance allows for rounding to whole pixels. The reached scale can differ from
    // 1.5, since the font takes the size nearest to the one asked for.
    EXPECT_NEAR(before.x * Editor().AchievedScale(), after.x, 1.0);
    EXPECT_NEAR(before.y * Editor().AchievedScale(), after.y, 1.0);
    // Guards the two checks above: with a scale stuck at 1 they would pass for a diagram that had
    // not grown at all.
    EXPECT_GT(after.x, before.x);
    App().Zoom = zoom;
}

TEST_F(DocumentWindows, APanelCommandIsCheckedWhileItsWindowExistsEvenHidden) {
    // Asks the view as the menu would. Both parts are needed: the first tells whether a handler
    // set the check mark at all, the second what it set, so a command nobody answers counts as not
    // checked.
    const auto checked = [](const char* name) {
        wxUpdateUIEvent event(XRCID(name));
        View()->ProcessEventLocally(event);
        return event.GetSetChecked() && event.GetChecked();
    };
    EXPECT_FALSE(checked("ICM_SINGLEVALUE"));
    // A plain panel is enough, as the command looks for a child with this resource id and not for
    // a class. The frame owns it.
    auto* panel = new wxPanel(&ChildFrame(), XRCID("pnlEinzelwert"));
    panel->Hide();
    EXPECT_TRUE(checked("ICM_SINGLEVALUE"));
    EXPECT_FALSE(checked("ICM_SELECTFUNCTION"));
    EXPECT_FALSE(checked("ICM_INTERACTIVESOLVER"));
    // A window that is not a top-level one is deleted at once, so the next check needs no turn of
    // the event loop.
    panel->Destroy();
    EXPECT_FALSE(checked("ICM_SINGLEVALUE"));
}

TEST_F(DocumentWindows, CommandsFollowTheFocus) {
    // A command no handler answers counts as disabled here, even though the toolkit would leave
    // its menu item as it was. A true result therefore means that the view enabled it.
    const auto enabled = [](const char* name) {
        wxUpdateUIEvent event(XRCID(name));
        View()->ProcessEventLocally(event);
        return event.GetSetEnabled() && event.GetEnabled();
    };
    FocusOn(Editor());
    EXPECT_TRUE(enabled("CMD_NEWDIAGRAM"));
    EXPECT_TRUE(enabled("CMD_PAGEBREAK"));
    EXPECT_TRUE(enabled("ICM_EDITFONT"));
    EXPECT_TRUE(enabled("ICM_DELDIAG"));
    EXPECT_TRUE(enabled("CMD_NEWEQUATIONS"));
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    // With the focus in a diagram the commands for the text editor and for new windows are off,
    // while those for graphs take the active diagram as their target.
    FocusOn(*diagram);
    EXPECT_FALSE(enabled("CMD_NEWDIAGRAM"));
    EXPECT_FALSE(enabled("CMD_NEWEQUATIONS"));
    EXPECT_FALSE(enabled("ICM_EDITFONT"));
    EXPECT_TRUE(enabled("CMD_NEWGRAPH")) << "into the active diagram";
    EXPECT_TRUE(enabled("CMD_UPDATEGRAPH")) << "for the active diagram's current graph";

    // A page break always goes to the function editor.
    const int lines = Editor().LineCount();
    wxCommandEvent pageBreak(wxEVT_MENU, XRCID("CMD_PAGEBREAK"));
    View()->ProcessEventLocally(pageBreak);
    EXPECT_EQ(lines + 1, Editor().LineCount());

    // The font command does nothing without an editor in the focus.
    Document().Modify(false);
    wxCommandEvent font(wxEVT_MENU, XRCID("ICM_EDITFONT"));
    View()->ProcessEventLocally(font);
    EXPECT_FALSE(Document().IsModified());

    // The deleted diagram was the active one. Once the queued events have run, the command to
    // delete a diagram has nothing left to act on.
    diagram->Destroy();
    qmtest::Settle();
    EXPECT_FALSE(enabled("ICM_DELDIAG"));
}

TEST_F(DocumentWindows, AFontPlayedBackForTheFunctionEditorSurvivesSaveAndReopen) {
    // A recorder of the test's own, used only to build the command node that is then played. The
    // recorder the program uses is not touched.
    MyMacroRecorder recorder;
    recorder.StartRecording();
    // The two style bits are expected back as bold and italic. The three bytes of the colour
    // differ, so an exchange of red and blue would be noticed.
    const FontRec chosen{L"Liberation Serif", 17, 1 | 2, 0x123456};
    QMXmlNode* command = RecordFontCommand(recorder, 1000, chosen);
    ASSERT_NE(nullptr, command);
    FocusOn(Editor());
    // CMD_EDITFONT plays a recorded font and takes it from the event's client data. ICM_EDITFONT,
    // used in other tests, is the command that opens the dialog.
    wxCommandEvent event(wxEVT_MENU, XRCID("CMD_EDITFONT"));
    event.SetClientData(command);
    View()->ProcessEventLocally(event);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(17, Editor().GetFont().GetPointSize());

    const wxString path = folder_ / "font.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(path));
    Open(path);
    const wxFont font = Editor().GetFont();
    EXPECT_EQ(17, font.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, font.GetWeight());
    EXPECT_EQ(wxFONTSTYLE_ITALIC, font.GetStyle());
    EXPECT_EQ("Liberation Serif", font.GetFaceName());
    // The toolkit's font has no colour, so the colour can be checked only in the view's own
    // record, which came back from the file.
    EXPECT_STREQ(L"Liberation Serif", View()->editorFont.FaceName);
    EXPECT_EQ(0x123456u, View()->editorFont.Color);
}

TEST_F(DocumentWindows, DeletingAPictureRenumbersTheOthersFrom4001) {
    // Without the warning, the Delete key removes the picture with no question to answer. TearDown
    // restores the option.
    App().Options &= ~OptWarnDelete;
    std::vector<TQMBitmapControl*> pictures;
    for (int n = 0; n < 3; ++n) {
        auto* picture = new TQMBitmapControl(&Editor(), 0, wxBitmap(Checkerboard(20, 10)),
                                             wxPoint(30 + 40 * n, 300), wxSize(20, 10));
        View()->AddPictureWindow(*picture);
        pictures.push_back(picture);
    }
    EXPECT_EQ(4001, pictures[0]->GetId());
    EXPECT_EQ(4003, pictures[2]->GetId());
    // Adding the pictures was a change already. The flag is cleared so that the check at the end
    // speaks for the deletion alone.
    Document().Modify(false);
    FocusOn(*pictures[0]);
    ui.Key(WXK_DELETE);
    qmtest::Settle();
    // The list is taken anew because the first pointer in the old one leads to a deleted window.
    // The numbers close up: 4002 and 4003 become 4001 and 4002.
    const auto left = Children<TQMBitmapControl>();
    ASSERT_EQ(2u, left.size());
    EXPECT_EQ(4001, left[0]->GetId());
    EXPECT_EQ(4002, left[1]->GetId());
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(DocumentWindows, TheFontCommandAppliesTheFontEvenWhenCancelledAndRecordsIt) {
    ScriptedDialogs dialogs;
    // The dialog opens, its title is noted, and it returns as if the user had cancelled it.
    dialogs.CancelFontDialogs();
    // This is the program's own recorder, since the command writes to that one. The recording is
    // therefore ended at the foot of the test, or later tests would go on recording.
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    FocusOn(Editor());
    const wxString face = Editor().GetFont().GetFaceName();
    Document().Modify(false);
    wxCommandEvent event(wxEVT_MENU, XRCID("ICM_EDITFONT"));
    View()->ProcessEventLocally(event);
    ASSERT_EQ(1u, dialogs.FontDialogTitles().size());
    EXPECT_EQ("Function editor", dialogs.FontDialogTitles()[0]);
    EXPECT_EQ(face, Editor().GetFont().GetFaceName());
    EXPECT_TRUE(Document().IsModified()) << "the unchanged font was applied";
    EXPECT_STREQ(face.wc_str(), Document().EditorFont.FaceName);

    // The newest command is the last child of the root. If nothing was recorded there may be no
    // root, and the check below then fails cleanly where a direct access would crash.
    QMXmlNode* command = recorder.Macro().GetRoot() ? recorder.Macro().GetRoot()->GetLastChild() : nullptr;
    ASSERT_NE(nullptr, command);
    EXPECT_STREQ(L"CMD_EDITFONT", command->GetName().c_str());
    int window = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntAttribute(command->GetProperties(), L"window", window));
    EXPECT_EQ(1000, window);
    // Starts with a font of its own, and the recorded command is read over it.
    FontRec played{L"Arial", 12};
    ReadFontCommand(*command, played);
    EXPECT_STREQ(face.wc_str(), played.FaceName);
    recorder.FinishMacro(wxEmptyString);
}

// Numbering the windows anew (after a paste, a Cut or a delete) restarts the editor's undo list
// but keeps its modified flag, the only record of a change inside a diagram.
TEST_F(DocumentWindows, RenumberingKeepsAChangeMadeInADiagram) {
    ASSERT_NE(nullptr, View()->ActiveGraphControl());
    // The same message a diagram sends its parent when the user changes it. It is sent, not
    // posted, so the flags can be checked straight away.
    Icm::SendToParent(*View()->ActiveGraphControl(), Icm::SetModified());
    ASSERT_TRUE(Document().IsModified());
    // Posted, as the program does it after a change to the windows, so nothing has happened until
    // the queue has run.
    Icm::Post(Editor(), Icm::RenumberChildren());
    qmtest::Settle();
    EXPECT_TRUE(Editor().IsModified());
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(2001, View()->ActiveGraphControl()->GetId());
}

// Saving asks the function editor's modified flag to be cleared before the file is written; a
// write that then fails must not leave the document claiming to be saved.
TEST_F(DocumentWindows, GatheringTheWindowsKeepsTheDocumentModified) {
    // A change in a diagram marks only the function editor.
    ASSERT_NE(nullptr, View()->ActiveGraphControl());
    Icm::SendToParent(*View()->ActiveGraphControl(), Icm::SetModified());
    ASSERT_TRUE(Editor().IsModified());
    // The qualified call skips the document's override and reads the plain flag of the base class.
    // The override is true at this moment although that flag is not, because it takes the editor's
    // flag into account.
    ASSERT_FALSE(Document().wxDocument::IsModified());
    DiagDataPtArrObj diagrams;
    // Gathering clears the editor's flag, so the change has to be handed to the document first or
    // it would be forgotten. The two checks below look at both halves.
    View()->StoreViewState(diagrams);
    EXPECT_FALSE(Editor().IsModified());
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(1, diagrams.Count());
    // Gathering left records in the document while the windows still exist. They are removed, so
    // that the document does not hold the same windows twice.
    Document().Pictures->DeleteAll();
    Document().EquationsWindows->DeleteAll();
}

TEST_F(DocumentWindows, AReversedSelectionPutsTheCaretAtTheLineOfTheCurrentFunction) {
    // A start of -1 is expected to act like a reversed pair although it is smaller than 5. The
    // large numbers lie past the end of the text: one case has only its end there, the other both
    // ends.
    const struct {
        int32_t start, end;
        bool reversed;
    } cases[] = {{3, 17, false}, {17, 3, true}, {-1, 5, true}, {3, 1000000, false},
                 {999999, 1000000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        const wxString sample = folder_ / "selection.mcx";
        WriteSample(sample, c.start, c.end);
        Open(sample);
        unsigned start = 0, end = 0;
        Editor().GetSelection(start, end);
        const wxString status = wxGetApp().StatusBar->GetStatusText(1);
        if (!c.reversed) {
            // Positions past the text stop at its end.
            const unsigned length = Editor().GetTextLength();
            // Makes sure the case 3 to 17 lies inside the text and is not cut, so that it tests
            // something other than the cases with large numbers.
            ASSERT_GT(length, 17u);
            const unsigned wantStart = std::min(static_cast<unsigned>(c.start), length);
            EXPECT_EQ(wantStart, start);
            EXPECT_EQ(std::min(static_cast<unsigned>(c.end), length), end);
            // Lines count from 0 here but from 1 in the status bar, while columns count from 0 in
            // both. Position 3 in the first line is shown as "1,3".
            const int line = Editor().GetLineOfPosition(static_cast<int>(wantStart));
            EXPECT_EQ(wxString::Format("%d,%u", line + 1, wantStart - Editor().GetLineStart(line)), status)
                << "the status bar shows the caret's line and column";
            continue;
        }
        const int current = Document().Functions->Index();
        ASSERT_GT(current, 1) << "the list's current entry is one of the functions";
        EXPECT_EQ(start, end);
        EXPECT_EQ(Editor().GetLineStart(current - 1), start);
        EXPECT_EQ(wxString::Format("%d,0", current), status);
    }
}

TEST_F(DocumentWindows, AMetafileIsStoredAsItIsOrAsAnXpmPictureOnWhite) {
    // A metafile of 40 by 30 with one red square from 10 to 20 in each direction, so most of the
    // picture is left undrawn. That gives the bitmap form a background to check.
    EmfDC recorder(wxSize(40, 30));
    recorder.SetBrush(*wxRED_BRUSH);
    recorder.SetPen(*wxRED_PEN);
    recorder.DrawRectangle(10, 10, 10, 10);
    const EnhMetaFile metafile = recorder.Finish();
    ASSERT_FALSE(metafile.GetBits().empty());
    auto* window = new TQMMetafileControl(&Editor(), 0, metafile, wxPoint(20, 300));
    View()->AddPictureWindow(*window);
    const wxSize natural = window->GetOriginalSize();
    // One window is gathered twice, with the option off and on, so the difference in the record
    // comes from the option alone.
    for (bool asBitmap : {false, true}) {
        SCOPED_TRACE(asBitmap ? "as a bitmap" : "as it is");
        if (asBitmap) App().Options |= OptEmfFormat;
        else App().Options &= ~OptEmfFormat;
        DiagDataPtArrObj diagrams;
        View()->StoreViewState(diagrams);
        ASSERT_EQ(1, Document().Pictures->Count());
        const PictureObj& stored = (*Document().Pictures)[0];
        if (!asBitmap) {
            EXPECT_STREQ(L"EnhMetaFile", stored.Type.c_str());
            // The metafile's bytes have to come back unchanged, and the copy only brings both
            // sides to the same type for the comparison.
            EXPECT_EQ(metafile.GetBits(), std::vector<uint8_t>(stored.Data.begin(), stored.Data.end()));
        } else {
            EXPECT_STREQ(L"XPM", stored.Type.c_str());
            const wxImage image = PictureXpm::Decode(stored.Data.data(), stored.Data.size());
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(natural, image.GetSize());
            // The corner pixel lies clear of the square. Full red alone would also fit the red
            // brush, so it is the green value below that proves white.
            EXPECT_EQ(255, image.GetRed(1, 1));
            EXPECT_EQ(255, image.GetGreen(1, 1)) << "white where nothing was drawn";
        }
        // Emptied in each round, because the next one expects to find exactly one picture.
        Document().Pictures->DeleteAll();
        Document().EquationsWindows->DeleteAll();
    }
}

TEST_F(DocumentWindows, PicturesAreStoredAsXpmAndMetafilesKeepTheirBytesUnlessAskedOtherwise) {
    // A picture built from a packed bitmap comes back as an XPM picture of the same pixels.
    const wxImage image = Checkerboard(23, 11);
    // The window is twice as large as its picture, 46 by 22 against 23 by 11. The stored pixels
    // must be those of the picture, while the stored width is that of the window.
    auto* bitmap = new TQMBitmapControl(&Editor(), 0, wxBitmap(image), wxPoint(10, 200), wxSize(46, 22));
    View()->AddPictureWindow(*bitmap);
    DiagDataPtArrObj diagrams;
    View()->StoreViewState(diagrams);
    ASSERT_EQ(1, Document().Pictures->Count());
    const PictureObj& stored = (*Document().Pictures)[0];
    EXPECT_STREQ(L"XPM", stored.Type.c_str());
    const wxImage back = PictureXpm::Decode(stored.Data.data(), stored.Data.size());
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(0, memcmp(image.GetData(), back.GetData(), 23 * 11 * 3));
    EXPECT_EQ(46, stored.WinWidth);
    Document().Pictures->DeleteAll();
    Document().EquationsWindows->DeleteAll();
}

TEST_F(DocumentWindows, ADibPictureComesBackAsAnXpmPictureOfTheSamePixels) {
    const wxImage image = Checkerboard(13, 9);
    // Called with a null pointer, BuildPackedDib returns the number of bytes it needs. That sizes
    // the vector, and the second call fills it.
    std::vector<unsigned char> dib(BuildPackedDib(nullptr, wxBitmap(image)));
    ASSERT_FALSE(dib.empty());
    BuildPackedDib(dib.data(), wxBitmap(image));
    const wxString path = folder_ / "dib.mcx";
    ASSERT_NO_FATAL_FAILURE(WritePictureDocument(path, L"Dib", dib, {40, 50, 26, 18}));
    Open(path);
    ASSERT_EQ(1u, Children<TQMBitmapControl>().size());
    const wxString saved = folder_ / "dib-saved.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(saved));
    // Read from the saved file and not from the window, so the checks cover the conversion and the
    // writing together.
    auto back = ReadModel(saved);
    ASSERT_EQ(1, back->Pictures->Count());
    const PictureObj& picture = (*back->Pictures)[0];
    EXPECT_STREQ(L"XPM", picture.Type.c_str());
    const wxImage shown = PictureXpm::Decode(picture.Data.data(), picture.Data.size());
    ASSERT_TRUE(shown.IsOk());
    ASSERT_EQ(image.GetSize(), shown.GetSize());
    EXPECT_EQ(0, memcmp(image.GetData(), shown.GetData(), 13 * 9 * 3));
    EXPECT_EQ((PlaceRect{40, 50, 26, 18}),
              (PlaceRect{picture.WinXPos, picture.WinYPos, picture.WinWidth, picture.WinHeight}));
}

TEST_F(DocumentWindows, AnXpmPictureIsSavedWithTheBytesItWasOpenedWith) {
    // Written by hand, with a comment and colour keys our encoder would not choose: encoding the
    // bitmap again would give other bytes.
    const std::string xpm = "/* XPM */\nstatic const char *hand[] = {\n/* two colours */\n\"4 2 2 1\",\n"
                            "\"a c #FF0000\",\n\"b c #0000FF\",\n\"abab\",\n\"baba\"\n};\n";
    const std::vector<unsigned char> bytes(xpm.begin(), xpm.end());
    // The handmade text has to be a picture the decoder accepts. Otherwise the test would only
    // show that unreadable bytes are passed through.
    ASSERT_TRUE(PictureXpm::Decode(bytes.data(), bytes.size()).IsOk());
    const wxString path = folder_ / "hand.mcx";
    ASSERT_NO_FATAL_FAILURE(WritePictureDocument(path, L"XPM", bytes, {30, 40, 40, 20}));
    // Saved once with the bitmap never asked for and once after it was decoded. In both states the
    // original bytes have to be written, not a new encoding.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "after it was drawn" : "never drawn");
        Open(path);
        ASSERT_EQ(1u, Children<TQMBitmapControl>().size());
        // Valid for this round only: the document is closed at the end of the loop and takes the
        // window with it.
        TQMBitmapControl& picture = *Children<TQMBitmapControl>()[0];
        if (shown) {
            ASSERT_NE(nullptr, picture.GetBitmap());
            // The picture has 4 by 2 pixels although its window is 40 by 20, so the bitmap is not
            // scaled to the window.
            EXPECT_EQ(wxSize(4, 2), picture.GetBitmap()->GetSize());
        }
        const wxString saved = folder_ / "hand-saved.mcx";
        ASSERT_TRUE(Document().OnSaveDocument(saved));
        auto back = ReadModel(saved);
        ASSERT_EQ(1, back->Pictures->Count());
        EXPECT_STREQ(L"XPM", (*back->Pictures)[0].Type.c_str());
        EXPECT_EQ(bytes, (*back->Pictures)[0].Data);
        CloseAll();
    }
}

TEST_F(DocumentWindows, WhileAMacroPlaysDeletingNeverAsks) {
    // With the warning on, deletion would normally ask. Only the macro being played may keep the
    // question away here.
    App().Options |= OptWarnDelete;
    const wxString macro = folder_ / "macro.xml";
    {
        // Written in a block of its own, so that the stream is closed and the file complete before
        // the recorder loads it.
        std::ofstream out(macro.fn_str().data(), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<Quarvelmatix_Macro version=\"1.0\">\n  <CMD_DELWINDOW window=\"2001\"/>\n"
               "</Quarvelmatix_Macro>\n";
    }
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    ASSERT_TRUE(recorder.LoadMacro(macro));
    // Loading alone puts the recorder into the playing state, and that state is all the test needs
    // from the macro.
    ASSERT_TRUE(recorder.Playing());
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    ScriptedDialogs dialogs;  // any question fails the test
    Icm::Post(Editor(), Icm::DelWindow(), diagram);
    qmtest::Settle();
    EXPECT_EQ(0, View()->DiagramWindowCount());
    EXPECT_EQ(nullptr, View()->activeDiagram) << "the active diagram went with its window";
    EXPECT_TRUE(dialogs.Messages().empty());
    // The recorder is shared by the program. Left playing, it would suppress questions in later
    // tests.
    recorder.FinishMacro(wxEmptyString);
    EXPECT_FALSE(recorder.Playing());
}

}  // namespace

namespace {

TEST_F(DocumentWindows, ManyWindowsAreBuiltAtTheirPlacesWithTheExtentComputedOnce) {
    // What opening costs the editor apart from the windows: the same page with fewer of them.
    const wxString few = folder_ / "few.mcx";
    WriteManyWindows(few, 20);
    Open(few);
    const long long withFew = Editor().ExtentComputations();

    constexpr int Pairs = 200;
    const wxString many = folder_ / "many.mcx";
    WriteManyWindows(many, Pairs);
    Open(many);
    // Ten times the windows: the same computations, and a few more for the size events of the
    // new page, whose count is not fixed: each scroll bar the longer page makes appear narrows
    // the editor, and a loaded machine delivers the frame's layout in more steps (seen: up to 7
    // more). One computation per window would add hundreds.
    EXPECT_LE(Editor().ExtentComputations() - withFew, Pairs / 10)
        << "the extent is computed once per build, not per window";

    const std::vector<Place> places = Places();
    // Has to hold before the loop, which reads the second half of the list for the equations
    // windows.
    ASSERT_EQ(2u * Pairs, places.size());
    const PixelDensity density = View()->Resolution();
    const auto px = [&](int32_t v, bool x) { return WindowPlacement::ToPixels(v, x ? density.x : density.y); };
    for (int n = 0; n < Pairs; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ((Place{wxRect(px(20, true), px(30 * n, false), px(300, true), px(200, false)), 2001 + n}),
                  places[n]);
        EXPECT_EQ((Place{wxRect(px(400, true), px(30 * n + 7, false), px(150, true), px(40, false)), 3001 + n}),
                  places[Pairs + n]);
    }
    // The diagrams are the first children, so the last of them is at index 199 and carries the id
    // 2200.
    EXPECT_EQ(View()->ActiveGraphControl(), Editor().GetChildren()[Pairs - 1]) << "the last diagram is active";
    const auto diagrams = Children<TQMGraphControl>();
    // Every diagram is made in turn while building, so this checks that no earlier one was left
    // active as well.
    EXPECT_EQ(1, std::count_if(diagrams.begin(), diagrams.end(), [](TQMGraphControl* d) { return d->IsActive(); }));

    // The scroll bar reaches the lowest window: scrolled to its end, that window shows.
    const int range = Editor().GetScrollRange(wxVERTICAL);
    // The last diagram reaches lowest: at 96 dpi it starts at 5970 and its last pixel row is 6169,
    // while the last equations window ends before 6017.
    const int bottom = places[Pairs - 1].rect.GetBottom();
    EXPECT_GE(Editor().GetLineTop(range + 1), bottom) << "the extent covers every window";
    // The last position of the bar is its range less its thumb. Editor lines count from 1, so one
    // is added.
    Editor().ScrollToLine(range - Editor().GetScrollThumb(wxVERTICAL) + 1, false);
    qmtest::Settle();
    wxWindow* last = Editor().GetChildren()[Pairs - 1];
    EXPECT_TRUE(Editor().GetClientRect().Intersects(last->GetRect())) << "the lowest diagram can be scrolled to";
    qmtest::SaveScreenshot(ChildFrame(), "document-windows-many-scrolled-to-end");
}

// Dark pixels of the editor's screen inside the rectangle: a diagram's axes and grid.
int DarkPixels(const wxImage& image, const wxRect& rect) {
    // A window may hang over the edge of the view, and reading a pixel outside the image is an
    // error. A rectangle wholly outside becomes empty, the loops do not run, and the result is 0.
    const wxRect inside = rect.Intersect(wxRect(image.GetSize()));
    // A pixel counts when its three values add up to less than 300 of 765. Pure red, with 255,
    // counts as dark too, so a red frame adds to the number.
    int dark = 0;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300) ++dark;
    return dark;
}

// Counts clearly red pixels: strong red with weak green and blue, such as (200, 50, 50). Black and
// white both fail the test, which lets a red frame be told from axes and background.
int RedPixels(const wxImage& image, const wxRect& rect) {
    const wxRect inside = rect.Intersect(wxRect(image.GetSize()));
    int red = 0;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            if (image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100) ++red;
    return red;
}

TEST_F(DocumentWindows, WindowsBelowTheViewAppearWhenTheUserScrollsToThem) {
    constexpr int Pairs = 200;
    const wxString many = folder_ / "many.mcx";
    WriteManyWindows(many, Pairs);
    Open(many);
    wxWindow& first = *Editor().GetChildren()[0];
    wxWindow& last = *Editor().GetChildren()[Pairs - 1];
    ASSERT_GT(DarkPixels(qmtest::CaptureClient(Editor()), first.GetRect()), 100) << "the top diagram is drawn";
    // Kept from before the scrolling, as every window's movement is measured against it.
    const std::vector<Place> before = Places();

    // A click at the foot of the vertical scroll bar takes the page to its end. The page's bars
    // stand steady beside the text, right of its client area.
    const wxSize client = Editor().GetClientSize();
    // Four pixels right of the text area, so on the bar itself, and three above its lower end.
    const wxPoint foot(client.x + 4, client.y - 3);
    // The pointer comes from the text beside the bar and then moves onto it, so the bar sees it
    // arrive before the click, as with a user's hand.
    ui.MoveTo(Editor(), foot - wxPoint(20, 0));
    qmtest::Pump(100);
    ui.MoveTo(Editor(), foot);
    qmtest::Pump(300);
    ui.Click(Editor(), foot);
    // Waits for the result and not for a fixed time, since the scrolling follows the click at its
    // own pace.
    ASSERT_TRUE(qmtest::PumpUntil([&] { return Editor().GetClientRect().Intersects(last.GetRect()); }))
        << "the lowest diagram came into view " << last.GetRect().y << " " << Editor().GetScrollPos(wxVERTICAL) << " of " << Editor().GetScrollRange(wxVERTICAL) << " client " << client.x << "x" << client.y << " size " << Editor().GetSize().x;
    qmtest::Settle();
    // Every window moved with the page, those drawn before and those that were not alike.
    const std::vector<Place> after = Places();
    // The page moves up, so the distance is negative. It is taken from the first window and then
    // expected of each of the others.
    const int moved = after[0].rect.y - before[0].rect.y;
    EXPECT_LT(moved, 0);
    for (std::size_t n = 0; n < after.size(); ++n) {
        SCOPED_TRACE(n);
        wxRect expected = before[n].rect;
        expected.y += moved;
        EXPECT_EQ(expected, after[n].rect);
    }
    const wxImage screen = qmtest::CaptureClient(Editor());
    qmtest::SaveImage(screen, "scrolled-to-the-lowest-diagram");
    EXPECT_GT(DarkPixels(screen, last.GetRect()), 100) << "the lowest diagram is drawn";
    // The lowest diagram is the active one, framed in red, and lies over the diagram before it
    // as the page's order has it.
    const wxRect top(last.GetRect().x, last.GetRect().y, last.GetRect().width, 1);
    // Over half the top row has to be red, not all of it, which leaves room for pixels that
    // something else covers.
    EXPECT_GT(RedPixels(screen, top), top.width / 2) << "the lowest diagram's frame is on top";
    for (int n = Pairs; n < 2 * Pairs; ++n) {
        wxWindow& equations = *Editor().GetChildren()[n];
        // Only windows wholly in view are judged, since the text of one that is cut off may lie
        // outside the picture.
        if (!Editor().GetClientRect().Contains(equations.GetRect())) continue;
        SCOPED_TRACE(n);
        EXPECT_GT(DarkPixels(screen, equations.GetRect()), 20) << "an equations window in view is drawn";
    }
}

TEST_F(DocumentWindows, TabReachesTheNextWindowBelowTheView) {
    constexpr int Pairs = 200;
    const wxString many = folder_ / "many.mcx";
    WriteManyWindows(many, Pairs);
    Open(many);
    const wxRect view = Editor().GetClientRect();
    const wxWindowList& children = Editor().GetChildren();
    // The first child that the view does not show. Diagrams come first among the children and each
    // is lower than the last, so this is a diagram and the one before it is still in view.
    const auto below = std::find_if(children.begin(), children.end(),
                                    [&](wxWindow* child) { return !view.Intersects(child->GetRect()); });
    // Both checks come before the iterator is used: the end has no window, and the beginning has
    // no predecessor to start the Tab from.
    ASSERT_NE(children.end(), below);
    ASSERT_NE(children.begin(), below);
    wxWindow* lowestInView = *std::prev(below);
    lowestInView->SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == lowestInView; }));
    // The toolkit reports the window it was asked to focus before the focus arrives; the focus
    // event comes only when it did.
    bool focused = false;
    (*below)->Bind(wxEVT_SET_FOCUS, [&](wxFocusEvent& event) {
        focused = true;
        // Passed on, so the window still handles its focus as usual and the test only listens.
        event.Skip();
    });
    ui.Key(WXK_TAB);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return focused; })) << "the keyboard went to the diagram below the view";
    EXPECT_EQ(*below, wxWindow::FindFocus());
}

// In a build long enough that the bar has not moved since the last turn, the dialog is only
// given its input, not redrawn; its Cancel button must still stop the build.
TEST_F(DocumentWindows, TheBuildsCancelButtonStopsItWhileTheBarStandsStill) {
    // With no delay the dialog may show at the first step, so the test need not wait for it.
    TQMBerechnenDlg::SetShowDelay(std::chrono::milliseconds(0));
    bool clicked = false;
    bool going = true;
    int barAtCancel = -1;
    {
        // So many steps that the bar cannot move: at a millisecond or more for each, ten seconds
        // allow about 10000 of 1000000, one percent.
        WindowBuildProgress progress(&Main(), "Quarvelmatix", "Opening", 1000000);
        // The timer fires only when events are handled. The click therefore happens inside Step,
        // as a user's click would during a long build.
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxGenericProgressDialog* dialog = progress.Window();
            // Clicks once only, and not before the dialog is really on the screen, as the
            // simulated mouse needs a button to hit.
            if (clicked || !dialog || !dialog->IsShownOnScreen()) return;
            wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
            if (!cancel) return;
            clicked = true;
            wxUIActionSimulator sim;
            sim.MouseMove(cancel->GetScreenRect().GetPosition() + wxPoint(5, 5));
            sim.MouseClick();
        });
        timer.Start(50);
        // A limit of ten seconds, so that a button that does nothing makes the test fail and not
        // hang.
        const wxLongLong end = wxGetLocalTimeMillis() + 10000;
        while (going && wxGetLocalTimeMillis() < end) {
            going = progress.Step();
            wxMilliSleep(1);
        }
        timer.Stop();
        // Read while the progress object still exists, because its dialog goes with it at the end
        // of the block.
        if (progress.Window()) barAtCancel = progress.Window()->GetValue();
    }
    // Restored before the checks, since a failed ASSERT leaves the test at once and would pass the
    // zero delay on to later tests.
    TQMBerechnenDlg::SetShowDelay(TQMBerechnenDlg::DefaultShowDelay);
    ASSERT_TRUE(clicked) << "the dialog did not show";
    EXPECT_FALSE(going) << "the build went on after Cancel";
    EXPECT_EQ(0, barAtCancel) << "the bar moved, so the test did not reach the still bar";
}

// The opening progress of a document whose text takes long to lay out shows before the editor
// is filled: the program gives it no turn while a long line is laid out, so shown any later it
// would leave the user without a sign of life meanwhile. A short document shows none.
TEST_F(DocumentWindows, ALongFunctionTextShowsTheOpeningProgressBeforeTheEditorIsFilled) {
    // Sees each event of the program before its handlers do, for as long as the object lives, and
    // notes the state of the editor at the moment a progress dialog shows.
    struct ShownProgress : wxEventFilter {
        ShownProgress() { wxEvtHandler::AddFilter(this); }
        ~ShownProgress() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            auto* dialog = dynamic_cast<FrontProgressDialog*>(event.GetEventObject());
            // The same event is sent when a window is hidden, so the direction has to be checked
            // as well.
            if (event.GetEventType() == wxEVT_SHOW && dialog && static_cast<wxShowEvent&>(event).IsShown()) {
                ++shown;
                message = dialog->GetMessage();
                TQMView* view = View();
                // The view or its editor may not exist yet at that moment, which is noted as -1.
                // The test later demands at least 1, so a dialog shown that early would fail.
                editorLines = view && view->functionEditor ? view->functionEditor->LineCount() : -1;
                firstLine = view && view->functionEditor ? view->functionEditor->GetLineText(0).Length() : 0;
            }
            // Lets the event go on to its normal handling, so watching changes nothing.
            return Event_Skip;
        }
        int shown = 0;
        wxString message;
        int editorLines = -1;
        unsigned firstLine = 0;
    };
    const auto write = [this](const wxString& name, std::size_t length) {
        std::string line;
        while (line.size() + 11 < length) line += "X+SIN(X)*2-";
        // The pieces are 11 characters long and end in a minus, so a last X completes the sum. For
        // a length of 700000, 63636 pieces make 699996 characters and the X brings it to 699997.
        line += "X";
        const wxString path = folder_ / name;
        // Closed when the function returns, before the document is opened.
        wxFFile file(path, "wb");
        file.Write(wxString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n"
                            "<Functions count=\"1\"><Function1>" + line + "</Function1></Functions>\n"
                            "</Quarvelmatix_Document>\n"));
        return path;
    };
    const wxString longPath = write("long.mcx", 700000);
    const wxString shortPath = write("short.mcx", 2000);
    {
        ShownProgress progress;
        Open(longPath);
        // Exactly once: a dialog that was hidden and shown again during the same opening would
        // count twice.
        EXPECT_EQ(1, progress.shown);
        EXPECT_NE(wxNOT_FOUND, progress.message.Find("long.mcx")) << progress.message;
        EXPECT_GE(progress.editorLines, 1);
        EXPECT_EQ(0u, progress.firstLine) << "the progress showed after the text was laid out";
        EXPECT_GT(Editor().GetLineText(0).Length(), 690000u);
        EXPECT_EQ(&Editor(), wxWindow::FindFocus()) << "the progress kept the keyboard from the editor";
    }
    {
        // However slow the build, only the length of the text may bring the progress now.
        TQMBerechnenDlg::SetShowDelay(std::chrono::seconds(60));
        ShownProgress progress;
        Open(shortPath);
        // Restored before the check, so the minute's delay does not stay behind for other tests.
        TQMBerechnenDlg::SetShowDelay(TQMBerechnenDlg::DefaultShowDelay);
        EXPECT_EQ(0, progress.shown);
    }
}

// Reading a document and building its windows change it at every step, none of which is the
// user's: its tab shows no modified mark while it opens, and shows it for the first change.
TEST_F(DocumentWindows, AnOpeningDocumentShowsNoModifiedMark) {
    // Notes the label of the document's frame each time a progress dialog shows, which is the only
    // moment during the opening at which the test gets to look.
    struct TitleWhileBuilding : wxEventFilter {
        TitleWhileBuilding() { wxEvtHandler::AddFilter(this); }
        ~TitleWhileBuilding() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_SHOW && dynamic_cast<FrontProgressDialog*>(event.GetEventObject()) &&
                static_cast<wxShowEvent&>(event).IsShown() && View())
                titles.push_back(View()->GetFrame()->GetLabel());
            return Event_Skip;
        }
        std::vector<wxString> titles;
    };
    std::string line;
    while (line.size() < 700000) line += "X+SIN(X)*2-";
    line += "X";
    const wxString path = folder_ / "big.mcx";
    {
        wxFFile file(path, "wb");
        file.Write(wxString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n"
                            "<Functions count=\"1\"><Function1>" + line + "</Function1></Functions>\n"
                            "</Quarvelmatix_Document>\n"));
    }
    // The shared Open is not used, because it runs the queued events before it returns. This test
    // has to read the title between the two.
    CloseAll();
    TitleWhileBuilding building;
    ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
    // The document is open; the mark of its building is cleared once the events it queued ran.
    EXPECT_EQ("big.mcx", ChildFrame().GetTitle());
    qmtest::Settle();
    EXPECT_EQ("big.mcx", ChildFrame().GetTitle());
    EXPECT_FALSE(Document().IsModified());
    // Without any title noted, the loop below would pass and prove nothing.
    ASSERT_FALSE(building.titles.empty()) << "no progress of the opening";
    for (const wxString& title : building.titles) EXPECT_EQ("big.mcx", title);

    // The first change by the user, which has to set both the flag and the star in the title.
    wxCommandEvent newDiagram(wxEVT_MENU, XRCID("CMD_NEWDIAGRAM"));
    View()->ProcessEventLocally(newDiagram);
    qmtest::Settle();
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ("big.mcx*", ChildFrame().GetTitle());
}

// Any size a file holds: the editors get fonts of sizes the toolkit takes, without a complaint
// of the toolkit (a failed assertion fails the test).
TEST_F(DocumentWindows, ExtremeFontSizesOfAFileGiveEditorsFontsOfTheLargestSize) {
    const wxString path = folder_ / "fonts.mcx";
    {
        wxFFile file(path, "wb");
        // The two ends of the 32-bit range. The smallest value has no positive counterpart in 32
        // bits, so it is the hardest case for code that turns a negative size into a height.
        file.Write(wxString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quarvelmatix_Document version=\"5.31\">\n"
                            "<Editor><Font><Size>-2147483648</Size></Font></Editor>\n"
                            "<Equations1><WinWidth>300</WinWidth><WinHeight>80</WinHeight><Equations>a = 1</Equations>"
                            "<Font><Size>2147483647</Size></Font></Equations1>\n"
                            "</Quarvelmatix_Document>\n"));
    }
    Open(path);
    // A pixel height is matched by a point size, to a pixel.
    EXPECT_NEAR(MaxFontSize, Editor().GetFont().GetPixelSize().y, 1);
    const auto equations = Children<TQMEquationsControl>();
    ASSERT_EQ(1u, equations.size());
    // A positive size is in points, so the largest size can be expected exactly here.
    EXPECT_EQ(MaxFontSize, equations[0]->Pane()->GetFont().GetPointSize());
}

TEST_F(DocumentWindows, AFileWhoseRootIsAnotherElementIsRefusedAndLeftAsItWas) {
    // Three near misses: another root element of the same program around valid functions, the
    // right name in small letters, which is a different name in XML, and a page with an embedded
    // data section.
    const char* const files[] = {
        "<Quarvelmatix_Macro><Functions><Function1>x</Function1></Functions></Quarvelmatix_Macro>",
        ("<?xml version=\"1.0\"?>\n<quarvelmatix_document><Functions><Function1>f(x)=1</Function1></Functions>"
         "</quarvelmatix_document>\n"),
        "<html><body>Diagram1<![CDATA[AAAAAAAA8D8=]]></body></html>",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        const wxString path = folder_ / "renamed.mcx";
        {
            std::ofstream out(path.fn_str().data(), std::ios::binary);
            out << text;
        }
        CloseAll();
        ScriptedDialogs dialogs;
        // The refusal is shown to the user in spite of the silent flag, so the scripted dialogs
        // need an answer ready for it.
        dialogs.Answer(wxID_OK);
        EXPECT_EQ(nullptr, Manager().CreateDocument(path, wxDOC_SILENT));
        qmtest::Settle();
        EXPECT_EQ(0, OpenDocuments()) << "nothing was opened that a save could write over the file";
        ASSERT_EQ(1u, dialogs.Messages().size());
        EXPECT_NE(wxNOT_FOUND, dialogs.Messages()[0].Find("renamed.mcx")) << dialogs.Messages()[0];
        EXPECT_NE(wxNOT_FOUND, dialogs.Messages()[0].Find("not a Quarvelmatix document"));
        // The program ends as a user leaves it: every document closed.
        Manager().CloseDocuments(false);
        qmtest::Settle();
        // Compared after all is closed, so that a write made on closing would be caught too.
        EXPECT_EQ(text, FileBytes(path));
    }
}

}  // namespace
