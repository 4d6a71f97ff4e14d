#pragma once

#include "controls/ResizeableEvents.h"
#include "controls/wxResizeableControl.h"
#include "tests/gui_support/GuiTest.h"

#include <map>
#include <utility>
#include <vector>

// A page that counts the notifications its windows post, by type and window id.
class PageTest : public qmtest::GuiTest {
protected:
    void SetUp() override
    {
        qmtest::GuiTest::SetUp();
        for (const auto& type : {wxEVT_RESIZEABLE_CREATED, wxEVT_RESIZEABLE_MOVED,
                                 wxEVT_RESIZEABLE_RESIZED, wxEVT_RESIZEABLE_DESTROYED})
            Page().Bind(type, [this](wxCommandEvent& e) {
                ++notes[{e.GetEventType(), e.GetId()}];
            });
    }

    int Notes(wxEventType type, int id) { return notes[{type, id}]; }

    // The handles are drawn over the content: the top-left square differs from the middle.
    static bool ShowsHandles(wxWindow& window)
    {
        const wxImage image = qmtest::CaptureClient(window);
        return image.GetRed(4, 4) != image.GetRed(30, 30);
    }

    std::map<std::pair<wxEventType, int>, int> notes;
};

// The red of a Grey window's content and of its inverted pixels.
constexpr int Content = 200;
constexpr int Inverted = 255 - Content;

// A window with a flat light grey content and an optional aspect ratio.
template <class Base>
class Grey : public Base {
public:
    Grey(wxWindow* parent, int id, const wxRect& r, float ratio = 0.0f)
        : Base(parent, id, r.GetPosition(), r.GetSize(), wxWANTS_CHARS), m_ratio(ratio)
    {
        this->SetBackgroundColour(wxColour(Content, Content, Content));
    }
    double GetAspectRatio() override { return m_ratio; }

private:
    float m_ratio;
};
