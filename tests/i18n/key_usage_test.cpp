// Every catalogue key that the program's sources name exists in both
// catalogues. Keys are found as whole string literals (see i18n/i18n.h):
// the first argument of T(...) or Tp(...), any literal shaped like a key of a
// known area ("tab.about" returned as a title key, table entries, ...), and the
// two families built from data, "error." + code and "rec." + nutrient + ...
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "domain/errors.h"
#include "i18n/i18n.h"

namespace tidewell::i18n {
namespace {

namespace fs = std::filesystem;

// ---- A small C++ lexer: enough to find string literals outside comments.

struct Token {
    // Kind separates identifiers, which let T and Tp be recognised before a call, from string
    // literals, the only key candidates, and from one-character punctuation such as "(" and "+".
    // The punctuation decides whether a literal is a lookup argument or a prefix joined to more
    // text.
    enum Kind { Ident, String, Punct } kind;
    std::string text;  // string literals without their quotes, escapes as written
    // This is the 1-based line where the token starts. For a raw literal spread over several lines
    // it is the line of its opening, which is the line a problem report names.
    int line;
};

// Reads src once from left to right. It skips whitespace, preprocessor lines, comments, numbers
// and character literals, and emits identifiers, string literals and other single characters.
// Leaving out comments and #include paths keeps text like cat.T("in.a.comment") or a header name
// from being taken as a key.
std::vector<Token> lex(const std::string& src) {
    std::vector<Token> out;
    size_t i = 0;
    int line = 1;
    // Only a '#' that is the first non-space character of a line opens a preprocessor line. A '#'
    // anywhere else becomes punctuation.
    bool lineStart = true;
    const size_t n = src.size();
    // Reading past the end gives '\0', so lookahead such as at(i + 1) on the last character
    // compares false instead of indexing out of range.
    auto at = [&](size_t k) { return k < n ? src[k] : '\0'; };
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line, ++i, lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {  // preprocessor line, with continuations
            // Stops at the first newline not preceded by a backslash, so a macro continued over
            // several lines is skipped whole. Each of its newlines still counts toward line.
            while (i < n && !(src[i] == '\n' && src[i - 1] != '\\')) {
                if (src[i] == '\n') ++line;
                ++i;
            }
            continue;
        }
        lineStart = false;
        // The newline is left in place, so the newline branch above counts it.
        if (c == '/' && at(i + 1) == '/') {
            while (i < n && src[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && at(i + 1) == '*') {
            i += 2;
            while (i < n && !(src[i] == '*' && at(i + 1) == '/')) {
                if (src[i] == '\n') ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        // The identifier is read whole. If a quote follows it directly, it may be a string prefix
        // rather than a name.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(src[j])) || src[j] == '_')) ++j;
            std::string word = src.substr(i, j - i);
            i = j;
            // In a raw string the delimiter is the text between the quote and '(', and the body
            // ends at ')' + delimiter + '"'. For R"x(cat.T("tab.bogus") ")x" the close is )x" and
            // the body is one literal, so the quotes inside it never open another.
            if (at(i) == '"' && !word.empty() && word.back() == 'R' &&
                (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R")) {
                const size_t open = src.find('(', i);
                const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
                const size_t end = src.find(close, open);
                const std::string body = src.substr(open + 1, end - open - 1);
                out.push_back({Token::String, body, line});
                // The body may span lines. Adding its newlines keeps the line numbers of later
                // tokens right.
                line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
                i = end + close.size();
                continue;
            }
            // An encoding prefix is dropped, so the next pass reads u8"..." as a plain literal and
            // T(u8"key") still has T and "(" just before the string.
            if (at(i) == '"' && (word == "u8" || word == "u" || word == "U" || word == "L")) continue;
            out.push_back({Token::Ident, word, line});
            continue;
        }
        // Numbers are skipped. The apostrophe is taken in so that a separator in 1'000'000 is not
        // read as the opening of a character literal that would swallow the text after it.
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))) {
            // A number, digit separators (1'000) included.
            while (i < n && (std::isalnum(static_cast<unsigned char>(src[i])) || src[i] == '.' || src[i] == '\'' ||
                             src[i] == '_'))
                ++i;
            continue;
        }
        // Each quote kind is read to its matching close, stepping two characters over a backslash
        // so that \" does not end the literal. Only double-quoted text becomes a token, so '"'
        // never starts a false string.
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < n && src[j] != c) j += src[j] == '\\' ? 2 : 1;
            if (c == '"') out.push_back({Token::String, src.substr(i + 1, j - i - 1), line});
            i = j + 1;
            continue;
        }
        // Every other character is its own token, so "->" becomes "-" and ">". Only "(" and "+"
        // are ever compared.
        out.push_back({Token::Punct, std::string(1, c), line});
        ++i;
    }
    return out;
}

// ---- The check.

struct Problem {
    // The scanned file's name and the literal's line, joined as "f.cpp:6".
    std::string where;
    std::string what;
};

// Collects results across all scanned files: problems in scan order, the number of keys checked,
// and the family prefixes that were recognised.
struct Usage {
    std::vector<Problem> problems;
    // Counts every require call, so a key named twice counts twice and a family counts each of its
    // keys.
    size_t keysSeen = 0;
    std::set<std::string> families;
};

// Each name gives a .range and a .note key, and N_total also gives .name, so these nine names
// yield nineteen keys.
const std::vector<std::string> kRecommended = {"NO3", "PO4", "K", "Ca", "Mg", "Fe", "SO4", "Cl", "N_total"};

// The keys a family built from data must provide; empty for an unknown family.
std::vector<std::string> familyKeys(const std::string& prefix) {
    // Only the exact prefixes "error." and "rec." are known. A longer one such as "rec.K." gives
    // no keys and is reported as a family that cannot be enumerated.
    std::vector<std::string> keys;
    if (prefix == "error.") {
        // Every code in domain::AllCodes() needs its "error." text in both catalogues.
        for (const auto& code : domain::AllCodes()) keys.push_back("error." + code);
    } else if (prefix == "rec.") {
        for (const auto& n : kRecommended) {
            keys.push_back("rec." + n + ".range");
            keys.push_back("rec." + n + ".note");
        }
        keys.push_back("rec.N_total.name");
    }
    return keys;
}

// Holds references to both catalogues, so they must outlive it. The fixture declares en and hr
// before check, and members are built in declaration order.
class KeyCheck {
public:
    KeyCheck(const Catalog& en, const Catalog& hr) : en_(en), hr_(hr) {
        // An area is each English key's text up to its first dot; a key without a dot gives
        // itself. For example, "tab.about" makes "tab" an area.
        for (const auto& [key, text] : en.m) areas_.insert(key.substr(0, key.find('.')));
    }

    void scan(const std::string& source, const std::string& file, Usage& usage) const {
        // A lower-case area, a dot, and a rest ending in a letter, digit or underscore. "1.0.0"
        // fails because it starts with a digit, and "error" fails because it has no dot.
        static const std::regex keyShape(R"([a-z][a-z0-9]*\.[A-Za-z0-9_.\-]*[A-Za-z0-9_])");
        static const std::regex prefixShape(R"([a-z][a-z0-9]*(\.[A-Za-z0-9_]+)*\.)");
        // A key-shaped literal whose last segment is one of these is taken as a file name, so
        // "settings.json" is skipped even when "settings" is an area.
        static const std::set<std::string> fileExt = {"json", "png", "jpg", "jpeg", "txt", "ttf", "php", "h", "cpp", "db"};
        const std::vector<Token> toks = lex(source);
        for (size_t k = 0; k < toks.size(); ++k) {
            const Token& t = toks[k];
            if (t.kind != Token::String) continue;
            // The two tokens before the literal must be the identifier T or Tp and then "(", which
            // matches both cat.T( and cat->T(. Inside a lookup the area need not be known, so
            // "made.up" is still required.
            const bool inLookup = k >= 2 && toks[k - 1].text == "(" && toks[k - 2].kind == Token::Ident &&
                                  (toks[k - 2].text == "T" || toks[k - 2].text == "Tp");
            // A literal followed by "+" starts a key built at run time, which can only be checked
            // as a whole family.
            const bool joined = k + 1 < toks.size() && toks[k + 1].text == "+";
            const std::string where = file + ":" + std::to_string(t.line);
            // Without a dot, find gives npos and the area is the whole literal.
            const std::string area = t.text.substr(0, t.text.find('.'));
            if (joined) {
                if (!std::regex_match(t.text, prefixShape) || (!inLookup && !areas_.count(area))) continue;
                const auto keys = familyKeys(t.text);
                // For example, "tab." + name gives no keys. It is reported once at its line, and
                // nothing is required for it.
                if (keys.empty()) {
                    usage.problems.push_back({where, "key built from \"" + t.text +
                                                         "\", a family this check cannot enumerate; write the keys whole"});
                    continue;
                }
                usage.families.insert(t.text);
                // Every key of the family is required at the prefix's line. In
                // AFamilyIsCheckedWhole, a missing "error." key is reported at g.cpp:1.
                for (const auto& key : keys) require(key, where, usage);
                continue;
            }
            // With no dot, rfind gives npos, npos + 1 wraps to 0, and last is the whole literal.
            const std::string last = t.text.substr(t.text.rfind('.') + 1);
            // Outside a lookup, "tab.abuot" is required, while "settings.json" (file extension)
            // and "1.0.0" (wrong shape) are not.
            const bool keyLike = std::regex_match(t.text, keyShape) && areas_.count(area) && !fileExt.count(last);
            if (inLookup || keyLike) require(t.text, where, usage);
        }
    }

private:
    // English is checked before Croatian, so each missing key gives its en-GB problem before its
    // hr-HR one. The tests expect that order.
    void require(const std::string& key, const std::string& where, Usage& usage) const {
        ++usage.keysSeen;
        for (const Catalog* cat : {&en_, &hr_}) {
            if (!cat->m.count(key)) usage.problems.push_back({where, "\"" + key + "\" is missing from " + cat->lang});
        }
    }

    const Catalog& en_;
    const Catalog& hr_;
    std::set<std::string> areas_;
};

// One indented line per problem, so a failing expectation lists them all after its count.
std::string describe(const std::vector<Problem>& problems) {
    std::ostringstream out;
    for (const auto& p : problems) out << "\n  " << p.where << ": " << p.what;
    return out.str();
}

class KeyUsage : public ::testing::Test {
protected:
    const Catalog en = Load("en-GB");
    const Catalog hr = Load("hr-HR");
    // Built after en and hr because it keeps references to them, and member order ensures that.
    const KeyCheck check{en, hr};
};

TEST_F(KeyUsage, EveryKeyInTheSourcesExistsInBothCatalogues) {
    const fs::path root = fs::path(TIDEWELL_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(root));
    static const std::set<std::string> exts = {".cpp", ".h", ".hpp", ".cc", ".inc"};
    Usage usage;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Only C and C++ sources and headers are read. Catalogues and other data files are not
        // scanned.
        if (!entry.is_regular_file() || !exts.count(entry.path().extension().string())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Paths are relative to src and use forward slashes, so problems read as "dir/file.cpp:12"
        // on every platform.
        check.scan(text.str(), fs::relative(entry.path(), root).generic_string(), usage);
        ++files;
    }
    // With no files, the problem list would be empty and the test would pass without having
    // checked anything.
    EXPECT_GT(files, 0u);
    // The error texts are looked up as "error." + code; seeing that family
    // shows the scan reached the lookup code itself.
    EXPECT_TRUE(usage.families.count("error.")) << "no \"error.\" + code found under src/";
    EXPECT_TRUE(usage.problems.empty()) << usage.problems.size() << " problem(s):" << describe(usage.problems);
}

TEST_F(KeyUsage, ReportsTyposAndUnknownFamiliesButNotOtherText) {
    const std::string source = R"cpp(
        // cat.T("in.a.comment") is not code
        #include "settings/settings.h"
        void f(const Catalog& cat, const std::string& code, int n) {
            label(cat.T("nutr.reverse"));
            label(cat.T("nutr.revers"));                       // typo
            label(cat.Tp("dims.result", {{"gross", "1"}}));
            label(cat->T("made.up"));                          // unknown area, still a lookup
            title = "tab.abuot";                               // key-shaped literal of a known area
            file = "settings.json";                            // a file name, not a key
            url = "https://www." + host;                       // not a key prefix
            version = "1.0.0";
            raw = R"x(cat.T("tab.bogus") ")x";                  // text inside a raw literal, no call
            big = 1'000'000; ch = '"'; other = "error";
            text = cat.T("error." + code);                     // family: every code
            range = cat.T("rec." + name + ".range");           // family: recommendations
            tab = cat.T("tab." + name);                        // cannot be enumerated
            fields = {{"dims.length", "length"}, {"dims.widht", "width"}};
        }
    )cpp";
    Usage usage;
    check.scan(source, "f.cpp", usage);
    std::vector<std::string> got;
    // Joining where and what lets one vector comparison check lines, messages and their order
    // together.
    for (const auto& p : usage.problems) got.push_back(p.where + " " + p.what);
    const std::vector<std::string> want = {
        "f.cpp:6 \"nutr.revers\" is missing from en-GB",
        "f.cpp:6 \"nutr.revers\" is missing from hr-HR",
        "f.cpp:8 \"made.up\" is missing from en-GB",
        "f.cpp:8 \"made.up\" is missing from hr-HR",
        "f.cpp:9 \"tab.abuot\" is missing from en-GB",
        "f.cpp:9 \"tab.abuot\" is missing from hr-HR",
        "f.cpp:17 key built from \"tab.\", a family this check cannot enumerate; write the keys whole",
        "f.cpp:18 \"dims.widht\" is missing from en-GB",
        "f.cpp:18 \"dims.widht\" is missing from hr-HR",
    };
    EXPECT_EQ(got, want);
    // Each recognised prefix is stored once. "tab." is absent because it could not be enumerated.
    EXPECT_EQ(usage.families, (std::set<std::string>{"error.", "rec."}));
}

TEST_F(KeyUsage, AFamilyIsCheckedWhole) {
    // A copy, so erasing keys leaves the fixture's catalogue and check untouched.
    Catalog partial = en;
    partial.m.erase("error.TOO_MANY_CELLS");
    partial.m.erase("rec.Cl.note");
    const KeyCheck strict{partial, hr};
    Usage usage;
    // Both prefixes sit inside T(...), so they are recognised whatever the areas are. The "rec."
    // prefix requires the whole family (every range, note and N_total.name), not only notes.
    strict.scan("a = cat.T(\"error.\" + code);\nb = cat.T(\"rec.\" + n + \".note\");", "g.cpp", usage);
    // Only the two erased English keys are missing; hr is complete for both families.
    ASSERT_EQ(usage.problems.size(), 2u) << describe(usage.problems);
    EXPECT_EQ(usage.problems[0].what, "\"error.TOO_MANY_CELLS\" is missing from en-GB");
    EXPECT_EQ(usage.problems[1].what, "\"rec.Cl.note\" is missing from en-GB");
}

}  // namespace
}  // namespace tidewell::i18n
