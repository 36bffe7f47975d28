/*
 * Checks that HelpURL gives the Croatian guide for hr-HR and the English guide for the other two
 * languages tried.
 */
#include "ui/help.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

TEST(HelpURL, CroatianGuideOrTheEnglishOneForEveryOtherLanguage) {
    EXPECT_EQ(HelpURL("hr-HR"), testing::site("/tidecalc"));
    EXPECT_EQ(HelpURL("en-GB"), testing::site("/tidecalc_eng"));
    EXPECT_EQ(HelpURL("de-DE"), testing::site("/tidecalc_eng"));
}

}  // namespace
}  // namespace tidewell::ui
