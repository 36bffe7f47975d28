/*
 * These tests cover the CO2 page's model. KHField holds a carbonate hardness typed in dKH or mg/L
 * and converts between the two. CO2VM.Compute reads its text fields into a CO2View made of three
 * groups that fail independently: the estimate from pH and KH, its range from the typed
 * uncertainties, and a target pH from a target CO2 and KH. Each group carries its own error and
 * never blanks the others' results. Numbers accept a comma as decimal separator. The expected
 * values follow CO2 = 3 × KH(dKH) × 10^(7 − pH).
 */
#include "vm/co2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "vm/hostile.h"

namespace tidewell::vm {
namespace {

namespace codes = domain::codes;
using domain::Known;

// One dKH is 17.848 mg/L in both directions. The unit match is exact and case-sensitive, a read
// failure names the field "kh", and blank means whitespace only.
TEST(KHField, ConvertsBetweenDKHAndMgL) {
    KHField f{"mgl", "17,848"};
    // ASSERT stops the test before a value read after a failed conversion.
    ASSERT_FALSE(f.DKH().err);
    EXPECT_NEAR(f.DKH().value, 1, 1e-12);
    EXPECT_NEAR(f.MgL().value, 17.848, 1e-12);

    f = KHField{"dkh", "2"};
    EXPECT_EQ(f.DKH().value, 2);
    EXPECT_NEAR(f.MgL().value, 35.696, 1e-12);

    // Any unit other than "mgl" reads as dKH.
    f = KHField{"MGL", "3"};
    EXPECT_EQ(f.DKH().value, 3);

    f = KHField{"mgl", "x"};
    ASSERT_TRUE(f.MgL().err);
    EXPECT_EQ(f.MgL().err->Field, "kh");
    EXPECT_TRUE((KHField{"dkh", " \t"}.blank()));
    EXPECT_FALSE((KHField{"dkh", "0"}.blank()));
}

// NewCO2VM starts both hardness fields in dKH. With every field blank, Compute reports no error in
// any group: blank means nothing asked, not a bad input.
TEST(CO2VM, AllBlankGivesNothing) {
    CO2VM m = NewCO2VM();
    EXPECT_EQ(m.KH.Source, "dkh");
    EXPECT_EQ(m.TargetKH.Source, "dkh");
    CO2View v = m.Compute();
    EXPECT_FALSE(v.Err || v.TargetErr || v.IntervalErr);
    for (Known k : {v.CO2, v.Min, v.Max, v.TargetPH}) EXPECT_FALSE(k.OK);
}

TEST(CO2VM, EstimateRangeAndTargetPH) {
    CO2VM m = NewCO2VM();
    m.PHText = "7";
    m.KH.Raw = "4";
    // pH 7 and KH 4 give 3 × 4 × 10^0 = 12.
    CO2View v = m.Compute();
    ASSERT_FALSE(v.Err);
    EXPECT_NEAR(v.CO2.V, 12, 1e-9);
    EXPECT_FALSE(v.Min.OK);  // no uncertainty typed

    // 71.392 mg/L ÷ 17.848 = 4 dKH, so the estimate is again 12.
    m.KH = KHField{"mgl", "71,392"};
    EXPECT_NEAR(m.Compute().CO2.V, 12, 1e-9);

    m.KH = KHField{"dkh", "4"};
    // A pH uncertainty of 0.1 alone gives a low end at pH 7.1, 12 × 10^−0.1 ≈ 9.532, and a high
    // end at pH 6.9, 12 × 10^0.1 ≈ 15.107.
    m.PHPlus = "0,1";
    v = m.Compute();
    ASSERT_FALSE(v.IntervalErr);
    EXPECT_NEAR(v.Min.V, 9.532, 0.0005);
    EXPECT_NEAR(v.Max.V, 15.107, 0.0005);

    m.PHText = "7";
    m.PHPlus = "0,1";
    m.KH.Raw = "4";
    m.KHPlus = "0,5";
    v = m.Compute();
    // The uncertainties combine at the extremes: the lowest KH with the highest pH gives Min, and
    // the highest KH with the lowest pH gives Max.
    EXPECT_NEAR(v.Min.V, 3 * 3.5 * std::pow(10, -0.1), 1e-9);
    EXPECT_NEAR(v.Max.V, 3 * 4.5 * std::pow(10, 0.1), 1e-9);

    // The KH uncertainty is in dKH even when KH is typed in mg/L.
    m.PHPlus = "";
    m.KH = KHField{"mgl", "71,392"};
    m.KHPlus = "1";
    // KHPlus 1 is taken in dKH around 4 dKH, so 3 × 3 = 9 and 3 × 5 = 15.
    v = m.Compute();
    EXPECT_NEAR(v.Min.V, 9, 1e-9);
    EXPECT_NEAR(v.Max.V, 15, 1e-9);

    m.TargetCO2 = "30";
    m.TargetKH.Raw = "4";
    // 30 = 3 × 4 × 10^(7 − pH) gives 10^(7 − pH) = 2.5, so pH = 7 − log10(2.5) ≈ 6.602.
    EXPECT_NEAR(m.Compute().TargetPH.V, 6.602, 0.0005);
}

// One single-edit case; group selects which of the view's three errors must be set.
struct GroupCase {
    std::string name;
    std::function<void(CO2VM&)> edit;
    std::string group;  // "co2", "interval" or "target"
    domain::Code code;
    std::string field;
};

// The rows fix the order of checks: pH is read before KH and target CO2 before target KH, so the
// first field wins when both are bad. KH must be above 0 and inside the model (41 is outside).
// Range errors always name the field "interval", whatever input caused them. KH 4 minus
// uncertainty 4 reaches 0 and fails.
TEST(CO2VM, EachGroupFailsOnItsOwn) {
    const GroupCase cases[] = {
        {"pH typed, KH blank", [](CO2VM& m) { m.KH.Raw = ""; }, "co2", codes::INVALID_KH, "kh"},
        {"KH typed, pH blank", [](CO2VM& m) { m.PHText = " "; }, "co2", codes::INVALID_NUMBER,
         "ph"},
        {"pH before KH", [](CO2VM& m) { m.PHText = "7,,0"; m.KH.Raw = "x"; }, "co2",
         codes::AMBIGUOUS_NUMBER, "ph"},
        {"KH malformed", [](CO2VM& m) { m.KH.Raw = "4 dKH"; }, "co2", codes::INVALID_NUMBER, "kh"},
        {"KH zero", [](CO2VM& m) { m.KH.Raw = "0"; }, "co2", codes::INVALID_KH, "kh"},
        {"KH above the model", [](CO2VM& m) { m.KH.Raw = "41"; }, "co2",
         codes::MODEL_OUT_OF_RANGE, "kh"},
        {"pH outside the model", [](CO2VM& m) { m.PHText = "10,1"; }, "co2",
         codes::MODEL_OUT_OF_RANGE, "ph"},
        {"negative uncertainty", [](CO2VM& m) { m.PHPlus = "-0.1"; }, "interval",
         codes::INVALID_INTERVAL, "interval"},
        {"malformed uncertainty", [](CO2VM& m) { m.KHPlus = "x"; }, "interval",
         codes::INVALID_NUMBER, "interval"},
        {"KH minus its uncertainty reaches zero", [](CO2VM& m) { m.KHPlus = "4"; }, "interval",
         codes::INVALID_KH, "interval"},
        {"pH plus its uncertainty leaves the model", [](CO2VM& m) { m.PHPlus = "3,5"; },
         "interval", codes::MODEL_OUT_OF_RANGE, "interval"},
        {"target CO2 blank", [](CO2VM& m) { m.TargetCO2 = ""; }, "target",
         codes::UNKNOWN_CONCENTRATION, "co2"},
        {"target KH blank", [](CO2VM& m) { m.TargetKH.Raw = ""; }, "target", codes::INVALID_KH,
         "kh"},
        {"target CO2 before target KH", [](CO2VM& m) { m.TargetCO2 = "x"; m.TargetKH.Raw = ""; },
         "target", codes::INVALID_NUMBER, "co2"},
        {"target CO2 zero", [](CO2VM& m) { m.TargetCO2 = "0"; }, "target", codes::INVALID_CO2,
         "co2"},
        {"target pH above the model",
         [](CO2VM& m) { m.TargetCO2 = "0,001"; m.TargetKH.Raw = "40"; }, "target",
         codes::MODEL_OUT_OF_RANGE, "co2"},
        {"target KH above the model", [](CO2VM& m) { m.TargetKH = KHField{"mgl", "800"}; },
         "target", codes::MODEL_OUT_OF_RANGE, "kh"},
    };
    // Each case starts from a baseline where all three groups compute, so only its edit can cause
    // the error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CO2VM m = NewCO2VM();
        m.PHText = "7";
        m.KH.Raw = "4";
        m.PHPlus = "0,1";
        m.TargetCO2 = "30";
        m.TargetKH.Raw = "4";
        c.edit(m);
        CO2View v = m.Compute();
        const domain::Err& err =
            c.group == "co2" ? v.Err : c.group == "interval" ? v.IntervalErr : v.TargetErr;
        ASSERT_TRUE(err);
        EXPECT_EQ(err->Code, c.code);
        EXPECT_EQ(err->Field, c.field);
        // The range depends on the estimate, so it goes when the estimate fails. The target does
        // not depend on it and stays at 6.602.
        if (c.group == "co2") {
            // No estimate and no range; the target still stands.
            EXPECT_FALSE(v.CO2.OK || v.Min.OK || v.Max.OK);
            EXPECT_FALSE(v.IntervalErr);
            EXPECT_FALSE(v.TargetErr);
            EXPECT_NEAR(v.TargetPH.V, 6.602, 0.0005);
        } else if (c.group == "interval") {
            EXPECT_FALSE(v.Err || v.TargetErr);
            EXPECT_NEAR(v.CO2.V, 12, 1e-9);
            EXPECT_FALSE(v.Min.OK || v.Max.OK);
            EXPECT_TRUE(v.TargetPH.OK);
        } else {
            EXPECT_FALSE(v.Err || v.IntervalErr);
            EXPECT_NEAR(v.CO2.V, 12, 1e-9);
            EXPECT_TRUE(v.Min.OK && v.Max.OK);
            EXPECT_FALSE(v.TargetPH.OK);
        }
    }
}

// Every hostile text is tried in every field, from a baseline where all groups compute.
TEST(CO2VM, HostileTextsInEveryField) {
    struct Field {
        std::string name;
        std::function<void(CO2VM&, const std::string&)> set;
        std::string group;
        std::string field;
        domain::Code blankCode;  // empty: the group is left out or the value is optional
    };
    const Field fields[] = {
        {"pH", [](CO2VM& m, const std::string& t) { m.PHText = t; }, "co2", "ph",
         codes::INVALID_NUMBER},
        {"KH", [](CO2VM& m, const std::string& t) { m.KH.Raw = t; }, "co2", "kh",
         codes::INVALID_KH},
        {"KH in mg/L", [](CO2VM& m, const std::string& t) { m.KH = KHField{"mgl", t}; }, "co2",
         "kh", codes::INVALID_KH},
        {"pH uncertainty", [](CO2VM& m, const std::string& t) { m.PHPlus = t; }, "interval",
         "interval", ""},
        {"KH uncertainty", [](CO2VM& m, const std::string& t) { m.KHPlus = t; }, "interval",
         "interval", ""},
        {"target CO2", [](CO2VM& m, const std::string& t) { m.TargetCO2 = t; }, "target", "co2",
         codes::UNKNOWN_CONCENTRATION},
        {"target KH", [](CO2VM& m, const std::string& t) { m.TargetKH.Raw = t; }, "target", "kh",
         codes::INVALID_KH},
    };
    for (const auto& h : testing::HostileTexts()) {
        for (const auto& f : fields) {
            SCOPED_TRACE(h.name + " in " + f.name);
            CO2VM m = NewCO2VM();
            m.PHText = "7";
            m.KH.Raw = "4";
            m.PHPlus = "0,1";
            m.KHPlus = "0,5";
            m.TargetCO2 = "30";
            m.TargetKH.Raw = "4";
            f.set(m, h.text);
            CO2View v = m.Compute();
            const domain::Err& err =
                f.group == "co2" ? v.Err : f.group == "interval" ? v.IntervalErr : v.TargetErr;
            // A blank text in an optional field (either uncertainty) is no error, so nothing more
            // is checked for it.
            if (h.blank && f.blankCode.empty()) {
                EXPECT_FALSE(err);
                continue;
            }
            ASSERT_TRUE(err);
            // A blank text in a required field gives that field's blankCode. Any other text gives
            // the code listed with the text, whichever field it was typed in.
            EXPECT_EQ(err->Code, h.blank ? f.blankCode : h.code);
            EXPECT_EQ(err->Field, f.field);
        }
    }
}

}  // namespace
}  // namespace tidewell::vm
