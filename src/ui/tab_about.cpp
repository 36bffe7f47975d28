// The About page: photo, title, version, description, the manual update
// check and the licences.
#include "resources.h"
#include "ui/header.h"
#include "ui/tabs.h"

namespace tidewell::ui {
namespace {

std::string embeddedText(std::string_view path) {
    // A resource that is not embedded gives an empty string rather than an error.
    return std::string(resources::Find(path).value_or(std::string_view{}));
}

// The licence file is broken into short lines; its paragraphs are joined so
// that the label wraps them to the window's width.
std::string reflow(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
        if (line.empty()) {
            // Checking for a trailing newline collapses a run of blank lines into a single
            // paragraph break and ignores blank lines at the start.
            if (!out.empty() && out.back() != '\n') out += "\n\n";
        } else {
            if (!out.empty() && out.back() != '\n') out += ' ';
            out += line;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Decoded once, when the page is first shown: every rebuild shows the same
// pixels (and the toolkit keeps their texture).
std::shared_ptr<const toolkit::ImageData> aboutPhoto() {
    // The static makes decoding happen once, on the first call, for the whole run; a missing
    // resource hands empty bytes to the decoder.
    static const auto photo = toolkit::DecodeImage(resources::Find("images/about.jpg").value_or(std::string_view{}));
    return photo.Image;
}

void showThirdParty(const Services& s) {
    // The third-party text is shown as stored, without reflow, inside a scroll that has a fixed
    // minimum size.
    auto text = Wrapped(embeddedText("licenses/THIRD_PARTY.txt"));
    auto scroll = toolkit::NewVScroll(toolkit::NewPadded(text));
    scroll->SetMinSize({640, 420});
    const auto& cat = s.language.Cat();
    toolkit::ShowCustom(cat.T("about.third_party"), cat.T("dialog.ok"), scroll, s.dialogs.Window());
}

}  // namespace

toolkit::WidgetPtr AboutTab::Build() {
    const auto& cat = s_.language.Cat();
    const Palette& p = s_.look.Pal();

    // The image gets the function, not the pixels, so nothing is decoded until the image needs
    // them.
    auto photo = toolkit::NewLazyImage(aboutPhoto);
    photo->SetFill(toolkit::ImageFill::Contain);
    photo->SetMinSize({340, 314});
    photo->SetAccessDescription(cat.T("a11y.photo"));

    auto credit = toolkit::NewLabel(cat.T("about.photo_credit"));
    credit->SetItalic(true);
    credit->SetAlignment(toolkit::Align::Center);

    auto title = toolkit::NewText(std::string(kProductName) + " - " + std::string(kSubtitle), p.BigNumber);
    title->SetStyle({.Bold = true});
    title->SetTextSize(1.5f * ThemeTextSize());
    title->SetAlignment(toolkit::Align::Center);

    auto intro = toolkit::NewVBox({toolkit::NewCenter(photo), credit, title});

    std::string metaVersion = toolkit::CurrentMetadata().Version;
    // A build without a metadata version shows "dev".
    auto version = toolkit::NewLabel(cat.Tp("about.version", {{"version", metaVersion.empty() ? "dev" : metaVersion}}));

    // The button refers to the update service itself, which outlives the page's widgets.
    auto check = toolkit::NewButton(cat.T("update.check_now"), [&update = s_.update] { update.Check(true); });
    auto updates = s_.look.Fieldset(cat.T("update.title"),
                                    toolkit::NewVBox({toolkit::NewHBox({check}), Muted(cat.T("update.privacy"))}));

    // The handler keeps its own copy of Services, a set of references, so it does not depend on
    // the page object.
    auto thirdParty = toolkit::NewButton(cat.T("about.third_party"), [s = s_] { showThirdParty(s); });
    auto licence = s_.look.Fieldset(
        cat.T("about.license"),
        toolkit::NewVBox({Wrapped(reflow(embeddedText("licenses/LICENSE.txt"))), toolkit::NewHBox({thirdParty})}));

    return PadTab(toolkit::NewVBox(
        {intro, version, Wrapped(cat.T("about.desc")), Muted(cat.T("about.disclaimer")), updates, licence}));
}

}  // namespace tidewell::ui
