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
        ImGui::GetWindowDrawList()->AddText(f, px, ImVec2(std::round(x), std::round(br.y + (br.h - px) / 2)), fg,
                                            b.Text().c_str());
    ImGui::PopID();
}

void Painter::drawSelect(Select& s, Rect r) {
    float h = std::min(r.h, frameH);
    ImGui::PushID(&s);
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - h) / 2));
    ImGui::SetNextItemWidth(std::max(r.w, 1.0f));
    ImGui::BeginDisabled(s.Disabled());
    std::string chosen = s.Selected();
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
            if (ImGui::Selectable(opts[i].c_str(), selected)) {
                defer([w = std::static_pointer_cast<Select>(s.shared_from_this()), i] { Access::Choose(*w, i); });
            }
            if (selected) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void Painter::drawRadio(RadioGroup& g, Rect r) {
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
    ImGui::PushID(&ch);
    ImGui::BeginDisabled(ch.Disabled());
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - frameH) / 2));
    bool v = ch.Checked();
    if (ImGui::Checkbox(ch.Text().c_str(), &v)) {
        defer([w = std::static_pointer_cast<Check>(ch.shared_from_this()), v] { Access::SetChecked(*w, v); });
    }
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
    if (Access::WantFocus(e) && !e.Disabled()) {
        ImGui::SetKeyboardFocusHere();
        Access::WantFocus(e) = false;
    }
    ImGui::BeginDisabled(e.Disabled());
    std::string& buf = Access::Buffer(e);
    std::string before = buf;
    EntryCallback cb{&e};
    bool enter = ImGui::InputTextWithHint(
        "##e", e.Placeholder().c_str(), buf.data(), buf.capacity() + 1,
        ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackAlways |
            ImGuiInputTextFlags_EnterReturnsTrue,
        entryCallback, &cb);
    bool active = ImGui::IsItemActive();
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
