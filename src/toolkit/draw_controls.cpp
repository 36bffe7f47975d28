// Drawing of the input widgets (buttons, selects, radio groups, checks and
// entries) through ImGui; what the user does becomes deferred handlers.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

void Painter::drawButton(Button& b, Rect r) {
    float h = std::min(r.h, frameH);
    Rect br{r.x, r.y + (r.h - h) / 2, r.w, h};
    RGBA bg = c.button, hov = c.hover, act = c.pressed;
    ImU32 fg = u32(c.foreground);
    switch (b.GetImportance()) {
        case Importance::High:
            bg = c.primary;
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
            bg = RGBA{0, 0, 0, 0};
            break;
        case Importance::Medium: break;
    }
    if (b.Disabled()) {
        bg = hov = act = c.disabledButton;
        fg = u32(c.disabled);
    }
    ClipTo clip(exceeds(measured(b, r.w).Width, 0, br), br);
    ImGui::PushID(&b);
    ImGui::PushStyleColor(ImGuiCol_Button, vec4(bg));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, vec4(hov));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, vec4(act));
    ImGui::BeginDisabled(b.Disabled());
    ImGui::SetCursorScreenPos(br.min());
    if (ImGui::Button("##b", ImVec2(std::max(br.w, 1.0f), std::max(br.h, 1.0f)))) {
        defer([w = std::static_pointer_cast<Button>(b.shared_from_this())] {
            if (!w->Disabled() && w->OnTapped) w->OnTapped();
        });
    }
    if (ImGui::IsItemActivated()) pointed(b);
    ImGui::EndDisabled();
    ImGui::PopStyleColor(3);
    // Icon and text centred on the button.
    float px;
    ImFont* f = font({}, textPx, &px);
    float tw = b.Text().empty() ? 0 : f->CalcTextSizeA(px, FLT_MAX, 0, b.Text().c_str()).x;
    float iw = b.Icon().empty() ? 0 : textPx;
    float gap = (tw > 0 && iw > 0) ? ipad * 0.6f : 0;
    float x = br.x + (br.w - (tw + iw + gap)) / 2;
    if (iw > 0) {
        drawIcon(b.Icon(), ImVec2(x, br.y + (br.h - iw) / 2), iw, fg);
        x += iw + gap;
    }
    if (tw > 0)
        addText(ImGui::GetWindowDrawList(), f, px, ImVec2(std::round(x), std::round(br.y + (br.h - px) / 2)), fg,
                b.Text().c_str());
    ImGui::PopID();
}

void Painter::drawSelect(Select& s, Rect r) {
    float h = std::min(r.h, frameH);
    ImGui::PushID(&s);
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - h) / 2));
    ImGui::SetNextItemWidth(std::max(r.w, 1.0f));
    ImGui::BeginDisabled(s.Disabled());
    const auto& opts = s.Options();
    const int n = static_cast<int>(opts.size());
    auto self = std::static_pointer_cast<Select>(s.shared_from_this());
    bool wasOpen = openList.lock() == self;
    if (Access::OpenList(s)) {
        // Opened from the keyboard: the same popup a click opens.
        Access::OpenList(s) = false;
        if (!s.Disabled() && n > 0) ImGui::OpenPopupEx(ImHashStr("##ComboPopup", 0, ImGui::GetID("##s")));
    }
    std::string chosen = s.Selected();
    bool none = s.SelectedIndex() < 0;
    if (none) ImGui::PushStyleColor(ImGuiCol_Text, vec4(c.placeholder));
    bool open = ImGui::BeginCombo("##s", none ? s.Placeholder().c_str() : chosen.c_str(), ImGuiComboFlags_HeightLarge);
    if (none) ImGui::PopStyleColor();
    // The press takes the focus, as on a button: the list opens at the
    // release, and an entry let go of by the press must not take the focus
    // back in between (it would take the click from the select).
    if (!open && ImGui::IsItemActivated()) pointed(s);
    if (open) {
        if (!wasOpen) {
            openList = self;
            listHighlight = s.SelectedIndex();
            listMoved = true;
            pointed(s);
        }
        // Keys move the highlighted option; Enter or Space chooses it,
        // Escape closes the list.
        bool close = false;
        for (Key k : listKeys) {
            int step = k == Key::Up ? -1 : k == Key::Down ? 1 : k == Key::PageUp ? -10 : k == Key::PageDown ? 10 : 0;
            if (step != 0) {
                listHighlight = std::clamp(listHighlight < 0 ? (step > 0 ? -1 : n) + step : listHighlight + step, 0, n - 1);
                listMoved = true;
            } else if (k == Key::Home || k == Key::End) {
                listHighlight = k == Key::Home ? 0 : n - 1;
                listMoved = true;
            } else if ((k == Key::Enter || k == Key::Space) && listHighlight >= 0 && listHighlight < n) {
                defer([self, i = listHighlight] { Access::Choose(*self, i); });
                close = true;
            } else if (k == Key::Escape) {
                close = true;
            }
        }
        listKeys.clear();
        // Only the options in view are laid out: a list of tens of thousands
        // costs what twenty cost.
        float rowH = ImGui::GetTextLineHeightWithSpacing();
        if (listMoved && listHighlight >= 0) {
            float top = static_cast<float>(listHighlight) * rowH;
            float viewH = ImGui::GetWindowHeight() - 2 * ImGui::GetStyle().WindowPadding.y;
            if (top < ImGui::GetScrollY())
                ImGui::SetScrollY(top);
            else if (top + rowH > ImGui::GetScrollY() + viewH)
                ImGui::SetScrollY(top + rowH - viewH);
            listMoved = false;
        }
        auto& drawn = Access::ListDrawn(s);
        drawn.frame = frameNumber;
        drawn.area = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowSize().x,
                      ImGui::GetWindowSize().y};
        drawn.rows.clear();
        ImGuiListClipper clipper;
        clipper.Begin(n, rowH);
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                ImGui::PushID(i);
                if (ImGui::Selectable(opts[static_cast<std::size_t>(i)].c_str(), i == listHighlight))
                    defer([self, i] { Access::Choose(*self, i); });
                ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
                drawn.rows.push_back({i, {a.x, a.y, b.x - a.x, b.y - a.y}});
                ImGui::PopID();
            }
        }
        clipper.End();
        if (close) ImGui::CloseCurrentPopup();
        ImGui::EndCombo();
    } else if (wasOpen) {
        openList.reset();
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void Painter::drawRadio(RadioGroup& g, Rect r) {
    Size natural = measured(g, r.w);
    ClipTo clip(exceeds(natural.Width, natural.Height, r), r);
    ImGui::PushID(&g);
    ImGui::BeginDisabled(g.Disabled());
    float x = r.x, y = r.y;
    const auto& opts = g.Options();
    for (int i = 0; i < static_cast<int>(opts.size()); ++i) {
        ImGui::PushID(i);
        ImGui::SetCursorScreenPos(ImVec2(x, g.Horizontal() ? r.y + (r.h - frameH) / 2 : y));
        if (ImGui::RadioButton(opts[i].c_str(), g.Selected() == opts[i])) {
            defer([w = std::static_pointer_cast<RadioGroup>(g.shared_from_this()), opt = opts[i]] {
                Access::TapOption(*w, opt);
            });
        }
        if (ImGui::IsItemActivated()) pointed(g);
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

void Painter::drawCheck(Check& ch, Rect r) {
    ClipTo clip(exceeds(measured(ch, r.w).Width, 0, r), r);
    ImGui::PushID(&ch);
    ImGui::BeginDisabled(ch.Disabled());
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - frameH) / 2));
    bool v = ch.Checked();
    if (ImGui::Checkbox(ch.Text().c_str(), &v)) {
        defer([w = std::static_pointer_cast<Check>(ch.shared_from_this()), v] { Access::SetChecked(*w, v); });
    }
    if (ImGui::IsItemActivated()) pointed(ch);
    ImGui::EndDisabled();
    ImGui::PopID();
}

int Painter::entryCallback(ImGuiInputTextCallbackData* d) {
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

void Painter::drawEntry(Entry& e, Rect r) {
    float h = std::min(r.h, frameH);
    Rect er{r.x, r.y + (r.h - h) / 2, r.w, h};
    ImGui::PushID(&e);
    ImGui::SetCursorScreenPos(er.min());
    ImGui::SetNextItemWidth(std::max(er.w, 1.0f));
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_EnterReturnsTrue;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiID id = ImGui::GetID("##e");
    EntryCallback cb{&e};
    // The focus given to the entry starts its editing in this very frame (as
    // ImGui's keyboard navigation would, a frame or two later): characters
    // typed right after a Tab or after a dialog opened are not lost. Focused
    // by a key, the text is selected, to be typed over; focused otherwise
    // (a dialog opened or closed), the caret goes after it.
    if (focusTarget != &e || layer != topLayer) Access::WantFocus(e) = false;  // the focus moved on
    const bool start = Access::WantFocus(e) && !e.Disabled() && g.ActiveId != id;
    const ImGuiID savedInputId = g.NavActivateInputId;
    const ImGuiActivateFlags savedFlags = g.NavActivateFlags;
    if (start) {
        g.NavActivateInputId = id;
        g.NavActivateFlags = ImGuiActivateFlags_PreferInput;
        cb.caretToEnd = !Access::SelectAllOnFocus(e);
    }
    if (g.ActiveId == id) Access::WantFocus(e) = false;
    ImGui::BeginDisabled(e.Disabled());
    std::string& buf = Access::Buffer(e);
    std::string before = buf;
    bool enter;
    if (e.MaxLength() > 0 && Access::ReloadBuffer(e) && buf.size() > e.MaxLength() &&
        ImGui::GetActiveID() == ImGui::GetID("##e")) {
        // Code set a text longer than the edit buffer ImGui took at the
        // start of editing: editing starts again, on the new text.
        ImGui::ClearActiveID();
        Access::ReloadBuffer(e) = false;
        Access::WantFocus(e) = true;
    }
    if (e.MaxLength() > 0) {
        // A limited entry edits a buffer of the limit's size (or of the text
        // set from code, when longer): ImGui refuses what does not fit, a
        // paste included, so a long paste costs nothing.
        std::size_t capacity = std::max(e.MaxLength(), buf.size()) + 1;
        limitedBuffer.assign(capacity, '\0');
        std::copy(buf.begin(), buf.end(), limitedBuffer.begin());
        enter = ImGui::InputTextWithHint("##e", e.Placeholder().c_str(), limitedBuffer.data(), capacity, flags,
                                         entryCallback, &cb);
        buf.assign(limitedBuffer.data());
    } else {
        enter = ImGui::InputTextWithHint("##e", e.Placeholder().c_str(), buf.data(), buf.capacity() + 1,
                                         flags | ImGuiInputTextFlags_CallbackResize, entryCallback, &cb);
    }
    if (start) {
        g.NavActivateInputId = savedInputId;
        g.NavActivateFlags = savedFlags;
        // Not drawn in this frame (a dialog's first): tried again.
        if (ImGui::IsItemActive()) Access::WantFocus(e) = false;
    }
    bool active = ImGui::IsItemActive();
    if (!active && Access::Focused(e) && layer == topLayer && focusTarget == &e && ImGui::GetIO().MouseClicked[0]) {
        // ImGui lets go of an entry at any click elsewhere; unless the click
        // focused another control (seen at the end of the frame), the entry
        // keeps the keys, as it would in any desktop program.
        refocusEntry = std::static_pointer_cast<Entry>(e.shared_from_this());
    }
    if (ImGui::IsItemActivated()) {
        // A click, or the focus given from code or by a key. A request for
        // the focus that ImGui carries out late, after a key moved the focus
        // on, is let go of.
        Access::SelectAllOnFocus(e) = false;
        if (focusTarget == &e || ImGui::GetIO().MouseClicked[0]) {
            pointed(e);
        } else if (layer == topLayer) {
            ImGui::ClearActiveID();
            active = false;
        }
    } else if (active && layer == topLayer && focusTarget != &e) {
        // The focus went elsewhere (Tab, a click on another control).
        ImGui::ClearActiveID();
        active = false;
    }
    ImGui::EndDisabled();
    if (active) {
        ImGui::GetWindowDrawList()->AddRect(er.min(), er.max(), u32(c.primary), u(theme->Size(sizes::InputRadius)),
                                            0, std::max(1.5f, 2 * scale));
        activeEntry = std::static_pointer_cast<Entry>(e.shared_from_this());
    }
    if (Access::Focused(e) != active) Access::Focused(e) = active;
    if (buf != before) {
        // The handler runs after the frame, with the text as typed.
        std::string typed = buf;
        buf = before;
        defer([w = std::static_pointer_cast<Entry>(e.shared_from_this()), typed = std::move(typed)] {
            Access::UserEdit(*w, typed);
        });
    }
    if (enter) {
        defer([w = std::static_pointer_cast<Entry>(e.shared_from_this())] {
            if (w->OnSubmitted) w->OnSubmitted(w->Text());
        });
    }
    ImGui::PopID();
}

}  // namespace tidewell::toolkit::detail
