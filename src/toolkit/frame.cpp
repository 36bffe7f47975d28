// One frame: the theme's style and colours, keys routed to their handlers,
// the window's tree and dialogs drawn; and the Renderer that owns ImGui's
// context.
#include "toolkit/painter.h"

#include "toolkit/hash.h"
#include "toolkit/keyboard.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tidewell::toolkit::detail {

// Keys pressed this frame. An open list of options takes the keys that move
// and choose in it; every other key goes, after the frame, through
// HandleKey: the entry being edited, the focus, the dialog, the window.
void Painter::dispatchKeys(Window& win) {
    static const Key all[] = {Key::F1,     Key::F2,        Key::F3,    Key::F4,     Key::F5,    Key::F6,
                              Key::F7,     Key::F8,        Key::F9,    Key::F10,    Key::F11,   Key::F12,
                              Key::Escape, Key::Enter,     Key::Tab,   Key::Backspace, Key::Delete, Key::Insert,
                              Key::Up,     Key::Down,      Key::Left,  Key::Right,  Key::Home,  Key::End,
                              Key::PageUp, Key::PageDown,  Key::Space};
    // The entry edited in the last frame, unless a key since moved the focus
    // away from it (its editing then ends in this frame).
    auto entry = activeEntry.lock();
    if (entry && (!entry->Focused() || win.Focused() != entry)) entry.reset();
    auto list = openList.lock();
    listKeys.clear();
    bool shift = ImGui::GetIO().KeyShift;
    for (Key k : all) {
        int code = KeyCode(k);
        bool pressed = ImGui::IsKeyPressed(code, true);
        if (k == Key::Enter && !pressed) pressed = ImGui::IsKeyPressed(335, true);  // keypad Enter
        if (!pressed) continue;
        bool repeated = !ImGui::IsKeyPressed(code, false) && !(k == Key::Enter && ImGui::IsKeyPressed(335, false));
        if (list && k != Key::Tab && !(k >= Key::F1 && k <= Key::F12)) {
            listKeys.push_back(k);
            continue;
        }
        // Held keys repeat where repeating makes sense: moving, erasing.
        if (repeated && k != Key::Tab && k != Key::Up && k != Key::Down && k != Key::Left && k != Key::Right &&
            k != Key::PageUp && k != Key::PageDown)
            continue;
        keyHandlers.push_back([k, shift, entry, w = win.weak_from_this()] {
            if (auto window = w.lock()) HandleKey(*window, k, shift, entry.get());
        });
    }
}

void Painter::applyStyle() {
    ImGuiStyle& st = ImGui::GetStyle();
    st = ImGuiStyle();
    st.ScaleAllSizes(scale);
    st.WindowPadding = ImVec2(pad * 2, pad * 2);
    st.FramePadding = ImVec2(ipad, (frameH - textPx) / 2);
    st.ItemSpacing = ImVec2(pad, pad);
    st.ItemInnerSpacing = ImVec2(pad * 0.7f, pad * 0.7f);
    st.FrameRounding = u(theme->Size(sizes::InputRadius));
    st.GrabRounding = u(theme->Size(sizes::SelectionRadius));
    st.PopupRounding = st.WindowRounding = u(theme->Size(sizes::SelectionRadius));
    st.FrameBorderSize = u(theme->Size(sizes::InputBorder));
    st.ScrollbarSize = std::max(4.0f, u(theme->Size(sizes::ScrollBar)));
    st.WindowBorderSize = 1;
    st.PopupBorderSize = 1;
    st.DisabledAlpha = 0.55f;
    ImVec4* col = st.Colors;
    col[ImGuiCol_Text] = vec4(c.foreground);
    col[ImGuiCol_TextDisabled] = vec4(c.disabled);
    col[ImGuiCol_WindowBg] = vec4(c.background);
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

void Painter::loadColors() {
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
void Painter::prepare(const Theme& th, Variant v, Application& a) {
    theme = &th;
    variant = v;
    app = &a;
    epoch = LayoutEpoch();
    scale = std::max(0.5f, backend.ContentScale());
    textPx = TextPixels(th, scale);
    pad = u(th.Size(sizes::Padding));
    ipad = u(th.Size(sizes::InnerPadding));
    lineSpacing = u(th.Size(sizes::LineSpacing));
    sepPx = std::max(1.0f, u(th.Size(sizes::SeparatorThickness)));
    frameH = std::round(textPx + 2 * std::max(3.0f, ipad * 0.6f));
    loadColors();
}

namespace {

// A hash of everything ImGui asks the back-end to draw: two frames with the
// same hash look the same.
std::uint64_t hashDrawData(const ImDrawData* data) {
    std::uint64_t h = kHashSeed;
    auto mix = [&h](const void* p, std::size_t n) { h = HashBytes(p, n, h); };
    if (!data) return h;
    mix(&data->DisplaySize, sizeof(data->DisplaySize));
    mix(&data->FramebufferScale, sizeof(data->FramebufferScale));
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        mix(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        mix(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            mix(&cmd.ClipRect, sizeof(cmd.ClipRect));
            mix(&cmd.TextureId, sizeof(cmd.TextureId));
            std::uint32_t counts[3] = {cmd.VtxOffset, cmd.IdxOffset, cmd.ElemCount};
            mix(counts, sizeof(counts));
            std::uintptr_t callback = reinterpret_cast<std::uintptr_t>(cmd.UserCallback);
            mix(&callback, sizeof(callback));
        }
    }
    return h;
}

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ImGui blinks the caret on a fixed clock of its own (shown while its
// CursorAnim is <= 0 or within 0.8 s of every 1.2 s, and set back to -0.3
// by every edit). Before drawing, the clock is set so that ImGui shows or
// hides the caret as the desktop blinks it; after drawing, a clock that
// ImGui set back means an edit, from which the blinking starts again.
double Painter::blinkCaret(const platform::CaretBlinking& blink, bool beforeDrawing) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId) {
        caretEntry = 0;
        return -1;
    }
    float& anim = g.InputTextState.CursorAnim;
    double now = secondsNow();
    if (caretEntry != g.ActiveId) {
        caretEntry = g.ActiveId;
        caretSince = now;
    } else if (!beforeDrawing && std::fabs(anim - caretSet) > 1e-3f) {
        caretSince = now;
    }
    double age = now - caretSince;
    double cycle = blink.On + blink.Off;
    bool blinking = blink.On > 0 && blink.Off > 0 && (blink.StopAfter <= 0 || age < blink.StopAfter);
    double phase = blinking ? std::fmod(age, cycle) : 0;
    bool shown = !blinking || phase < blink.On;
    if (beforeDrawing) {
        // ImGui adds the frame's time before it looks at the clock.
        caretSet = shown ? -1.0f : 1.0f;
        anim = caretSet - ImGui::GetIO().DeltaTime;
        return -1;
    }
    if (!blinking) return -1;
    double next = shown ? blink.On - phase : cycle - phase;
    if (blink.StopAfter > 0) next = std::min(next, blink.StopAfter - age);
    return std::max(0.01, next + 0.005);
}

FrameResult Painter::frame(Window& win, const Theme& th, Variant v, Application& a,
                           const platform::CaretBlinking& blink, bool mayHold) {
    FrameResult result;
    out = &result;
    ++frameNumber;
    SetLastFrameDrawn(frameNumber);
    prepare(th, v, a);
    FontSet& fs = FontSetFor(th, textPx);
    ImGuiIO& io = ImGui::GetIO();
    // ImGui's own font (entries, lists) is the regular face at the text size.
    fonts = &fs;
    std::memset(faceCache, 0, sizeof faceCache);
    std::memset(faceNamed, 0, sizeof faceNamed);
    io.Fonts = fs.Get(0, 0)->ContainerAtlas;
    drawing = true;
    fontTexture(*io.Fonts);
    applyStyle();

    // An entry about to start editing (focused by a key, a dialog opened or
    // closed) starts in this frame with the typing held back for the next,
    // so that nothing typed meanwhile is lost; twice at the most, for an
    // entry that is not drawn.
    {
        auto e = std::dynamic_pointer_cast<Entry>(Access::Focus(win).widget.lock());
        bool starting = e && Access::WantFocus(*e) && !e->Focused();
        heldFrames = starting ? heldFrames + 1 : 0;
        if (starting && heldFrames <= 2) backend.HoldInput();
    }
    backend.NewFrame();
    ImGui::NewFrame();
    ImGui::PushFont(fonts->Get(0, 0));
    blinkCaret(blink, true);
    Size display{io.DisplaySize.x, io.DisplaySize.y};

    // The focus of the top layer, and the way down to it when it is to be
    // scrolled into view.
    window = &win;
    topLayer = static_cast<int>(win.Dialogs().size());
    layer = 0;
    {
        auto& focus = Access::Focus(win);
        auto focused = focus.widget.lock();
        focusTarget = focused.get();
        markFocus = focus.visible && focused;
        focusPath.clear();
        if (focus.scroll && focused) {
            auto d = win.CurrentDialog();
            focusPath = PathTo(d ? d->Content() : win.Content(), focusTarget);
            if (focusPath.empty()) focusPath.push_back(focusTarget);  // a dialog's button
        }
        focus.scroll = false;
    }
    dispatchKeys(win);
    activeEntry.reset();

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    // The window's background is the colour the back-end clears to: filling
    // the whole window with a shape would cost a software renderer a pass
    // over every pixel in every frame.
    backend.SetClearColor(c.background);
    ImGui::Begin("##main", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
                     ImGuiWindowFlags_NoNavFocus | ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar(3);
    if (win.Content()) draw(*win.Content(), {0, 0, display.Width, display.Height});
    ImGui::End();

    drawDialogs(win, display);
    if (auto e = refocusEntry.lock(); e && win.Focused() == e) Access::WantFocus(*e) = true;
    refocusEntry.reset();
    // Keys act after what was typed in the same frame: ImGui takes a frame's
    // characters before its keys, so Enter confirms the text as typed.
    for (auto& fn : keyHandlers) defer(std::move(fn));
    keyHandlers.clear();
    window = nullptr;

    ImGui::PopFont();
    drawing = false;
    // A dialog's dimming layer is there at once, as the dialog is: ImGui
    // would fade it in over a sixth of a second, frames that nothing else
    // asks for.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    g.DimBgRatio = ImGui::GetTopMostPopupModal() ? 1.0f : 0.0f;
    ImGui::Render();
    // A window ImGui opened in this frame (a list of options, a dialog) is
    // hidden while ImGui measures it; it shows in the next frame. (A child
    // area scrolled out of sight stays hidden: it is not waited for.)
    for (const ImGuiWindow* w : g.Windows)
        if (w->Active && w->Hidden && !(w->Flags & ImGuiWindowFlags_ChildWindow)) result.unsettled = true;
    // Only a frame that looks different from the one on the screen (or one
    // the window system lost) is presented.
    std::uint64_t hash = hashDrawData(ImGui::GetDrawData()) ^
                         (std::uint64_t{c.background.R} << 16 | std::uint64_t{c.background.G} << 8 | c.background.B);
    result.changed = hash != lastFrameHash;
    lastFrameHash = hash;
    if (backend.TakeExposed()) mustPresent = true;
    if (mustPresent || hash != presentedHash) {
        // A picture that handlers are about to change, or that ImGui is still
        // settling, waits for the next frame: presenting costs far more than
        // drawing, and a keystroke then shows once, with its results. The
        // window's first picture is never held.
        if (mayHold && presentedHash != 0 && (result.changed || result.unsettled || !result.deferred.empty())) {
            result.held = true;
        } else {
            backend.Present();
            presentedHash = hash;
            mustPresent = false;
            result.presented = true;
        }
    }
    result.vertices = ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0;

    switch (ImGui::GetMouseCursor()) {
        case ImGuiMouseCursor_Hand: backend.SetCursor(Cursor::Hand); break;
        case ImGuiMouseCursor_TextInput: backend.SetCursor(Cursor::IBeam); break;
        default: backend.SetCursor(Cursor::Arrow); break;
    }
    purgeTextures();

    // While an entry is being edited and its caret blinks: wake up when
    // the caret is next shown or hidden.
    result.wakeAfter = blinkCaret(blink, false);
    out = nullptr;
    return result;
}

void ImGuiAssertFailed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "ImGui assertion failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
}

RGBA mix(RGBA a, RGBA b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return RGBA{m(a.R, b.R), m(a.G, b.G), m(a.B, b.B), m(a.A, b.A)};
}

Renderer::Renderer(Backend& backend, const Theme& theme) : impl_(std::make_unique<Painter>(backend)) {
    IMGUI_CHECKVERSION();
    ContextMade();
    impl_->ctx = ImGui::CreateContext(FontSetFor(theme, TextPixels(theme, backend.ContentScale())).Get(0, 0)->ContainerAtlas);
    impl_->fonts = nullptr;
    ImGui::SetCurrentContext(impl_->ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = true;
    backend.InitImGui();
    // Tab moves the toolkit's focus through every kind of control; ImGui's
    // own tabbing (through entries only) stays out of it.
    io.KeyMap[ImGuiKey_Tab] = -1;
}

Renderer::~Renderer() {
    ImGui::SetCurrentContext(impl_->ctx);
    for (auto& [ptr, tex] : impl_->textures) impl_->backend.DestroyTexture(tex.id);
    for (auto& [atlas, id] : impl_->fontTextures) impl_->backend.DestroyTexture(id);
    impl_->backend.ShutdownImGui();
    ImGui::DestroyContext(impl_->ctx);
    ContextDestroyed();
}

Size Renderer::Measure(Backend& backend, Widget& widget, const Theme& theme, Variant variant, Application& app) {
    // Measuring needs the fonts, not ImGui's context or the window.
    Painter m(backend);
    m.prepare(theme, variant, app);
    m.fonts = &FontSetFor(theme, m.textPx);
    Size s = m.measure(widget, FLT_MAX);
    return {s.Width / m.scale, s.Height / m.scale};
}

FrameResult Renderer::Frame(Window& window, const Theme& theme, Variant variant, Application& app,
                            const platform::CaretBlinking& blinking, bool mayHold) {
    ImGui::SetCurrentContext(impl_->ctx);
    return impl_->frame(window, theme, variant, app, blinking, mayHold);
}

}  // namespace tidewell::toolkit::detail
