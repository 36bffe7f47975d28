// The main window's opening place and size (placement.h).
#include "toolkit/placement.h"

#include <algorithm>
#include <cmath>

namespace tidewell::toolkit {

namespace {

int pixels(float units, float scale) { return static_cast<int>(std::lround(units * scale)); }

// The area two rectangles share, in square pixels.
long long overlap(const PixelRect& a, const PixelRect& b) {
    long long w = std::min(a.X + a.Width, b.X + b.Width) - std::max(a.X, b.X);
    long long h = std::min(a.Y + a.Height, b.Y + b.Height) - std::max(a.Y, b.Y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

PlacedWindow PlaceWindow(Size wanted, std::span<const MonitorArea> monitors,
                         const std::optional<WindowPlacement>& remembered, FrameExtents frame) {
    Size units = wanted;
    if (remembered) {
        units.Width = std::max(remembered->Content.Width, kSmallestRestoredSize.Width);
        units.Height = std::max(remembered->Content.Height, kSmallestRestoredSize.Height);
    }
    PlacedWindow placed;
    placed.Maximised = remembered && remembered->Maximised;
    if (monitors.empty()) {
        placed.Width = pixels(units.Width, 1);
        placed.Height = pixels(units.Height, 1);
        return placed;
    }

    // The monitor the remembered window overlaps most, measured at that
    // monitor's scale; none when it lies off every monitor now attached.
    const MonitorArea* on = nullptr;
    if (remembered) {
        long long best = 0;
        for (const auto& m : monitors) {
            PixelRect was{remembered->X, remembered->Y, pixels(units.Width, m.Scale), pixels(units.Height, m.Scale)};
            if (long long shared = overlap(was, m.WorkArea); shared > best) {
                best = shared;
                on = &m;
            }
        }
    }
    const MonitorArea& monitor = on ? *on : monitors.front();
    const PixelRect& work = monitor.WorkArea;
    placed.Scale = monitor.Scale;

    // The room for the content area once the frame is around it.
    const int roomW = std::max(1, work.Width - frame.Left - frame.Right);
    const int roomH = std::max(1, work.Height - frame.Top - frame.Bottom);
    placed.Width = std::clamp(pixels(units.Width, monitor.Scale), 1, roomW);
    placed.Height = std::clamp(pixels(units.Height, monitor.Scale), 1, roomH);

    const int left = work.X + frame.Left, top = work.Y + frame.Top;
    PixelRect content{left + (roomW - placed.Width) / 2, top + (roomH - placed.Height) / 2, placed.Width,
                      placed.Height};
    if (on) {
        content.X = std::clamp(remembered->X, left, left + roomW - placed.Width);
        content.Y = std::clamp(remembered->Y, top, top + roomH - placed.Height);
    }
    placed.Content = content;
    return placed;
}

}  // namespace tidewell::toolkit
