// Where the main window opens: inside the work area of a monitor, at most
// the size asked for, or where the user left it while that monitor is there.
#include "toolkit/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tidewell::toolkit {
namespace {

constexpr Size kWanted{1220, 760};
// Decorations as a desktop draws them at 100 % and at 150 %.
constexpr FrameExtents kFrame100{8, 31, 8, 8};
// Left, top, right and bottom extents in pixels, as the containment check below reads them: the
// top holds the title bar, so a window whose content starts at y 31 has its frame start at y 0.
constexpr FrameExtents kFrame150{11, 45, 11, 11};
// All zero, so the content rectangle is the whole window and centring works on the content alone.
constexpr FrameExtents kNoFrame{};

TEST(PlaceWindow, InsideTheWorkAreaAtMostTheSizeAskedFor) {
    // One situation: the monitors' work areas, an optional remembered placement, the frame, and
    // the exact result expected.
    struct Case {
        const char* name;
        std::vector<MonitorArea> monitors;
        std::optional<WindowPlacement> remembered;
        FrameExtents frame;
        PlacedWindow want;
    };
    // The work area comes first, then the scale; a 728-pixel height with the 100 % frame leaves
    // 728 − 31 − 8 = 689 for content.
    const MonitorArea laptop{{0, 0, 1366, 728}, 1};       // 1366 × 768 less a 40-pixel task bar
    const MonitorArea fullHD150{{0, 0, 1920, 1040}, 1.5};  // 1920 × 1080 at 150 %
    const MonitorArea fullHD{{0, 0, 1920, 1040}, 1};
    // A negative X places this monitor left of the primary one, so a remembered X of −1300 still
    // falls on an attached monitor.
    const MonitorArea leftOfIt{{-1366, 0, 1366, 728}, 1};
    const MonitorArea rightHiDPI{{1920, 0, 2560, 1400}, 1.5};
    // Centring counts the frame: on the laptop an 800 × 600 window is 816 × 639 outside, (1366 −
    // 1016) / 2 + 8 = 183 across, and (728 − 639) / 2 = 44.5 rounds down to 44, plus 31 gives 75.
    const std::vector<Case> cases = {
        {"small screen: the height shrinks to the room under the title bar", {laptop}, std::nullopt, kFrame100,
         {PixelRect{73, 31, 1220, 689}, 1220, 689, false, 1}},
        {"150 % on 1920 x 1080: the scaled height stops above the task bar", {fullHD150}, std::nullopt, kFrame150,
         {PixelRect{45, 45, 1830, 984}, 1830, 984, false, 1.5f}},
        {"large screen: the size asked for, centred", {MonitorArea{{0, 0, 2560, 1400}, 1}}, std::nullopt, kNoFrame,
         {PixelRect{670, 320, 1220, 760}, 1220, 760, false, 1}},
        {"panels on the left and at the top: the work area's origin counts",
         {MonitorArea{{60, 27, 1306, 741}, 1}}, std::nullopt, kNoFrame,
         {PixelRect{103, 27, 1220, 741}, 1220, 741, false, 1}},
        {"remembered on the primary monitor: as it was", {fullHD}, WindowPlacement{100, 80, {800, 600}, false},
         kFrame100, {PixelRect{100, 80, 800, 600}, 800, 600, false, 1}},
        {"remembered half past the right edge: moved back inside", {fullHD},
         WindowPlacement{1500, 80, {800, 600}, false}, kFrame100, {PixelRect{1112, 80, 800, 600}, 800, 600, false, 1}},
        {"remembered with the title bar above the top: moved down under it", {fullHD},
         WindowPlacement{300, 5, {800, 600}, false}, kFrame100, {PixelRect{300, 31, 800, 600}, 800, 600, false, 1}},
        {"remembered on a monitor no longer attached: centred on the primary one", {fullHD},
         WindowPlacement{-1500, 100, {800, 600}, false}, kFrame100,
         {PixelRect{560, 231, 800, 600}, 800, 600, false, 1}},
        {"remembered on the monitor left of the primary one: stays there", {fullHD, leftOfIt},
         WindowPlacement{-1300, 50, {800, 600}, false}, kNoFrame,
         {PixelRect{-1300, 50, 800, 600}, 800, 600, false, 1}},
        {"remembered on a second monitor at 150 %: its size in that monitor's pixels", {fullHD, rightHiDPI},
         WindowPlacement{2000, 100, {800, 600}, false}, kNoFrame,
         {PixelRect{2000, 100, 1200, 900}, 1200, 900, false, 1.5f}},
        {"remembered larger than this screen: as large as fits", {laptop},
         WindowPlacement{0, 0, {1600, 1000}, false}, kFrame100, {PixelRect{8, 31, 1350, 689}, 1350, 689, false, 1}},
        {"remembered at a few units: the smallest size restored", {fullHD}, WindowPlacement{10, 40, {10, 10}, false},
         kFrame100, {PixelRect{10, 40, 320, 240}, 320, 240, false, 1}},
        {"remembered maximised: its restored size, then maximised", {laptop},
         WindowPlacement{20, 40, {1000, 600}, true}, kFrame100, {PixelRect{20, 40, 1000, 600}, 1000, 600, true, 1}},
        {"maximised on a detached monitor: centred and maximised on the primary one", {laptop},
         WindowPlacement{3000, 40, {1000, 600}, true}, kFrame100,
         {PixelRect{183, 75, 1000, 600}, 1000, 600, true, 1}},
        {"no monitor known: the size asked for, where the window system puts it", {}, std::nullopt, kFrame100,
         {std::nullopt, 1220, 760, false, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same wanted size goes into every case, so only the monitors, the remembered
        // placement and the frame vary.
        const PlacedWindow got = PlaceWindow(kWanted, c.monitors, c.remembered, c.frame);
        EXPECT_EQ(got, c.want);
        // Wherever it opens, the window and its frame lie inside the work area
        // of one monitor.
        if (!got.Content) continue;
        bool inside = false;
        for (const auto& m : c.monitors) {
            const auto& w = m.WorkArea;
            // The outer rectangle is the content grown by the frame on each side; OR-ing across
            // monitors needs just one work area to hold it whole.
            inside |= got.Content->X - c.frame.Left >= w.X && got.Content->Y - c.frame.Top >= w.Y &&
                      got.Content->X + got.Content->Width + c.frame.Right <= w.X + w.Width &&
                      got.Content->Y + got.Content->Height + c.frame.Bottom <= w.Y + w.Height;
        }
        // Cases with no monitors skip this check, because their Content is empty.
        EXPECT_TRUE(inside);
    }
}

}  // namespace
}  // namespace tidewell::toolkit
