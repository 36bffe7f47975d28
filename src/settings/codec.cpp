// Settings file text: nlohmann/json builds and parses the documents; the
// writer below only adds what its dump cannot do (shortest numbers without a
// trailing ".0", escaped <, > and &).
//
// Sections: numbers and times; members and choices; writing; reading.
#include "settings/codec.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <concepts>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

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

// ---- members and choices ---------------------------------------------------

namespace {

// Left out of the file while it holds its empty value.
enum class Presence { Always, UnlessEmpty };

template <class Self, class T>
concept RecordOf = std::same_as<std::remove_const_t<Self>, T>;

template <class T>
concept Record = RecordOf<T, Range> || RecordOf<T, CO2Settings> || RecordOf<T, Tank> ||
                 RecordOf<T, LiquidProduct> || RecordOf<T, MixRow> || RecordOf<T, Mix> || RecordOf<T, WindowPlace> ||
                 RecordOf<T, Settings>;

// Each record's members with their keys, in the order the file lists them:
// the one list that writing and reading both follow. f(key, member[, presence]).

template <RecordOf<Range> R, class F>
void members(R& r, F&& f) {
    f("from", r.From);
    f("to", r.To);
    f("step", r.Step);
}

template <RecordOf<CO2Settings> R, class F>
void members(R& c, F&& f) {
    f("ph", c.PH);
    f("kh", c.KH);
    f("good_min", c.GoodMin);
    f("good_max", c.GoodMax);
    f("colors", c.Colors);
}

template <RecordOf<Tank> R, class F>
void members(R& t, F&& f) {
    f("id", t.ID);
    f("name", t.Name);
    f("net_l", t.NetL);
}

template <RecordOf<LiquidProduct> R, class F>
void members(R& p, F&& f) {
    f("name", p.Name);
    f("basis", p.Basis);
    f("density_g_ml", p.DensityGML);
    f("n_no3", p.NNO3);
    f("n_total", p.NTotal);
    f("p2o5", p.P2O5);
    f("k2o", p.K2O);
    f("mg", p.Mg);
    f("fe", p.Fe);
}

template <RecordOf<MixRow> R, class F>
void members(R& r, F&& f) {
    f("compound", r.Compound);
    f("mass", r.Mass);
    f("purity", r.Purity);
}

template <RecordOf<Mix> R, class F>
void members(R& m, F&& f) {
    f("name", m.Name);
    f("solution", m.Solution);
    f("final_ml", m.FinalML);
    f("rows", m.Rows);
}

template <RecordOf<WindowPlace> R, class F>
void members(R& w, F&& f) {
    f("x", w.X);
    f("y", w.Y);
    f("width", w.Width);
    f("height", w.Height);
    f("maximised", w.Maximised);
}

template <RecordOf<Settings> R, class F>
void members(R& s, F&& f) {
    f("schema_version", s.SchemaVersion);
    f("language", s.Language);
    f("theme", s.Theme);
    f("gallon", s.Gallon);
    f("solution_ml", s.SolutionML);
    f("mass_step_g", s.MassStepG);
    f("volume_step_ml", s.VolumeStepML);
    f("co2", s.CO2);
    f("tanks", s.Tanks);
    f("liquid_products", s.LiquidProducts);
    f("mixes", s.Mixes);
    f("last_update_check", s.LastUpdateCheck, Presence::UnlessEmpty);
    f("skipped_version", s.SkippedVersion, Presence::UnlessEmpty);
    f("diary_tank", s.DiaryTank, Presence::UnlessEmpty);
    f("stock_storage", s.Storage, Presence::UnlessEmpty);
    f("window", s.Window, Presence::UnlessEmpty);
}

// The file's text of each value of a choice. A text that names none of them
// (another letter case, a choice of a later version) reads as the default
// record's value.
template <class E>
struct ChoiceText {
    E value;
    std::string_view text;
};

constexpr ChoiceText<ThemeMode> kThemeTexts[] = {
    {ThemeMode::Day, "day"}, {ThemeMode::Night, "night"}, {ThemeMode::System, "system"}};
constexpr ChoiceText<GallonKind> kGallonTexts[] = {{GallonKind::US, "US"}, {GallonKind::Imperial, "Imperial"}};
constexpr ChoiceText<TableColors> kTableColorTexts[] = {{TableColors::Gradient, "gradient"},
                                                         {TableColors::Three, "three"}};

constexpr ChoiceText<StockStorage> kStorageTexts[] = {{StockStorage::Room, "room"},
                                                      {StockStorage::Fridge, "fridge"}};

std::span<const ChoiceText<ThemeMode>> textsOf(ThemeMode) { return kThemeTexts; }
std::span<const ChoiceText<GallonKind>> textsOf(GallonKind) { return kGallonTexts; }
std::span<const ChoiceText<TableColors>> textsOf(TableColors) { return kTableColorTexts; }
std::span<const ChoiceText<StockStorage>> textsOf(StockStorage) { return kStorageTexts; }

ThemeMode defaultOf(ThemeMode) { return Defaults("").Theme; }
GallonKind defaultOf(GallonKind) { return Defaults("").Gallon; }
TableColors defaultOf(TableColors) { return Defaults("").CO2.Colors; }
StockStorage defaultOf(StockStorage) { return Defaults("").Storage; }

template <class E>
concept Choice = requires(E e) { textsOf(e); };

}  // namespace

// ---- writing -----------------------------------------------------------------

namespace {

// The document of a record, member by member as members() lists them.
class DocBuilder {
public:
    bool ok = true;  // false once a choice holds a value that has no text

    template <Record R>
    json value(const R& r) {
        json o = json::object();
        members(r, [&](const char* key, const auto& member, Presence presence = Presence::Always) {
            if (presence == Presence::UnlessEmpty && member == std::remove_cvref_t<decltype(member)>{}) return;
            o[key] = value(member);
        });
        return o;
    }

    template <class T>
    json value(const std::vector<T>& list) {
        json a = json::array();
        for (const T& e : list) a.push_back(value(e));
        return a;
    }

    template <Choice E>
    json value(E v) {
        for (const auto& c : textsOf(v))
            if (c.value == v) return std::string(c.text);
        ok = false;
        return nullptr;
    }

    json value(Time t) {
        // At the offset that the local clock had then.
        const auto secs = std::chrono::floor<std::chrono::seconds>(t);
        return FormatTime(t, platform::LocalTimeAt(secs.time_since_epoch().count()).offsetSeconds);
    }

    template <Record R>
    json value(const std::optional<R>& r) {
        return r ? value(*r) : json(nullptr);
    }

    json value(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }
    json value(double v) { return v; }
    json value(int64_t v) { return v; }
    json value(bool v) { return v; }
    json value(const std::string& v) { return v; }
};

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
        DocBuilder builder;
        const json doc = builder.value(s);
        std::string out;
        if (!builder.ok || !write(out, doc, 0)) return std::nullopt;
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

    void read(const json& v, double& out) {
        if (v.is_null()) return;
        if (!v.is_number()) return fail();
        out = v.get<double>();
    }

    void read(const json& v, std::optional<double>& out) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_number()) return fail();
        out = v.get<double>();
    }

    void read(const json& v, int64_t& out) {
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

    void read(const json& v, std::string& out) {
        if (v.is_null()) return;
        if (!v.is_string()) return fail();
        out = v.get<std::string>();
    }

    void read(const json& v, bool& out) {
        if (v.is_null()) return;
        if (!v.is_boolean()) return fail();
        out = v.get<bool>();
    }

    void read(const json& v, Time& out) {
        if (v.is_null()) return;
        if (!v.is_string()) return fail();
        const auto t = ParseTime(v.get_ref<const std::string&>());
        if (!t) return fail();
        out = *t;
    }

    // An optional record starts from an empty one; null clears it.
    template <Record R>
    void read(const json& v, std::optional<R>& out) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!v.is_object()) return fail();
        R item{};
        read(v, item);
        out = std::move(item);
    }

    // Texts are matched exactly; one that names no value is not damage.
    template <Choice E>
    void read(const json& v, E& out) {
        if (v.is_null()) return;
        if (!v.is_string()) return fail();
        const std::string& text = v.get_ref<const std::string&>();
        for (const auto& c : textsOf(out)) {
            if (c.text == text) {
                out = c.value;
                return;
            }
        }
        out = defaultOf(out);
    }

    // Each element starts from an empty record.
    template <class T>
    void read(const json& v, std::vector<T>& out) {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_array()) return fail();
        out.clear();
        for (const json& e : v) {
            T item{};
            read(e, item);
            out.push_back(std::move(item));
        }
    }

    template <Record R>
    void read(const json& v, R& r) {
        object(v, [&](const std::string& k, const json& x) {
            members(r, [&](const char* key, auto& member, Presence = Presence::Always) {
                if (k == key) read(x, member);
            });
        });
    }

    // Calls member(lower-case key, value) for each member of an object.
    template <class F>
    void object(const json& v, F member) {
        if (v.is_null()) return;
        if (!v.is_object()) return fail();
        for (auto it = v.begin(); it != v.end(); ++it) member(domain::LowerASCII(it.key()), it.value());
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
            if (k == "schema_version") r.read(x, version);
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
        r.read(v, s);
        return r.ok;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tidewell::settings
