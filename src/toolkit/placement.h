// Where the main window opens: inside the work area of a monitor (the
// desktop less its task bars and docks), no larger than the size the
// program asks for, or where and as large as the user left it in an earlier
// run. The arithmetic alone, without a window system, so that every case
// can be tried.
#pragma once

#include <optional>
#include <span>

#include "toolkit/types.h"

namespace tidewell::toolkit {

// The window as the user left it: where its content area was on the desktop
// (desktop pixels), how large it was before any maximising (units), and
// whether it was maximised.
struct WindowPlacement {
    int X = 0;
    int Y = 0;
    Size Content;
    bool Maximised = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A rectangle of the desktop in pixels.
struct PixelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A monitor: its work area and its content scale (pixels per unit).
struct MonitorArea {
    PixelRect WorkArea;
    float Scale = 1;
};

// The window system's decoration around the content area, in pixels.
struct FrameExtents {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Where to open the window: the content area's position and size in pixels
// (no position when there is no monitor to place it on), and whether to
// maximise it once shown.
struct PlacedWindow {
    std::optional<PixelRect> Content;
    int Width = 0, Height = 0;  // pixels; also without a position
    bool Maximised = false;
    float Scale = 1;            // of the monitor it opens on
    friend bool operator==(const PlacedWindow&, const PlacedWindow&) = default;
};

// The smallest content area a remembered size is restored at, in units.
inline constexpr Size kSmallestRestoredSize{320, 240};

// Places a window whose content area asks for `wanted` units. monitors[0]
// is the primary one. Without a remembered placement the window opens
// centred in the primary monitor's work area, at `wanted` or smaller so that
// it fits with its frame. A remembered one opens at its size (never below
// kSmallestRestoredSize, never beyond the work area) on the monitor it
// overlaps most, moved just enough to lie inside that monitor's work area;
// when it overlaps no monitor now attached, its position is dropped and the
// window opens centred on the primary monitor at the remembered size.
PlacedWindow PlaceWindow(Size wanted, std::span<const MonitorArea> monitors,
                         const std::optional<WindowPlacement>& remembered, FrameExtents frame);

}  // namespace tidewell::toolkit
