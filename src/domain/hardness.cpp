// General hardness from calcium and magnesium; carbonate hardness units.
#include "domain/hardness.h"

#include "domain/catalog.h"

namespace tidewell::domain {

namespace {

// The converted value, refused as not a number when it is none or overflows.
ValueResult finiteOr(double v, const char* field) {
    if (!finite(v)) return {0, NewError(codes::INVALID_NUMBER, field)};
    return {v, std::nullopt};
}

}  // namespace

GHResult GH(double ca, double mg) {
    if (!finite(ca)) return {0, 0, NewError(codes::INVALID_NUMBER, "ca")};
    if (!finite(mg)) return {0, 0, NewError(codes::INVALID_NUMBER, "mg")};
    double fromCa = (ca * mmCaCO3()) / am("Ca");
    if (!finite(fromCa)) return {0, 0, NewError(codes::INVALID_NUMBER, "ca")};
    double c = fromCa + (mg * mmCaCO3()) / am("Mg");
    if (!finite(c)) return {0, 0, NewError(codes::INVALID_NUMBER, "mg")};
    return {c, c / Consts().MgCaCO3PerDH, std::nullopt};
}

ValueResult MgLToDKH(double mgL) { return finiteOr(mgL / Consts().MgCaCO3PerDH, "kh"); }

ValueResult DKHToMgL(double dKH) { return finiteOr(dKH * Consts().MgCaCO3PerDH, "kh"); }

}  // namespace tidewell::domain
