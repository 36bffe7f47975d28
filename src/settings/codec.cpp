// Settings file text: nlohmann/json builds and parses the documents; the
// writer below only adds what its dump cannot do (shortest numbers without a
// trailing ".0", escaped <, > and &).
//
// Sections: numbers and times; writing; reading.
#include "settings/codec.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "domain/known.h"
#include "domain/text.h"
#include "platform/files.h"

namespace tidewell::settings {

using json = nlohmann::ordered_json;

// ---- numbers and times -------------------------------------------------------

std::string ShortestNumber(double v) {
    const double a = std::fabs(v);
    const bool exponent = a != 0 && (a < 1e-6 || a >= 1e21);
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof buf, v,
                                   exponent ? std::chars_format::scientific : std::chars_format::fixed);
    std::string s(buf, res.ptr);
    // "1e-07" reads better as "1e-7".
    const size_t n = s.size();
    if (exponent && n >= 4 && s[n - 4] == 'e' && s[n - 3] == '-' && s[n - 2] == '0') s.erase(n - 2, 1);
    return s;
}

namespace {

void appendPadded(std::string& out, long long v, int width) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    for (int i = static_cast<int>(res.ptr - buf); i < width; ++i) out += '0';
    out.append(buf, res.ptr);
}

// Seconds a time may lie from the epoch: the nanosecond clock's range, less
// two days so that a local offset never overflows it.
constexpr long long maxTimeSeconds = std::numeric_limits<int64_t>::max() / 1'000'000'000 - 2 * 86400;

}  // namespace

std::string FormatTime(Time t, int offsetSeconds) {
    using namespace std::chrono;
    const auto local = t + seconds(offsetSeconds);
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss hms{local - day};

    std::string out;
    appendPadded(out, static_cast<int>(ymd.year()), 4);
    out += '-';
    appendPadded(out, static_cast<unsigned>(ymd.month()), 2);
    out += '-';
    appendPadded(out, static_cast<unsigned>(ymd.day()), 2);
    out += 'T';
    appendPadded(out, hms.hours().count(), 2);
    out += ':';
    appendPadded(out, hms.minutes().count(), 2);
    out += ':';
    appendPadded(out, hms.seconds().count(), 2);
    if (const long long ns = hms.subseconds().count(); ns != 0) {
        std::string frac;
        appendPadded(frac, ns, 9);
        while (frac.back() == '0') frac.pop_back();
        out += '.';
        out += frac;
    }
    if (offsetSeconds == 0) {
        out += 'Z';
    } else {
        const int minutes = std::abs(offsetSeconds) / 60;
        out += offsetSeconds < 0 ? '-' : '+';
        appendPadded(out, minutes / 60, 2);
        out += ':';
        appendPadded(out, minutes % 60, 2);
    }
    return out;
}

namespace {

// Reads exactly n ASCII digits at pos.
bool digitsAt(std::string_view s, size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<Time> ParseTime(std::string_view s) {
    using namespace std::chrono;
    int y, mo, d, h, mi, sec;
    if (!digitsAt(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digitsAt(s, 5, 2, mo) || s[7] != '-' ||
        !digitsAt(s, 8, 2, d) || (s[10] != 'T' && s[10] != 't') || !digitsAt(s, 11, 2, h) || s[13] != ':' ||
        !digitsAt(s, 14, 2, mi) || s[16] != ':' || !digitsAt(s, 17, 2, sec)) {
        return std::nullopt;
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;

    size_t pos = 19;
    long long ns = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int count = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Digits past the ninth are below the clock's resolution.
            if (count < 9) ns = ns * 10 + (s[pos] - '0');
            ++count;
            ++pos;
        }
        if (count == 0) return std::nullopt;
        for (int i = count; i < 9; ++i) ns *= 10;
    }

    int offset = 0;
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int oh, om;
        if (!digitsAt(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !digitsAt(s, pos + 4, 2, om) || oh > 23 || om > 59) {
            return std::nullopt;
        }
        offset = (oh * 60 + om) * 60 * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != s.size()) return std::nullopt;

    const long long utcSeconds = static_cast<long long>(sys_days{ymd}.time_since_epoch().count()) * 86400 +
                                 h * 3600LL + mi * 60LL + sec - offset;
    if (utcSeconds > maxTimeSeconds || utcSeconds < -maxTimeSeconds) return Time{};
    return Time{seconds(utcSeconds) + nanoseconds(ns)};
}

// ---- writing -----------------------------------------------------------------

namespace {

json optionalNumber(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }

json rangeDoc(const Range& r) {
    json o = json::object();
    o["from"] = r.From;
    o["to"] = r.To;
    o["step"] = r.Step;
    return o;
}

json settingsDoc(const Settings& s) {
    json o = json::object();
    o["schema_version"] = s.SchemaVersion;
    o["language"] = s.Language;
    o["theme"] = s.Theme;
    o["gallon"] = s.Gallon;
    o["solution_ml"] = s.SolutionML;
    o["mass_step_g"] = s.MassStepG;
    o["volume_step_ml"] = s.VolumeStepML;

    json co2 = json::object();
    co2["ph"] = rangeDoc(s.CO2.PH);
    co2["kh"] = rangeDoc(s.CO2.KH);
    co2["good_min"] = s.CO2.GoodMin;
    co2["good_max"] = s.CO2.GoodMax;
    co2["colors"] = s.CO2.Colors;
    o["co2"] = std::move(co2);

    json tanks = json::array();
    for (const Tank& t : s.Tanks) {
        json tj = json::object();
        tj["id"] = t.ID;
        tj["name"] = t.Name;
        tj["net_l"] = t.NetL;
        tanks.push_back(std::move(tj));
    }
    o["tanks"] = std::move(tanks);

    json products = json::array();
    for (const LiquidProduct& p : s.LiquidProducts) {
        json pj = json::object();
        pj["name"] = p.Name;
        pj["basis"] = p.Basis;
        pj["density_g_ml"] = optionalNumber(p.DensityGML);
        pj["n_no3"] = optionalNumber(p.NNO3);
        pj["n_total"] = optionalNumber(p.NTotal);
        pj["p2o5"] = optionalNumber(p.P2O5);
        pj["k2o"] = optionalNumber(p.K2O);
        pj["mg"] = optionalNumber(p.Mg);
        pj["fe"] = optionalNumber(p.Fe);
        products.push_back(std::move(pj));
    }
    o["liquid_products"] = std::move(products);

    json mixes = json::array();
    for (const Mix& m : s.Mixes) {
        json mj = json::object();
        mj["name"] = m.Name;
        mj["solution"] = m.Solution;
        mj["final_ml"] = m.FinalML;
        json rows = json::array();
        for (const MixRow& r : m.Rows) {
            rows.push_back(json{{"compound", r.Compound}, {"mass", r.Mass}, {"purity", r.Purity}});
        }
        mj["rows"] = std::move(rows);
        mixes.push_back(std::move(mj));
    }
    o["mixes"] = std::move(mixes);

    if (s.LastUpdateCheck != Time{}) {
        const auto secs = std::chrono::floor<std::chrono::seconds>(s.LastUpdateCheck);
        o["last_update_check"] =
            FormatTime(s.LastUpdateCheck, platform::LocalTimeAt(secs.time_since_epoch().count()).offsetSeconds);
    }
    if (!s.SkippedVersion.empty()) o["skipped_version"] = s.SkippedVersion;
    return o;
}

// A JSON string: nlohmann escapes quotes, backslashes and control characters
// (and replaces invalid UTF-8); <, > and & are escaped as well so that the
// file can be pasted into HTML or XML without harm.
void appendText(std::string& out, const std::string& text) {
    const std::string quoted = json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    for (char c : quoted) {
        switch (c) {
            case '<': out += "\\u003c"; break;
            case '>': out += "\\u003e"; break;
            case '&': out += "\\u0026"; break;
            default: out += c;
        }
    }
}

// The document indented by two blanks per level; false for a number that is
// not finite.
bool write(std::string& out, const json& v, int depth) {
    const auto newline = [&out](int level) {
        out += '\n';
        out.append(static_cast<size_t>(level) * 2, ' ');
    };
    switch (v.type()) {
        case json::value_t::object: {
            if (v.empty()) {
                out += "{}";
                return true;
            }
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                appendText(out, it.key());
                out += ": ";
                if (!write(out, it.value(), depth + 1)) return false;
            }
            newline(depth);
            out += '}';
            return true;
        }
        case json::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return true;
            }
            out += '[';
            bool first = true;
            for (const json& e : v) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                if (!write(out, e, depth + 1)) return false;
            }
            newline(depth);
            out += ']';
            return true;
        }
        case json::value_t::string:
            appendText(out, v.get_ref<const std::string&>());
            return true;
        case json::value_t::number_float: {
            const double d = v.get<double>();
            if (!domain::finite(d)) return false;
            out += ShortestNumber(d);
            return true;
        }
        default:  // integers, booleans and null print the same everywhere
            out += v.dump();
            return true;
    }
}

}  // namespace

std::optional<std::string> Encode(const Settings& s) {
    try {
        std::string out;
        if (!write(out, settingsDoc(s), 0)) return std::nullopt;
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// ---- reading -----------------------------------------------------------------

namespace {

// Stores each value of the kind its field wants. A value of another kind
// marks the document damaged and leaves the field alone; reading goes on, so
// a caller that tolerates damage still gets every readable value. null leaves
// a field as it was, except that it empties a list and clears an optional number.
class Reader {
public:
    bool ok = true;

    void number(const json& v, double& out) {
        if (v.is_null()) return;
        if (!v.is_number()) return fail();
        out = v.get<double>();
    }

    void optionalNumber(const json& v, std::optional<double>& out) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_number()) return fail();
        out = v.get<double>();
    }

    void integer(const json& v, int64_t& out) {
        if (v.is_null()) return;
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            out = v.get<int64_t>();
        } else if (v.is_number_unsigned() &&
                   v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            out = static_cast<int64_t>(v.get<uint64_t>());
        } else {
            fail();
        }
    }

    void text(const json& v, std::string& out) {
        if (v.is_null()) return;
        if (!v.is_string()) return fail();
        out = v.get<std::string>();
    }

    void boolean(const json& v, bool& out) {
        if (v.is_null()) return;
        if (!v.is_boolean()) return fail();
        out = v.get<bool>();
    }

    void time(const json& v, Time& out) {
        if (v.is_null()) return;
        if (!v.is_string()) return fail();
        const auto t = ParseTime(v.get_ref<const std::string&>());
        if (!t) return fail();
        out = *t;
    }

    // Calls member(lower-case key, value) for each member of an object.
    template <class F>
    void object(const json& v, F member) {
        if (v.is_null()) return;
        if (!v.is_object()) return fail();
        for (auto it = v.begin(); it != v.end(); ++it) member(domain::LowerASCII(it.key()), it.value());
    }

    // Each element starts from an empty record.
    template <class T, class F>
    void list(const json& v, std::vector<T>& out, F element) {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_array()) return fail();
        out.clear();
        for (const json& e : v) {
            T item{};
            element(e, item);
            out.push_back(std::move(item));
        }
    }

    void range(const json& v, Range& r) {
        object(v, [&](const std::string& k, const json& x) {
            if (k == "from") number(x, r.From);
            else if (k == "to") number(x, r.To);
            else if (k == "step") number(x, r.Step);
        });
    }

    void co2(const json& v, CO2Settings& c) {
        object(v, [&](const std::string& k, const json& x) {
            if (k == "ph") range(x, c.PH);
            else if (k == "kh") range(x, c.KH);
            else if (k == "good_min") number(x, c.GoodMin);
            else if (k == "good_max") number(x, c.GoodMax);
            else if (k == "colors") text(x, c.Colors);
        });
    }

    void tank(const json& v, Tank& t) {
        object(v, [&](const std::string& k, const json& x) {
            if (k == "id") text(x, t.ID);
            else if (k == "name") text(x, t.Name);
            else if (k == "net_l") number(x, t.NetL);
        });
    }

    void product(const json& v, LiquidProduct& p) {
        object(v, [&](const std::string& k, const json& x) {
            if (k == "name") text(x, p.Name);
            else if (k == "basis") text(x, p.Basis);
            else if (k == "density_g_ml") optionalNumber(x, p.DensityGML);
            else if (k == "n_no3") optionalNumber(x, p.NNO3);
            else if (k == "n_total") optionalNumber(x, p.NTotal);
            else if (k == "p2o5") optionalNumber(x, p.P2O5);
            else if (k == "k2o") optionalNumber(x, p.K2O);
            else if (k == "mg") optionalNumber(x, p.Mg);
            else if (k == "fe") optionalNumber(x, p.Fe);
        });
    }

    void mixRow(const json& v, MixRow& r) {
        object(v, [&](const std::string& k, const json& x) {
            if (k == "compound") text(x, r.Compound);
            else if (k == "mass") text(x, r.Mass);
            else if (k == "purity") text(x, r.Purity);
        });
    }

    void mix(const json& v, Mix& m) {
        object(v, [&](const std::string& k, const json& x) {
            if (k == "name") text(x, m.Name);
            else if (k == "solution") boolean(x, m.Solution);
            else if (k == "final_ml") text(x, m.FinalML);
            else if (k == "rows") list(x, m.Rows, [this](const json& e, MixRow& r) { mixRow(e, r); });
        });
    }

    void settings(const json& v, Settings& s) {
        object(v, [&](const std::string& k, const json& x) {
            if (k == "schema_version") integer(x, s.SchemaVersion);
            else if (k == "language") text(x, s.Language);
            else if (k == "theme") text(x, s.Theme);
            else if (k == "gallon") text(x, s.Gallon);
            else if (k == "solution_ml") number(x, s.SolutionML);
            else if (k == "mass_step_g") number(x, s.MassStepG);
            else if (k == "volume_step_ml") number(x, s.VolumeStepML);
            else if (k == "co2") co2(x, s.CO2);
            else if (k == "tanks") list(x, s.Tanks, [this](const json& e, Tank& t) { tank(e, t); });
            else if (k == "liquid_products")
                list(x, s.LiquidProducts, [this](const json& e, LiquidProduct& p) { product(e, p); });
            else if (k == "mixes") list(x, s.Mixes, [this](const json& e, Mix& m) { mix(e, m); });
            else if (k == "last_update_check") time(x, s.LastUpdateCheck);
            else if (k == "skipped_version") text(x, s.SkippedVersion);
        });
    }

private:
    void fail() { ok = false; }
};

// The parsed document, or discarded when the text is not JSON.
json parse(std::string_view doc) { return json::parse(doc.begin(), doc.end(), nullptr, false); }

}  // namespace

std::optional<int64_t> ReadSchemaVersion(std::string_view doc) {
    try {
        const json v = parse(doc);
        if (v.is_discarded()) return std::nullopt;
        Reader r;
        int64_t version = 0;
        r.object(v, [&](const std::string& k, const json& x) {
            if (k == "schema_version") r.integer(x, version);
        });
        if (!r.ok) return std::nullopt;
        return version;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool DecodeOver(std::string_view doc, Settings& s) {
    try {
        const json v = parse(doc);
        if (v.is_discarded()) return false;
        Reader r;
        r.settings(v, s);
        return r.ok;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tidewell::settings
