// The built-in help: its topics (one per calculator page and one on label
// forms and hydrates), the sections of each, and the figures the texts quote,
// worked out from the chemistry the program calculates with.
#pragma once

#include <string_view>
#include <vector>

#include "i18n/i18n.h"

namespace tidewell::ui {

// A heading and the text under it: lines, those starting with "• " a list.
struct HelpSection {
    std::string_view TitleKey;
    std::string_view TextKey;
};

struct HelpTopic {
    // The title key of the page the topic explains (F1 there opens it); the
    // topic on label forms belongs to no page and has its own title.
    std::string_view PageKey;
    std::string_view TitleKey;
    std::vector<HelpSection> Sections;
};

// Every topic in the order of the pages.
const std::vector<HelpTopic>& HelpTopics();

// The topic of the page with this title key, or -1 when it has none.
int HelpTopicOf(std::string_view pageKey);

// The figures the help texts hold as placeholders, written in the language:
// conversion factors of the label forms (NO3 per N, PO4 per P2O5, K per K2O),
// the MgSO4 share of the heptahydrate, molar masses and the model constants.
i18n::Params HelpFigures(std::string_view lang);

}  // namespace tidewell::ui
