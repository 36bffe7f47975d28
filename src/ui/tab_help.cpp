// The Help page: the built-in help on the topic of the page F1 came from (or
// any other the user picks), with the way back to that page, and the web
// user guide with its full address.
#include "ui/help.h"
#include "ui/help_text.h"
#include "ui/tabs.h"

namespace tidewell::ui {

toolkit::WidgetPtr HelpTab::Build() {
    const auto& cat = s_.language.Cat();
    Dialogs& dialogs = s_.dialogs;

    std::vector<std::string> titles;
    for (const auto& topic : HelpTopics()) titles.push_back(cat.T(topic.TitleKey));
    select_ = toolkit::NewSelect(titles, [this](const std::string&) {
        topic_ = select_->SelectedIndex();
        showTopic();
    });
    select_->SetSelectedIndexSilently(topic_);
    backButton_ = toolkit::NewButton("", [this] {
        if (!back_.empty()) s_.shell.ShowPage(back_);
    });
    auto choice = toolkit::NewHBox({toolkit::NewLabel(cat.T("help.topic")), Sized(select_, 280), backButton_});
    body_ = toolkit::NewVBox();

    auto intro = Wrapped(cat.T("help.intro"));
    auto open = toolkit::NewButton(cat.T("help.open"), [&dialogs] { dialogs.OpenHelp(); });
    // The address in full, for a browser that is not this computer's.
    std::string url = HelpURL(cat.Lang());
    auto address = toolkit::NewHyperlink(url, url);
    address->OnTapped = [&dialogs] { dialogs.OpenHelp(); };
    auto web = s_.look.Fieldset(
        cat.T("help.title"), toolkit::NewVBox({intro, toolkit::NewHBox({open}), address, Muted(cat.T("help.f1"))}));

    auto page = PadTab(toolkit::NewVBox({choice, Muted(cat.T("help.offline")), body_, web}), PageWidth::Text);
    scroll_ = std::dynamic_pointer_cast<toolkit::Scroll>(page);
    showTopic();
    showBack();
    return page;
}

void HelpTab::Open(std::string_view fromPage) {
    if (int topic = HelpTopicOf(fromPage); topic >= 0) topic_ = topic;
    back_ = fromPage;
    if (!select_) return;
    select_->SetSelectedIndexSilently(topic_);
    showTopic();
    showBack();
}

void HelpTab::SetShown(bool shown) {
    if (shown || back_.empty()) return;
    back_.clear();
    showBack();
}

void HelpTab::showTopic() {
    if (!body_) return;
    const auto& cat = s_.language.Cat();
    const auto& topics = HelpTopics();
    if (topic_ < 0 || topic_ >= static_cast<int>(topics.size())) topic_ = 0;
    const HelpTopic& topic = topics[static_cast<std::size_t>(topic_)];
    const i18n::Params figures = HelpFigures(cat.Lang());

    auto heading = toolkit::NewText(cat.T(topic.TitleKey), s_.look.Pal().Legend);
    heading->SetStyle({.Bold = true});
    heading->SetTextSize(1.5f * ThemeTextSize());
    heading->SetWrapping(toolkit::Wrapping::Word);
    std::vector<toolkit::WidgetPtr> objects{heading};
    for (const auto& section : topic.Sections) {
        // One label per line: a paragraph wraps at the page's width, a line
        // starting with "• " is an item of a list.
        auto lines = toolkit::NewVBox();
        const std::string text = cat.Tp(section.TextKey, figures);
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) lines->Add(Wrapped(text.substr(start, end - start)));
            start = end + 1;
        }
        objects.push_back(s_.look.Fieldset(cat.T(section.TitleKey), lines));
    }
    body_->SetObjects(std::move(objects));
    body_->Refresh();
    if (scroll_) scroll_->ScrollToTop();
}

void HelpTab::showBack() {
    if (!backButton_) return;
    // Only a page the user can go back to: F1 on the Help page itself has none.
    if (back_.empty() || back_ == TitleKey()) {
        backButton_->Hide();
        return;
    }
    backButton_->SetText(s_.language.Cat().Tp("help.back", {{"page", s_.language.Cat().T(back_)}}));
    backButton_->Show();
}

}  // namespace tidewell::ui
