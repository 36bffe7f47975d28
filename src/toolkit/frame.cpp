// One frame of a window: its style, the keys of the frame routed to their
// handlers, the window's tree and dialogs drawn, and the picture presented
// when it differs from the one on the screen and has settled.
//
// Sections: The frame · Starting · Keys · Drawing · Ending and presenting
#include "toolkit/painter.h"

#include <cstdint>
#include <cstring>

#include "toolkit/hash.h"
#include "toolkit/imgui_internals.h"
#include "toolkit/input_queue.h"
#include "toolkit/keyboard.h"
#include "toolkit/kinds.h"

namespace tidewell::toolkit::detail {

// --- The frame ---

FrameResult Painter::frame(Window& win, const Theme& th, Variant v, Application& a,
                           const platform::CaretBlinking& blink, bool mayHold) {
    FrameResult result;
    out = &result;
    beginFrame(th, v, a);
    HoldTypingWhileAnEntryStarts(*this, win);
    startImGuiFrame();
    caret.BeforeDrawing(blink);
    const ImVec2 displaySize = ImGui::GetIO().DisplaySize;
    const Size display{displaySize.x, displaySize.y};
    focus.Begin(win);
    routeKeys(win);
    drawContent(win, display);
    drawDialogs(win, display);
    finishInput(win);
    endImGuiFrame(result);
    present(result, mayHold);
    showCursor();
    textures.Purge();
    // While an entry is being edited and its caret blinks: wake up when the
    // caret is next shown or hidden.
    result.wakeAfter = caret.AfterDrawing(blink);
    out = nullptr;
    return result;
}

// --- Starting ---

// The frame's number, sizes, colours, fonts and ImGui's style. ImGui's own
// font (entries, lists) is the regular face at the text size.
void Painter::beginFrame(const Theme& th, Variant v, Application& a) {
    ++frameNumber;
    SetLastFrameDrawn(frameNumber);
    prepare(th, v, a);
    fonts = &FontSetFor(th, textPx);
    std::memset(faceCache, 0, sizeof faceCache);
    std::memset(faceNamed, 0, sizeof faceNamed);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts = fonts->Get(0, 0)->ContainerAtlas;
    drawing = true;
    textures.NameFontTexture(*io.Fonts);
    applyStyle();
}

void Painter::startImGuiFrame() {
    backend.NewFrame();
    ImGui::NewFrame();
    ImGui::PushFont(fonts->Get(0, 0));
}

// --- Keys ---

void Painter::routeKeys(Window& win) {
    static const Key all[] = {Key::F1,     Key::F2,        Key::F3,    Key::F4,     Key::F5,    Key::F6,
                              Key::F7,     Key::F8,        Key::F9,    Key::F10,    Key::F11,   Key::F12,
                              Key::Escape, Key::Enter,     Key::Tab,   Key::Backspace, Key::Delete, Key::Insert,
                              Key::Up,     Key::Down,      Key::Left,  Key::Right,  Key::Home,  Key::End,
                              Key::PageUp, Key::PageDown,  Key::Space};
    // The entry edited in the last frame, unless a key since moved the focus
    // away from it (its editing then ends in this frame).
    auto entry = editing.active.lock();
    if (entry && (!entry->Focused() || win.Focused() != entry)) entry.reset();
    auto list = openList.select.lock();
    openList.keys.clear();
    bool shift = ImGui::GetIO().KeyShift;
    for (Key k : all) {
        int slot = KeySlot(k);
        if (!ImGui::IsKeyPressed(slot, true)) continue;
        bool repeated = !ImGui::IsKeyPressed(slot, false);
        if (list && k != Key::Tab && !(k >= Key::F1 && k <= Key::F12)) {
            openList.keys.push_back(k);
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
    editing.active.reset();
}

// Keys act after what was typed in the same frame: ImGui takes a frame's
// characters before its keys, so Enter confirms the text as typed.
void Painter::finishInput(Window& win) {
    KeepLetGoEntryFocused(*this, win);
    for (auto& fn : keyHandlers) defer(std::move(fn));
    keyHandlers.clear();
    focus.End();
}

// --- Drawing ---

// The window's content in one ImGui window as large as the display.
void Painter::drawContent(Window& win, Size display) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(display.Width, display.Height));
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
}

// --- Ending and presenting ---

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

}  // namespace

void Painter::endImGuiFrame(FrameResult& result) {
    ImGui::PopFont();
    drawing = false;
    // A dialog's dimming layer is there at once, as the dialog is: ImGui
    // would fade it in over a sixth of a second, frames that nothing else
    // asks for.
    DimBehindModalAtOnce();
    ImGui::Render();
    // A window ImGui opened in this frame (a list of options, a dialog) is
    // hidden while ImGui measures it; it shows in the next frame.
    result.unsettled = AnyWindowStillHidden();
}

// Only a frame that looks different from the one on the screen (or one the
// window system lost, or one that made a texture) is presented.
void Painter::present(FrameResult& result, bool mayHold) {
    Presentation& shown = presentation;
    std::uint64_t hash = hashDrawData(ImGui::GetDrawData()) ^
                         (std::uint64_t{c.background.R} << 16 | std::uint64_t{c.background.G} << 8 | c.background.B);
    result.changed = hash != shown.lastFrameHash;
    shown.lastFrameHash = hash;
    if (textures.TakeMade()) shown.mustPresent = true;
    if (backend.TakeExposed()) shown.mustPresent = true;
    if (shown.mustPresent || hash != shown.presentedHash) {
        // A picture that handlers are about to change, or that ImGui is still
        // settling, waits for the next frame: presenting costs far more than
        // drawing, and a keystroke then shows once, with its results. The
        // window's first picture is never held.
        if (mayHold && shown.presentedHash != 0 && (result.changed || result.unsettled || !result.deferred.empty())) {
            result.held = true;
        } else {
            backend.Present();
            shown.presentedHash = hash;
            shown.mustPresent = false;
            result.presented = true;
        }
    }
    result.vertices = ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0;
}

void Painter::showCursor() {
    switch (ImGui::GetMouseCursor()) {
        case ImGuiMouseCursor_Hand: backend.SetCursor(Cursor::Hand); break;
        case ImGuiMouseCursor_TextInput: backend.SetCursor(Cursor::IBeam); break;
        default: backend.SetCursor(Cursor::Arrow); break;
    }
}

}  // namespace tidewell::toolkit::detail
