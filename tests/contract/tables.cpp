// Reading the tables and classifying every export's parameters.
#include "contract.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nuxs::contract {

// The `extern` is needed because a namespace-scope const would otherwise be local to this file and
// never link to the generated tables. The declarations also have to stay outside the unnamed
// namespaces below for the same reason.
#define NUXS_CONTRACT_FAMILY(f) extern const Export kExports_##f[];
#include "families.inc"
#undef NUXS_CONTRACT_FAMILY

namespace {

// A file that cannot be opened gives an empty string and no error, unlike readTable, which records
// one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Header text as prose: comment marks and line-leading stars dropped, every
// run of white space one blank, so that a sentence quoted in a table is found
// wherever the header breaks its lines.
std::string proseOf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        // Only a mark that opens the line is dropped; one that follows code stays in the text.
        if (i != std::string::npos && line.compare(i, 2, "/*") == 0) i += 2;
        else if (i != std::string::npos && line[i] == '*' && (i + 1 >= line.size() || line[i + 1] != '/')) i += 1;
        std::string rest = i == std::string::npos ? std::string() : line.substr(i);
        // A line holding only the closing mark arrives with its star intact, because the branch
        // above skips a star only when no slash follows. Cutting from the mark onwards then leaves
        // an empty string, and whatever follows the last closing mark on a line goes too.
        std::size_t end = rest.rfind("*/");
        if (end != std::string::npos) rest.erase(end);
        out += rest;
        // Stands in for the line break that getline removed, so the last word of one line does not
        // fuse with the first of the next.
        out += ' ';
    }
    std::string collapsed;
    bool blank = false;
    for (char c : out) {
        // The cast matters: isspace is undefined for a negative char, which any byte above 127 can
        // be. The file was read in binary mode, so carriage returns also reach this point and are
        // folded here.
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = true;
            continue;
        }
        // The blank is written only once another visible character turns up, so the result has no
        // leading or trailing blank.
        if (blank && !collapsed.empty()) collapsed += ' ';
        blank = false;
        collapsed += c;
    }
    return collapsed;
}

// Splits a table line into tokens; a token in double quotes is the note and
// may hold blanks; '#' outside quotes starts a comment.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& note, std::string& err) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                err = "unterminated quote";
                return false;
            }
            if (!note.empty()) {
                err = "two quoted texts";
                return false;
            }
            // The note is kept apart from the tokens, so it can stand anywhere on the line without
            // shifting the positional fields.
            note = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            std::size_t end = i;
            // A quote ends a token but a '#' does not, so '#' opens a comment only where a new
            // token would begin: in `a#b #c` the token is `a#b` and the rest is ignored.
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '"')
                ++end;
            tokens.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Positional fields of each row kind before its options.
int positional(const std::string& kind) {
    if (kind == "param") return 4;
    if (kind == "kind") return 2;
    if (kind == "status") return 2;
    if (kind == "alias") return 2;
    if (kind == "except") return 2;
    // readTable relies on this negative count to tell an unknown kind from a known one.
    return -1;
}

// Appends the rows of one table to t. A line with a fatal error is reported and left out while
// reading goes on, so one run shows the problems of the whole file. An empty family marks the
// general table.
void readTable(Tables& t, const std::filesystem::path& path, const std::string& family) {
    std::ifstream in(path);
    if (!in) {
        t.errors.push_back(path.string() + ": cannot be read");
        return;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before any `continue`, so blank and comment lines keep the reported positions in
        // step with the file.
        ++n;
        Row r;
        r.file = path.filename().string();
        if (!family.empty()) r.file = "families/" + r.file;
        r.line = n;
        r.family = family;
        std::vector<std::string> tokens;
        std::string err;
        if (!tokenize(line, tokens, r.note, err)) {
            t.errors.push_back(r.where() + ": " + err);
            continue;
        }
        if (tokens.empty()) continue;
        r.kind = tokens[0];
        const int npos = positional(r.kind);
        if (npos < 0) {
            t.errors.push_back(r.where() + ": unknown row kind '" + r.kind + "'");
            continue;
        }
        std::size_t k = 1;
        // Fields are taken purely by position. `status nuxFoo 0,-6 only` gives the fields `nuxFoo`
        // and `0,-6`, and leaves `only` for the option loop.
        for (; k < tokens.size() && int(r.fields.size()) < npos; ++k) r.fields.push_back(tokens[k]);
        // An exception rule may name its parameter before the options.
        if (r.kind == "except" && k < tokens.size() && tokens[k].find('=') == std::string::npos)
            r.fields.push_back(tokens[k++]);
        for (; k < tokens.size(); ++k) {
            const std::size_t eq = tokens[k].find('=');
            if (eq == std::string::npos) {
                // Flags: release (param rows), only and creates (status rows).
                if (tokens[k] == "release" || tokens[k] == "only" || tokens[k] == "creates") {
                    // A flag is stored with an empty value, so its presence is tested by opt()
                    // returning non-null, not by looking at the text.
                    r.opts.emplace_back(tokens[k], "");
                    continue;
                }
                t.errors.push_back(r.where() + ": '" + tokens[k] + "' is neither a field nor key=value");
                // This continues the token loop, not the line loop: the stray token is reported
                // but the row is still kept.
                continue;
            }
            // The split is at the first '=', so a value may itself contain that character.
            r.opts.emplace_back(tokens[k].substr(0, eq), tokens[k].substr(eq + 1));
        }
        if (int(r.fields.size()) < npos) {
            t.errors.push_back(r.where() + ": a " + r.kind + " row needs " + std::to_string(npos) + " fields");
            continue;
        }
        if (r.kind == "except" && r.note.empty()) {
            t.errors.push_back(r.where() + ": an exception names the header sentence it follows, in quotes");
            continue;
        }
        // Rows that get here have at least the positional count of fields, which is why later code
        // indexes fields[0] up to that count without checking.
        t.rows.push_back(std::move(r));
    }
}

}  // namespace

// Returns the first value given for the key, or null when the key is absent. The pointer refers
// into the row, so it lives as long as the row does.
const std::string* Row::opt(const std::string& key) const {
    for (const auto& [k, v] : opts)
        if (k == key) return &v;
    return nullptr;
}

// For keys that may be repeated, such as `bad`; the values keep the order of the table line.
std::vector<std::string> Row::optAll(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : opts)
        if (k == key) out.push_back(v);
    return out;
}

// Built once, on first use. The initialiser may call families(), which does not depend on the
// tables, but must not call elemTypes() or kinds(): both call tables() and would re-enter an
// unfinished initialisation. Other functions keep pointers to the rows, which stay valid because
// the vector does not change afterwards.
const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        const std::filesystem::path dir = NUXS_CONTRACT_TABLES;
        readTable(t, dir / "general.tsv", "");
        std::vector<std::filesystem::path> files;
        // This constructor throws if the directory is missing, so that case does not end up in the
        // error list.
        for (const auto& e : std::filesystem::directory_iterator(dir / "families"))
            if (e.path().extension() == ".tsv") files.push_back(e.path());
        // Directory iteration has no defined order. Sorting fixes the row order, on which a
        // repeated alias (the last one wins), the order of a type's configurations and the `only`
        // flag of status rows depend.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const std::string family = f.stem().string();
            bool known = false;
            for (const Family& fam : families()) known |= fam.name == family;
            if (!known) t.errors.push_back("families/" + f.filename().string() + ": no such family in the header");
            // The file is read even when its family is unknown, so that errors in its lines are
            // reported as well.
            readTable(t, f, family);
        }
        t.headerText = proseOf(readFile(NUXS_CONTRACT_HEADER));
        return t;
    }();
    return t;
}

// The whole name must match one of the alternatives separated by '|'; '?' stands for one character
// and '*' for any run, including an empty one.
bool globMatch(const std::string& pattern, const std::string& name) {
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = pattern.find('|', start);
        const std::string alt = pattern.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Iterative wildcard match with one backtracking point.
        std::size_t p = 0, n = 0, star = std::string::npos, mark = 0;
        bool ok = true;
        while (n < name.size()) {
            if (p < alt.size() && (alt[p] == '?' || alt[p] == name[n])) {
                ++p;
                ++n;
            } else if (p < alt.size() && alt[p] == '*') {
                // Remembers the star and first lets it match nothing. A later star replaces this
                // point, which loses no match, since the earliest fit of the part before it leaves
                // the most text for the rest.
                star = p++;
                mark = n;
            } else if (star != std::string::npos) {
                // Lets the last star swallow one more character and retries. With `*_I` against
                // `a_b_I`, the first '_' matches but 'b' is not 'I', so the scan resumes from mark
                // 2 and succeeds at the second '_'.
                p = star + 1;
                n = ++mark;
            } else {
                ok = false;
                break;
            }
        }
        while (ok && p < alt.size() && alt[p] == '*') ++p;
        // The name is used up here, so the alternative matches only if nothing but trailing stars
        // was left of it.
        if (ok && p == alt.size()) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

bool parseStatus(const std::string& s, long long& out) {
    if (s == "NULL") {
        // The null-pointer outcome shares the number range of the statuses through this reserved
        // value, so one set can hold both; statusText turns it back into the word.
        out = kNullResult;
        return true;
    }
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // The whole text must be consumed, so `-6x` fails. Empty text needs its own test, because
    // strtoll then stops at the terminator and would look successful. On failure `out` is left
    // untouched.
    if (s.empty() || *end != '\0') return false;
    out = v;
    return true;
}

std::string statusText(long long s) { return s == kNullResult ? std::string("NULL") : std::to_string(s); }

// ---------------------------------------------------------------------------

const std::vector<Family>& families() {
    // The same list that declared the tables above is expanded again here, so a family added to
    // families.inc gets both its declaration and its entry.
    static const std::vector<Family> f = {
#define NUXS_CONTRACT_FAMILY(name) {#name, kExports_##name},
#include "families.inc"
#undef NUXS_CONTRACT_FAMILY
    };
    return f;
}

// An unreadable declaration has a name but a null call, so the walk goes past it, never returns
// it, and ends only at the null name. `family` may be null and is written only on success.
const Export* findExport(const std::string& name, std::string* family) {
    for (const Family& f : families())
        for (const Export* e = f.exports; e->name; ++e)
            if (e->call && name == e->name) {
                if (family) *family = f.name;
                return e;
            }
    return nullptr;
}

namespace {

// For a complex type the first number covers both parts and the second a single part: Nux16sc has
// 4 and 2. `long` takes its size from the compiler because it differs between platforms.
const std::vector<ElemType>& builtinTypes() {
    static const std::vector<ElemType> t = {
        {"Nux8u", 1, 1, Num::Unsigned, false},   {"Nux8s", 1, 1, Num::Signed, false},
        {"Nux16u", 2, 2, Num::Unsigned, false},  {"Nux16s", 2, 2, Num::Signed, false},
        {"Nux32u", 4, 4, Num::Unsigned, false},  {"Nux32s", 4, 4, Num::Signed, false},
        {"Nux64u", 8, 8, Num::Unsigned, false},  {"Nux64s", 8, 8, Num::Signed, false},
        {"Nux32f", 4, 4, Num::Float, false},     {"Nux64f", 8, 8, Num::Float, false},
        {"Nux16f", 2, 2, Num::Half, false},      {"Nux8sc", 2, 1, Num::Signed, true},
        {"Nux16sc", 4, 2, Num::Signed, true},    {"Nux32sc", 8, 4, Num::Signed, true},
        {"Nux64sc", 16, 8, Num::Signed, true},   {"Nux32fc", 8, 4, Num::Float, true},
        {"Nux64fc", 16, 8, Num::Float, true},    {"int", 4, 4, Num::Signed, false},
        {"NuxStatus", 4, 4, Num::Signed, false}, {"char", 1, 1, Num::Signed, false},
        // C's own names, as a declaration may spell them.
        {"signed char", 1, 1, Num::Signed, false}, {"unsigned char", 1, 1, Num::Unsigned, false},
        {"short", 2, 2, Num::Signed, false},       {"unsigned short", 2, 2, Num::Unsigned, false},
        {"unsigned", 4, 4, Num::Unsigned, false},  {"unsigned int", 4, 4, Num::Unsigned, false},
        {"long long", 8, 8, Num::Signed, false},   {"unsigned long long", 8, 8, Num::Unsigned, false},
        {"long", int(sizeof(long)), int(sizeof(long)), Num::Signed, false},
        {"unsigned long", int(sizeof(long)), int(sizeof(long)), Num::Unsigned, false},
        {"float", 4, 4, Num::Float, false},        {"double", 8, 8, Num::Float, false},
    };
    return t;
}

// Element types by name, with the aliases of the tables (enum-like typedefs).
const std::map<std::string, ElemType>& elemTypes() {
    // TypeInfo::elem points into this map. That is sound because map nodes do not move and nothing
    // is inserted after the initialiser has run.
    static const std::map<std::string, ElemType> m = [] {
        std::map<std::string, ElemType> m;
        for (const ElemType& e : builtinTypes()) m[e.name] = e;
        for (const Row& r : tables().rows)
            if (r.kind == "alias") {
                // Looked up in the map under construction, so an alias may build on another alias
                // only if that one's row comes earlier.
                auto it = m.find(r.fields[1]);
                if (it == m.end()) continue;  // reported by the table check
                ElemType e = it->second;
                e.name = r.fields[0];
                m[e.name] = e;
                ++r.uses;
            }
        return m;
    }();
    return m;
}

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "const Nux32f* const* ppSrc" -> type and name.
bool parseParam(const std::string& text, TypeInfo& t, std::string& name) {
    // The example above becomes the tokens const, Nux32f, *, const, *, ppSrc. The last is the
    // name; the others give base `Nux32f`, depth 2, constPointee true and the normalised text
    // `const Nux32f* const*`.
    std::vector<std::string> tok;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '*') {
            tok.emplace_back("*");
            ++i;
        } else if (isIdentChar(text[i])) {
            std::size_t e = i;
            while (e < text.size() && isIdentChar(text[e])) ++e;
            tok.push_back(text.substr(i, e - i));
            i = e;
        } else if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else {
            return false;  // arrays, function pointers: not in this header's vocabulary
        }
    }
    // At least one type word and a name are required, so an unnamed parameter such as `int` or
    // `Nux8u*` is refused.
    if (tok.size() < 2 || tok.back() == "*" || tok.back() == "const") return false;
    name = tok.back();
    tok.pop_back();
    bool seenStar = false;
    for (const std::string& s : tok) {
        if (s == "*") {
            ++t.depth;
            seenStar = true;
            t.text += "*";
        } else {
            // Only a const before the first star describes the pointee, on either side of the type
            // word. One after a star is kept in the text but changes no flag. Type words are
            // joined by single blanks, giving `unsigned int` as spelled in builtinTypes.
            if (s == "const" && !seenStar) t.constPointee = true;
            else if (s != "const" && seenStar) return false;  // a type word after a '*'
            else if (s != "const") t.base += (t.base.empty() ? "" : " ") + s;
            if (!t.text.empty()) t.text += ' ';
            t.text += s;
        }
    }
    // Catches `const int` without a name: `int` was taken as the name, and only the qualifier
    // remains.
    if (t.base.empty()) return false;
    t.isVoid = t.base == "void";
    auto it = elemTypes().find(t.base);
    if (it != elemTypes().end()) t.elem = &it->second;
    // rfind limited to position 0 is a prefix test. An alias row sets elem first, so a typedef
    // with this prefix that the tables name as an element type does not count as a record.
    t.record = !t.elem && !t.isVoid && t.base.rfind("Nuxs", 0) == 0;
    return true;
}

// Tests a type against alternatives separated by '|', each a keyword or the literal normalised
// text. Table fields cannot contain blanks, so a literal works for `Nux32f*` but a const pointer
// needs a keyword such as `cvec`.
bool typeMatches(const std::string& pattern, const TypeInfo& t) {
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = pattern.find('|', start);
        const std::string p = pattern.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // A `void*` has no element type at this stage, so `vec` and its variants do not match it;
        // `ptr`, `any` or the literal does. classify substitutes bytes only after the row is
        // chosen.
        const bool elemPtr = t.elem && t.depth == 1;
        bool ok = false;
        if (p == "any") ok = true;
        else if (p == "cvec") ok = elemPtr && t.constPointee;
        else if (p == "mvec") ok = elemPtr && !t.constPointee;
        else if (p == "vec") ok = elemPtr;
        else if (p == "rec") ok = t.record && t.depth == 1;
        else if (p == "recout") ok = t.record && t.depth == 2 && !t.constPointee;
        else if (p == "vecs") ok = t.elem && t.depth == 2 && t.constPointee;
        else if (p == "ptr") ok = t.isVoid && t.depth == 1;
        else if (p == "elem") ok = t.elem && t.depth == 0;
        else ok = p == t.text;
        if (ok) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

bool roleFromName(const std::string& s, Role& r) {
    static const std::map<std::string, Role> m = {
        {"in", Role::In},       {"out", Role::Out},   {"inout", Role::InOut}, {"ctx", Role::Ctx},
        {"new", Role::New},     {"len", Role::Len},   {"value", Role::Value}, {"vecs", Role::Vecs},
        {"block", Role::Block},
    };
    auto it = m.find(s);
    if (it == m.end()) return false;
    r = it->second;
    return true;
}

// Comma-separated values; commas inside parentheses belong to a complex value.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    int depth = 0;
    std::string cur;
    for (char c : s) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Empty text gives an empty list, while a trailing comma gives a final empty value.
    // `(nan,1),0` gives two values, because the inner comma sits at depth 1.
    if (!cur.empty() || !out.empty()) out.push_back(cur);
    return out;
}

// The values a `value` parameter takes in valid calls when its row names none:
// a typical value first, then the type's zeros, extremes and special values.
std::vector<std::string> defaultValues(const ElemType& e) {
    if (e.complex && e.num == Num::Float)
        return {"(0.75,-0.5)", "(0,0)", "(1,0)", "(nan,1)", "(inf,-inf)", "(sub,-0)", "(hi,lo)", "(-0,tiny)"};
    if (e.complex) return {"(3,-2)", "(0,0)", "(1,0)", "(lo,hi)", "(hi,lo)", "(-1,1)"};
    switch (e.num) {
        case Num::Float: return {"0.75", "0", "-0", "1", "-1", "nan", "inf", "-inf", "sub", "-sub", "tiny", "hi", "lo"};
        case Num::Half: return {"0x3C00", "0", "0x8000", "0x7C00", "0x7E00", "0x0001", "0x7BFF"};
        // Neither `lo` nor a negative is listed, since the lowest unsigned value is the 0 already
        // there.
        case Num::Unsigned: return {"3", "0", "1", "hi"};
        case Num::Signed: break;
    }
    return {"3", "0", "1", "-1", "lo", "hi"};
}

bool parseBad(const std::string& spec, BadValues& b) {
    // Splits at the last colon: `0,-1:-6` means the values 0 and -1, each expected to give -6. An
    // empty list before the colon is refused.
    const std::size_t colon = spec.rfind(':');
    if (colon == std::string::npos) return false;
    b.values = splitList(spec.substr(0, colon));
    return !b.values.empty() && parseStatus(spec.substr(colon + 1), b.status);
}

// The first pass looks only at the family's own rows and the second only at the general ones, so a
// family row wins however broad it is. Within a pass the first match in table order wins, so
// narrow rows must stand above broad ones.
const Row* findParamRow(const std::string& family, const std::string& exportName, const std::string& pname,
                        const TypeInfo& t) {
    for (int pass = 0; pass < 2; ++pass)
        for (const Row& r : tables().rows) {
            if (r.kind != "param") continue;
            if (pass == 0 ? r.family != family : !r.family.empty()) continue;
            if (globMatch(r.fields[0], exportName) && globMatch(r.fields[1], pname) && typeMatches(r.fields[2], t))
                return &r;
        }
    return nullptr;
}

// Status and exception rows have no such precedence: every matching row takes effect, general and
// family alike.
bool appliesTo(const Row& r, const std::string& family, const std::string& exportName) {
    return (r.family.empty() || r.family == family) && globMatch(r.fields[0], exportName);
}

// The pointer refers into p.params and would dangle if the vector grew, so this is called only
// once all parameters are in place.
Param* paramNamed(Plan& p, const std::string& name) {
    for (Param& q : p.params)
        if (q.name == name) return &q;
    return nullptr;
}

Plan classify(const Export& ex, const std::string& family) {
    Plan plan;
    plan.ex = &ex;
    plan.family = family;
    const std::string name = ex.name;
    if (!ex.call) {
        plan.errors.push_back(std::string("declaration could not be read: ") + ex.params);
        return plan;
    }
    // The const decides ownership: `const char*` becomes Pointer and `Nux8u*` OwnedPointer.
    // Whatever is neither a status nor a pointer, void included, is Plain.
    const std::string ret = ex.ret;
    if (ret == "NuxStatus") plan.ret = Ret::Status;
    else if (ret.find('*') != std::string::npos)
        plan.ret = ret.find("const") != std::string::npos ? Ret::Pointer : Ret::OwnedPointer;
    else plan.ret = Ret::Plain;

    // Parameters.
    std::vector<std::string> texts;
    const std::string list = ex.params;
    if (list != "void" && !list.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = list.find(',', start);
            texts.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Cross-checks the split text against the count the compiler deduced for the stub, so a list
    // the comma split misreads does not pass unnoticed.
    if (int(texts.size()) != ex.arity)
        plan.errors.push_back("the header lists " + std::to_string(texts.size()) + " parameters, the compiler sees " +
                              std::to_string(ex.arity));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Param p;
        p.index = int(i);
        if (!parseParam(texts[i], p.type, p.name)) {
            plan.errors.push_back("parameter '" + texts[i] + "' could not be read");
            continue;
        }
        const std::string what = "parameter '" + p.type.text + " " + p.name + "'";
        if (!p.type.elem && !p.type.record && !p.type.isVoid) {
            plan.errors.push_back(what + ": type " + p.type.base + " is unknown (an alias row can name it)");
            continue;
        }
        const Row* r = findParamRow(family, name, p.name, p.type);
        if (!r) {
            plan.errors.push_back(what + " is not classified");
            continue;
        }
        // Counted as soon as the row is chosen, even if its role is then rejected.
        ++r->uses;
        p.row = r;
        if (!roleFromName(r->fields[3], p.role)) {
            plan.errors.push_back(what + ": unknown role '" + r->fields[3] + "' (" + r->where() + ")");
            continue;
        }
        // Untyped vectors are vectors of bytes.
        const bool vectorRole = p.role == Role::In || p.role == Role::Out || p.role == Role::InOut;
        // Has to come after the row lookup, which must still see an untyped pointer, and before
        // the fit test, which requires an element type.
        if (vectorRole && p.type.isVoid && p.type.depth == 1) p.type.elem = &elemTypes().at("Nux8u");
        const TypeInfo& t = p.type;
        bool fits = false;
        switch (p.role) {
            case Role::In: fits = t.elem && t.depth == 1; break;
            case Role::Out:  // also T**: an output of element pointers (a pointer handed out)
                fits = t.elem && (t.depth == 1 || t.depth == 2) && !t.constPointee;
                break;
            case Role::InOut: fits = t.elem && t.depth == 1 && !t.constPointee; break;
            case Role::Ctx: fits = t.record && t.depth == 1; break;
            // Two ways to receive a new record: through a `T**` that is filled in, or in memory
            // behind a `T*`, for which the row must state size=.
            case Role::New: fits = t.record && (t.depth == 2 || (t.depth == 1 && r->opt("size"))); break;
            case Role::Len: fits = t.elem && t.depth == 0 && !t.elem->complex && t.elem->num == Num::Signed; break;
            case Role::Value: fits = t.elem && t.depth == 0; break;
            case Role::Vecs: fits = t.elem && t.depth == 2; break;
            case Role::Block: fits = t.isVoid && t.depth == 1; break;
        }
        if (!fits) {
            plan.errors.push_back(what + ": role " + r->fields[3] + " does not fit the type (" + r->where() + ")");
            continue;
        }
        if (const std::string* s = r->opt("size")) p.size = *s;
        if (const std::string* s = r->opt("inner")) p.inner = *s;
        if (const std::string* s = r->opt("good")) p.good = splitList(*s);
        if (const std::string* s = r->opt("min")) p.minLen = std::atoi(s->c_str());
        p.release = r->opt("release") != nullptr;
        for (const std::string& b : r->optAll("bad")) {
            BadValues bv;
            if (!parseBad(b, bv)) plan.errors.push_back(what + ": bad=" + b + " is not LIST:STATUS (" + r->where() + ")");
            else p.bad.push_back(bv);
        }
        // Wider than vectorRole above, as an array of vectors needs a size too. The two complaints
        // that follow do not drop the parameter.
        const bool vector = p.role == Role::In || p.role == Role::Out || p.role == Role::InOut || p.role == Role::Vecs;
        if (vector && p.size.empty()) plan.errors.push_back(what + ": a vector needs size= (" + r->where() + ")");
        if (p.role == Role::Vecs && p.inner.empty())
            plan.errors.push_back(what + ": vecs needs inner= (" + r->where() + ")");
        if (p.role == Role::Len) {
            p.badGroup = kLengths;
            // Without bad= rows, a length is tried with these three values, each expected to
            // return -6.
            if (p.bad.empty()) p.bad.push_back({{"0", "-1", "INT_MIN"}, -6});
            // The longest length that is still too short joins the first group and shares its
            // status: min=4 adds 3. For a minimum of 1 that value would be 0, which the default
            // group already has.
            if (p.minLen > 1) p.bad.front().values.push_back(std::to_string(p.minLen - 1));
        }
        if (p.role == Role::Value && p.good.empty()) p.good = defaultValues(*t.elem);
        if (p.role == Role::Ctx || p.role == Role::New) {
            if (auto k = kinds().find(t.base); k == kinds().end())
                plan.errors.push_back(what + ": record type " + t.base + " has no kind row");
            else
                for (const KindConfig& c : k->second.configs) ++c.row->uses;
            // Only a default: the exception rules further down may move this check to another
            // group.
            if (p.role == Role::Ctx) p.nullGroup = kCtxFirst;
        }
        plan.params.push_back(p);
    }

    // Statuses of valid calls.
    plan.allowed.insert(0);
    for (const Row& r : tables().rows)
        if (r.kind == "status" && appliesTo(r, family, name)) {
            ++r.uses;
            // Discards the initial 0 and whatever earlier rows allowed; later rows add to the set
            // again. So `5 only` followed by a plain `6` leaves {5, 6}, and row order matters.
            if (r.opt("only")) plan.allowed.clear();
            for (const std::string& s : splitList(r.fields[1])) {
                long long v;
                if (parseStatus(s, v)) {
                    plan.allowed.insert(v);
                    if (r.opt("creates")) plan.creating.insert(v);
                } else {
                    plan.errors.push_back("status '" + s + "' (" + r.where() + ")");
                }
            }
        }

    // The documented exceptions.
    for (const Row& r : tables().rows) {
        if (r.kind != "except" || !appliesTo(r, family, name)) continue;
        const std::string& rule = r.fields[1];
        const std::string arg = r.fields.size() > 2 ? r.fields[2] : std::string();
        // Null both when the rule names no parameter and when the named one is unknown or was left
        // out above. The two rules that need no parameter are therefore tested before `!p`, and
        // the branches after it can dereference p.
        Param* p = arg.empty() ? nullptr : paramNamed(plan, arg);
        bool ok = true;
        if (rule == "lengths-first") {
            for (Param& q : plan.params)
                if (q.role == Role::Len) q.belowOneGroup = kLengthsFirst;
        } else if (rule == "case") {
            plan.cases.push_back(&r);
        } else if (!p) {
            ok = false;
        } else if (rule == "null-ok") {
            p->nullOk = true;
        } else if (rule == "first") {
            p->badGroup = kFirst;
        } else if (rule == "null-first") {
            p->nullGroup = kNullFirst;
        } else if (rule == "after-lengths") {
            p->nullGroup = kLatePointers;
        } else if (rule == "ctx-last") {
            p->kindGroup = kCtxLast;
            // Replaces the kCtxFirst set above: the null check of the record goes with the
            // ordinary pointers, and only its kind check comes last.
            p->nullGroup = kPointers;
        } else if (rule == "accepts" && p->role == Role::Ctx && r.opt("kinds")) {
            std::size_t start = 0;
            const std::string& list = *r.opt("kinds");
            while (start <= list.size()) {
                // Capping at the size makes the final piece end the loop. For `A|BC` the pieces
                // end at 1 and 4, and start then becomes 5, past the size of 4.
                const std::size_t bar = std::min(list.find('|', start), list.size());
                p->accepts.insert(list.substr(start, bar - start));
                start = bar + 1;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            plan.errors.push_back("exception '" + rule + " " + arg + "' does not apply (" + r.where() + ")");
            continue;
        }
        ++r.uses;
        plan.excepts.push_back(&r);
    }
    return plan;
}

}  // namespace

// Keyed by address, so ex must be an entry of the static tables, not a temporary copy, and the
// family of the first call is the one kept. Caching also stops repeated requests from counting row
// uses twice. Returned references stay valid as the map grows.
const Plan& planFor(const Export& ex, const std::string& family) {
    static std::map<const Export*, Plan> cache;
    auto it = cache.find(&ex);
    if (it == cache.end()) it = cache.emplace(&ex, classify(ex, family)).first;
    return it->second;
}

// Falls back to the first configuration when no creator matches. This needs a non-empty list,
// which kinds() ensures by adding at least one configuration per row.
const std::string& Kind::freerOf(const std::string& creator) const {
    for (const KindConfig& c : configs)
        if (c.creator == creator) return c.freer;
    return configs.front().freer;
}

const std::map<std::string, Kind>& kinds() {
    static const std::map<std::string, Kind> m = [] {
        std::map<std::string, Kind> m;
        for (const Row& r : tables().rows) {
            if (r.kind != "kind") continue;
            // Several rows may name the same type; their configurations are appended to one Kind
            // in table order.
            Kind& k = m[r.fields[0]];
            k.type = r.fields[0];
            KindConfig base;
            base.row = &r;
            base.creator = r.fields[1];
            std::vector<std::pair<std::string, std::vector<std::string>>> lists;
            // Starting at 1 gives a row without lists its single configuration.
            std::size_t n = 1;
            for (const auto& [key, v] : r.opts) {
                if (key == "free") base.freer = v;
                else if (key == "for") base.serves = v;
                else if (!v.empty() && v[0] == '@') base.derived.emplace_back(key, v);
                else {
                    lists.emplace_back(key, splitList(v));
                    n = std::max(n, lists.back().second.size());
                }
            }
            // Configurations: the lists zipped, each repeated cyclically.
            for (std::size_t i = 0; i < n; ++i) {
                KindConfig c = base;
                // The longest list sets the count and shorter ones wrap around: `a=1,2,3 b=0,1`
                // yields (1,0), (2,1) and (3,0), not all six combinations.
                for (const auto& [key, vals] : lists) c.assign[key] = vals[i % vals.size()];
                k.configs.push_back(c);
            }
        }
        return m;
    }();
    return m;
}

}  // namespace nuxs::contract
