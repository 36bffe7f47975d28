/*
 * Tests the shared widget helpers: the number entry and its decimal hint, plain entries, Sized,
 * FormatPlain, KnownText, Muted, PadTab and the link image. Entries come from the look service of
 * a started App, so their hint text and colour follow its language and palette. The other helpers
 * are built directly and inspected through casts to toolkit types.
 */
#include "ui/widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/theme.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

TEST_F(AppTest, NumEntryShowsTheHintForItsInitialTextWithoutCallingTheHandler) {
    Start();
    int calls = 0;
    // The initial text gets its hint at once, but the change handler runs only for later edits.
    auto e = app->Services().look.NumEntry("2,500", [&](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(e->Hint());
    EXPECT_TRUE(e->Hint()->Visible());
    // A comma followed by exactly three digits could be read as a thousands group. The hint spells
    // the value with a decimal point.
    EXPECT_EQ(e->Hint()->Text(), "= 2.500 (decimal, not thousands)");
    EXPECT_EQ(e->Hint()->Color(), DayPalette().Muted);
    // The hint uses the palette's muted colour at 85 % of the theme text size.
    EXPECT_FLOAT_EQ(e->Hint()->TextSize(), 0.85f * ThemeTextSize());
    // Later changes do reach it.
    driver->Type(*e, "5");
    EXPECT_EQ(calls, 1);
}

// A number takes at most 400 bytes from the user; a name entry takes any
// length. A number set from code (a saved value) is kept whole.
TEST_F(AppTest, NumberEntriesTakeFourHundredBytesFromTheUserAndPlainEntriesAny) {
    Start();
    auto number = app->Services().look.NumEntry("", {});
    auto name = app->Services().look.NewEntry({});
    EXPECT_EQ(number->MaxLength(), kNumberTextLimit);
    EXPECT_EQ(name->MaxLength(), 0u);
    driver->Type(*number, std::string(kNumberTextLimit + 5, '1'));
    EXPECT_EQ(number->Text().size(), kNumberTextLimit);
    driver->Type(*name, std::string(5000, 'a'));
    EXPECT_EQ(name->Text().size(), 5000u);
    number->SetText(std::string(500, '2'));
    EXPECT_EQ(number->Text().size(), 500u);
}

TEST_F(AppTest, TheHintFollowsTheTypedText) {
    Start();
    std::vector<std::string> seen;
    // Num returns the entry and the widget to place, a box whose last child is the hint.
    auto [e, placed] = app->Services().look.Num("", [&](const std::string& t) { seen.push_back(t); });
    EXPECT_FALSE(e->Hint()->Visible());
    driver->Type(*e, "1,5");
    EXPECT_FALSE(e->Hint()->Visible());
    // The hint appears only when exactly three digits follow the comma: "1,555" shows it, while
    // "1,5" and "1,55" do not.
    driver->Type(*e, "55");
    EXPECT_TRUE(e->Hint()->Visible());
    EXPECT_EQ(e->Hint()->Text(), "= 1.555 (decimal, not thousands)");
    driver->Backspace(*e);
    EXPECT_FALSE(e->Hint()->Visible());
    // The handler sees every intermediate text, one per typed character plus one for the
    // backspace.
    EXPECT_THAT(seen, ::testing::ElementsAre("1", "1,", "1,5", "1,55", "1,555", "1,55"));
    // The hidden hint takes no room under the entry.
    auto box = std::dynamic_pointer_cast<toolkit::Box>(placed);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Objects().back(), e->Hint());
    EXPECT_EQ(toolkit::Driver::FindAll<toolkit::CanvasText>(placed).size(), 0u);
}

TEST_F(AppTest, NoHintForTextsThatAreNotAThreeDigitDecimal) {
    Start();
    auto e = app->Services().look.NumEntry("", nullptr);
    // Rejected inputs: both separators, letters before the comma, no separator, two or four
    // decimals, and a trailing letter. A point with three decimals, as in 0.125, does count.
    for (const char* text : {"1.234,5", "abc,123", "1234", "12,34", "1,2345", ",123x"}) {
        e->SetText(text);
        EXPECT_FALSE(e->Hint()->Visible()) << text;
    }
    e->SetText("0.125");
    EXPECT_TRUE(e->Hint()->Visible());
    EXPECT_EQ(e->Hint()->Text(), "= 0.125 (decimal, not thousands)");
}

TEST_F(AppTest, TheHintSpeaksTheCatalogueLanguage) {
    Start("hr-HR");
    auto e = app->Services().look.NumEntry("1,234", nullptr);
    // In Croatian the comma is the decimal sign, so the value is shown as typed and the note is
    // translated.
    EXPECT_EQ(e->Hint()->Text(), "= 1,234 (decimalni broj, ne tisuće)");
}

TEST_F(AppTest, PlainEntriesHaveNoHintButOpenHelpOnF1) {
    Start();
    std::string last;
    auto e = app->Services().look.NewEntry([&](const std::string& t) { last = t; });
    EXPECT_FALSE(e->Hint());
    driver->Type(*e, "1,234");
    EXPECT_EQ(last, "1,234");
    // F1 in a plain entry selects the help page and leaves both the text and the handler's last
    // value untouched.
    driver->PressKey(toolkit::Key::F1, e.get());
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.help"));
    EXPECT_EQ(e->Text(), "1,234");
    EXPECT_EQ(last, "1,234");
}

TEST(Sized, GivesAMinimumWidthAndPutsAnEntrysHintUnderIt) {
    auto label = toolkit::NewLabel("x");
    auto stack = std::dynamic_pointer_cast<toolkit::Stack>(Sized(label, 120));
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->Objects().size(), 2u);
    // The first child is a rectangle 120 wide and 0 high; its zero alpha keeps it invisible while
    // it sets the minimum width.
    EXPECT_EQ(stack->Objects()[0]->MinSize(), (toolkit::Size{120, 0}));
    EXPECT_EQ(std::dynamic_pointer_cast<toolkit::Rectangle>(stack->Objects()[0])->FillColor().A, 0);
    EXPECT_EQ(stack->Objects()[1], label);

    // An entry without a hint is only widened.
    auto plain = std::make_shared<FieldEntry>(nullptr);
    // A FieldEntry built with null has no hint, yet Sized still wraps it in a stack.
    EXPECT_TRUE(std::dynamic_pointer_cast<toolkit::Stack>(Sized(plain, 90)));
}

TEST(FormatPlain, DropsTrailingZerosAndABareSeparator) {
    struct Case { const char* lang; double v; const char* want; };
    // Up to four decimals are kept and trailing zeros dropped: 2/3 gives 0.6667, 0.00005 rounds to
    // 0.0001, and -0.00001 rounds to a bare "0" with no sign. There is no thousands grouping
    // (2500, 1000).
    for (const Case& c : {Case{"en-GB", 12.5, "12.5"}, Case{"en-GB", 100, "100"}, Case{"en-GB", 2.0 / 3, "0.6667"},
                          Case{"hr-HR", 12.5, "12,5"}, Case{"en-GB", 0, "0"}, Case{"en-GB", -0.00001, "0"},
                          Case{"en-GB", 100.25, "100.25"}, Case{"en-GB", -3.1, "-3.1"}, Case{"hr-HR", 1000, "1000"},
                          Case{"en-GB", 0.00005, "0.0001"}, Case{"en-GB", 2500, "2500"}}) {
        EXPECT_EQ(FormatPlain(c.lang, c.v), c.want) << c.v << " " << c.lang;
    }
}

// Unknown is "-", never 0; a known 0 is a figure like any other.
TEST(KnownText, ShowsTheValueWithItsDecimalsOrADashWhenUnknown) {
    struct Case { domain::Known v; int decimals; const char* lang; const char* want; };
    // A Known value pairs V with the flag OK. Unknown shows a dash whatever the decimals or
    // language, and -0.001 at two decimals shows 0.00 with no minus.
    for (const Case& c : {Case{domain::Known::Of(10), 2, "en-GB", "10.00"}, Case{domain::Known::Of(2.5), 2, "hr-HR", "2,50"},
                          Case{domain::Known::Of(0), 2, "en-GB", "0.00"}, Case{domain::Known::Unknown(), 2, "en-GB", "-"},
                          Case{domain::Known::Unknown(), 1, "hr-HR", "-"}, Case{domain::Known::Of(45.63), 1, "en-GB", "45.6"},
                          Case{domain::Known::Of(-0.001), 2, "en-GB", "0.00"}}) {
        EXPECT_EQ(KnownText(c.v, c.decimals, c.lang), c.want) << c.v.V << " " << c.v.OK << " " << c.lang;
    }
}

TEST(Muted, IsItalicAndWrapped) {
    auto m = Muted("note");
    EXPECT_TRUE(m->Style().Italic);
    EXPECT_EQ(m->GetWrapping(), toolkit::Wrapping::Word);
}

TEST(PadTab, ScrollsPaddedContentVertically) {
    auto content = toolkit::NewLabel("page");
    // Expected nesting: a vertical scroll, inside it padding, inside that the content itself.
    auto frame = std::dynamic_pointer_cast<toolkit::Scroll>(PadTab(content));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Direction(), toolkit::ScrollDirection::Vertical);
    auto padded = std::dynamic_pointer_cast<toolkit::Padded>(frame->Content());
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->Content(), content);
}

TEST(LinkImage, CallsItsTapFunctionAndIgnoresTapsWithoutOne) {
    toolkit::Driver d;
    int taps = 0;
    auto tapped = NewLinkImage(toolkit::NewImage(nullptr), [&] { ++taps; });
    d.Tap(*tapped);
    d.Tap(*tapped);
    EXPECT_EQ(taps, 2);
    // A null tap function turns taps into no-ops, so the count stays at 2.
    auto inert = NewLinkImage(toolkit::NewImage(nullptr), nullptr);
    d.Tap(*inert);
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace tidewell::ui
