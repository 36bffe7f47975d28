/*
 * Tests for the remineralisation view model. It holds texts for the water volume, the current and
 * target calcium and magnesium, and the chosen salts. Compute checks these fields in a fixed order
 * and stops at the first failure. It then fills in salt grams, final concentrations, general
 * hardness, hardness as CaCO3 and the Ca:Mg ratio as Known values, each unknown when its inputs
 * are missing. filled() is the common starting point, raising 10 L of water from 0 to 10 mg/L Ca
 * and from 0 to 5 mg/L Mg. reminOne, which handles one element, is exercised directly, and every
 * text field is hit with the shared hostile inputs.
 */
#include "vm/remin.h"

#include <gtest/gtest.h>

#include <functional>

#include "vm/hostile.h"

namespace tidewell::vm {
namespace {

namespace codes = domain::codes;
using domain::Known;

// Valid inputs that need both salts, so that single edits in the tests isolate one behaviour.
ReminVM filled() {
    ReminVM m = NewReminVM();
    m.CaNow = "0";
    m.CaTarget = "10";
    m.MgNow = "0";
    m.MgTarget = "5";
    return m;
}

// A blank model is not an error: Compute succeeds but leaves every result unknown.
TEST(ReminVM, NewModelHasTenLitresAndTheUsualSalts) {
    ReminVM m = NewReminVM();
    EXPECT_EQ(m.VolumeText, "10");
    EXPECT_EQ(m.CaSalt, "CaCl2_2H2O");
    EXPECT_EQ(m.MgSalt, "MgSO4_7H2O");
    EXPECT_EQ(m.CaNow + m.CaTarget + m.MgNow + m.MgTarget, "");
    ReminView v = m.Compute();
    EXPECT_FALSE(v.Err);
    for (Known k : {v.CaG, v.MgG, v.CaFinal, v.MgFinal, v.GH, v.GHAsCaCO3, v.RatioCaMg}) {
        EXPECT_FALSE(k.OK);
    }
}

// A result exists once a salt mass or a final value is known; the volume
// alone and texts that fail give none.
TEST(ReminVM, HasAResultOnceAMassOrAFinalValueIsKnown) {
    struct Case {
        const char* what;
        std::function<void(ReminVM&)> edit;
        bool result;
    };
    const Case cases[] = {
        {"nothing typed", [](ReminVM&) {}, false},
        {"only another volume", [](ReminVM& m) { m.VolumeText = "40"; }, false},
        {"calcium current", [](ReminVM& m) { m.CaNow = "12"; }, true},
        {"magnesium current", [](ReminVM& m) { m.MgNow = "0"; }, true},
        {"blank current, blank target", [](ReminVM& m) { m.CaNow = "  "; }, false},
        {"target without current", [](ReminVM& m) { m.MgTarget = "5"; }, false},
        {"current that does not parse", [](ReminVM& m) { m.CaNow = "1,2,3"; }, false},
        {"both salts", [](ReminVM& m) { m = filled(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReminVM m = NewReminVM();
        c.edit(m);
        EXPECT_EQ(m.Compute().HasResult(), c.result);
    }
}

// The target needs 10 mg/L × 10 L = 100 mg of Ca. CaCl2·2H2O is about 27.3 % calcium, so that
// takes about 0.367 g. The 50 mg of Mg likewise needs about 0.507 g of MgSO4·7H2O. Hardness is
// about 2.55 dGH and 17.848 times that as CaCO3, with a Ca:Mg ratio of 10 / 5 = 2.
TEST(ReminVM, SaltsFinalValuesAndHardness) {
    ReminView v = filled().Compute();
    ASSERT_FALSE(v.Err) << v.Err->Text();
    ASSERT_TRUE(v.CaG.OK && v.MgG.OK);
    EXPECT_NEAR(v.CaG.V, 0.3668, 0.00005);
    EXPECT_NEAR(v.MgG.V, 0.5070, 0.00005);
    EXPECT_EQ(v.CaNotice, "");
    EXPECT_EQ(v.MgNotice, "");
    EXPECT_EQ(v.CaFinal, Known::Of(10));
    EXPECT_EQ(v.MgFinal, Known::Of(5));
    ASSERT_TRUE(v.GH.OK);
    EXPECT_NEAR(v.GH.V, 2.55, 0.005);
    EXPECT_NEAR(v.GHAsCaCO3.V, v.GH.V * 17.848, 1e-9);
    EXPECT_EQ(v.RatioCaMg, Known::Of(2));

    // Twice the water, twice the salt.
    ReminVM m = filled();
    m.VolumeText = "20";
    EXPECT_NEAR(m.Compute().CaG.V, 2 * 0.3668, 0.0001);
}

// With no targets, no mass is computed and the finals equal the currents. Ca 40 and Mg 10 give
// 141.07 mg/L as CaCO3, which is 141.07 / 17.848 = 7.904 dGH, and a ratio of 40 / 10 = 4.
TEST(ReminVM, NoTargetsKeepsTheCurrentWater) {
    ReminVM m = NewReminVM();
    m.CaNow = "40";
    m.MgNow = "10";
    ReminView v = m.Compute();
    ASSERT_FALSE(v.Err);
    EXPECT_FALSE(v.CaG.OK);
    EXPECT_FALSE(v.MgG.OK);
    EXPECT_EQ(v.CaFinal, Known::Of(40));
    EXPECT_EQ(v.MgFinal, Known::Of(10));
    EXPECT_NEAR(v.GHAsCaCO3.V, 141.07, 0.005);
    EXPECT_NEAR(v.GH.V, 7.904, 0.0005);
    EXPECT_EQ(v.RatioCaMg, Known::Of(4));

    // A salt is only looked at when something is to be added.
    m.CaSalt = "nope";
    EXPECT_FALSE(m.Compute().Err);
}

// A target below the current sets the notice. The mass is a known 0, not unknown, and the final
// stays at the current 20.
TEST(ReminVM, TargetBelowCurrentNeedsNoSalt) {
    ReminVM m = filled();
    m.CaNow = "20";
    ReminView v = m.Compute();
    ASSERT_FALSE(v.Err);
    EXPECT_EQ(v.CaNotice, codes::NO_ADDITION_NEEDED);
    EXPECT_EQ(v.CaG, Known::Of(0));
    EXPECT_EQ(v.CaFinal, Known::Of(20));
    EXPECT_EQ(v.MgNotice, "");
}

// Hardness needs both final values, so a fully blank magnesium leaves it unknown. A magnesium
// current of 0 makes hardness known, but the ratio stays unknown while magnesium is 0.
TEST(ReminVM, HardnessNeedsBothFinalsAndTheRatioSomeMagnesium) {
    ReminVM m = filled();
    m.MgTarget = "";
    m.MgNow = "";
    ReminView v = m.Compute();
    ASSERT_FALSE(v.Err);
    EXPECT_FALSE(v.MgFinal.OK);
    EXPECT_FALSE(v.GH.OK);
    EXPECT_FALSE(v.GHAsCaCO3.OK);
    EXPECT_FALSE(v.RatioCaMg.OK);

    m.MgNow = "0";
    v = m.Compute();
    EXPECT_EQ(v.MgFinal, Known::Of(0));
    EXPECT_TRUE(v.GH.OK);
    EXPECT_FALSE(v.RatioCaMg.OK);
}

// Checks run in this order: volume, calcium current, calcium target, calcium salt, then the same
// for magnesium. Both texts of an element are parsed before a missing current is reported, and a
// current is parsed even without a target. A negative target reports UNKNOWN_CONCENTRATION. An
// unknown salt fails on field "compound", while a salt lacking the element fails on "nutrient".
TEST(ReminVM, ErrorsComeInTheirOrder) {
    struct Case {
        std::string name;
        std::function<void(ReminVM&)> edit;
        domain::Code code;
        std::string field;
    };
    const Case cases[] = {
        {"blank volume", [](ReminVM& m) { m.VolumeText = " "; }, codes::UNKNOWN_CONCENTRATION,
         "tank_l"},
        {"volume 0", [](ReminVM& m) { m.VolumeText = "0"; }, codes::INVALID_VOLUME, "tank_l"},
        {"negative volume without targets",
         [](ReminVM& m) { m.VolumeText = "-1"; m.CaTarget = m.MgTarget = ""; },
         codes::INVALID_VOLUME, "tank_l"},
        {"malformed volume", [](ReminVM& m) { m.VolumeText = "10 L"; }, codes::INVALID_NUMBER,
         "tank_l"},
        {"volume before calcium", [](ReminVM& m) { m.VolumeText = "0"; m.CaNow = "x"; },
         codes::INVALID_VOLUME, "tank_l"},
        {"calcium current blank", [](ReminVM& m) { m.CaNow = ""; }, codes::UNKNOWN_CONCENTRATION,
         "ca_current"},
        {"calcium current negative", [](ReminVM& m) { m.CaNow = "-1"; },
         codes::NEGATIVE_CONCENTRATION, "ca_current"},
        {"calcium current read even without a target",
         [](ReminVM& m) { m.CaNow = "x"; m.CaTarget = ""; }, codes::INVALID_NUMBER, "ca_current"},
        {"calcium target malformed", [](ReminVM& m) { m.CaTarget = "1,2,3"; },
         codes::AMBIGUOUS_NUMBER, "ca_target"},
        {"target parsed before the current is missed",
         [](ReminVM& m) { m.CaNow = ""; m.CaTarget = "y"; }, codes::INVALID_NUMBER, "ca_target"},
        {"calcium target negative", [](ReminVM& m) { m.CaTarget = "-5"; },
         codes::UNKNOWN_CONCENTRATION, "ca_target"},
        {"unknown calcium salt", [](ReminVM& m) { m.CaSalt = "CaCO3"; },
         codes::ZERO_NUTRIENT_CONTENT, "compound"},
        {"calcium salt without calcium", [](ReminVM& m) { m.CaSalt = "MgSO4_7H2O"; },
         codes::ZERO_NUTRIENT_CONTENT, "nutrient"},
        {"calcium before magnesium", [](ReminVM& m) { m.CaTarget = "-5"; m.MgNow = "x"; },
         codes::UNKNOWN_CONCENTRATION, "ca_target"},
        {"magnesium current blank", [](ReminVM& m) { m.MgNow = ""; },
         codes::UNKNOWN_CONCENTRATION, "mg_current"},
        {"magnesium target negative", [](ReminVM& m) { m.MgTarget = "-0,5"; },
         codes::UNKNOWN_CONCENTRATION, "mg_target"},
        {"magnesium salt without magnesium", [](ReminVM& m) { m.MgSalt = "CaCl2"; },
         codes::ZERO_NUTRIENT_CONTENT, "nutrient"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReminVM m = filled();
        c.edit(m);
        ReminView v = m.Compute();
        ASSERT_TRUE(v.Err);
        EXPECT_EQ(v.Err->Code, c.code);
        EXPECT_EQ(v.Err->Field, c.field);
        // On any error every result is unknown and both notices are empty.
        for (Known k : {v.CaG, v.MgG, v.CaFinal, v.MgFinal, v.GH, v.GHAsCaCO3, v.RatioCaMg}) {
            EXPECT_FALSE(k.OK);
        }
        EXPECT_EQ(v.CaNotice + v.MgNotice, "");
    }
}

// The last argument is the field prefix, so errors name fields such as "mg_current". A current of
// 3 above a target of 1 needs no addition and keeps 3. A blank current with a target fails, and
// the mass stays unknown.
TEST(ReminOne, FieldsArePrefixedWithTheElement) {
    ReminOne r = reminOne("MgSO4_7H2O", "Mg", "3", "1", 10, "mg");
    ASSERT_FALSE(r.err);
    EXPECT_EQ(r.notice, codes::NO_ADDITION_NEEDED);
    EXPECT_EQ(r.final, Known::Of(3));
    r = reminOne("MgSO4_7H2O", "Mg", "", "1", 10, "mg");
    ASSERT_TRUE(r.err);
    EXPECT_EQ(r.err->Field, "mg_current");
    EXPECT_FALSE(r.massG.OK);
}

// Member pointers let one loop put each hostile text into each field. A blank text is accepted
// only in the target fields, whose blankCode is empty. Elsewhere a blank gives the field's own
// blank code, and a non-blank hostile text gives the code listed for it. Any hostile text as a
// salt ID fails as an unknown compound.
TEST(ReminVM, HostileTextsInEveryField) {
    struct Field {
        std::string ReminVM::*member;
        std::string field;
        domain::Code blankCode;  // empty: a blank is accepted
    };
    const Field fields[] = {
        {&ReminVM::VolumeText, "tank_l", codes::UNKNOWN_CONCENTRATION},
        {&ReminVM::CaNow, "ca_current", codes::UNKNOWN_CONCENTRATION},
        {&ReminVM::CaTarget, "ca_target", ""},
        {&ReminVM::MgNow, "mg_current", codes::UNKNOWN_CONCENTRATION},
        {&ReminVM::MgTarget, "mg_target", ""},
    };
    for (const auto& h : testing::HostileTexts()) {
        for (const auto& f : fields) {
            SCOPED_TRACE(h.name + " in " + f.field);
            ReminVM m = filled();
            m.*f.member = h.text;
            ReminView v = m.Compute();
            if (h.blank && f.blankCode.empty()) {
                EXPECT_FALSE(v.Err);
                continue;
            }
            ASSERT_TRUE(v.Err);
            EXPECT_EQ(v.Err->Code, h.blank ? f.blankCode : h.code);
            EXPECT_EQ(v.Err->Field, f.field);
        }
        for (auto salt : {&ReminVM::CaSalt, &ReminVM::MgSalt}) {
            ReminVM m = filled();
            m.*salt = h.text;
            ReminView v = m.Compute();
            ASSERT_TRUE(v.Err);
            EXPECT_EQ(v.Err->Code, codes::ZERO_NUTRIENT_CONTENT);
            EXPECT_EQ(v.Err->Field, "compound");
        }
    }
}

}  // namespace
}  // namespace tidewell::vm
