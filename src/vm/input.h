// Typed texts to numbers for every view model: each failure names the input
// field it belongs to, so a page can point at the entry that is wrong.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "domain/errors.h"
#include "domain/known.h"
#include "domain/results.h"

namespace tidewell::vm {

using domain::Err;
using domain::Error;
using domain::Known;
using domain::KnownResult;
using domain::ValueResult;

// A required decimal number: blank, ambiguous or malformed text fails on field.
ValueResult Parse(std::string_view text, const std::string& field);

// Blank text is an unknown value without error; anything else as Parse.
KnownResult ParseOptional(std::string_view text, const std::string& field);

// As ParseOptional, and a negative number is refused as a concentration.
KnownResult ParseConcentration(std::string_view text, const std::string& field);

// An input the calculation cannot do without: blank text is a missing
// concentration (UNKNOWN_CONCENTRATION) rather than a malformed number.
ValueResult required(std::string_view text, const std::string& field);

// True when nothing but blanks was typed.
bool blankText(std::string_view text);

// Core failures reach the pages only as Error; anything else that escapes a
// computation (an exception) becomes INVALID_NUMBER without a field.
Error asErr(const Error& e);
Error asErr(std::exception_ptr e);

// Runs a model's computation so that no exception leaves it: whatever escapes
// becomes the view's error.
template <class View, class F>
View guarded(F&& compute) {
    try {
        return compute();
    } catch (...) {
        View v;
        v.Err = asErr(std::current_exception());
        return v;
    }
}

// Shortest plain decimal text that reads back to the same value: a point, no
// exponent (500 gives "500", 0.5 gives "0.5").
std::string trimFloat(double value);

}  // namespace tidewell::vm
