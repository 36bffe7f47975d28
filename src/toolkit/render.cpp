// The drawing module: measures the widget tree, gives every widget its area
// and draws it with Dear ImGui, then the dialog on top. User actions seen
// during the frame are queued and run after it (FrameResult::deferred).
//
// Sections: fonts, colours and metrics, measuring, drawing of each kind,
// virtual collections, dialogs, keys, the frame.
#include "toolkit/imgui_setup.h"

#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <unordered_map>

#include "toolkit/app.h"
#include "toolkit/backend.h"
#include "toolkit/canvas.h"
#include "toolkit/collection.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/layout.h"
#include "toolkit/render.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

// Reports a failed ImGui check on standard error and ends the process at once, so that a broken
// invariant inside ImGui is never run past; the message carries the expression, source file and
// line that ImGui hands over.
void ImGuiAssertFailed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "ImGui assertion failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
}

namespace {

// --- Fonts ------------------------------------------------------------------

// Basic Latin, Latin-1, Latin Extended-A, Greek, General Punctuation and a few
// symbols (€, ™, arrows, minus, ≤ ≥).
const ImWchar glyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x2000, 0x206F, 0x20AC, 0x20AC,
                               0x2122, 0x2122, 0x2190, 0x2193, 0x2212, 0x2212, 0x2264, 0x2265, 0};

// The theme's text size and 0.85×, 1.5× and 2× of it.
constexpr float sizeFactors[4] = {1.0f, 0.85f, 1.5f, 2.0f};

// One rasterised font set: a single atlas holding the four styles (plain, bold, italic, bold
// italic) at the four sizes of sizeFactors, and the pixel height of each size, which font()
// compares against to find the closest face.
struct FontSet {
    std::unique_ptr<ImFontAtlas> atlas;
    // Indexed as [styleIndex][size index]; every pointer is owned by the atlas above and lives
    // exactly as long as it does.
    ImFont* fonts[4][4] = {};  // [style][size]
    // The rounded pixel height of each of the four sizes, e.g. 14, 12, 21 and 28 for a 14 px text
    // size.
    float px[4] = {};
};

// Maps a style to 0..3: plain 0, bold 1, italic 2, bold italic 3; this same order is used when the
// faces of a FontKey are filled and when a FontSet is built.
int styleIndex(TextStyle s) { return (s.Bold ? 1 : 0) + (s.Italic ? 2 : 0); }

// The four faces of a theme (the default theme's where it has none) and the
// text size in hundredths of a pixel: what makes one font set.
struct FontKey {
    // Views of the face data in the same 0..3 style order as styleIndex; the views are never
    // copied into owned storage, so the bytes must outlive every key.
    std::string_view faces[4];
    // The text size times 100, rounded, so that sizes compare as integers: 14.0 px becomes 1400,
    // 13.996 px also becomes 1400.
    int px100 = 0;
    // Orders keys for the std::map: faces by the address of their data and then by size, so two
    // faces count as the same only when they are the same bytes in memory, not equal bytes at
    // different addresses.
    bool operator<(const FontKey& o) const {
        for (int i = 0; i < 4; ++i)
            if (faces[i].data() != o.faces[i].data()) return faces[i].data() < o.faces[i].data();
        return px100 < o.px100;
    }
};

// Builds the cache key for a theme at a text size: each of the four styles asks the theme for its
// face, and a style the theme leaves empty falls back to the default theme's face for that style.
FontKey fontKey(const Theme& theme, float textPx) {
    FontKey key;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i is bold and bit 1 italic, so i runs through the styles in the same order as
        // styleIndex.
        TextStyle style{(i & 1) != 0, (i & 2) != 0};
        key.faces[i] = theme.Font(style);
        if (key.faces[i].empty()) key.faces[i] = DefaultTheme()->Font(style);
    }
    key.px100 = static_cast<int>(std::lround(textPx * 100));
    return key;
}

// How many font sets this process has built in all, and how many of them were built on
// PrepareFonts workers; FontBuilds reports both.
std::atomic<int> fontSetsBuilt{0}, fontSetsBuiltOnWorkers{0};

// ImGui contexts that renderers have made and not destroyed yet. ImGui's
// allocator counts into the current context, so no font set is built on a
// worker while there is one.
std::atomic<int> liveContexts{0};

// Rasterises the four faces at the four sizes into one atlas. Touches nothing
// but the new atlas, so it may run on any thread while no ImGui context exists.
void buildFontSet(const FontKey& key, FontSet& set) {
    // Recovers the text size from the key rather than taking it as a float, so every build for one
    // key rasterises at exactly the same size.
    float textPx = static_cast<float>(key.px100) / 100;
    set.atlas = std::make_unique<ImFontAtlas>();
    // The atlas rasterises through FreeType with light hinting, not ImGui's default builder.
    set.atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    set.atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // Only as tall as the glyphs need: less to convert and upload.
    set.atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    // For each size index, the pixel height is the text size times its factor, rounded: at 14 px,
    // 0.85 gives 11.9, rounded to 12.
    for (int size = 0; size < 4; ++size) {
        set.px[size] = std::round(textPx * sizeFactors[size]);
        for (int style = 0; style < 4; ++style) {
            ImFontConfig cfg;
            // The atlas only points at the face bytes; without this flag it would try to free
            // memory it does not own when destroyed.
            cfg.FontDataOwnedByAtlas = false;  // the faces are embedded, never freed
            // Gives each face a label with its style and size indices, cut to ImFontConfig's fixed
            // name buffer by snprintf.
            std::snprintf(cfg.Name, sizeof(cfg.Name), "DejaVu %d/%d", style, size);
            // Every face is added with the same glyph ranges; the const_cast is needed only
            // because ImGui's signature takes a non-const pointer.
            set.fonts[style][size] = set.atlas->AddFontFromMemoryTTF(
                const_cast<char*>(key.faces[style].data()), static_cast<int>(key.faces[style].size()),
                set.px[size], &cfg, glyphRanges);
        }
    }
    // A failed build leaves no usable fonts, and nothing can be drawn or measured without them, so
    // the process stops rather than carry on.
    if (!set.atlas->Build()) {
        std::fprintf(stderr, "the built-in fonts cannot be rasterised\n");
        std::abort();
    }
    // Counted only after a successful build, so the count matches the sets that exist.
    ++fontSetsBuilt;
}

// Font sets are kept for the life of the process: building one rasterises
// thousands of glyphs, and tests make many applications one after another.
// Each set is ready once its build (on the thread that first needed it, or
// on a worker started by PrepareFonts) has finished.
struct FontEntry {
    // Written only by its build task; readers reach it only after waiting on `built`.
    FontSet set;
    std::shared_future<void> built;  // destroyed first: waits for a running build
};

// Held only while the map is looked up or changed, never while a set is being built, so a slow
// build does not block lookups of other sets.
std::mutex fontMu;  // guards fontCache (the sets themselves are written only by their build)
// A function-local static, so the map is created on first use and not subject to the order in
// which globals of different files are initialised.
std::map<FontKey, std::unique_ptr<FontEntry>>& fontCache() {
    static std::map<FontKey, std::unique_ptr<FontEntry>> cache;
    return cache;
}

// Returns the font set for a theme and text size, building it on the calling thread when no one
// has asked for it yet and waiting when another thread or a worker is still building it.
FontSet& fontSetFor(const Theme& theme, float textPx) {
    FontKey key = fontKey(theme, textPx);
    std::packaged_task<void()> build;
    FontEntry* entry;
    std::shared_future<void> built;
    {
        std::lock_guard lock(fontMu);
        // operator[] inserts an empty slot for a new key; the slot is filled at once below, so
        // another thread that finds it also finds its future.
        auto& slot = fontCache()[key];
        if (!slot) {
            slot = std::make_unique<FontEntry>();
            // The task captures the entry's address, which stays put because the map holds the
            // entry through a unique_ptr and entries are never erased.
            build = std::packaged_task<void()>([key, e = slot.get()] { buildFontSet(key, e->set); });
            // The shared future is stored before the lock is released, so any later caller that
            // finds this slot can wait on the same build.
            slot->built = build.get_future().share();
        }
        entry = slot.get();
        built = entry->built;
    }
    // Only the caller that created the slot holds a valid task; it runs the build here, outside
    // the lock.
    if (build.valid()) build();
    // Everyone, the builder included, waits until the set is complete before handing out a
    // reference to it.
    built.wait();
    return entry->set;
}

// Waits for the builds running on workers (before an ImGui context is made).
void waitForFontBuilds() {
    // The futures are copied out under the lock and waited on after it is released, because a
    // build on a worker never takes the lock but a waiter holding it would stall every other
    // lookup.
    std::vector<std::shared_future<void>> running;
    {
        std::lock_guard lock(fontMu);
        // Waiting on every entry also covers sets that are already built: their futures are ready
        // and return at once.
        for (auto& [key, entry] : fontCache()) running.push_back(entry->built);
    }
    for (auto& f : running) f.wait();
}

// --- Colours and metrics ------------------------------------------------------

ImU32 u32(RGBA c) { return IM_COL32(c.R, c.G, c.B, c.A); }
// Converts 0..255 channels to the 0..1 floats ImGui's style colours use: 255 becomes 1.0, 128
// about 0.502.
ImVec4 vec4(RGBA c) { return ImVec4(c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f); }
// Linear blend of each channel, rounded to the nearest integer: mixing 0 and 200 with t 0.15 gives
// 30, so t 0 is a and t 1 is b.
RGBA mix(RGBA a, RGBA b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return RGBA{m(a.R, b.R), m(a.G, b.G), m(a.B, b.B), m(a.A, b.A)};
}

// An area in screen pixels: top-left corner and size, with min and max giving the two corners
// ImGui calls take.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    ImVec2 min() const { return ImVec2(x, y); }
    ImVec2 max() const { return ImVec2(x + w, y + h); }
};

// The theme's colours for this frame, read once per frame by loadColors so that drawing does not
// look up colours by name per widget.
struct Colors {
    RGBA background, foreground, onPrimary, placeholder, disabled, inputBackground, inputBorder, primary, focus,
        hover, pressed, selection, hyperlink, header, menu, overlay, button, separator, scrollBar, shadow, error,
        warning, success, disabledButton;
};

// Shorthand for comparing a widget's kind, used where a layout treats spacers and labels
// differently.
bool isKind(const Widget& w, WidgetKind k) { return w.Kind() == k; }

}  // namespace

// --- The renderer -------------------------------------------------------------

struct Renderer::Impl {
    // Creates and destroys textures, starts each frame and presents it; ImGui's setup and shutdown
    // on the window system go through it too.
    Backend& backend;
    // This renderer's own ImGui context; Frame and the destructor make it current first, since
    // more than one renderer may exist.
    ImGuiContext* ctx = nullptr;
    // The font set in use; null until the first frame, so that frame installs the atlas and tells
    // the backend the fonts changed.
    FontSet* fonts = nullptr;
    // The dialog shown as the open popup. Held weakly: a dialog freed and a new
    // one made at the same address must not pass for the old one.
    std::weak_ptr<const Dialog> openPopup;
    // True while a popup for a dialog has been opened and not closed; drawDialog compares it with
    // the window's current dialog each frame.
    bool popupShown = false;
    // Part of the popup's ImGui ID, raised whenever a different dialog opens, so a new dialog with
    // the same title is still a new popup.
    std::uint64_t popupSerial = 0;  // names each opened popup uniquely
    // The open dialog's buttons, made when it opens (making them in every
    // frame would count as a change and keep the loop awake).
    std::shared_ptr<Button> confirmButton, dismissButton;
    // The entry active in the frame just drawn; the next frame's key dispatch reads it before it
    // is cleared and set again during drawing.
    std::weak_ptr<Entry> activeEntry;
    // A backend texture made for one image, with a weak reference telling whether that image still
    // exists.
    struct Texture {
        std::weak_ptr<const ImageData> image;
        std::uintptr_t id = 0;
    };
    // Keyed by the image's address; when an image is freed and another is made at the same
    // address, the expired weak pointer tells them apart.
    std::unordered_map<const ImageData*, Texture> textures;

    // Per frame.
    const Theme* theme = nullptr;
    // Light or dark, passed to the theme with each colour name.
    Variant variant = Variant::Light;
    Application* app = nullptr;
    // Pixels per unit of the screen, never below 0.5; every size from the theme is multiplied by
    // it through u().
    float scale = 1;
    // Pixel sizes of this frame, all derived from the theme by prepare(); the defaults apply only
    // before the first prepare.
    float textPx = 14, pad = 6, ipad = 7, frameH = 24, sepPx = 1, lineSpacing = 4;
    Colors c;
    // The result of the frame being drawn; set at the start of frame() and cleared at its end, so
    // defer() works only during a frame.
    FrameResult* out = nullptr;
    // The layout epoch of this frame; a widget's cached size is reused only when it was measured
    // under the same epoch.
    unsigned epoch = 0;
    // Raised once per frame; stored with each drawn widget so that code reading the drawn area can
    // tell whether it is current.
    unsigned frameNumber = 0;

    explicit Impl(Backend& b) : backend(b) {}

    // Converts theme units to pixels: at scale 1.5, 10 units are 15 px.
    float u(float units) const { return units * scale; }
    RGBA color(std::string_view name) const { return theme->Color(name, variant); }

    // Queues an action to run after the frame, so user code never changes the widget tree while it
    // is being walked and drawn.
    void defer(std::function<void()> fn) { out->deferred.push_back(std::move(fn)); }

    // Picks the rasterised size closest to px and returns that face; text is still drawn at px
    // itself, scaled from the chosen face. With sizes 14, 12, 21, 28 a request for 13 ties between
    // 14 and 12 and the first, 14, wins because the test is strict.
    ImFont* font(TextStyle style, float px, float* drawPx) const {
        int best = 0;
        float bestDiff = FLT_MAX;
        for (int i = 0; i < 4; ++i) {
            float d = std::fabs(fonts->px[i] - px);
            if (d < bestDiff) {
                bestDiff = d;
                best = i;
            }
        }
        *drawPx = px;
        return fonts->fonts[styleIndex(style)][best];
    }

    // The size of a single line of text in pixels: width rounded up to a whole pixel, height at
    // least one line, and an empty string one line high with no width.
    ImVec2 textSize(TextStyle style, float px, const std::string& s) const {
        float drawPx;
        ImFont* f = font(style, px, &drawPx);
        if (s.empty()) return ImVec2(0, drawPx);
        ImVec2 v = f->CalcTextSizeA(drawPx, FLT_MAX, 0, s.data(), s.data() + s.size());
        return ImVec2(std::ceil(v.x), std::max(v.y, drawPx));
    }

    // Splits text into lines no wider than width (word wrap, and at '\n').
    static void wrapLines(ImFont* f, float px, const std::string& s, float width,
                          std::vector<std::pair<const char*, const char*>>& lines) {
        // Pointers into s for each line are kept by the caller, so s must outlive the returned
        // pairs.
        const char* p = s.data();
        const char* end = s.data() + s.size();
        // An empty string still yields one empty line, so it takes one line of height rather than
        // none.
        if (p == end) {
            lines.emplace_back(p, p);
            return;
        }
        // The ratio between the drawing size and the face's own size, since ImGui measures wrap
        // positions at the face's native size.
        float fscale = px / f->FontSize;
        while (p < end) {
            // A width of zero or less turns off word wrapping; only newlines then break the text.
            const char* lineEnd = width > 0 ? f->CalcWordWrapPositionA(fscale, p, end, width) : end;
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            // A newline before the wrap position ends the line there; the newline itself is
            // skipped below, not drawn.
            if (nl && nl < lineEnd) lineEnd = nl;
            // When not even one word fits, the wrap position equals the start and the loop would
            // never advance; taking one UTF-8 character guarantees progress.
            if (lineEnd == p && p < end && *p != '\n') {
                // A word wider than the line: cut after one character.
                unsigned int ch;
                lineEnd = p + ImTextCharFromUtf8(&ch, p, end);
            }
            lines.emplace_back(p, lineEnd);
            p = lineEnd;
            // After a line, blanks are dropped so the next line does not start with the space it
            // was broken at, and one newline at most is consumed.
            while (p < end) {
                if (*p == ' ' || *p == '\t') {
                    ++p;
                } else if (*p == '\n') {
                    ++p;
                    // A newline at the very end adds an empty last line: "ab\n" gives "ab" and "",
                    // two lines high.
                    if (p == end) lines.emplace_back(p, p);
                    break;
                } else {
                    break;
                }
            }
        }
    }

    // --- Measuring ---------------------------------------------------------

    Size measure(Widget& w, float availW) {
        // Invisible widgets take no room; their cache is left untouched.
        if (!w.Visible()) return {};
        auto& cache = w.layoutCache;
        // The cache holds one width per widget: measuring again at the same width in the same
        // epoch returns it, any other width measures anew and replaces it.
        if (cache.epoch == epoch && cache.forWidth == availW) return cache.size;
        Size s = natural(w, availW);
        // The widget's minimum size is in units and is applied after its natural size, so a widget
        // is never smaller than it asks in either direction.
        Size m = w.MinSize();
        s.Width = std::max(s.Width, u(m.Width));
        s.Height = std::max(s.Height, u(m.Height));
        cache.epoch = epoch;
        cache.forWidth = availW;
        cache.size = s;
        return s;
    }

    // Wrapping labels take the width they are given and spacers the leftover; hboxWidths treats
    // both apart from fixed children.
    static bool flexible(Widget& w) {
        if (isKind(w, WidgetKind::Spacer)) return true;
        if (isKind(w, WidgetKind::Label)) return static_cast<Label&>(w).GetWrapping() == Wrapping::Word;
        return false;
    }

    // Drops null entries and hidden widgets, so layouts count gaps only between children that are
    // actually shown.
    static std::vector<Widget*> visibleChildren(const std::vector<WidgetPtr>& all) {
        std::vector<Widget*> v;
        v.reserve(all.size());
        for (const auto& c : all)
            if (c && c->Visible()) v.push_back(c.get());
        return v;
    }

    // Widths of the children of a horizontal box in availW: fixed children
    // keep their natural width, wrapping labels share what is left, spacers
    // take the rest.
    std::vector<float> hboxWidths(const std::vector<Widget*>& kids, float availW, float gap) {
        // Every slot starts at zero and is filled by one of the three cases below.
        std::vector<float> widths(kids.size(), 0);
        // One gap between each pair of children: three children with a gap of 6 take 12 px of
        // gaps.
        float fixed = gap * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
        int labels = 0, spacers = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            // A spacer starts at its minimum width, and its share of what is left is added at the
            // end.
            if (isKind(*kids[i], WidgetKind::Spacer)) {
                ++spacers;
                widths[i] = u(kids[i]->MinSize().Width);
                fixed += widths[i];
            } else if (flexible(*kids[i])) {
                ++labels;
            } else {
                // A fixed child is measured against the whole width, not the remainder, and keeps
                // its natural width.
                widths[i] = measure(*kids[i], availW).Width;
                fixed += widths[i];
            }
        }
        // An unbounded width, marked by values near FLT_MAX, stays unbounded instead of producing
        // a huge finite remainder.
        float rest = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - fixed);
        if (labels > 0) {
            // Wrapping labels split the remainder equally: 208 px left over among two labels gives
            // each up to 104 px.
            float share = rest >= FLT_MAX / 2 ? FLT_MAX : rest / static_cast<float>(labels);
            float used = 0;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                if (!isKind(*kids[i], WidgetKind::Spacer) && flexible(*kids[i])) {
                    // A label's share never falls below its own minimum width; the label may then
                    // come out narrower than its share, and whatever it leaves unused goes on to
                    // the spacers.
                    widths[i] = measure(*kids[i], std::max(share, u(kids[i]->MinSize().Width))).Width;
                    used += widths[i];
                }
            }
            // With an unbounded width nothing is left for spacers, so they keep their minimum;
            // otherwise they get what the labels left.
            rest = rest >= FLT_MAX / 2 ? 0 : std::max(0.0f, rest - used);
        } else if (rest >= FLT_MAX / 2) {
            rest = 0;
        }
        // Example: 300 px, gap 6, a 80 px button, a label and a spacer: fixed is 92, the label
        // gets up to 208 and takes 150, and the spacer gets the last 58, so the row fills 300 px.
        if (spacers > 0) {
            for (std::size_t i = 0; i < kids.size(); ++i)
                if (isKind(*kids[i], WidgetKind::Spacer)) widths[i] += rest / static_cast<float>(spacers);
        }
        return widths;
    }

    // The width of every column of a uniform grid: unbounded, the widest child's natural width;
    // bounded, the width left after gaps split evenly, e.g. 300 px, 3 columns, gap 6 gives 96 px.
    float gridCellWidth(const Grid& g, const std::vector<Widget*>& kids, float availW, float gap) {
        int cols = g.Columns();
        float widest = 0;
        // Every child is measured unbounded here, also when the result is then replaced by the
        // even share.
        for (auto* k : kids) widest = std::max(widest, measure(*k, FLT_MAX).Width);
        if (availW >= FLT_MAX / 2) return widest;
        float share = (availW - gap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
        return std::max(share, 0.0f);
    }

    // The natural size of each kind before the minimum size is applied, in pixels, for the width
    // availW; containers measure their children through measure(), so their sizes come from the
    // cache when possible.
    Size natural(Widget& w, float availW) {
        switch (w.Kind()) {
            case WidgetKind::Label: {
                auto& l = static_cast<Label&>(w);
                // A label that does not wrap is one line as wide as its text, whatever width it is
                // given.
                if (l.GetWrapping() == Wrapping::Off) {
                    ImVec2 t = textSize(l.Style(), textPx, l.Text());
                    return {t.x, t.y};
                }
                float drawPx;
                ImFont* f = font(l.Style(), textPx, &drawPx);
                float full = textSize(l.Style(), textPx, l.Text()).x;
                // Wrapping and truncating labels are measured the same way here: no wider than
                // their text and no wider than the width given.
                float width = std::min(full, availW);
                std::vector<std::pair<const char*, const char*>> lines;
                wrapLines(f, drawPx, l.Text(), width, lines);
                float widest = 0;
                for (auto& [b, e] : lines)
                    widest = std::max(widest, f->CalcTextSizeA(drawPx, FLT_MAX, 0, b, e).x);
                // The result is the widest line, never wider than the width, and one text height
                // per line: a text broken into three lines at 14 px is 42 px high.
                return {std::ceil(std::min(widest, width)), drawPx * static_cast<float>(lines.size())};
            }
            // Room for the text, an icon one text size square, a gap between them when both are
            // present, and 1.4 inner paddings at each side; e.g. text 50, icon 14, ipad 7 gives 50
            // + 14 + 4.2 + 19.6 = 87.8 px, always one frame high.
            case WidgetKind::Button: {
                auto& b = static_cast<Button&>(w);
                float tw = b.Text().empty() ? 0 : textSize({}, textPx, b.Text()).x;
                float iw = b.Icon().empty() ? 0 : textPx;
                float gap = (tw > 0 && iw > 0) ? ipad * 0.6f : 0;
                return {tw + iw + gap + 2 * ipad * 1.4f, frameH};
            }
            case WidgetKind::Entry: {
                auto& e = static_cast<Entry&>(w);
                float pw = textSize({}, textPx, e.Placeholder()).x;
                // Wide enough for the placeholder, and never narrower than four text sizes, with
                // inner padding on both sides.
                return {std::max(pw, textPx * 4) + 2 * ipad, frameH};
            }
            case WidgetKind::Select: {
                auto& s = static_cast<Select&>(w);
                float widest = textSize({}, textPx, s.Placeholder()).x;
                for (auto& o : s.Options()) widest = std::max(widest, textSize({}, textPx, o).x);
                // Fits the widest of the placeholder and every option, plus padding and one frame
                // height of room for the arrow.
                return {widest + 2 * ipad + frameH, frameH};
            }
            case WidgetKind::RadioGroup: {
                auto& g = static_cast<RadioGroup&>(w);
                float total = 0, widest = 0;
                for (auto& o : g.Options()) {
                    // Each option is a frame-high circle, a small gap and its text.
                    float iw = frameH + pad * 0.7f + textSize({}, textPx, o).x;
                    total += iw;
                    widest = std::max(widest, iw);
                }
                auto n = static_cast<float>(g.Options().size());
                // Options side by side are two paddings apart; stacked ones are one line spacing
                // apart. Three options stacked at 24 px with spacing 4 are 80 px high.
                if (g.Horizontal()) return {total + pad * 2 * std::max(0.0f, n - 1), frameH};
                return {widest, frameH * n + lineSpacing * std::max(0.0f, n - 1)};
            }
            case WidgetKind::Check: {
                auto& c = static_cast<Check&>(w);
                // The box is as wide as it is high; the gap and text are added only when there is
                // text.
                float tw = c.Text().empty() ? 0 : pad * 0.7f + textSize({}, textPx, c.Text()).x;
                return {frameH + tw, frameH};
            }
            case WidgetKind::Hyperlink: {
                auto& h = static_cast<Hyperlink&>(w);
                ImVec2 t = textSize(h.Style(), textPx, h.Text());
                return {t.x, t.y};
            }
            // A separator only asks for its thickness; the layout it is in stretches it along its
            // length.
            case WidgetKind::Separator: return {sepPx, sepPx};
            case WidgetKind::Spacer: return {};
            // Lists and tables scroll their rows, so they ask for no room of their own beyond
            // their minimum size.
            case WidgetKind::List:
            case WidgetKind::Table: return {};
            case WidgetKind::Text: {
                auto& t = static_cast<CanvasText&>(w);
                // A canvas text with its own size uses it, in units; otherwise the theme's text
                // size.
                float px = t.TextSize() > 0 ? u(t.TextSize()) : textPx;
                ImVec2 s = textSize(t.Style(), px, t.Text());
                return {s.x, s.y};
            }
            // Shapes and gradients fill whatever area they are given and ask for none.
            case WidgetKind::Rectangle:
            case WidgetKind::LinearGradient:
            case WidgetKind::RadialGradient: return {};
            case WidgetKind::Image: {
                auto& i = static_cast<Image&>(w);
                // Only an image shown at its original size asks for its pixel size, scaled to the
                // screen; other fills adapt to their area.
                if (i.Fill() == ImageFill::Original && i.Data())
                    return {u(static_cast<float>(i.Data()->Width)), u(static_cast<float>(i.Data()->Height))};
                return {};
            }
            case WidgetKind::Box: {
                auto& b = static_cast<Box&>(w);
                auto kids = visibleChildren(b.Objects());
                // The gap between children is the theme padding only for padded boxes.
                float gap = b.Padded() ? pad : 0;
                Size s;
                if (kids.empty()) return s;
                // A vertical box is as wide as its widest child and as high as all of them plus
                // the gaps.
                if (b.Vertical()) {
                    for (auto* k : kids) {
                        Size ks = measure(*k, availW);
                        s.Width = std::max(s.Width, ks.Width);
                        s.Height += ks.Height;
                    }
                    s.Height += gap * static_cast<float>(kids.size() - 1);
                    return s;
                }
                // A horizontal box shares its width the same way when drawn, so measuring and
                // drawing give each child the same width.
                auto widths = hboxWidths(kids, availW, gap);
                for (std::size_t i = 0; i < kids.size(); ++i) {
                    s.Width += widths[i];
                    // Each child's height is measured at the width it will get, since a wrapping
                    // label grows taller when narrower.
                    s.Height = std::max(s.Height, measure(*kids[i], widths[i]).Height);
                }
                s.Width += gap * static_cast<float>(kids.size() - 1);
                return s;
            }
            case WidgetKind::Grid: {
                auto& g = static_cast<Grid&>(w);
                auto kids = visibleChildren(g.Objects());
                if (kids.empty()) return {};
                // Children fill the grid row by row; the last row may be incomplete.
                int cols = g.Columns();
                auto colWidths = gridColumns(g, kids, availW);
                Size s;
                for (float cw : colWidths) s.Width += cw;
                s.Width += pad * static_cast<float>(cols - 1);
                // Rounds up: 7 children in 3 columns make 3 rows.
                int rows = static_cast<int>((kids.size() + cols - 1) / cols);
                for (int r = 0; r < rows; ++r) {
                    float rh = 0;
                    for (int c = 0; c < cols; ++c) {
                        std::size_t i = static_cast<std::size_t>(r * cols + c);
                        // A row is as tall as its tallest child measured at its column's width.
                        if (i < kids.size()) rh = std::max(rh, measure(*kids[i], colWidths[c]).Height);
                    }
                    s.Height += rh;
                }
                s.Height += pad * static_cast<float>(rows - 1);
                return s;
            }
            // A form's objects come in pairs, label then field; labels line up in one column as
            // wide as the widest visible label.
            case WidgetKind::Form: {
                auto& f = static_cast<Form&>(w);
                const auto& objs = f.Objects();
                float labelW = 0;
                for (std::size_t i = 0; i < objs.size(); i += 2)
                    if (objs[i]->Visible()) labelW = std::max(labelW, measure(*objs[i], FLT_MAX).Width);
                // The field column gets what is left after the label column and one padding.
                float fieldAvail = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - labelW - pad);
                Size s;
                int lines = 0;
                float fieldW = 0;
                for (std::size_t i = 0; i < objs.size(); i += 2) {
                    // Both are measured before the visibility test; a hidden one measures as zero.
                    Size ls = measure(*objs[i], FLT_MAX);
                    Size fs = i + 1 < objs.size() ? measure(*objs[i + 1], fieldAvail) : Size{};
                    // A line is skipped only when neither its label nor its field is shown.
                    if (!objs[i]->Visible() && (i + 1 >= objs.size() || !objs[i + 1]->Visible())) continue;
                    fieldW = std::max(fieldW, fs.Width);
                    s.Height += std::max(ls.Height, fs.Height);
                    ++lines;
                }
                // The padding between the columns is counted even when every label is empty.
                s.Width = labelW + pad + fieldW;
                if (lines > 1) s.Height += pad * static_cast<float>(lines - 1);
                return s;
            }
            case WidgetKind::Border: {
                auto& b = static_cast<Border&>(w);
                Size top = b.Top() ? measure(*b.Top(), availW) : Size{};
                Size bottom = b.Bottom() ? measure(*b.Bottom(), availW) : Size{};
                Size left = b.Left() ? measure(*b.Left(), availW) : Size{};
                Size right = b.Right() ? measure(*b.Right(), availW) : Size{};
                // A side takes a padding towards the centre only when it has width.
                float sideW = left.Width + right.Width + (left.Width > 0 ? pad : 0) + (right.Width > 0 ? pad : 0);
                float centerAvail = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - sideW);
                Size center;
                for (auto* k : centerChildren(b)) {
                    Size ks = measure(*k, centerAvail);
                    center.Width = std::max(center.Width, ks.Width);
                    center.Height = std::max(center.Height, ks.Height);
                }
                Size s;
                // Top and bottom span the whole width; the middle row is the sides plus the widest
                // centre child.
                s.Width = std::max({top.Width, bottom.Width, sideW + center.Width});
                // The middle row is as tall as the tallest of the two sides and the centre; top
                // and bottom add their height and a padding each when present.
                s.Height = top.Height + bottom.Height + std::max({left.Height, right.Height, center.Height});
                if (top.Height > 0) s.Height += pad;
                if (bottom.Height > 0) s.Height += pad;
                return s;
            }
            // Stacked children overlap, so the stack is as large as its largest child in each
            // direction.
            case WidgetKind::Stack: {
                Size s;
                for (auto* k : visibleChildren(static_cast<Stack&>(w).Objects())) {
                    Size ks = measure(*k, availW);
                    s.Width = std::max(s.Width, ks.Width);
                    s.Height = std::max(s.Height, ks.Height);
                }
                return s;
            }
            case WidgetKind::Scroll: {
                auto& sc = static_cast<Scroll&>(w);
                if (!sc.Content()) return {};
                // A scroll asks for no room in the direction it scrolls: a vertical one is as wide
                // as its content but zero high, so its parent decides its height.
                switch (sc.Direction()) {
                    case ScrollDirection::Vertical: return {measure(*sc.Content(), availW).Width, 0};
                    case ScrollDirection::Horizontal: return {0, measure(*sc.Content(), FLT_MAX).Height};
                    case ScrollDirection::Both: return {};
                }
                return {};
            }
            case WidgetKind::Padded: {
                auto& p = static_cast<Padded&>(w);
                float t, b, l, r;
                // The four insets come from the theme padding or the widget's own values, see
                // insets().
                insets(p, t, b, l, r);
                // The content gets the width less both side insets; an unbounded width stays
                // unbounded.
                Size s = p.Content() ? measure(*p.Content(), availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - l - r))
                                     : Size{};
                return {s.Width + l + r, s.Height + t + b};
            }
            // Centres take their content's size; the centring itself happens when drawing.
            case WidgetKind::Center: {
                auto& c = static_cast<Center&>(w);
                return c.Content() ? measure(*c.Content(), availW) : Size{};
            }
            case WidgetKind::Tabs: {
                auto& t = static_cast<Tabs&>(w);
                Size s;
                auto kids = t.Children();
                // The first of the tabs' children sizes the content area, with the tab bar's
                // height added.
                if (!kids.empty()) s = measure(*kids[0], availW);
                s.Height += tabBarHeight();
                return s;
            }
        }
        return {};
    }

    // Children of a border that are none of its four edges, in order, skipping hidden ones; they
    // all share the centre area.
    std::vector<Widget*> centerChildren(Border& b) {
        std::vector<Widget*> v;
        for (const auto& o : b.Objects()) {
            if (!o || !o->Visible()) continue;
            if (o == b.Top() || o == b.Bottom() || o == b.Left() || o == b.Right()) continue;
            v.push_back(o.get());
        }
        return v;
    }

    // Column widths of a grid: uniform grids use one width for all; otherwise each column is as
    // wide as its widest child, and any width left over is spread evenly.
    std::vector<float> gridColumns(const Grid& g, const std::vector<Widget*>& kids, float availW) {
        int cols = g.Columns();
        // Columns() must be at least one: it sizes this vector and is a divisor below.
        std::vector<float> widths(static_cast<std::size_t>(cols), 0);
        if (g.Uniform()) {
            float cw = gridCellWidth(g, kids, availW, pad);
            std::fill(widths.begin(), widths.end(), cw);
            return widths;
        }
        // Child i is in column i modulo the column count, matching the row-by-row order used when
        // drawing.
        for (std::size_t i = 0; i < kids.size(); ++i)
            widths[i % cols] = std::max(widths[i % cols], measure(*kids[i], FLT_MAX).Width);
        if (availW < FLT_MAX / 2) {
            float total = pad * static_cast<float>(cols - 1);
            for (float cw : widths) total += cw;
            // Example: 2 columns of 100 and 60 with padding 6 in 300 px total 166, so each grows
            // by 67 to 167 and 127; when they overflow the width they keep their natural widths.
            float extra = (availW - total) / static_cast<float>(cols);
            if (extra > 0)
                for (float& cw : widths) cw += extra;
        }
        return widths;
    }

    // Theme padding puts the same inset on all four sides; otherwise each side is the widget's own
    // value converted to pixels.
    void insets(const Padded& p, float& t, float& b, float& l, float& r) const {
        if (p.ThemePadding()) {
            t = b = l = r = pad;
        } else {
            t = u(p.Top());
            b = u(p.Bottom());
            l = u(p.Left());
            r = u(p.Right());
        }
    }

    // The tab bar is one frame high plus a padding.
    float tabBarHeight() const { return frameH + pad; }

    // --- Drawing -----------------------------------------------------------

    void draw(Widget& w, Rect r) {
        // Draws a widget in its area: skips hidden ones, ones with no area and ones wholly outside
        // the visible clip, records where it was drawn in this frame, and hands off to the kind's
        // drawing.
        if (!w.Visible()) return;
        // An area is skipped only when both its width and height are zero or less.
        if (r.w <= 0 && r.h <= 0) return;
        // ImGui's test against the current clip rectangle, so children of a scrolled area that are
        // scrolled away cost nothing.
        if (!ImGui::IsRectVisible(r.min(), r.max())) return;
        // Counts the widgets actually drawn, reported in the frame result.
        ++out->widgets;
        w.layoutCache.drawnAt = {r.x, r.y};
        w.layoutCache.drawnSize = {r.w, r.h};
        w.layoutCache.drawnFrame = frameNumber;
        switch (w.Kind()) {
            case WidgetKind::Label: drawLabel(static_cast<Label&>(w), r); break;
            case WidgetKind::Button: drawButton(static_cast<Button&>(w), r); break;
            case WidgetKind::Select: drawSelect(static_cast<Select&>(w), r); break;
            case WidgetKind::RadioGroup: drawRadio(static_cast<RadioGroup&>(w), r); break;
            case WidgetKind::Check: drawCheck(static_cast<Check&>(w), r); break;
            case WidgetKind::Hyperlink: drawLink(static_cast<Hyperlink&>(w), r); break;
            case WidgetKind::Entry: drawEntry(static_cast<Entry&>(w), r); break;
            case WidgetKind::Separator:
                // Wider than tall draws a horizontal line of sepPx through the middle, otherwise a
                // vertical one.
                ImGui::GetWindowDrawList()->AddRectFilled(
                    r.w >= r.h ? ImVec2(r.x, r.y + (r.h - sepPx) / 2) : ImVec2(r.x + (r.w - sepPx) / 2, r.y),
                    r.w >= r.h ? ImVec2(r.x + r.w, r.y + (r.h + sepPx) / 2) : ImVec2(r.x + (r.w + sepPx) / 2, r.y + r.h),
                    u32(c.separator));
                break;
            case WidgetKind::Spacer: break;
            case WidgetKind::List: drawList(static_cast<List&>(w), r); break;
            case WidgetKind::Table: drawTable(static_cast<Table&>(w), r); break;
            case WidgetKind::Text: drawText(static_cast<CanvasText&>(w), r); break;
            case WidgetKind::Rectangle: drawRect(static_cast<Rectangle&>(w), r); break;
            case WidgetKind::LinearGradient: {
                auto& g = static_cast<LinearGradient&>(w);
                ImU32 a = u32(g.StartColor()), b = u32(g.EndColor());
                // ImGui takes the colours in order top-left, top-right, bottom-right, bottom-left:
                // vertical runs from the start colour at the top to the end colour at the bottom,
                // otherwise from left to right.
                if (g.Vertical())
                    ImGui::GetWindowDrawList()->AddRectFilledMultiColor(r.min(), r.max(), a, a, b, b);
                else
                    ImGui::GetWindowDrawList()->AddRectFilledMultiColor(r.min(), r.max(), a, b, b, a);
                break;
            }
            case WidgetKind::RadialGradient: drawRadial(static_cast<RadialGradient&>(w), r); break;
            case WidgetKind::Image: drawImage(static_cast<Image&>(w), r); break;
            case WidgetKind::Box: drawBox(static_cast<Box&>(w), r); break;
            case WidgetKind::Grid: drawGrid(static_cast<Grid&>(w), r); break;
            case WidgetKind::Form: drawForm(static_cast<Form&>(w), r); break;
            case WidgetKind::Border: drawBorder(static_cast<Border&>(w), r); break;
            case WidgetKind::Stack:
                // Every child of a stack is drawn in the same full area, later ones on top.
                for (const auto& k : static_cast<Stack&>(w).Objects()) draw(*k, r);
                break;
            case WidgetKind::Scroll: drawScroll(static_cast<Scroll&>(w), r); break;
            case WidgetKind::Padded: {
                auto& p = static_cast<Padded&>(w);
                float t, b, l, rr;
                // Content is drawn in the area less the insets, never with a negative size.
                insets(p, t, b, l, rr);
                if (p.Content())
                    draw(*p.Content(), {r.x + l, r.y + t, std::max(0.0f, r.w - l - rr), std::max(0.0f, r.h - t - b)});
                break;
            }
            case WidgetKind::Center: {
                auto& ce = static_cast<Center&>(w);
                if (!ce.Content()) break;
                // The content is measured at the area's width and then placed at its natural size,
                // no larger than the area, in the middle.
                Size s = measure(*ce.Content(), r.w);
                float cw = std::min(s.Width, r.w), ch = std::min(s.Height, r.h);
                draw(*ce.Content(), {r.x + (r.w - cw) / 2, r.y + (r.h - ch) / 2, cw, ch});
                break;
            }
            case WidgetKind::Tabs: drawTabs(static_cast<Tabs&>(w), r); break;
        }
    }

    // The text colour for an importance; medium and any other value use the foreground.
    ImU32 importanceColor(Importance i) const {
        switch (i) {
            case Importance::Danger: return u32(c.error);
            case Importance::Warning: return u32(c.warning);
            case Importance::Success: return u32(c.success);
            case Importance::High: return u32(c.primary);
            case Importance::Low: return u32(c.placeholder);
            case Importance::Medium: break;
        }
        return u32(c.foreground);
    }

    // Lines of text aligned in r and centred vertically.
    void drawLines(ImFont* f, float px, const std::string& text, Rect r, Align align, Wrapping wrap, ImU32 col) {
        // Word wrapping only for Word wrapping, at no less than one pixel; any other wrapping
        // breaks only at newlines.
        std::vector<std::pair<const char*, const char*>> lines;
        wrapLines(f, px, text, wrap == Wrapping::Word ? std::max(r.w, 1.0f) : 0, lines);
        float total = px * static_cast<float>(lines.size());
        // The lines are centred vertically; when they are taller than the area they start at its
        // top instead of above it.
        float y = r.y + std::max(0.0f, (r.h - total) / 2);
        auto* dl = ImGui::GetWindowDrawList();
        for (auto& [b, e] : lines) {
            float x = r.x;
            // Each line's width is measured only when alignment needs it: centred lines get half
            // of the space left, trailing lines all of it.
            if (align != Align::Leading) {
                float lw = f->CalcTextSizeA(px, FLT_MAX, 0, b, e).x;
                x = align == Align::Center ? r.x + (r.w - lw) / 2 : r.x + r.w - lw;
            }
            // Positions are rounded to whole pixels so text stays sharp; empty lines only move
            // down.
            if (b != e) dl->AddText(f, px, ImVec2(std::round(x), std::round(y)), col, b, e);
            y += px;
        }
    }

    void drawLabel(Label& l, Rect r) {
        float px;
        ImFont* f = font(l.Style(), textPx, &px);
        // Labels draw with the theme's text size in their own style and the colour of their
        // importance.
        drawLines(f, px, l.Text(), r, l.Alignment(), l.GetWrapping(), importanceColor(l.GetImportance()));
    }

    void drawText(CanvasText& t, Rect r) {
        float px;
        // Canvas texts never wrap, and use their own colour when they have one.
        ImFont* f = font(t.Style(), t.TextSize() > 0 ? u(t.TextSize()) : textPx, &px);
        drawLines(f, px, t.Text(), r, t.Alignment(), Wrapping::Off, u32(t.HasColor() ? t.Color() : c.foreground));
    }

    void drawRect(Rectangle& rc, Rect r) {
        auto* dl = ImGui::GetWindowDrawList();
        float radius = u(rc.CornerRadius());
        // Fully transparent fill or stroke colours are skipped rather than drawn.
        if (rc.FillColor().A > 0) dl->AddRectFilled(r.min(), r.max(), u32(rc.FillColor()), radius);
        float sw = u(rc.StrokeWidth());
        if (sw > 0 && rc.StrokeColor().A > 0) {
            // The stroke is inset by half its width, so all of it stays inside the area: a 4 px
            // stroke is drawn 2 px in from each edge.
            float h = sw / 2;
            dl->AddRect(ImVec2(r.x + h, r.y + h), ImVec2(r.x + r.w - h, r.y + r.h - h), u32(rc.StrokeColor()), radius,
                        0, sw);
        }
    }

    // A fan of triangles from the centre (start colour) to a circle through
    // the farthest corner (end colour), clipped to the area.
    void drawRadial(RadialGradient& g, Rect r) {
        auto* dl = ImGui::GetWindowDrawList();
        // The offsets move the centre by fractions of the area: 0.5 in x moves it half the width
        // to the right of the middle.
        ImVec2 center(r.x + r.w / 2 + g.CenterOffsetX() * r.w, r.y + r.h / 2 + g.CenterOffsetY() * r.h);
        float radius = 0;
        // The radius reaches the farthest of the four corners, so the circle covers the whole area
        // wherever the centre is.
        for (ImVec2 corner : {r.min(), r.max(), ImVec2(r.x + r.w, r.y), ImVec2(r.x, r.y + r.h)})
            radius = std::max(radius, std::hypot(corner.x - center.x, corner.y - center.y));
        if (radius <= 0) return;
        // The area is first filled with the end colour, which the fan then covers inside the clip.
        dl->AddRectFilled(r.min(), r.max(), u32(g.EndColor()));
        dl->PushClipRect(r.min(), r.max(), true);
        constexpr int segments = 96;
        // ImGui's white texel, so the triangles show their vertex colours with the font texture
        // bound.
        ImVec2 uv = dl->_Data->TexUvWhitePixel;
        ImU32 inner = u32(g.StartColor()), outer = u32(g.EndColor());
        // 96 triangles of three indices each, and one centre vertex plus one per step of the
        // circle.
        dl->PrimReserve(segments * 3, segments + 1);
        // Vertex indices of the triangles are relative to the first vertex written below.
        auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
        dl->PrimWriteVtx(center, uv, inner);
        for (int i = 0; i < segments; ++i) {
            float a = static_cast<float>(i) / segments * 2.0f * IM_PI;
            dl->PrimWriteVtx(ImVec2(center.x + std::cos(a) * radius, center.y + std::sin(a) * radius), uv, outer);
        }
        for (int i = 0; i < segments; ++i) {
            // Each triangle joins the centre to two neighbouring rim vertices; the modulo closes
            // the fan by joining the last to the first.
            dl->PrimWriteIdx(base);
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % segments));
        }
        dl->PopClipRect();
    }

    // The backend texture for an image, made on first use and reused while the image lives.
    std::uintptr_t texture(const std::shared_ptr<const ImageData>& img) {
        auto it = textures.find(img.get());
        if (it != textures.end() && !it->second.image.expired()) return it->second.id;
        // An expired entry at the same address belongs to a freed image, so its texture is
        // destroyed before a new one is made for the image now there.
        if (it != textures.end()) backend.DestroyTexture(it->second.id);
        std::uintptr_t id = backend.CreateTexture(*img);
        textures[img.get()] = Texture{img, id};
        return id;
    }

    // Destroys the textures of every image freed since; frame() calls it after the frame has been
    // presented.
    void purgeTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.image.expired()) {
                backend.DestroyTexture(it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void drawImage(Image& im, Rect r) {
        const auto& data = im.Data();
        if (data && data->Width > 0 && data->Height > 0) {
            Rect d = r;
            float iw = static_cast<float>(data->Width), ih = static_cast<float>(data->Height);
            if (im.Fill() == ImageFill::Contain) {
                // Contain scales by the smaller of the two ratios, keeping the aspect ratio: a
                // 200×100 image in 100×100 is scaled by 0.5 to 100×50 and centred.
                float k = std::min(r.w / iw, r.h / ih);
                d = {r.x + (r.w - iw * k) / 2, r.y + (r.h - ih * k) / 2, iw * k, ih * k};
            } else if (im.Fill() == ImageFill::Original) {
                // Original keeps the image's size in units, centred in the area; any other fill
                // stretches the image over the whole area.
                d = {r.x + (r.w - u(iw)) / 2, r.y + (r.h - u(ih)) / 2, u(iw), u(ih)};
            }
            ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(texture(data)), d.min(), d.max());
        }
        // Only tappable images take clicks, through an invisible button over their whole area.
        if (im.OnTapped) {
            ImGui::PushID(&im);
            ImGui::SetCursorScreenPos(r.min());
            if (ImGui::InvisibleButton("##img", ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)))) {
                // The handler runs after the frame, on a shared owner of the image, so the image
                // lives until its handler has run.
                defer([w = std::static_pointer_cast<Image>(im.shared_from_this())] {
                    if (w->OnTapped) w->OnTapped();
                });
            }
            if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            ImGui::PopID();
        }
    }

    // Vector drawings of the icons a theme leaves to the toolkit.
    void drawIcon(const std::string& name, ImVec2 p, float s, ImU32 col) {
        auto* dl = ImGui::GetWindowDrawList();
        // A theme's own icon image wins over the built-in drawings.
        IconResource res = theme->Icon(name);
        if (!res.Image.empty()) {
            // Decoded icon images kept for the life of the process, keyed by the address of the
            // theme's image bytes, so each is decoded once.
            static std::unordered_map<const char*, std::shared_ptr<const ImageData>> decoded;
            auto& img = decoded[res.Image.data()];
            if (!img) img = DecodeImage(res.Image).Image;
            if (img) dl->AddImage(reinterpret_cast<ImTextureID>(texture(img)), p, ImVec2(p.x + s, p.y + s));
            return;
        }
        // The stroke scales with the icon, never thinner than 1.5 px; q is the distance from the
        // middle to the ends of each stroke.
        float t = std::max(1.5f, s * 0.12f);
        ImVec2 m(p.x + s / 2, p.y + s / 2);
        float q = s * 0.3f;
        if (name == icons::ContentAdd) {
            dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x + q, m.y), col, t);
            dl->AddLine(ImVec2(m.x, m.y - q), ImVec2(m.x, m.y + q), col, t);
        } else if (name == icons::ContentRemove) {
            dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x + q, m.y), col, t);
        } else if (name == icons::Cancel || name == icons::Delete || name == icons::Error) {
            dl->AddLine(ImVec2(m.x - q, m.y - q), ImVec2(m.x + q, m.y + q), col, t);
            dl->AddLine(ImVec2(m.x - q, m.y + q), ImVec2(m.x + q, m.y - q), col, t);
        } else if (name == icons::Confirm) {
            dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x - q * 0.3f, m.y + q * 0.7f), col, t);
            dl->AddLine(ImVec2(m.x - q * 0.3f, m.y + q * 0.7f), ImVec2(m.x + q, m.y - q * 0.7f), col, t);
        } else if (name == icons::MenuDropDown) {
            dl->AddTriangleFilled(ImVec2(m.x - q, m.y - q * 0.5f), ImVec2(m.x + q, m.y - q * 0.5f),
                                  ImVec2(m.x, m.y + q * 0.6f), col);
        } else {
            // Any icon name not matched above is a circled glyph: "?" for help, "!" for warning,
            // "i" otherwise.
            const char* glyph = name == icons::Help ? "?" : name == icons::Warning ? "!" : "i";
            dl->AddCircle(m, s * 0.42f, col, 0, t * 0.8f);
            float px;
            ImFont* f = font({true, false}, s * 0.7f, &px);
            ImVec2 ts = f->CalcTextSizeA(px, FLT_MAX, 0, glyph);
            dl->AddText(f, px, ImVec2(m.x - ts.x / 2, m.y - ts.y / 2), col, glyph);
        }
    }

    void drawButton(Button& b, Rect r) {
        // The button is one frame high, centred vertically in a taller area.
        float h = std::min(r.h, frameH);
        Rect br{r.x, r.y + (r.h - h) / 2, r.w, h};
        RGBA bg = c.button, hov = c.hover, act = c.pressed;
        ImU32 fg = u32(c.foreground);
        switch (b.GetImportance()) {
            case Importance::High:
                bg = c.primary;
                // Important and status buttons get their colour as background, lightened 15%
                // towards the background when hovered and darkened 15% towards the foreground when
                // pressed.
                hov = mix(c.primary, c.background, 0.15f);
                act = mix(c.primary, c.foreground, 0.15f);
                fg = u32(c.onPrimary);
                break;
            case Importance::Danger:
            case Importance::Warning:
            case Importance::Success: {
                RGBA base = b.GetImportance() == Importance::Danger    ? c.error
                            : b.GetImportance() == Importance::Warning ? c.warning
                                                                       : c.success;
                bg = base;
                hov = mix(base, c.background, 0.15f);
                act = mix(base, c.foreground, 0.15f);
                fg = u32(c.onPrimary);
                break;
            }
            case Importance::Low:
                // A low importance button has a transparent background and shows only on hover and
                // press.
                bg = RGBA{0, 0, 0, 0};
                break;
            case Importance::Medium: break;
        }
        // Disabled overrides every importance.
        if (b.Disabled()) {
            bg = hov = act = c.disabledButton;
            fg = u32(c.disabled);
        }
        // The widget's address makes its ImGui ID unique, so many buttons with the same text do
        // not clash.
        ImGui::PushID(&b);
        ImGui::PushStyleColor(ImGuiCol_Button, vec4(bg));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, vec4(hov));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, vec4(act));
        ImGui::BeginDisabled(b.Disabled());
        ImGui::SetCursorScreenPos(br.min());
        // The ImGui button only draws the background and takes the click; its label is empty and
        // the icon and text are drawn below.
        if (ImGui::Button("##b", ImVec2(std::max(br.w, 1.0f), std::max(br.h, 1.0f)))) {
            defer([w = std::static_pointer_cast<Button>(b.shared_from_this())] {
                // Checked again when run, since the button may have been disabled between the
                // click and the end of the frame.
                if (!w->Disabled() && w->OnTapped) w->OnTapped();
            });
        }
        ImGui::EndDisabled();
        ImGui::PopStyleColor(3);
        // Icon and text centred on the button.
        float px;
        ImFont* f = font({}, textPx, &px);
        float tw = b.Text().empty() ? 0 : f->CalcTextSizeA(px, FLT_MAX, 0, b.Text().c_str()).x;
        float iw = b.Icon().empty() ? 0 : textPx;
        float gap = (tw > 0 && iw > 0) ? ipad * 0.6f : 0;
        // Icon and text together are centred: x is where the icon starts, or the text when there
        // is no icon.
        float x = br.x + (br.w - (tw + iw + gap)) / 2;
        if (iw > 0) {
            drawIcon(b.Icon(), ImVec2(x, br.y + (br.h - iw) / 2), iw, fg);
            x += iw + gap;
        }
        if (tw > 0)
            ImGui::GetWindowDrawList()->AddText(f, px, ImVec2(std::round(x), std::round(br.y + (br.h - px) / 2)), fg,
                                                b.Text().c_str());
        ImGui::PopID();
    }

    void drawSelect(Select& s, Rect r) {
        float h = std::min(r.h, frameH);
        ImGui::PushID(&s);
        ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - h) / 2));
        ImGui::SetNextItemWidth(std::max(r.w, 1.0f));
        ImGui::BeginDisabled(s.Disabled());
        std::string chosen = s.Selected();
        // With nothing chosen, the combo shows the placeholder in the placeholder colour.
        bool none = s.SelectedIndex() < 0;
        if (none) ImGui::PushStyleColor(ImGuiCol_Text, vec4(c.placeholder));
        bool open = ImGui::BeginCombo("##s", none ? s.Placeholder().c_str() : chosen.c_str(),
                                      ImGuiComboFlags_HeightLarge);
        if (none) ImGui::PopStyleColor();
        if (open) {
            const auto& opts = s.Options();
            for (int i = 0; i < static_cast<int>(opts.size()); ++i) {
                ImGui::PushID(i);
                bool selected = i == s.SelectedIndex();
                // Each option's ImGui ID is its index, so options with equal text stay apart.
                if (ImGui::Selectable(opts[i].c_str(), selected)) {
                    defer([w = std::static_pointer_cast<Select>(s.shared_from_this()), i] { Access::Choose(*w, i); });
                }
                // Opening the list moves the keyboard focus to the chosen option.
                if (selected) ImGui::SetItemDefaultFocus();
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }

    void drawRadio(RadioGroup& g, Rect r) {
        ImGui::PushID(&g);
        ImGui::BeginDisabled(g.Disabled());
        float x = r.x, y = r.y;
        const auto& opts = g.Options();
        for (int i = 0; i < static_cast<int>(opts.size()); ++i) {
            ImGui::PushID(i);
            // Options side by side are centred vertically in the area; stacked ones go down from
            // its top.
            ImGui::SetCursorScreenPos(ImVec2(x, g.Horizontal() ? r.y + (r.h - frameH) / 2 : y));
            // An option is shown as chosen when its text equals the group's selected text.
            if (ImGui::RadioButton(opts[i].c_str(), g.Selected() == opts[i])) {
                defer([w = std::static_pointer_cast<RadioGroup>(g.shared_from_this()), opt = opts[i]] {
                    Access::TapOption(*w, opt);
                });
            }
            // Advances by the same width and spacing natural() counts, so the options fit the
            // measured size.
            float iw = frameH + pad * 0.7f + textSize({}, textPx, opts[i]).x;
            if (g.Horizontal())
                x += iw + pad * 2;
            else
                y += frameH + lineSpacing;
            ImGui::PopID();
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }

    void drawCheck(Check& ch, Rect r) {
        ImGui::PushID(&ch);
        ImGui::BeginDisabled(ch.Disabled());
        ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - frameH) / 2));
        bool v = ch.Checked();
        // ImGui flips a copy; the widget itself changes only when the deferred action runs.
        if (ImGui::Checkbox(ch.Text().c_str(), &v)) {
            defer([w = std::static_pointer_cast<Check>(ch.shared_from_this()), v] { Access::SetChecked(*w, v); });
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }

    void drawLink(Hyperlink& h, Rect r) {
        float px;
        ImFont* f = font(h.Style(), textPx, &px);
        ImVec2 ts = f->CalcTextSizeA(px, FLT_MAX, 0, h.Text().c_str());
        // The text is placed by the link's alignment within the area and centred vertically.
        float x = h.Alignment() == Align::Leading  ? r.x
                  : h.Alignment() == Align::Center ? r.x + (r.w - ts.x) / 2
                                                   : r.x + r.w - ts.x;
        float y = r.y + (r.h - ts.y) / 2;
        ImGui::PushID(&h);
        ImGui::SetCursorScreenPos(ImVec2(x, y));
        // Only the text itself takes clicks, not the rest of the area.
        bool clicked = ImGui::InvisibleButton("##link", ImVec2(std::max(ts.x, 1.0f), std::max(ts.y, 1.0f)));
        bool hovered = ImGui::IsItemHovered();
        auto* dl = ImGui::GetWindowDrawList();
        dl->AddText(f, px, ImVec2(std::round(x), std::round(y)), u32(c.hyperlink), h.Text().c_str());
        if (hovered) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            // The underline appears only on hover, at least one pixel thick.
            dl->AddLine(ImVec2(x, y + ts.y), ImVec2(x + ts.x, y + ts.y), u32(c.hyperlink), std::max(1.0f, scale));
        }
        if (clicked) {
            defer([w = std::static_pointer_cast<Hyperlink>(h.shared_from_this()), a = app] {
                // A tap handler replaces opening the URL; with neither, a click does nothing.
                if (w->OnTapped)
                    w->OnTapped();
                else if (!w->URL().empty())
                    a->OpenURL(w->URL());
            });
        }
        ImGui::PopID();
    }

    // Carries the entry into ImGui's text callback through its user data pointer.
    struct EntryCallback {
        Entry* entry;
    };

    // Keeps ImGui's edit buffer and the entry's string as one: on resize the string grows and
    // ImGui is given its new data, and in every frame a text replaced by code is loaded into the
    // edit.
    static int entryCallback(ImGuiInputTextCallbackData* d) {
        auto* cb = static_cast<EntryCallback*>(d->UserData);
        std::string& buf = Access::Buffer(*cb->entry);
        if (d->EventFlag == ImGuiInputTextFlags_CallbackResize) {
            // ImGui asks for room for BufTextLen characters; resizing the string and handing back
            // its data lets typing grow beyond the first capacity.
            buf.resize(static_cast<std::size_t>(d->BufTextLen));
            d->Buf = buf.data();
        } else if (d->EventFlag == ImGuiInputTextFlags_CallbackAlways) {
            if (Access::ReloadBuffer(*cb->entry)) {
                // Code replaced the text while the user edits: the edit
                // buffer takes it, the caret goes to the end.
                Access::ReloadBuffer(*cb->entry) = false;
                // The text is copied before deleting, since the buffer being cleared is the string
                // holding it.
                std::string text = buf;
                d->DeleteChars(0, d->BufTextLen);
                d->InsertChars(0, text.data(), text.data() + text.size());
                d->CursorPos = d->SelectionStart = d->SelectionEnd = d->BufTextLen;
            }
        }
        return 0;
    }

    void drawEntry(Entry& e, Rect r) {
        float h = std::min(r.h, frameH);
        Rect er{r.x, r.y + (r.h - h) / 2, r.w, h};
        ImGui::PushID(&e);
        ImGui::SetCursorScreenPos(er.min());
        ImGui::SetNextItemWidth(std::max(er.w, 1.0f));
        // A focus request is honoured once, and never for a disabled entry.
        if (Access::WantFocus(e) && !e.Disabled()) {
            ImGui::SetKeyboardFocusHere();
            Access::WantFocus(e) = false;
        }
        ImGui::BeginDisabled(e.Disabled());
        std::string& buf = Access::Buffer(e);
        // The text before this frame's edit, to tell whether the user typed and to restore it
        // afterwards.
        std::string before = buf;
        EntryCallback cb{&e};
        // The buffer size is the capacity plus the terminating zero; the resize callback lets
        // ImGui ask for more.
        bool enter = ImGui::InputTextWithHint(
            "##e", e.Placeholder().c_str(), buf.data(), buf.capacity() + 1,
            ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackAlways |
                ImGuiInputTextFlags_EnterReturnsTrue,
            entryCallback, &cb);
        bool active = ImGui::IsItemActive();
        ImGui::EndDisabled();
        // The edited entry gets a frame in the primary colour, and is remembered for the next
        // frame's keys.
        if (active) {
            ImGui::GetWindowDrawList()->AddRect(er.min(), er.max(), u32(c.primary), u(theme->Size(sizes::InputRadius)),
                                                0, std::max(1.5f, 2 * scale));
            activeEntry = std::static_pointer_cast<Entry>(e.shared_from_this());
        }
        // Written only when it changes.
        if (Access::Focused(e) != active) Access::Focused(e) = active;
        if (buf != before) {
            // The handler runs after the frame, with the text as typed.
            std::string typed = buf;
            // The entry's text goes back to what it was; the typed text reaches it only through
            // UserEdit after the frame, like every other action.
            buf = before;
            defer([w = std::static_pointer_cast<Entry>(e.shared_from_this()), typed = std::move(typed)] {
                Access::UserEdit(*w, typed);
            });
        }
        // Enter returns true only with EnterReturnsTrue; the submit handler gets the text as it
        // stands when it runs.
        if (enter) {
            defer([w = std::static_pointer_cast<Entry>(e.shared_from_this())] {
                if (w->OnSubmitted) w->OnSubmitted(w->Text());
            });
        }
        ImGui::PopID();
    }

    void drawBox(Box& b, Rect r) {
        auto kids = visibleChildren(b.Objects());
        if (kids.empty()) return;
        float gap = b.Padded() ? pad : 0;
        if (b.Vertical()) {
            // A vertical box gives each child its natural height at the box's width, and spacers
            // share whatever height is left.
            std::vector<float> heights(kids.size());
            float used = gap * static_cast<float>(kids.size() - 1);
            int spacers = 0;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                heights[i] = measure(*kids[i], r.w).Height;
                used += heights[i];
                if (isKind(*kids[i], WidgetKind::Spacer)) ++spacers;
            }
            // Example: 200 px high, two 40 px children, one spacer and gaps of 6 use 92, so the
            // spacer gets 108 more; when nothing is left spacers keep their natural height.
            float extra = spacers > 0 ? std::max(0.0f, r.h - used) / static_cast<float>(spacers) : 0;
            float y = r.y;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                float h = heights[i] + (isKind(*kids[i], WidgetKind::Spacer) ? extra : 0);
                // Every child takes the whole width of the box.
                draw(*kids[i], {r.x, y, r.w, h});
                y += h + gap;
            }
            return;
        }
        // Horizontal boxes use the same widths as when measured, and every child takes the full
        // height.
        auto widths = hboxWidths(kids, r.w, gap);
        float x = r.x;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            draw(*kids[i], {x, r.y, widths[i], r.h});
            x += widths[i] + gap;
        }
    }

    void drawGrid(Grid& g, Rect r) {
        auto kids = visibleChildren(g.Objects());
        if (kids.empty()) return;
        int cols = g.Columns();
        // Widths come from gridColumns at the area's width; heights are measured per row at each
        // column's width, as natural() does.
        auto widths = gridColumns(g, kids, r.w);
        float y = r.y;
        int rows = static_cast<int>((kids.size() + cols - 1) / cols);
        for (int row = 0; row < rows; ++row) {
            float rh = 0;
            for (int col = 0; col < cols; ++col) {
                std::size_t i = static_cast<std::size_t>(row * cols + col);
                if (i < kids.size()) rh = std::max(rh, measure(*kids[i], widths[col]).Height);
            }
            float x = r.x;
            for (int col = 0; col < cols; ++col) {
                std::size_t i = static_cast<std::size_t>(row * cols + col);
                // Every cell of a row gets the row's height, so children line up along the row.
                if (i < kids.size()) draw(*kids[i], {x, y, widths[col], rh});
                x += widths[col] + pad;
            }
            y += rh + pad;
        }
    }

    void drawForm(Form& f, Rect r) {
        const auto& objs = f.Objects();
        float labelW = 0;
        for (std::size_t i = 0; i < objs.size(); i += 2)
            if (objs[i]->Visible()) labelW = std::max(labelW, measure(*objs[i], FLT_MAX).Width);
        // The field column takes the rest of the width after the label column and one padding.
        float fieldW = std::max(0.0f, r.w - labelW - pad);
        float y = r.y;
        for (std::size_t i = 0; i < objs.size(); i += 2) {
            Widget* field = i + 1 < objs.size() ? objs[i + 1].get() : nullptr;
            if (!objs[i]->Visible() && (!field || !field->Visible())) continue;
            float lh = measure(*objs[i], FLT_MAX).Height;
            float fh = field ? measure(*field, fieldW).Height : 0;
            float h = std::max(lh, fh);
            // The label and field of a line share its height, the taller of the two.
            draw(*objs[i], {r.x, y, labelW, h});
            if (field) draw(*field, {r.x + labelW + pad, y, fieldW, h});
            y += h + pad;
        }
    }

    void drawBorder(Border& b, Rect r) {
        float top = 0, bottom = 0, left = 0, right = 0;
        // Edges are measured only when present and visible; a side's width is measured against the
        // whole width.
        if (b.Top() && b.Top()->Visible()) top = measure(*b.Top(), r.w).Height;
        if (b.Bottom() && b.Bottom()->Visible()) bottom = measure(*b.Bottom(), r.w).Height;
        if (b.Left() && b.Left()->Visible()) left = measure(*b.Left(), r.w).Width;
        if (b.Right() && b.Right()->Visible()) right = measure(*b.Right(), r.w).Width;
        // The middle row starts after the top and its padding and ends before the bottom and its
        // padding.
        float midY = r.y + top + (top > 0 ? pad : 0);
        float midH = std::max(0.0f, r.h - top - bottom - (top > 0 ? pad : 0) - (bottom > 0 ? pad : 0));
        float cx = r.x + left + (left > 0 ? pad : 0);
        float cw = std::max(0.0f, r.w - left - right - (left > 0 ? pad : 0) - (right > 0 ? pad : 0));
        // Centre children are drawn first, so the edges are drawn on top of anything that spills
        // out of the centre.
        for (auto* k : centerChildren(b)) draw(*k, {cx, midY, cw, midH});
        if (top > 0) draw(*b.Top(), {r.x, r.y, r.w, top});
        if (bottom > 0) draw(*b.Bottom(), {r.x, r.y + r.h - bottom, r.w, bottom});
        if (left > 0) draw(*b.Left(), {r.x, midY, left, midH});
        if (right > 0) draw(*b.Right(), {r.x + r.w - right, midY, right, midH});
    }

    void drawScroll(Scroll& s, Rect r) {
        if (!s.Content()) return;
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoBackground;
        // Vertical scrolls have no horizontal scroll bar; horizontal and two-way ones do.
        if (s.Direction() != ScrollDirection::Vertical) flags |= ImGuiWindowFlags_HorizontalScrollbar;
        ImGui::SetCursorScreenPos(r.min());
        // No padding inside the child area, so the content starts at its top-left corner.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        bool open = ImGui::BeginChild(ImGui::GetID(&s), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)), false, flags);
        ImGui::PopStyleVar();
        if (open) {
            Position off;
            // An offset set by code is taken once, converted from units to pixels, and applied
            // before anything is drawn.
            if (Access::TakeOffset(s, off)) {
                ImGui::SetScrollX(u(off.X));
                ImGui::SetScrollY(u(off.Y));
            }
            float sb = ImGui::GetStyle().ScrollbarSize;
            float cw = r.w, ch = r.h;
            if (s.Direction() == ScrollDirection::Vertical) {
                // The content is measured at the full width first; only when it is taller than the
                // area does it lose the scroll bar's width and get measured again, since wrapped
                // text may grow taller when narrower.
                Size cs = measure(*s.Content(), r.w);
                if (cs.Height > r.h) {
                    cw = std::max(0.0f, r.w - sb);
                    cs = measure(*s.Content(), cw);
                }
                ch = std::max(cs.Height, r.h);
            } else if (s.Direction() == ScrollDirection::Horizontal) {
                // A horizontal scroll measures its content unbounded, and leaves room for the
                // scroll bar below when the content is wider than the area.
                Size cs = measure(*s.Content(), FLT_MAX);
                cw = std::max(cs.Width, r.w);
                if (cs.Width > r.w) ch = std::max(0.0f, r.h - sb);
            } else {
                // Scrolling both ways takes the content's natural width, at least the area's, and
                // then its height at that width.
                Size cs = measure(*s.Content(), FLT_MAX);
                cw = std::max(cs.Width, r.w);
                cs = measure(*s.Content(), cw);
                ch = std::max(cs.Height, r.h);
            }
            ImVec2 origin = ImGui::GetCursorScreenPos();
            draw(*s.Content(), {origin.x, origin.y, cw, ch});
            // Placing the cursor at the content's far corner and adding an empty item makes
            // ImGui's scroll range cover the whole content.
            ImGui::SetCursorScreenPos(ImVec2(origin.x + cw, origin.y + ch));
            ImGui::Dummy(ImVec2(0, 0));
            // The offset is stored back in units, so it does not depend on the screen's scale.
            Access::StoreOffset(s, {ImGui::GetScrollX() / scale, ImGui::GetScrollY() / scale});
        }
        ImGui::EndChild();
    }

    void drawTabs(Tabs& t, Rect r) {
        float barH = tabBarHeight();
        bool bottom = t.Location() == TabLocation::Bottom;
        // The content area is the whole area less the bar, below the bar or above it when the tabs
        // are at the bottom.
        Rect content{r.x, bottom ? r.y : r.y + barH, r.w, std::max(0.0f, r.h - barH)};
        Rect bar{r.x, bottom ? r.y + r.h - barH : r.y, r.w, barH};
        auto kids = t.Children();
        // The first of the tabs' children is drawn in the content area, before the bar so the bar
        // stays on top.
        if (!kids.empty()) draw(*kids[0], content);
        auto* dl = ImGui::GetWindowDrawList();
        dl->AddRectFilled(bar.min(), bar.max(), u32(c.header));
        ImGui::PushID(&t);
        float x = bar.x;
        float px;
        ImFont* f = font({}, textPx, &px);
        const auto& items = t.Items();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            float tw = f->CalcTextSizeA(px, FLT_MAX, 0, items[i].Text.c_str()).x;
            // Each tab is as wide as its text plus two inner paddings on each side.
            float w = tw + 4 * ipad;
            ImGui::PushID(i);
            ImGui::SetCursorScreenPos(ImVec2(x, bar.y));
            if (ImGui::InvisibleButton("##tab", ImVec2(w, bar.h))) {
                // Selecting runs after the frame, like every other action.
                defer([tabs = std::static_pointer_cast<Tabs>(t.shared_from_this()), i] { tabs->SelectIndex(i); });
            }
            bool selected = i == t.SelectedIndex();
            if (ImGui::IsItemHovered() && !selected)
                dl->AddRectFilled(ImVec2(x, bar.y), ImVec2(x + w, bar.y + bar.h), u32(c.hover));
            ImU32 col = selected ? u32(c.primary) : u32(c.foreground);
            dl->AddText(f, px, ImVec2(std::round(x + 2 * ipad), std::round(bar.y + (bar.h - px) / 2)), col,
                        items[i].Text.c_str());
            if (selected) {
                float th = std::max(2.0f, 3 * scale);
                // The selected tab's marker lies along the edge next to the content: the bottom of
                // a top bar, the top of a bottom bar.
                float ly = bottom ? bar.y : bar.y + bar.h - th;
                dl->AddRectFilled(ImVec2(x, ly), ImVec2(x + w, ly + th), u32(c.primary));
            }
            ImGui::PopID();
            x += w;
        }
        ImGui::PopID();
    }

    // --- Virtual collections -------------------------------------------------

    // The height of a list row: the template's height plus inner padding.
    float listRowHeight(List& l) {
        // The template's row height is measured once per layout epoch and kept on the list.
        auto& pool = Access::Pool(l);
        auto& shown = Access::Shown(l);
        if (Access::RowHeight(l) <= 0 || Access::RowEpoch(l) != epoch) {
            Access::RowEpoch(l) = epoch;
            WidgetPtr sample;
            // The sample is a pooled row, else a shown one, else a new one kept in the pool; with
            // none the row is one text height. Inner padding is added either way.
            if (!pool.empty())
                sample = pool.back();
            else if (!shown.empty())
                sample = shown.begin()->second;
            else if (l.CreateItem)
                pool.push_back(sample = l.CreateItem());
            float h = sample ? measure(*sample, FLT_MAX).Height : textPx;
            Access::RowHeight(l) = h + ipad;
        }
        return Access::RowHeight(l);
    }

    void drawList(List& l, Rect r) {
        // A list without a Length function has no rows; a negative length counts as zero.
        int n = l.Length ? std::max(0, l.Length()) : 0;
        float rowH = listRowHeight(l);
        ImGui::SetCursorScreenPos(r.min());
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        bool open = ImGui::BeginChild(ImGui::GetID(&l), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)), false, 0);
        ImGui::PopStyleVar();
        if (open) {
            int& scrollTo = Access::ScrollTo(l);
            // A row asked to be scrolled to is brought into view only when not already wholly
            // shown, then the request is cleared.
            if (scrollTo >= 0) {
                float top = static_cast<float>(scrollTo) * rowH;
                if (top < ImGui::GetScrollY() || top + rowH > ImGui::GetScrollY() + r.h) ImGui::SetScrollY(top);
                scrollTo = -1;
            }
            ImVec2 origin = ImGui::GetCursorScreenPos();
            float scrollY = ImGui::GetScrollY();
            float width = ImGui::GetContentRegionAvail().x;
            // Visible rows from the scroll position: rowH 30, scrollY 95 and 200 px high give rows
            // 3 up to but not including 10, both clamped to the row count.
            int first = std::clamp(static_cast<int>(scrollY / rowH), 0, n);
            int last = std::clamp(static_cast<int>(std::ceil((scrollY + r.h) / rowH)), 0, n);
            auto& shown = Access::Shown(l);
            auto& pool = Access::Pool(l);
            // Rows scrolled away return their widgets to the pool for reuse by rows coming into
            // view.
            for (auto it = shown.begin(); it != shown.end();) {
                if (it->first < first || it->first >= last) {
                    pool.push_back(it->second);
                    it = shown.erase(it);
                } else {
                    ++it;
                }
            }
            bool dirty = Access::Dirty(l);
            auto* dl = ImGui::GetWindowDrawList();
            bool hoveredWindow = ImGui::IsWindowHovered();
            ImVec2 mouse = ImGui::GetIO().MousePos;
            for (int i = first; i < last; ++i) {
                WidgetPtr cell;
                bool fresh = false;
                // A row already shown keeps its widget; a new one takes a pooled widget or makes
                // one, and a row with neither is skipped.
                if (auto it = shown.find(i); it != shown.end()) {
                    cell = it->second;
                } else {
                    if (!pool.empty()) {
                        cell = pool.back();
                        pool.pop_back();
                    } else if (l.CreateItem) {
                        cell = l.CreateItem();
                    }
                    if (!cell) continue;
                    shown[i] = cell;
                    fresh = true;
                }
                // A widget is filled only when it newly shows this row or the list was marked
                // dirty.
                if ((fresh || dirty) && l.UpdateItem) l.UpdateItem(i, cell);
                Rect row{origin.x, origin.y + static_cast<float>(i) * rowH, width, rowH};
                bool hover = hoveredWindow && mouse.y >= row.y && mouse.y < row.y + row.h;
                if (i == l.Selected())
                    dl->AddRectFilled(row.min(), row.max(), u32(c.selection));
                else if (hover)
                    dl->AddRectFilled(row.min(), row.max(), u32(c.hover));
                // The row's widget is inset by the inner padding left and right and by half of it
                // above and below.
                draw(*cell, {row.x + ipad, row.y + ipad / 2, std::max(0.0f, row.w - 2 * ipad), row.h - ipad});
                dl->AddLine(ImVec2(row.x, row.y + row.h - 0.5f), ImVec2(row.x + row.w, row.y + row.h - 0.5f),
                            u32(c.separator));
            }
            // All visible rows have been filled; rows shown later are filled when they appear.
            Access::Dirty(l) = false;
            // A click selects a row only when it is not on a widget inside the row, so buttons in
            // rows do not also select.
            if (hoveredWindow && ImGui::IsMouseClicked(0) && !ImGui::IsAnyItemHovered()) {
                // The origin moves with the scroll, so the row is found in content coordinates.
                int row = static_cast<int>((mouse.y - origin.y) / rowH);
                if (row >= 0 && row < n)
                    defer([w = std::static_pointer_cast<List>(l.shared_from_this()), row] { w->Select(row); });
            }
            // Extends the scroll range to all rows, not only the drawn ones.
            ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + static_cast<float>(n) * rowH));
            ImGui::Dummy(ImVec2(0, 0));
        }
        ImGui::EndChild();
    }

    // The size of a table cell from its template, kept per layout epoch, with two inner paddings
    // of width and one of height added.
    Size tableCellSize(Table& t) {
        Size& cs = Access::CellSize(t);
        if (cs.Width <= 0 || Access::CellEpoch(t) != epoch) {
            Access::CellEpoch(t) = epoch;
            // The table's own template, never filled: cells that were filled
            // show their own texts, which may be shorter than the template
            // that sizes the columns.
            WidgetPtr& sample = Access::Template(t);
            if (!sample && t.CreateCell) sample = t.CreateCell();
            Size s = sample ? measure(*sample, FLT_MAX) : Size{textPx * 3, textPx};
            cs = {s.Width + 2 * ipad, s.Height + ipad};
        }
        return cs;
    }

    void drawTable(Table& t, Rect r) {
        // A table without a Length function has no rows or columns.
        TableSize n = t.Length ? t.Length() : TableSize{};
        n.Rows = std::max(0, n.Rows);
        n.Cols = std::max(0, n.Cols);
        Size cell = tableCellSize(t);
        // Column edges: the template's width unless set.
        auto& widths = Access::Widths(t);
        // xs holds the left edge of each column and, last, the right edge of the table: widths
        // 100, 80, 100 give 0, 100, 180, 280.
        std::vector<float> xs(static_cast<std::size_t>(n.Cols) + 1, 0);
        for (int col = 0; col < n.Cols; ++col) {
            auto it = widths.find(col);
            // A width set for a column, in units, replaces the template's width for it.
            xs[col + 1] = xs[col] + (it != widths.end() ? u(it->second) : cell.Width);
        }
        float rowH = cell.Height;
        ImGui::SetCursorScreenPos(r.min());
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        bool open = ImGui::BeginChild(ImGui::GetID(&t), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)), false,
                                      ImGuiWindowFlags_HorizontalScrollbar);
        ImGui::PopStyleVar();
        if (open) {
            Position off;
            if (Access::TakeOffset(t, off)) {
                ImGui::SetScrollX(u(off.X));
                ImGui::SetScrollY(u(off.Y));
            }
            TableCellID target;
            // A cell to scroll to is used only when inside the table; it is put at the top-left of
            // the view.
            if (Access::TakeScrollTo(t, target) && target.Col < n.Cols && target.Row < n.Rows && target.Col >= 0 &&
                target.Row >= 0) {
                ImGui::SetScrollX(xs[target.Col]);
                ImGui::SetScrollY(static_cast<float>(target.Row) * rowH);
            }
            ImVec2 origin = ImGui::GetCursorScreenPos();
            float sx = ImGui::GetScrollX(), sy = ImGui::GetScrollY();
            // The offset is stored back in units every frame.
            Access::StoreOffset(t, {sx / scale, sy / scale});
            int firstRow = std::clamp(static_cast<int>(sy / rowH), 0, n.Rows);
            int lastRow = std::clamp(static_cast<int>(std::ceil((sy + r.h) / rowH)), 0, n.Rows);
            // The first visible column is the last whose left edge is at or before the scroll
            // position: xs 0, 100, 200, 300 and sx 150 give column 1.
            int firstCol = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), sx) - xs.begin()) - 1;
            firstCol = std::clamp(firstCol, 0, n.Cols);
            // The last column is the first whose left edge is at or beyond the right edge of the
            // view, clamped to the column count, and is not drawn.
            int lastCol = static_cast<int>(std::lower_bound(xs.begin(), xs.end(), sx + r.w) - xs.begin());
            lastCol = std::clamp(lastCol, 0, n.Cols);

            // Packs row and column into one key, row in the upper 32 bits and column in the lower.
            auto key = [](int row, int col) { return (static_cast<long long>(row) << 32) | static_cast<unsigned>(col); };
            auto& shown = Access::Shown(t);
            auto& pool = Access::Pool(t);
            for (auto it = shown.begin(); it != shown.end();) {
                // Unpacks the key as packed above.
                int row = static_cast<int>(it->first >> 32), col = static_cast<int>(it->first & 0xffffffff);
                // Cells scrolled away in either direction return to the pool.
                if (row < firstRow || row >= lastRow || col < firstCol || col >= lastCol) {
                    pool.push_back(it->second);
                    it = shown.erase(it);
                } else {
                    ++it;
                }
            }
            bool dirty = Access::Dirty(t);
            auto* dl = ImGui::GetWindowDrawList();
            for (int row = firstRow; row < lastRow; ++row) {
                for (int col = firstCol; col < lastCol; ++col) {
                    WidgetPtr w;
                    bool fresh = false;
                    long long k = key(row, col);
                    // A cell already shown keeps its widget; a new one takes a pooled widget or
                    // makes one, and a cell with neither is skipped.
                    if (auto it = shown.find(k); it != shown.end()) {
                        w = it->second;
                    } else {
                        if (!pool.empty()) {
                            w = pool.back();
                            pool.pop_back();
                        } else if (t.CreateCell) {
                            w = t.CreateCell();
                        }
                        if (!w) continue;
                        shown[k] = w;
                        fresh = true;
                    }
                    if ((fresh || dirty) && t.UpdateCell) t.UpdateCell(TableCellID{row, col}, w);
                    Rect cr{origin.x + xs[col], origin.y + static_cast<float>(row) * rowH, xs[col + 1] - xs[col], rowH};
                    // Widgets are inset half a pixel on each side, so the cell edges stay clear.
                    draw(*w, {cr.x + 0.5f, cr.y + 0.5f, cr.w - 1, cr.h - 1});
                    // The selected cell gets a frame in the primary colour, at least 2 px thick.
                    if (t.HasSelection() && t.Selected() == TableCellID{row, col})
                        dl->AddRect(cr.min(), cr.max(), u32(c.primary), 0, 0, std::max(2.0f, 2 * scale));
                }
            }
            Access::Dirty(t) = false;
            ImVec2 mouse = ImGui::GetIO().MousePos;
            if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0)) {
                float lx = mouse.x - origin.x, ly = mouse.y - origin.y;
                int row = static_cast<int>(ly / rowH);
                // The column under the pointer is found like firstCol; clicks beyond the last row
                // or column select nothing.
                int col = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), lx) - xs.begin()) - 1;
                if (ly >= 0 && row < n.Rows && col >= 0 && col < n.Cols)
                    defer([w = std::static_pointer_cast<Table>(t.shared_from_this()), row, col] {
                        w->Select(TableCellID{row, col});
                    });
            }
            // Extends the scroll range to the whole table.
            ImGui::SetCursorScreenPos(ImVec2(origin.x + xs[n.Cols], origin.y + static_cast<float>(n.Rows) * rowH));
            ImGui::Dummy(ImVec2(0, 0));
        }
        ImGui::EndChild();
    }

    // --- Dialogs -------------------------------------------------------------

    void drawDialog(Window& win, Size display) {
        // Shows the window's current dialog as a modal popup, closing the previous popup first
        // when the dialog changed, and sizes it to its content within 90% of the display.
        auto d = win.CurrentDialog();
        // The same dialog counts only when a popup is shown and the weak reference still leads to
        // the current dialog.
        const bool same = popupShown && d && openPopup.lock() == d;
        if (popupShown && !same) {
            // Closes every open popup before a different dialog, or none, is shown.
            if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, true);
            popupShown = false;
            openPopup.reset();
        }
        if (!d) return;
        // A different dialog gets a new serial, and with it a new popup ID.
        if (!same) ++popupSerial;
        char id[48];
        // "###" makes ImGui build the ID from the serial alone, so the title can change without
        // reopening.
        std::snprintf(id, sizeof(id), "###dialog%llu", static_cast<unsigned long long>(popupSerial));
        std::string title = d->Title() + id;
        if (!same) {
            ImGui::OpenPopup(title.c_str());
            popupShown = true;
            openPopup = d;
            // The buttons are made once per dialog; making them every frame would count as a
            // change.
            confirmButton = std::make_shared<Button>(d->ConfirmText());
            confirmButton->SetImportance(Importance::High);
            dismissButton = std::make_shared<Button>(d->DismissText());
        }
        const ImGuiStyle& style = ImGui::GetStyle();
        float wp = style.WindowPadding.x;
        float titleH = textPx + style.FramePadding.y * 2;
        bool buttons = d->HasConfirm() || d->HasDismiss();
        float buttonsH = buttons ? frameH + pad * 2 : 0;
        // The dialog never exceeds 90% of the display in either direction.
        float maxW = display.Width * 0.9f, maxH = display.Height * 0.9f;
        Size req = d->RequestedSize();
        float innerW;
        // A requested width, in units, is capped to the display and has the window padding taken
        // off both sides.
        if (req.Width > 0) {
            innerW = std::min(u(req.Width), maxW) - 2 * wp;
        } else {
            // Otherwise the content's natural width at up to 520 units, never narrower than 260
            // units.
            float natural = d->Content() ? measure(*d->Content(), std::min(maxW - 2 * wp, u(520))).Width : 0;
            innerW = std::max(natural, u(260));
        }
        float buttonW = 0;
        // Room for both buttons with their paddings, so the buttons always fit.
        for (const std::string* s : {&d->ConfirmText(), &d->DismissText()})
            if (!s->empty()) buttonW += textSize({}, textPx, *s).x + 2 * ipad * 1.4f + pad;
        innerW = std::max(innerW, buttonW);
        float contentH = d->Content() ? measure(*d->Content(), innerW).Height : 0;
        // The title bar, the padding above and below and the button row are added to the content's
        // height.
        float chrome = titleH + 2 * style.WindowPadding.y + buttonsH;
        // A requested height is capped to the display and loses the chrome; otherwise the
        // content's height, capped so the whole dialog fits.
        float innerH = req.Height > 0 ? std::max(0.0f, std::min(u(req.Height), maxH) - chrome)
                                      : std::min(contentH, maxH - chrome);
        // The content scrolls when taller than the room left for it by more than rounding.
        bool scrolls = contentH > innerH + 0.5f;

        ImGui::SetNextWindowSize(ImVec2(innerW + 2 * wp, innerH + chrome));
        // Always centred on the display, with the window's middle as its anchor.
        ImGui::SetNextWindowPos(ImVec2(display.Width / 2, display.Height / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        ImGui::PushStyleColor(ImGuiCol_PopupBg, vec4(c.overlay));
        bool open = ImGui::BeginPopupModal(title.c_str(), nullptr,
                                           ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                               ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                               ImGuiWindowFlags_NoCollapse);
        ImGui::PopStyleColor();
        if (!open) {
            // ImGui closed it (it never does on its own for a modal without a
            // close button); open it again next frame.
            popupShown = false;
            openPopup.reset();
            return;
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        if (d->Content()) {
            if (scrolls) {
                ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
                if (ImGui::BeginChild("##dialogscroll", ImVec2(innerW, innerH), false, 0)) {
                    // Inside the scrolled area the content loses the scroll bar's width and is
                    // measured again at the narrower width.
                    float cw = innerW - style.ScrollbarSize;
                    float ch = measure(*d->Content(), cw).Height;
                    ImVec2 o = ImGui::GetCursorScreenPos();
                    draw(*d->Content(), {o.x, o.y, cw, ch});
                    ImGui::SetCursorScreenPos(ImVec2(o.x + cw, o.y + ch));
                    ImGui::Dummy(ImVec2(0, 0));
                }
                ImGui::EndChild();
                ImGui::PopStyleVar();
            } else {
                draw(*d->Content(), {origin.x, origin.y, innerW, innerH});
            }
        }
        if (buttons) {
            // The buttons sit two paddings below the content, right-aligned: confirm at the right,
            // dismiss to its left.
            float by = origin.y + innerH + pad * 2;
            float x = origin.x + innerW;
            auto place = [&](const std::string& text, bool confirm) {
                float w = textSize({}, textPx, text).x + 2 * ipad * 1.4f;
                x -= w;
                Button& b = confirm ? *confirmButton : *dismissButton;
                ImGui::PushID(confirm ? 1 : 0);
                // The button draws like any other; its tap becomes the
                // dialog's answer here.
                std::size_t before = out->deferred.size();
                drawButton(b, {x, by, w, frameH});
                if (out->deferred.size() > before) {
                    // The button's own action is dropped and replaced by the dialog's answer.
                    out->deferred.pop_back();
                    defer([d, confirm] { confirm ? d->Confirm() : d->Dismiss(); });
                }
                ImGui::PopID();
                x -= pad;
            };
            if (d->HasConfirm()) place(d->ConfirmText(), true);
            if (d->HasDismiss()) place(d->DismissText(), false);
        }
        ImGui::EndPopup();
    }

    // --- Keys ------------------------------------------------------------------

    // Keys pressed this frame: a focused entry's hook first, then the dialog
    // (Enter, Escape), then the window's handler. Keys that edit a focused
    // entry stay with it.
    void dispatchKeys(Window& win) {
        // The keys that are dispatched; any other key is left to ImGui and to the entries.
        static const Key all[] = {Key::F1,     Key::F2,        Key::F3,    Key::F4,     Key::F5,    Key::F6,
                                  Key::F7,     Key::F8,        Key::F9,    Key::F10,    Key::F11,   Key::F12,
                                  Key::Escape, Key::Enter,     Key::Tab,   Key::Backspace, Key::Delete, Key::Insert,
                                  Key::Up,     Key::Down,      Key::Left,  Key::Right,  Key::Home,  Key::End,
                                  Key::PageUp, Key::PageDown,  Key::Space};
        auto entry = activeEntry.lock();
        // The entry remembered from the last frame is passed on only while it is still focused.
        if (entry && !entry->Focused()) entry.reset();
        for (Key k : all) {
            int code = KeyCode(k);
            // Only fresh presses, not key repeat.
            bool pressed = ImGui::IsKeyPressed(code, false);
            if (k == Key::Enter && !pressed) pressed = ImGui::IsKeyPressed(335, false);  // keypad Enter
            if (!pressed) continue;
            // Each key is routed after the frame, through a weak window, so a window closed
            // meanwhile is skipped.
            defer([k, entry, w = win.weak_from_this()] {
                if (auto window = w.lock()) RouteKey(*window, entry.get(), k);
            });
        }
    }

    // --- The frame -------------------------------------------------------------

    void applyStyle() {
        // Starts from ImGui's default style every frame, so nothing from an earlier theme or scale
        // lingers.
        ImGuiStyle& st = ImGui::GetStyle();
        st = ImGuiStyle();
        st.ScaleAllSizes(scale);
        st.WindowPadding = ImVec2(pad * 2, pad * 2);
        // The vertical padding makes a one-line frame exactly frameH high: text plus twice half
        // the difference.
        st.FramePadding = ImVec2(ipad, (frameH - textPx) / 2);
        st.ItemSpacing = ImVec2(pad, pad);
        st.ItemInnerSpacing = ImVec2(pad * 0.7f, pad * 0.7f);
        st.FrameRounding = u(theme->Size(sizes::InputRadius));
        st.GrabRounding = u(theme->Size(sizes::SelectionRadius));
        st.PopupRounding = st.WindowRounding = u(theme->Size(sizes::SelectionRadius));
        st.FrameBorderSize = u(theme->Size(sizes::InputBorder));
        // Scroll bars are never thinner than 4 px.
        st.ScrollbarSize = std::max(4.0f, u(theme->Size(sizes::ScrollBar)));
        st.WindowBorderSize = 1;
        st.PopupBorderSize = 1;
        st.DisabledAlpha = 0.55f;
        ImVec4* col = st.Colors;
        col[ImGuiCol_Text] = vec4(c.foreground);
        col[ImGuiCol_TextDisabled] = vec4(c.disabled);
        col[ImGuiCol_WindowBg] = vec4(c.background);
        // Child areas and scroll bar tracks are transparent, so scrolls, lists and tables show
        // what is behind them.
        col[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
        col[ImGuiCol_PopupBg] = vec4(c.menu);
        col[ImGuiCol_Border] = vec4(c.inputBorder);
        col[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
        col[ImGuiCol_FrameBg] = col[ImGuiCol_FrameBgHovered] = col[ImGuiCol_FrameBgActive] = vec4(c.inputBackground);
        col[ImGuiCol_TitleBg] = col[ImGuiCol_TitleBgActive] = col[ImGuiCol_TitleBgCollapsed] = vec4(c.header);
        col[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
        col[ImGuiCol_ScrollbarGrab] = vec4(c.scrollBar);
        col[ImGuiCol_ScrollbarGrabHovered] = col[ImGuiCol_ScrollbarGrabActive] =
            vec4(mix(c.scrollBar, c.foreground, 0.3f));
        col[ImGuiCol_CheckMark] = vec4(c.primary);
        col[ImGuiCol_SliderGrab] = col[ImGuiCol_SliderGrabActive] = vec4(c.primary);
        col[ImGuiCol_Button] = vec4(c.button);
        col[ImGuiCol_ButtonHovered] = vec4(c.hover);
        col[ImGuiCol_ButtonActive] = vec4(c.pressed);
        col[ImGuiCol_Header] = col[ImGuiCol_HeaderActive] = vec4(c.selection);
        col[ImGuiCol_HeaderHovered] = vec4(c.hover);
        col[ImGuiCol_Separator] = col[ImGuiCol_SeparatorHovered] = col[ImGuiCol_SeparatorActive] = vec4(c.separator);
        col[ImGuiCol_TextSelectedBg] = vec4(c.selection);
        col[ImGuiCol_ModalWindowDimBg] = vec4(c.shadow);
        col[ImGuiCol_NavHighlight] = vec4(c.focus);
    }

    void loadColors() {
        // Each colour is read once per frame from the theme for the current variant.
        c.background = color(colors::Background);
        c.foreground = color(colors::Foreground);
        c.onPrimary = color(colors::ForegroundOnPrimary);
        c.placeholder = color(colors::Placeholder);
        c.disabled = color(colors::Disabled);
        c.disabledButton = color(colors::DisabledButton);
        c.inputBackground = color(colors::InputBackground);
        c.inputBorder = color(colors::InputBorder);
        c.primary = color(colors::Primary);
        c.focus = color(colors::Focus);
        c.hover = color(colors::Hover);
        c.pressed = color(colors::Pressed);
        c.selection = color(colors::Selection);
        c.hyperlink = color(colors::Hyperlink);
        c.header = color(colors::HeaderBackground);
        c.menu = color(colors::MenuBackground);
        c.overlay = color(colors::OverlayBackground);
        c.button = color(colors::Button);
        c.separator = color(colors::Separator);
        c.scrollBar = color(colors::ScrollBar);
        c.shadow = color(colors::Shadow);
        c.error = color(colors::Error);
        c.warning = color(colors::Warning);
        c.success = color(colors::Success);
    }

    // Sizes and colours of this frame from the theme and the screen's scale.
    void prepare(const Theme& th, Variant v, Application& a) {
        // Gathers this frame's theme, sizes and colours; also used alone by Measure, without an
        // ImGui context.
        theme = &th;
        variant = v;
        app = &a;
        // The epoch of the layout, which decides whether cached sizes are still good.
        epoch = LayoutEpoch();
        // The backend's scale, never below 0.5.
        scale = std::max(0.5f, backend.ContentScale());
        textPx = TextPixels(th, scale);
        pad = u(th.Size(sizes::Padding));
        ipad = u(th.Size(sizes::InnerPadding));
        lineSpacing = u(th.Size(sizes::LineSpacing));
        // A separator is never thinner than one pixel.
        sepPx = std::max(1.0f, u(th.Size(sizes::SeparatorThickness)));
        // Frame height is the text plus at least 3 px above and below: 14 px text with ipad 7
        // gives 14 + 8.4, rounded to 22.
        frameH = std::round(textPx + 2 * std::max(3.0f, ipad * 0.6f));
        loadColors();
    }

    // One frame: prepares sizes, installs the font set, routes keys, draws the window's content
    // and its dialog, renders and presents, sets the cursor, frees textures of freed images, and
    // says when to wake for the caret.
    FrameResult frame(Window& win, const Theme& th, Variant v, Application& a) {
        FrameResult result;
        out = &result;
        ++frameNumber;
        prepare(th, v, a);
        FontSet& fs = fontSetFor(th, textPx);
        ImGuiIO& io = ImGui::GetIO();
        // A different font set, first frame included, becomes ImGui's atlas and the backend is
        // told to upload it again.
        if (fonts != &fs) {
            fonts = &fs;
            io.Fonts = fs.atlas.get();
            backend.FontsChanged();
        }
        applyStyle();

        backend.NewFrame();
        ImGui::NewFrame();
        // The plain face at the text size is the default for anything ImGui draws itself.
        ImGui::PushFont(fonts->fonts[0][0]);
        Size display{io.DisplaySize.x, io.DisplaySize.y};

        // Keys are dispatched before drawing, with the entry active in the last frame; then that
        // entry is forgotten, and drawing sets it again.
        dispatchKeys(win);
        activeEntry.reset();

        // One window fills the display without padding, border, rounding, scrolling or focus, and
        // the content draws into it.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
        ImGui::Begin("##main", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
                         ImGuiWindowFlags_NoNavFocus);
        ImGui::PopStyleVar(3);
        if (win.Content()) draw(*win.Content(), {0, 0, display.Width, display.Height});
        ImGui::End();

        // The dialog comes after the main window, so it is drawn above it.
        drawDialog(win, display);

        ImGui::PopFont();
        ImGui::Render();
        backend.Present();
        // Total vertices of the frame, for the result.
        result.vertices = ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0;

        // Only the hand and text cursors are passed on; every other ImGui cursor shows the arrow.
        switch (ImGui::GetMouseCursor()) {
            case ImGuiMouseCursor_Hand: backend.SetCursor(Cursor::Hand); break;
            case ImGuiMouseCursor_TextInput: backend.SetCursor(Cursor::IBeam); break;
            default: backend.SetCursor(Cursor::Arrow); break;
        }
        purgeTextures();

        // While an entry is being edited the caret blinks: wake up at its
        // next change (ImGui shows it for 0.8 s of every 1.2 s).
        ImGuiContext& g = *ImGui::GetCurrentContext();
        // Only while ImGui is editing text and blinks its caret.
        if (g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId && io.ConfigInputTextCursorBlink) {
            float anim = g.InputTextState.CursorAnim;
            double next;
            // A negative value is the delay before blinking starts, during which the caret shows:
            // at -0.3 the next change is in 1.1 s.
            if (anim <= 0) {
                next = -anim + 0.8;
            } else {
                // Within a 1.2 s period the caret shows for the first 0.8: at 1.0 the next change
                // is 0.2 s away, at 0.5 it is 0.3 s away.
                double phase = std::fmod(anim, 1.2);
                next = phase <= 0.8 ? 0.8 - phase : 1.2 - phase;
            }
            // A little after the change, and never sooner than 20 ms.
            result.wakeAfter = std::max(0.02, next + 0.01);
        }
        // Cleared so that defer() outside a frame cannot reach a result that no longer exists.
        out = nullptr;
        return result;
    }
};

// The text size in pixels: the theme's size, or 14 units when it sets none, times the scale, never
// below 0.5, rounded: 14 at 1.5 gives 21.
float TextPixels(const Theme& theme, float contentScale) {
    float units = theme.Size(sizes::Text) > 0 ? theme.Size(sizes::Text) : 14;
    return std::round(units * std::max(0.5f, contentScale));
}

// The two build counters, read atomically.
FontBuildCounts FontBuilds() { return {fontSetsBuilt.load(), fontSetsBuiltOnWorkers.load()}; }

// Starts building a theme's font set on a worker ahead of the first renderer; does nothing while
// any ImGui context exists or when the set is already there or being built.
void PrepareFonts(const Theme& theme, float contentScale) {
    if (liveContexts.load() > 0 || ImGui::GetCurrentContext()) return;
    FontKey key = fontKey(theme, TextPixels(theme, contentScale));
    std::lock_guard lock(fontMu);
    auto& slot = fontCache()[key];
    // An existing slot, built or being built, is left alone.
    if (slot) return;
    slot = std::make_unique<FontEntry>();
    // The future from std::async is shared and stored, so fontSetFor and waitForFontBuilds wait on
    // this same build.
    slot->built = std::async(std::launch::async, [key, e = slot.get()] {
                      buildFontSet(key, e->set);
                      ++fontSetsBuiltOnWorkers;
                      // The real back-end uploads the atlas as RGBA: convert
                      // it here rather than in the first frame.
                      unsigned char* pixels;
                      int w, h;
                      e->set.atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
                  }).share();
}

// Makes this renderer's ImGui context on the theme's font set, without settings or log files and
// with a blinking caret, and lets the backend set up ImGui.
Renderer::Renderer(Backend& backend, const Theme& theme) : impl_(std::make_unique<Impl>(backend)) {
    IMGUI_CHECKVERSION();
    // No build may run on a worker once a context exists.
    waitForFontBuilds();
    // Counted before the context exists, so PrepareFonts starts no new worker build from here on.
    ++liveContexts;
    // The context gets the theme's atlas at once, building it on this thread if it is not ready.
    impl_->ctx = ImGui::CreateContext(fontSetFor(theme, TextPixels(theme, backend.ContentScale())).atlas.get());
    // The first frame sees no fonts yet and installs them and tells the backend.
    impl_->fonts = nullptr;
    ImGui::SetCurrentContext(impl_->ctx);
    ImGuiIO& io = ImGui::GetIO();
    // No settings or log files are written.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = true;
    backend.InitImGui();
}

Renderer::~Renderer() {
    // The backend's shutdown and DestroyContext act on the current context, so this renderer's one
    // is made current first.
    ImGui::SetCurrentContext(impl_->ctx);
    // Every texture still held is destroyed before the backend shuts down.
    for (auto& [ptr, tex] : impl_->textures) impl_->backend.DestroyTexture(tex.id);
    impl_->backend.ShutdownImGui();
    ImGui::DestroyContext(impl_->ctx);
    // Lowered only after the context is gone.
    --liveContexts;
}

Size Renderer::Measure(Backend& backend, Widget& widget, const Theme& theme, Variant variant, Application& app) {
    // Measuring needs the fonts, not ImGui's context or the window.
    Impl m(backend);
    // A temporary Impl prepares sizes and finds the fonts, enough to measure text without an ImGui
    // context.
    m.prepare(theme, variant, app);
    m.fonts = &fontSetFor(theme, m.textPx);
    // Measured unbounded, then converted back from pixels to units.
    Size s = m.measure(widget, FLT_MAX);
    return {s.Width / m.scale, s.Height / m.scale};
}

FrameResult Renderer::Frame(Window& window, const Theme& theme, Variant variant, Application& app) {
    // This renderer's context is made current, since other renderers may have made theirs current
    // meanwhile.
    ImGui::SetCurrentContext(impl_->ctx);
    return impl_->frame(window, theme, variant, app);
}

}  // namespace tidewell::toolkit::detail
