// The modal dialogs stacked over the window, drawn as ImGui's popups: each
// with its content, scrolled when too tall, and its confirm and dismiss
// buttons; ImGui's popups follow the window's stack of dialogs.
//
// Sections: Popups for the dialogs · Drawing a dialog
#include "toolkit/dialog_stack.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/imgui_internals.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

// --- Popups for the dialogs ---

void DialogStack::Follow(const std::vector<std::shared_ptr<Dialog>>& stack) {
    // same counts the leading levels whose popup still belongs to the same dialog as the window's
    // stack. Example: popups shown for A, B, C and a stack of A, C gives same = 1, so the popups
    // from level 1 up are closed and their records dropped; C then opens anew at level 1 with a
    // fresh serial.
    std::size_t same = 0;
    while (same < shown_.size() && same < stack.size() && shown_[same].dialog.lock() == stack[same]) ++same;
    if (same < shown_.size()) {
        ClosePopupsFrom(static_cast<int>(same));
        shown_.resize(same);
    }
}

std::string DialogStack::PopupName(std::size_t level, const std::shared_ptr<Dialog>& dialog) {
    // A new level gets a fresh serial. ImGui takes the id from the text after "###", so the id
    // depends only on the serial and the title can change without the popup being treated as new.
    if (level >= shown_.size()) shown_.push_back({dialog, ++serial_});
    char id[48];
    std::snprintf(id, sizeof(id), "###dialog%llu", static_cast<unsigned long long>(shown_[level].serial));
    return dialog->Title() + id;
}

// Returns true only once per level record, so OpenPopup is called once for each dialog.
bool DialogStack::TakeOpening(std::size_t level) {
    if (shown_[level].opened) return false;
    shown_[level].opened = true;
    return true;
}

void DialogStack::Forget(std::size_t level) { shown_.resize(level); }

// --- Drawing a dialog ---

void Painter::drawDialogs(Window& win, Size display) {
    // Stale popups are closed before any drawing, so the recursion below matches the stack.
    dialogs.Follow(win.Dialogs());
    drawDialog(win.Dialogs(), 0, display);
}

// Dialog `level` of the stack, with those above it drawn inside it: ImGui
// stacks a modal over another when it is opened and begun within it.
void Painter::drawDialog(const std::vector<std::shared_ptr<Dialog>>& stack, std::size_t level, Size display) {
    if (level >= stack.size()) return;
    const auto& d = stack[level];
    std::string title = dialogs.PopupName(level, d);
    if (dialogs.TakeOpening(level)) ImGui::OpenPopup(title.c_str());
    const ImGuiStyle& style = ImGui::GetStyle();
    float wp = style.WindowPadding.x;
    float titleH = textPx + style.FramePadding.y * 2;
    bool buttons = d->HasConfirm() || d->HasDismiss();
    float buttonsH = buttons ? frameH + pad * 2 : 0;
    float maxW = display.Width * 0.9f, maxH = display.Height * 0.9f;
    Size req = d->RequestedSize();
    float innerW;
    // A requested width is capped at 90% of the display, padding taken off. Otherwise the
    // content's natural width is used, measured at no more than 520 units and raised to at least
    // 260.
    if (req.Width > 0) {
        innerW = std::min(u(req.Width), maxW) - 2 * wp;
    } else {
        float natural = d->Content() ? measure(*d->Content(), std::min(maxW - 2 * wp, u(520))).Width : 0;
        innerW = std::max(natural, u(260));
    }
    float buttonW = 0;
    // The buttons' widths with gaps are summed so that the inner width always fits the button row.
    for (const std::string* s : {&d->ConfirmText(), &d->DismissText()})
        if (!s->empty()) buttonW += textSize({}, textPx, *s).x + 2 * ipad * 1.4f + pad;
    innerW = std::max(innerW, buttonW);
    float contentH = d->Content() ? measure(*d->Content(), innerW).Height : 0;
    float chrome = titleH + 2 * style.WindowPadding.y + buttonsH;
    // A requested height is capped, and the title, padding and buttons are taken off, with a floor
    // of 0. Otherwise the content's height is capped by what is left of 90% of the display.
    float innerH = req.Height > 0 ? std::max(0.0f, std::min(u(req.Height), maxH) - chrome)
                                  : std::min(contentH, maxH - chrome);
    // The half pixel keeps rounding from adding a scrollbar.
    bool scrolls = contentH > innerH + 0.5f;

    ImGui::SetNextWindowSize(ImVec2(innerW + 2 * wp, innerH + chrome));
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
        dialogs.Forget(level);
        return;
    }
    Access::Drawn(*d) = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowSize().x,
                         ImGui::GetWindowSize().y};
    int outerLayer = focus.layer;
    // The focus layer is one above the dialog's level, so focus stays inside this dialog; it is
    // restored after the dialogs above have been drawn.
    focus.layer = static_cast<int>(level) + 1;
    ImVec2 origin = ImGui::GetCursorScreenPos();
    if (d->Content()) {
        if (scrolls) {
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            if (ImGui::BeginChild("##dialogscroll", ImVec2(innerW, innerH), false, 0)) {
                // The content is measured again at the width left beside the scrollbar, since
                // wrapping can change its height.
                float cw = innerW - style.ScrollbarSize;
                float ch = measure(*d->Content(), cw).Height;
                ImVec2 o = ImGui::GetCursorScreenPos();
                draw(*d->Content(), {o.x, o.y, cw, ch});
                // Moving the cursor to the content's far corner and adding a Dummy gives the child
                // its full content size, so it can scroll.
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
        auto [confirm, dismiss] = Access::Buttons(*d);
        // Buttons are placed right to left from the right edge: confirm at the far right, dismiss
        // to its left.
        float by = origin.y + innerH + pad * 2;
        float x = origin.x + innerW;
        for (Button* b : {d->HasConfirm() ? confirm.get() : nullptr, d->HasDismiss() ? dismiss.get() : nullptr}) {
            if (!b) continue;
            float w = textSize({}, textPx, b->Text()).x + 2 * ipad * 1.4f;
            x -= w;
            draw(*b, {x, by, w, frameH});
            x -= pad;
        }
    }
    // Drawing the next level inside this popup makes ImGui stack its modal over this one.
    drawDialog(stack, level + 1, display);
    focus.layer = outerLayer;
    ImGui::EndPopup();
}

}  // namespace tidewell::toolkit::detail
