// Defaults of the settings record and the repair of values that a hand-edited
// or older file may hold.
#include "settings/settings.h"

#include <algorithm>
#include <initializer_list>

#include "domain/catalog.h"
#include "domain/known.h"
#include "domain/parse.h"
#include "domain/text.h"

namespace tidewell::settings {

namespace {

bool oneOf(const std::string& v, std::initializer_list<std::string_view> allowed) {
    return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

}  // namespace

Settings Defaults(std::string_view systemLang) {
    const bool croatian = domain::LowerASCII(systemLang).starts_with("hr");

    Settings s;
    s.SchemaVersion = CurrentSchemaVersion;
    s.Language = croatian ? "hr-HR" : "en-GB";
    s.Theme = ThemeMode::System;
    s.Gallon = GallonKind::US;
    s.SolutionML = 500;
    s.MassStepG = 0.01;
    s.VolumeStepML = 0.1;
    s.CO2.PH = Range{6, 7.6, 0.2};
    s.CO2.KH = Range{1, 10, 1};
    s.CO2.GoodMin = 10;
    s.CO2.GoodMax = 25;
    s.CO2.Colors = TableColors::Gradient;
    s.Tanks = {Tank{"sample", croatian ? "Testni akvarij" : "Test aquarium", 100}};
    return s;
}

bool positive(double v) { return domain::finite(v) && v > 0; }

bool validRange(double from, double to, double step) {
    return positive(step) && domain::finite(from) && domain::finite(to) && from <= to;
}

bool validMix(const Mix& m) {
    if (domain::TrimBlanks(m.Name).empty() || m.Rows.empty()) return false;
    return std::all_of(m.Rows.begin(), m.Rows.end(),
                       [](const MixRow& r) { return domain::CompoundByID(r.Compound).second; });
}

void Sanitize(Settings& s) {
    const Settings d = Defaults(s.Language);

    // The choices are repaired as the file is read (codec.cpp); the language
    // stays a tag, which the catalogues and the update check take as text.
    if (!oneOf(s.Language, {"hr-HR", "en-GB"})) s.Language = "en-GB";

    if (!positive(s.SolutionML)) s.SolutionML = d.SolutionML;
    if (!positive(s.MassStepG)) s.MassStepG = d.MassStepG;
    if (!positive(s.VolumeStepML)) s.VolumeStepML = d.VolumeStepML;

    for (auto [axis, fallback] : {std::pair{&s.CO2.PH, &d.CO2.PH}, std::pair{&s.CO2.KH, &d.CO2.KH}}) {
        if (!validRange(axis->From, axis->To, axis->Step)) *axis = *fallback;
    }

    if (!(positive(s.CO2.GoodMin) && positive(s.CO2.GoodMax) && s.CO2.GoodMin < s.CO2.GoodMax)) {
        s.CO2.GoodMin = d.CO2.GoodMin;
        s.CO2.GoodMax = d.CO2.GoodMax;
    }

    std::erase_if(s.Tanks, [](const Tank& t) { return !positive(t.NetL) || t.ID.empty(); });
    // A list that was absent in the file is already empty here; products are
    // the user's labels as typed and are not judged.
    std::erase_if(s.Mixes, [](const Mix& m) { return !validMix(m); });

    // A window place no desktop holds (a hand-edited file) is forgotten: the
    // window then opens at its usual size and place.
    if (s.Window) {
        constexpr int64_t kFarthest = 1'000'000;  // pixels from the desktop's origin
        constexpr double kLargest = 100'000;      // units
        const auto& w = *s.Window;
        const auto within = [](int64_t v) { return v >= -kFarthest && v <= kFarthest; };
        if (!(positive(w.Width) && positive(w.Height) && w.Width <= kLargest && w.Height <= kLargest && within(w.X) &&
              within(w.Y)))
            s.Window.reset();
    }

    s.SchemaVersion = CurrentSchemaVersion;
}

}  // namespace tidewell::settings
