// Painting of a diagram window (part of TQMGraphControl): the content is rendered into a
// bitmap only when it changed; every paint shows the damaged parts of that bitmap with the
// marker layer (markers, focus frame) and the base's layer (handles) applied over it.

#include "diagram/DiagramMetrics.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/TQMGraphControl.h"
#include "platform/gui/ManyChildren.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/region.h>

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace {

bool screenAntialiasing = true;

}  // namespace

void TQMGraphControl::SetScreenAntialiasing(bool on) { screenAntialiasing = on; }

void TQMGraphControl::ToggleShape(const InvertLayer::Shape& shape) {
    if (!shapeTarget_) return;
    shapeTarget_->Toggle(shape);
    if (shapeTarget_ == &markerLayer_ && GetHandle())
        RefreshRect(InvertLayer::Bounds(shape), false);
}

void TQMGraphControl::WithOverlayPainter(const std::function<void(DCPainter&)>& fn) {
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    InvertLayer* previous = shapeTarget_;
    shapeTarget_ = &markerLayer_;
    {
        DCPainter painter(
            dc, [this](const InvertLayer::Shape& s) { ToggleShape(s); }, &paintCache_);
        fn(painter);
    }
    shapeTarget_ = previous;
}

void TQMGraphControl::InvalidateContent() {
    backgroundValid_ = false;
    InvalidateGraphs();
}

void TQMGraphControl::ReleaseContent() {
    content_ = wxBitmap();
    background_ = wxBitmap();
    backgroundValid_ = false;
    contentValid_ = false;
}

void TQMGraphControl::InvalidateGraphs() {
    contentValid_ = false;
    if (GetHandle()) Refresh(false);
}

void TQMGraphControl::DrawContentOn(DCPainter& dc, bool scaled, const wxSize& size) {
    if (!IsShown()) return;
    const MarkerState kept = KeepMarkers();
    if (scaled) {
        // A picture looks like the window: laid out in the window's proportions, with the
        // window's pens and text sizes.
        const PaintSize picture{size.x, size.y};
        picturePage_ = PicturePageFor(picture, SecondDiagramOn()).page;
        ::ComputePictureMetrics(dc, Diagram1, Diagram2, SecondDiagramOn(), picture);
    } else {
        ComputeLayoutMetrics(dc, 0, 0);
    }
    if (stage_ != Stage::OverBackground) {
        if (!LayoutValid) {
            for (QMDiagObj* d : {&Diagram1, &Diagram2}) {
                d->TraceMarker.Hide(dc);
                d->RefMarker.Hide(dc);
            }
        }
        const bool active = Active;
        if (scaled) Active = false;
        DrawWindowFrame(dc, true, scaled);
        Active = active;
        // The filled frame covers whatever was drawn before it.
        if (shapeTarget_ && shapeTarget_ != &markerLayer_) shapeTarget_->Clear();
        if (!LayoutValid || scaled) {
            RecalculateLayout(dc, scaled);
            if (scaled) RestoreMarkers(kept);
        }
    }
    CalculateDiagrams(dc, false, scaled);
    if (stage_ != Stage::Background) DrawSelection(dc);
    if (scaled) {
        picturePage_ = {0, 0};
        RestoreScreenLayout(kept);
    }
}

void TQMGraphControl::DrawSelection(DCPainter& dc) {
    if (!Selected) return;
    dc.SetFont(LegendFont);
    SelectGraphNumber(DiagData.AkGraph, dc);
    dc.SetNullFont();
    DrawDiagramFocusFrame(dc);
    dc.SetUserScale(1.0, 1.0);
    // The handles stay in the base's layer on the screen; pictures get none.
}

void TQMGraphControl::DrawContent(wxDC& dc, bool scaled, const wxSize& size) {
    DCPainter painter(dc);
    if (scaled) painter.MeasureAsOnScreen(PicturePageFor({size.x, size.y}, SecondDiagramOn()).pixelsPerUnit);
    DrawContentOn(painter, scaled, size);
}

namespace {

void PrepareScreenDC(wxMemoryDC& dc) {
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(screenAntialiasing ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
}

// Dashes in a row (a marker line) lie in one strip: one rectangle for the row costs one
// trip through an image instead of one per dash. Pixels between the dashes are left as
// they are, so the merged rectangles apply the same changes.
constexpr int DashGap = 64;

// Rectangles of one column (vertical) or one row that follow each other closely become one.
std::vector<wxRect> MergeRuns(std::vector<wxRect> rects, bool vertical) {
    const auto key = [vertical](const wxRect& r) {
        return vertical ? std::make_tuple(r.x, r.width, r.y, r.height)
                        : std::make_tuple(r.y, r.height, r.x, r.width);
    };
    std::sort(rects.begin(), rects.end(),
              [&](const wxRect& a, const wxRect& b) { return key(a) < key(b); });
    std::vector<wxRect> merged;
    for (const wxRect& r : rects) {
        if (!merged.empty()) {
            wxRect& last = merged.back();
            const bool sameStrip = vertical ? last.x == r.x && last.width == r.width
                                            : last.y == r.y && last.height == r.height;
            const int gap = vertical ? r.y - last.GetBottom() : r.x - last.GetRight();
            if (sameStrip && gap <= DashGap) {
                last.Union(r);
                continue;
            }
        }
        merged.push_back(r);
    }
    return merged;
}

wxRegion ShapedRegion(std::initializer_list<const InvertLayer*> layers) {
    std::vector<wxRect> bounds;
    for (const InvertLayer* layer : layers)
        for (const InvertLayer::Shape& shape : layer->Shapes())
            bounds.push_back(InvertLayer::Bounds(shape));
    wxRegion region;
    for (const wxRect& r : MergeRuns(MergeRuns(std::move(bounds), true), false)) region.Union(r);
    return region;
}

}  // namespace

// Window frame, layout, plot backgrounds, axes and texts: kept until the layout or the
// appearance changes.
void TQMGraphControl::RenderBackground(wxBitmap& target, const wxSize& size) {
    if (!target.IsOk() || target.GetSize() != size) target = wxBitmap(size, 24);
    wxMemoryDC dc(target);
    PrepareScreenDC(dc);
    // The filled window frame covers the whole bitmap; a hidden window draws nothing.
    if (!IsShown()) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
    InvertLayer ignored;
    shapeTarget_ = &ignored;
    stage_ = Stage::Background;
    {
        DCPainter painter(
            dc, [this](const InvertLayer::Shape& s) { ToggleShape(s); }, &paintCache_);
        DrawContentOn(painter, false, size);
    }
    stage_ = Stage::All;
    shapeTarget_ = nullptr;
    backgroundOk_ = lastPassOk_;
    backgroundValid_ = true;
}

void TQMGraphControl::RenderContent(const wxSize& size) {
    deferReport_ = true;
    const bool overKept =
        backgroundValid_ && LayoutValid && content_.IsOk() && content_.GetSize() == size;
    if (!overKept) {
        // Frame and axes change: drawn where they are shown, which saves a full-bitmap copy.
        RenderBackground(content_, size);
        backgroundKept_ = false;
    } else if (!backgroundKept_ || !background_.IsOk() || background_.GetSize() != size) {
        // Graphs change over a frame that stays: it is kept from now on.
        RenderBackground(background_, size);
        backgroundKept_ = true;
    }
    wxMemoryDC dc(content_);
    PrepareScreenDC(dc);
    if (overKept) dc.DrawBitmap(background_, 0, 0);
    InvertLayer fresh;
    shapeTarget_ = &fresh;
    stage_ = Stage::OverBackground;
    {
        DCPainter painter(
            dc, [this](const InvertLayer::Shape& s) { ToggleShape(s); }, &paintCache_);
        DrawContentOn(painter, false, size);
    }
    stage_ = Stage::All;
    shapeTarget_ = nullptr;
    deferReport_ = false;
    ReportCalculation(backgroundOk_ && lastPassOk_);
    markerLayer_ = fresh;
    contentValid_ = true;
    ++contentRenderings_;
}

void TQMGraphControl::RenderAreas(wxDC& dc, const std::vector<wxRect>& areas) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (!contentValid_ || !content_.IsOk() || content_.GetSize() != size) RenderContent(size);
    // Only the pixels under layer shapes go through an image; the region's rectangles are
    // disjoint, so each pixel is changed once.
    const wxRegion shaped = ShapedRegion({&markerLayer_, &GetInvertLayer()});
    for (const wxRect& area : areas) {
        const wxRect part = area.Intersect(wxRect(size));
        if (part.IsEmpty()) continue;
        if (part == wxRect(size))
            dc.DrawBitmap(content_, 0, 0);
        else
            dc.DrawBitmap(content_.GetSubBitmap(part), part.GetPosition());
        wxRegion touched(shaped);
        touched.Intersect(part);
        for (wxRegionIterator it(touched); it; ++it) {
            const wxRect r = it.GetRect();
            wxImage image = content_.GetSubBitmap(r).ConvertToImage();
            markerLayer_.Apply(image, r.GetPosition());
            GetInvertLayer().Apply(image, r.GetPosition());
            dc.DrawBitmap(wxBitmap(image), r.GetPosition());
        }
    }
}

void TQMGraphControl::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Under other page windows: nothing would show, and the rendered content of every window
    // in a pile would be kept for nothing. It is rendered again when uncovered.
    if (IsHiddenBySiblings(*this, GetUpdateRegion())) {
        ReleaseContent();
        return;
    }
    std::vector<wxRect> areas;
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) areas.push_back(it.GetRect());
    if (areas.empty()) areas.push_back(wxRect(GetClientSize()));
    RenderAreas(dc, areas);
}

void TQMGraphControl::OnSize(wxSizeEvent& event) {
    event.Skip();
    InvalidateLayout();
}
