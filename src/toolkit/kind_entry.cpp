// Entry: a line of text edited with ImGui's text input. What the user types
// becomes the entry's text after the frame (its handlers run then); the
// focus given to an entry starts its editing in the same frame, and the
// typing that follows at once is held back until it has started.
//
// Sections: Measuring · The edit buffer · Drawing · Across frames
#include <algorithm>
#include <string>

#include "toolkit/imgui_internals.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace entry_kind {

// --- Measuring ---

Size natural(Painter& p, Widget& w, float) {
    auto& e = static_cast<Entry&>(w);
    float pw = p.textSize({}, p.textPx, e.Placeholder()).x;
    return {std::max(pw, p.textPx * 4) + 2 * p.ipad, p.frameH};
}

// --- The edit buffer ---

struct EntryCallback {
    Entry* entry;
    bool caretToEnd = false;  // editing starts with the caret after the text
};

int entryCallback(ImGuiInputTextCallbackData* d) {
    auto* cb = static_cast<EntryCallback*>(d->UserData);
    std::string& buf = Access::Buffer(*cb->entry);
    if (d->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        buf.resize(static_cast<std::size_t>(d->BufTextLen));
        d->Buf = buf.data();
    } else if (d->EventFlag == ImGuiInputTextFlags_CallbackAlways) {
        if (cb->caretToEnd) {
            cb->caretToEnd = false;
            d->CursorPos = d->SelectionStart = d->SelectionEnd = d->BufTextLen;
        }
        if (Access::ReloadBuffer(*cb->entry)) {
            // Code replaced the text while the user edits: the edit
            // buffer takes it, the caret goes to the end.
            Access::ReloadBuffer(*cb->entry) = false;
            std::string text = buf;
            d->DeleteChars(0, d->BufTextLen);
            d->InsertChars(0, text.data(), text.data() + text.size());
            d->CursorPos = d->SelectionStart = d->SelectionEnd = d->BufTextLen;
        }
    }
    return 0;
}

// --- Drawing ---

// ImGui's text input over the entry's edit buffer; true when Enter was
// pressed in it.
bool editBuffer(Painter& p, Entry& e, ImGuiID id, EntryCallback& cb) {
    // The placeholder in the theme's placeholder colour (ImGui draws it in
    // the disabled colour, which is not meant to be read).
    struct HintColour {
        explicit HintColour(RGBA c) { ImGui::PushStyleColor(ImGuiCol_TextDisabled, vec4(c)); }
        ~HintColour() { ImGui::PopStyleColor(); }
    } hintColour(p.c.placeholder);
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_EnterReturnsTrue;
    std::string& buf = Access::Buffer(e);
    if (e.MaxLength() > 0 && Access::ReloadBuffer(e) && buf.size() > e.MaxLength() && ActiveItem() == id) {
        // Code set a text longer than the edit buffer ImGui took at the
        // start of editing: editing starts again, on the new text.
        ReleaseActiveItem();
        Access::ReloadBuffer(e) = false;
        Access::WantFocus(e) = true;
    }
    if (e.MaxLength() == 0)
        return ImGui::InputTextWithHint("##e", e.Placeholder().c_str(), buf.data(), buf.capacity() + 1,
                                        flags | ImGuiInputTextFlags_CallbackResize, entryCallback, &cb);
    // A limited entry edits a buffer of the limit's size (or of the text set
    // from code, when longer): ImGui refuses what does not fit, a paste
    // included, so a long paste costs nothing.
    std::vector<char>& limited = p.editing.limitedBuffer;
    std::size_t capacity = std::max(e.MaxLength(), buf.size()) + 1;
    limited.assign(capacity, '\0');
    std::copy(buf.begin(), buf.end(), limited.begin());
    bool enter = ImGui::InputTextWithHint("##e", e.Placeholder().c_str(), limited.data(), capacity, flags,
                                          entryCallback, &cb);
    buf.assign(limited.data());
    return enter;
}

// After the text input: whether the entry is being edited, with the focus
// and ImGui's active item kept in step.
bool followFocus(Painter& p, Entry& e) {
    FocusPass& focus = p.focus;
    bool active = ImGui::IsItemActive();
    if (!active && Access::Focused(e) && focus.layer == focus.topLayer && focus.target == &e &&
        ImGui::GetIO().MouseClicked[0]) {
        // ImGui lets go of an entry at any click elsewhere; unless the click
        // focused another control (seen at the end of the frame), the entry
        // keeps the keys, as it would in any desktop program.
        p.editing.refocus = std::static_pointer_cast<Entry>(e.shared_from_this());
    }
    if (ImGui::IsItemActivated()) {
        // A click, or the focus given from code or by a key. A request for
        // the focus that ImGui carries out late, after a key moved the focus
        // on, is let go of.
        Access::SelectAllOnFocus(e) = false;
        if (focus.target == &e || ImGui::GetIO().MouseClicked[0]) {
            focus.Pointed(e);
        } else if (focus.layer == focus.topLayer) {
            ReleaseActiveItem();
            active = false;
        }
    } else if (active && focus.layer == focus.topLayer && focus.target != &e) {
        // The focus went elsewhere (Tab, a click on another control).
        ReleaseActiveItem();
        active = false;
    }
    return active;
}

void draw(Painter& p, Widget& w, Rect r) {
    auto& e = static_cast<Entry&>(w);
    FocusPass& focus = p.focus;
    float h = std::min(r.h, p.frameH);
    Rect er{r.x, r.y + (r.h - h) / 2, r.w, h};
    ImGui::PushID(&e);
    ImGui::SetCursorScreenPos(er.min());
    ImGui::SetNextItemWidth(std::max(er.w, 1.0f));
    const ImGuiID id = ImGui::GetID("##e");
    EntryCallback cb{&e};
    // The focus given to the entry starts its editing in this very frame (as
    // ImGui's keyboard navigation would, a frame or two later): characters
    // typed right after a Tab or after a dialog opened are not lost. Focused
    // by a key, the text is selected, to be typed over; focused otherwise
    // (a dialog opened or closed), the caret goes after it.
    if (focus.target != &e || focus.layer != focus.topLayer) Access::WantFocus(e) = false;  // the focus moved on
    const bool start = Access::WantFocus(e) && !e.Disabled() && ActiveItem() != id;
    PendingActivation saved;
    if (start) {
        saved = ActivateForTextInput(id);
        cb.caretToEnd = !Access::SelectAllOnFocus(e);
    }
    if (ActiveItem() == id) Access::WantFocus(e) = false;
    ImGui::BeginDisabled(e.Disabled());
    std::string& buf = Access::Buffer(e);
    std::string before = buf;
    const bool enter = editBuffer(p, e, id, cb);
    if (start) {
        RestoreActivation(saved);
        // Not drawn in this frame (a dialog's first): tried again.
        if (ImGui::IsItemActive()) Access::WantFocus(e) = false;
    }
    const bool active = followFocus(p, e);
    ImGui::EndDisabled();
    if (active) {
        ImGui::GetWindowDrawList()->AddRect(er.min(), er.max(), u32(p.c.primary),
                                            p.u(p.theme->Size(sizes::InputRadius)), 0, std::max(1.5f, 2 * p.scale));
        p.editing.active = std::static_pointer_cast<Entry>(e.shared_from_this());
    }
    if (Access::Focused(e) != active) Access::Focused(e) = active;
    if (buf != before) {
        // The handler runs after the frame, with the text as typed.
        std::string typed = buf;
        buf = before;
        p.defer([self = std::static_pointer_cast<Entry>(e.shared_from_this()), typed = std::move(typed)] {
            Access::UserEdit(*self, typed);
        });
    }
    if (enter) {
        p.defer([self = std::static_pointer_cast<Entry>(e.shared_from_this())] {
            if (self->OnSubmitted) self->OnSubmitted(self->Text());
        });
    }
    ImGui::PopID();
}

}  // namespace entry_kind

// --- Across frames ---

// An entry about to start editing (focused by a key, a dialog opened or
// closed) starts in this frame with the typing held back for the next, so
// that nothing typed meanwhile is lost; twice at the most, for an entry that
// is not drawn.
void HoldTypingWhileAnEntryStarts(Painter& p, Window& win) {
    auto e = std::dynamic_pointer_cast<Entry>(Access::Focus(win).widget.lock());
    bool starting = e && Access::WantFocus(*e) && !e->Focused();
    p.editing.heldFrames = starting ? p.editing.heldFrames + 1 : 0;
    if (starting && p.editing.heldFrames <= 2) p.backend.HoldInput();
}

void KeepLetGoEntryFocused(Painter& p, Window& win) {
    if (auto e = p.editing.refocus.lock(); e && win.Focused() == e) Access::WantFocus(*e) = true;
    p.editing.refocus.reset();
}

const KindOps kEntryOps{
    .name = "Entry",
    .natural = entry_kind::natural,
    .draw = entry_kind::draw,
    .focusArea = LineArea,
    .takesFocus = [](const Widget& w) { return !static_cast<const Entry&>(w).Disabled(); },
};

}  // namespace tidewell::toolkit::detail
