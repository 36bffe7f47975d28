// The drawing state of a renderer, shared by the files that measure and draw
// widgets: the fonts, sizes and colours of the frame and one member per job.
// Internal to the toolkit; only the drawing files include it.
#pragma once

#include "toolkit/imgui_setup.h"

#include <imgui_internal.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/backend.h"
#include "toolkit/canvas.h"
#include "toolkit/chart.h"
#include "toolkit/collection.h"
#include "toolkit/dialog.h"
#include "toolkit/fonts.h"
#include "toolkit/internal.h"
#include "toolkit/layout.h"
#include "toolkit/render.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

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

struct Painter {
    Backend& backend;
    ImGuiContext* ctx = nullptr;
    FontSet* fonts = nullptr;
    // The faces this frame has looked up (style, size), and whether their
    // atlas has been given its texture in it: a face is found once per frame
    // instead of through the font set's lock at every text.
    ImFont* faceCache[4][4] = {};
    bool faceNamed[4][4] = {};
    // The dialogs shown as ImGui's popups, bottom first. Held weakly: a dialog
    // freed and a new one made at the same address must not pass for the old.
    struct ShownDialog {
        std::weak_ptr<const Dialog> dialog;
        std::uint64_t serial = 0;  // names the popup uniquely
        bool opened = false;
    };
    std::vector<ShownDialog> shownDialogs;
    std::uint64_t popupSerial = 0;
    std::weak_ptr<Entry> activeEntry;
    // The select whose list of options is open, the option the keys point at
    // in it, and the keys of this frame that go to it.
    std::weak_ptr<Select> openList;
    int listHighlight = -1;
    bool listMoved = false;
    std::vector<Key> listKeys;
    std::vector<std::function<void()>> keyHandlers;  // this frame's keys, run after its other handlers
    std::vector<char> limitedBuffer;   // edit buffer of an entry with a length limit
    std::weak_ptr<Entry> refocusEntry;  // let go of by a click that focused nothing else
    int heldFrames = 0;                 // frames in a row whose input waited for an entry to start editing
    struct Texture {
        std::weak_ptr<const ImageData> image;
        std::uintptr_t id = 0;
    };
    std::unordered_map<const ImageData*, Texture> textures;
    // The texture of each font atlas drawn with, made on its first use.
    std::unordered_map<const ImFontAtlas*, std::uintptr_t> fontTextures;
    bool drawing = false;  // inside a frame (measuring alone makes no textures)
    // What was drawn: the hash of the last frame's draw data and of the last
    // one presented; a frame that made a texture is presented whatever its
    // hash (a texture name may be reused for other pixels).
    std::uint64_t lastFrameHash = 0, presentedHash = 0;
    bool mustPresent = true;
    // The caret's blinking: the entry being edited, since when its caret
    // blinks (the last edit, click or caret move), and the value its blink
    // clock was set to for the frame (ImGui changes it on an edit).
    ImGuiID caretEntry = 0;
    double caretSince = 0;
    float caretSet = 0;

    // Per frame.
    const Theme* theme = nullptr;
    Variant variant = Variant::Light;
    Application* app = nullptr;
    float scale = 1;
    float textPx = 14, pad = 6, ipad = 7, frameH = 24, sepPx = 1, lineSpacing = 4;
    Colors c;
    FrameResult* out = nullptr;
    unsigned epoch = 0;
    unsigned frameNumber = 0;
    // The keyboard focus: the window, the layer being drawn (0 the content,
    // n the n-th dialog) and the top one, the focused control, whether it is
    // marked, and the widgets down to it while it is to be scrolled into view.
    Window* window = nullptr;
    int layer = 0, topLayer = 0;
    const Widget* focusTarget = nullptr;
    bool markFocus = false;
    std::vector<const Widget*> focusPath;

    explicit Painter(Backend& b) : backend(b) {}

    float u(float units) const { return units * scale; }
    RGBA color(std::string_view name) const { return theme->Color(name, variant); }

    void defer(std::function<void()> fn) { out->deferred.push_back(std::move(fn)); }

    float tabBarHeight() const { return frameH + pad; }

    struct EntryCallback {
        Entry* entry;
        bool caretToEnd = false;  // editing starts with the caret after the text
    };

    // --- Measuring (measure.cpp)
    // The face closest to px (built on first use); text is drawn from it at
    // *drawPx.
    ImFont* font(TextStyle style, float px, float* drawPx);
    ImVec2 textSize(TextStyle style, float px, const std::string& s);
    // Splits text into lines no wider than width (word wrap, and at '\n').
    static void wrapLines(ImFont* f, float px, const std::string& s, float width,
                          std::vector<std::pair<const char*, const char*>>& lines);
    Size measure(Widget& w, float availW);
    // The size of w as measured for this layout (any width: for widgets
    // whose size does not depend on it), measured now when it was not.
    Size measured(Widget& w, float availW);
    // Labels and texts that wrap take the width they are given; spacers the
    // width left over.
    static bool flexible(Widget& w);
    // Text on one line, or wrapped to availW.
    Size textBlock(TextStyle style, float px, const std::string& text, Wrapping wrap, float availW);
    static std::vector<Widget*> visibleChildren(const std::vector<WidgetPtr>& all);
    // Widths of the children of a horizontal box in availW: fixed children
    // keep their natural width, wrapping labels share what is left, spacers
    // take the rest.
    std::vector<float> hboxWidths(const std::vector<Widget*>& kids, float availW, float gap);
    float gridCellWidth(const Grid& g, const std::vector<Widget*>& kids, float availW, float gap);
    Size natural(Widget& w, float availW);
    std::vector<Widget*> centerChildren(Border& b);
    std::vector<float> gridColumns(const Grid& g, const std::vector<Widget*>& kids, float availW);
    void insets(const Padded& p, float& t, float& b, float& l, float& r) const;

    // --- Text: labels, canvas text, links (draw_text.cpp)
    ImU32 importanceColor(Importance i) const;
    // Lines of text aligned in r and centred vertically.
    void drawLines(ImFont* f, float px, const std::string& text, Rect r, Align align, Wrapping wrap, ImU32 col);
    void drawLabel(Label& l, Rect r);
    void drawText(CanvasText& t, Rect r);
    void drawLink(Hyperlink& h, Rect r);

    // --- Shapes, gradients, images and icons (draw_canvas.cpp)
    void drawRect(Rectangle& rc, Rect r);
    void drawLinear(LinearGradient& g, Rect r);
    // A fan of triangles from the centre (start colour) to a circle through
    // the farthest corner (end colour), clipped to the area.
    void drawRadial(RadialGradient& g, Rect r);
    std::uintptr_t texture(const std::shared_ptr<const ImageData>& img);
    // Makes the atlas's texture for this renderer (once) and names it in the
    // atlas; the atlas's pixels are let go of once the back-end has them.
    void fontTexture(ImFontAtlas& atlas);
    // Text in a font of any atlas: each face has a texture of its own.
    static void addText(ImDrawList* dl, const ImFont* f, float px, ImVec2 pos, ImU32 col, const char* begin,
                        const char* end = nullptr);
    void purgeTextures();
    void drawImage(Image& im, Rect r);
    // Vector drawings of the icons a theme leaves to the toolkit.
    void drawIcon(const std::string& name, ImVec2 p, float s, ImU32 col);

    // --- The chart: axes, series, legend and the hover readout (draw_chart.cpp)
    void drawChart(Chart& ch, Rect r);

    // --- Buttons, selects, radio groups, checks, entries (draw_controls.cpp)
    void drawButton(Button& b, Rect r);
    void drawSelect(Select& s, Rect r);
    void drawRadio(RadioGroup& g, Rect r);
    void drawCheck(Check& ch, Rect r);
    static int entryCallback(ImGuiInputTextCallbackData* d);
    void drawEntry(Entry& e, Rect r);

    // --- Any widget, and the containers (draw_layouts.cpp)
    void draw(Widget& w, Rect r);
    // Whether a line of widgets holds a hanging box (see Box::SetHanging).
    static bool holdsHanging(const std::vector<Widget*>& line);
    // The part of a cell that a widget of one line gets in a line of widgets
    // holding a hanging box: the first frame height, level with the entry.
    Rect lineCell(Widget& w, Rect cell, bool hanging);
    void drawBox(Box& b, Rect r);
    void drawGrid(Grid& g, Rect r);
    void drawForm(Form& f, Rect r);
    void drawBorder(Border& b, Rect r);
    void drawScroll(Scroll& s, Rect r);
    // An ImGui child area at r, without padding, that scrolls what is drawn
    // in it (end it with ImGui::EndChild whatever it gives); true when shown.
    bool beginScrollArea(const Widget& w, Rect r, int flags);
    // Scrolls the current area to an offset in units.
    void scrollTo(Position offset);
    void drawTabs(Tabs& t, Rect r);

    // --- The virtual list and table (draw_collections.cpp)
    // The height of a list row: the template's height plus inner padding.
    float listRowHeight(List& l);
    void drawList(List& l, Rect r);
    Size tableCellSize(Table& t);
    void drawTable(Table& t, Rect r);

    // --- Dialogs (draw_dialogs.cpp)
    void drawDialogs(Window& win, Size display);
    void drawDialog(const std::vector<std::shared_ptr<Dialog>>& stack, std::size_t level, Size display);

    // --- The focus mark and focus by pointer (draw_focus.cpp)
    // A click or press on a control of the top layer focuses it, unmarked.
    void pointed(Widget& w);
    // The part of r that a control shows (a button is as high as a line).
    Rect focusArea(Widget& w, Rect r);
    void drawFocusMark(Widget& w, Rect r);
    // After drawing w in r: its focus mark, and scrolling it into view.
    void focusAfterDraw(Widget& w, Rect r);

    // --- Keys, style and the frame (frame.cpp)
    // Keys pressed this frame: a focused entry's hook first, then the dialog
    // (Enter, Escape), then the window's handler. Keys that edit a focused
    // entry stay with it.
    void dispatchKeys(Window& win);
    void applyStyle();
    void loadColors();
    // Sizes and colours of this frame from the theme and the screen's scale.
    void prepare(const Theme& th, Variant v, Application& a);
    FrameResult frame(Window& win, const Theme& th, Variant v, Application& a, const platform::CaretBlinking& blink,
                      bool mayHold);
    // Shows or hides the caret of the entry being edited by the desktop's
    // blinking; gives the seconds until it next changes (< 0: never).
    double blinkCaret(const platform::CaretBlinking& blink, bool beforeDrawing);
};

}  // namespace tidewell::toolkit::detail
