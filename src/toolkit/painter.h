// The drawing context of a renderer, shared by the files that measure and
// draw widgets: the fonts, sizes and colours of the frame, the measuring and
// drawing of any widget (each kind's own work is in its kind_*.cpp file,
// found through kinds.h), text, and the small parts of the renderer's state
// that last from frame to frame (textures, dialogs, caret, focus, the entry
// being edited, an open list of options, what was presented).
// Internal to the toolkit; only the drawing files include it.
//
// Sections: Geometry and colour · State kept between frames · The painter
#pragma once

#include "toolkit/imgui_setup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/backend.h"
#include "toolkit/caret_clock.h"
#include "toolkit/dialog_stack.h"
#include "toolkit/fonts.h"
#include "toolkit/focus_pass.h"
#include "toolkit/internal.h"
#include "toolkit/render.h"
#include "toolkit/texture_cache.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

// --- Geometry and colour ---

inline ImU32 u32(RGBA c) { return IM_COL32(c.R, c.G, c.B, c.A); }
inline ImVec4 vec4(RGBA c) { return ImVec4(c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f); }
// The colour t of the way from a to b.
RGBA mix(RGBA a, RGBA b, float t);

// An area in pixels of the window.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    ImVec2 min() const { return ImVec2(x, y); }
    ImVec2 max() const { return ImVec2(x + w, y + h); }
};

// The text as it fits in the width: whole, or cut between characters and
// ended with "…" (cut says which).
std::string FitText(const ImFont* f, float px, const std::string& text, float width, bool* cut = nullptr);

// While the pointer rests on the area of a text that was cut, the whole
// text beside the pointer.
void TipWhenCut(bool cut, Rect r, const std::string& text);

// The theme's colours of the frame.
struct Colors {
    RGBA background, foreground, onPrimary, placeholder, disabled, inputBackground, inputBorder, primary, focus,
        hover, pressed, selection, hyperlink, header, menu, overlay, button, separator, scrollBar, shadow, error,
        warning, success, disabledButton;
};

inline bool isKind(const Widget& w, WidgetKind k) { return w.Kind() == k; }

// While alive, cuts what is drawn at the edges of an area, when `needed`:
// what does not fit a widget's area never reaches its neighbours.
class ClipTo {
public:
    ClipTo(bool needed, const Rect& r) : on_(needed) {
        if (on_) ImGui::PushClipRect(r.min(), r.max(), true);
    }
    ~ClipTo() {
        if (on_) ImGui::PopClipRect();
    }
    ClipTo(const ClipTo&) = delete;
    ClipTo& operator=(const ClipTo&) = delete;

private:
    bool on_;
};

// True when a size is larger than an area (by more than rounding).
inline bool exceeds(float w, float h, const Rect& r) { return w > r.w + 0.5f || h > r.h + 0.5f; }

// --- State kept between frames ---

// The entry being edited, as the frames see it.
struct EntryEditing {
    std::weak_ptr<Entry> active;      // edited in the last frame
    std::weak_ptr<Entry> refocus;     // let go of by a click that focused nothing else
    int heldFrames = 0;               // frames in a row whose input waited for an entry to start editing
    std::vector<char> limitedBuffer;  // edit buffer of an entry with a length limit
};

// The select whose list of options is open, the option the keys point at
// in it, and the keys of this frame that go to it.
struct OpenOptions {
    std::weak_ptr<Select> select;
    int highlight = -1;
    bool moved = false;
    std::vector<Key> keys;
};

// What was presented: the hash of the last frame's draw data and of the
// last one presented, and whether the next frame is presented whatever its
// hash (a texture was made, the window system lost the picture).
struct Presentation {
    std::uint64_t lastFrameHash = 0, presentedHash = 0;
    bool mustPresent = true;
};

// --- The painter ---

struct Painter {
    Backend& backend;
    TextureCache textures;
    DialogStack dialogs;
    CaretClock caret;
    EntryEditing editing;
    OpenOptions openList;
    Presentation presentation;
    std::vector<std::function<void()>> keyHandlers;  // this frame's keys, run after its other handlers
    unsigned frameNumber = 0;

    // The faces this frame has looked up (style, size), and whether their
    // atlas has been given its texture in it: a face is found once per frame
    // instead of through the font set's lock at every text.
    FontSet* fonts = nullptr;
    ImFont* faceCache[4][4] = {};
    bool faceNamed[4][4] = {};
    bool drawing = false;  // inside a frame (measuring alone makes no textures)

    // Per frame.
    const Theme* theme = nullptr;
    Variant variant = Variant::Light;
    Application* app = nullptr;
    float scale = 1;
    float textPx = 14, pad = 6, ipad = 7, frameH = 24, sepPx = 1, lineSpacing = 4;
    Colors c;
    FrameResult* out = nullptr;
    unsigned epoch = 0;
    FocusPass focus;

    explicit Painter(Backend& b) : backend(b), textures(b) {}

    float u(float units) const { return units * scale; }
    RGBA color(std::string_view name) const { return theme->Color(name, variant); }

    void defer(std::function<void()> fn) { out->deferred.push_back(std::move(fn)); }

    float tabBarHeight() const { return frameH + pad; }

    // Measuring and drawing any widget (painter.cpp), by its kind's work.
    Size measure(Widget& w, float availW);
    // The size of w as measured for this layout (any width: for widgets
    // whose size does not depend on it), measured now when it was not.
    Size measured(Widget& w, float availW);
    // Labels and texts that wrap take the width they are given; spacers the
    // width left over.
    static bool flexible(Widget& w);
    static std::vector<Widget*> visibleChildren(const std::vector<WidgetPtr>& all);
    void draw(Widget& w, Rect r);
    // An ImGui child area at r, without padding, that scrolls what is drawn
    // in it (end it with ImGui::EndChild whatever it gives); true when shown.
    bool beginScrollArea(const Widget& w, Rect r, int flags);
    // Scrolls the current area to an offset in units.
    void scrollTo(Position offset);

    // Text (painter_text.cpp).
    // The face closest to px (built on first use); text is drawn from it at
    // *drawPx.
    ImFont* font(TextStyle style, float px, float* drawPx);
    ImVec2 textSize(TextStyle style, float px, const std::string& s);
    // Splits text into lines no wider than width (word wrap, and at '\n').
    static void wrapLines(ImFont* f, float px, const std::string& s, float width,
                          std::vector<std::pair<const char*, const char*>>& lines);
    // Text on one line, or wrapped to availW.
    Size textBlock(TextStyle style, float px, const std::string& text, Wrapping wrap, float availW);
    // Lines of text aligned in r and centred vertically.
    // Draws the text in the area; true when it had to be cut (Truncate).
    bool drawLines(ImFont* f, float px, const std::string& text, Rect r, Align align, Wrapping wrap, ImU32 col);
    // Text in a font of any atlas: each face has a texture of its own.
    static void addText(ImDrawList* dl, const ImFont* f, float px, ImVec2 pos, ImU32 col, const char* begin,
                        const char* end = nullptr);

    // The focus on screen (focus_pass.cpp).
    // The part of r that a control shows (a button is as high as a line).
    Rect focusArea(Widget& w, Rect r);
    void drawFocusMark(Widget& w, Rect r);
    // After drawing w in r: its focus mark, and scrolling it into view.
    void focusAfterDraw(Widget& w, Rect r);

    // Dialogs (dialog_stack.cpp).
    void drawDialogs(Window& win, Size display);
    void drawDialog(const std::vector<std::shared_ptr<Dialog>>& stack, std::size_t level, Size display);

    // Style of the frame (frame_style.cpp).
    void applyStyle();
    void loadColors();
    // Sizes and colours of this frame from the theme and the screen's scale.
    void prepare(const Theme& th, Variant v, Application& a);

    // The frame (frame.cpp), as a sequence of the steps below it.
    FrameResult frame(Window& win, const Theme& th, Variant v, Application& a, const platform::CaretBlinking& blink,
                      bool mayHold);
    void beginFrame(const Theme& th, Variant v, Application& a);
    void startImGuiFrame();
    // Keys pressed this frame: an open list of options takes the keys that
    // move and choose in it; every other key goes, after the frame, to
    // HandleKey (see keyboard.h).
    void routeKeys(Window& win);
    void drawContent(Window& win, Size display);
    void finishInput(Window& win);
    void endImGuiFrame(FrameResult& result);
    void present(FrameResult& result, bool mayHold);
    void showCursor();
};

}  // namespace tidewell::toolkit::detail
