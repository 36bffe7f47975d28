// Drawing of the modal dialog on top of the window: its content, scrolled when
// too tall, and its confirm and dismiss buttons.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

// Each frame, the window's current dialog is compared with the one last opened. A change closes
// the old ImGui popup, increments popupSerial and opens a new popup with new buttons. The popup is
// then sized from the content, the button row and 90% of the display. Content that is too tall is
// drawn in a scrolling child, and the buttons are placed from the right edge leftwards.
void Painter::drawDialog(Window& win, Size display) {
    auto d = win.CurrentDialog();
    // same holds only while a popup is shown and the weak openPopup still locks to this very
    // dialog, so a replaced or destroyed dialog counts as a change.
    const bool same = popupShown && d && openPopup.lock() == d;
    if (popupShown && !same) {
        if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, true);
        popupShown = false;
        openPopup.reset();
    }
    if (!d) return;
    if (!same) ++popupSerial;
    char id[48];
    // The serial after ### becomes the popup's ImGui id while only d->Title() is shown, so two
    // dialogs in a row with equal titles still open as distinct popups.
    std::snprintf(id, sizeof(id), "###dialog%llu", static_cast<unsigned long long>(popupSerial));
    std::string title = d->Title() + id;
    if (!same) {
        ImGui::OpenPopup(title.c_str());
        popupShown = true;
        openPopup = d;
        // Buttons are rebuilt only when the dialog changes, so their state carries over between
        // frames of the same dialog.
        confirmButton = std::make_shared<Button>(d->ConfirmText());
        confirmButton->SetImportance(Importance::High);
        dismissButton = std::make_shared<Button>(d->DismissText());
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    float wp = style.WindowPadding.x;
    float titleH = textPx + style.FramePadding.y * 2;
    bool buttons = d->HasConfirm() || d->HasDismiss();
    float buttonsH = buttons ? frameH + pad * 2 : 0;
    float maxW = display.Width * 0.9f, maxH = display.Height * 0.9f;
    Size req = d->RequestedSize();
    float innerW;
    if (req.Width > 0) {
        // A requested width counts the whole popup, so it is capped at 90% of the display and the
        // window padding is taken off to get the inner width.
        innerW = std::min(u(req.Width), maxW) - 2 * wp;
    } else {
        // Without a request, the content is measured at no more than 520 and the inner width is
        // kept at 260 or more.
        float natural = d->Content() ? measure(*d->Content(), std::min(maxW - 2 * wp, u(520))).Width : 0;
        innerW = std::max(natural, u(260));
    }
    float buttonW = 0;
    for (const std::string* s : {&d->ConfirmText(), &d->DismissText()})
        if (!s->empty()) buttonW += textSize({}, textPx, *s).x + 2 * ipad * 1.4f + pad;
    innerW = std::max(innerW, buttonW);
    float contentH = d->Content() ? measure(*d->Content(), innerW).Height : 0;
    float chrome = titleH + 2 * style.WindowPadding.y + buttonsH;
    // A requested height also includes the title, padding and button row, which are taken off.
    // Otherwise the content height is capped at 90% of the display minus that chrome.
    float innerH = req.Height > 0 ? std::max(0.0f, std::min(u(req.Height), maxH) - chrome)
                                  : std::min(contentH, maxH - chrome);
    // The half-pixel slack keeps rounding differences from turning on scrolling for content that
    // fits.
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
        popupShown = false;
        openPopup.reset();
        return;
    }
    ImVec2 origin = ImGui::GetCursorScreenPos();
    if (d->Content()) {
        if (scrolls) {
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            if (ImGui::BeginChild("##dialogscroll", ImVec2(innerW, innerH), false, 0)) {
                // Inside the child, the scrollbar takes its width from the content, which is
                // measured again because a narrower width can change its height.
                float cw = innerW - style.ScrollbarSize;
                float ch = measure(*d->Content(), cw).Height;
                ImVec2 o = ImGui::GetCursorScreenPos();
                draw(*d->Content(), {o.x, o.y, cw, ch});
                // Moving the cursor to the content's far corner and adding an empty Dummy gives
                // the child its full extent, so ImGui can scroll over all of it.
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
        float by = origin.y + innerH + pad * 2;
        // x starts at the right edge and place moves it left by each button and gap, so confirm
        // sits rightmost with dismiss to its left.
        float x = origin.x + innerW;
        auto place = [&](const std::string& text, bool confirm) {
            float w = textSize({}, textPx, text).x + 2 * ipad * 1.4f;
            x -= w;
            Button& b = confirm ? *confirmButton : *dismissButton;
            // The ids 1 and 0 keep the two buttons distinct even when their texts are equal.
            ImGui::PushID(confirm ? 1 : 0);
            // The button draws like any other; its tap becomes the
            // dialog's answer here.
            std::size_t before = out->deferred.size();
            drawButton(b, {x, by, w, frameH});
            // A new deferred entry means the button was tapped. The entry is replaced by the
            // dialog's Confirm or Dismiss, and the lambda holds its own copy of d.
            if (out->deferred.size() > before) {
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

}  // namespace tidewell::toolkit::detail
