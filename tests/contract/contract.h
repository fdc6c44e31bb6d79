// The argument-contract test: every export of include/nuxs.h called with
// NULL pointers, bad lengths, foreign and zeroed records, out-of-range
// parameters and valid vectors full of special values, each case checked
// against the statuses the header promises and against writes outside the
// outputs (or anywhere at all on an error).
//
// Cases of each export:
//  - valid calls: lengths 1, 2, 3, 7, 16, 17, 67 (and one long vector), every
//    record configuration, ordinary and special data (NaN, infinities, signed
//    zeros, subnormals, extremes), vectors aligned and at element offsets,
//    each parameter's valid values in turn: a documented status, nothing
//    written outside an output, inputs unchanged;
//  - each pointer NULL, also with every count 0 and INT_MAX; each count 0, -1,
//    INT_MIN and the family's own bad counts; each record zeroed and of every
//    other kind, also with a NULL data pointer and with counts 0; each bad
//    parameter value, alone and with the faults above: the status of the
//    check the family makes first, and no byte of any vector changed;
//  - after every call, the caller's MXCSR control bits and x87 control word.
// Guard bytes surround every vector and record; under AddressSanitizer they
// are poisoned, so reads past a vector are reported too.
//
// The stubs and the parameter lists come from the header at build time
// (generate.cmake); what each parameter means comes from the tables at run
// time: general.tsv for the conventions shared by all families, and
// families/<family>.tsv for a family's own names, record kinds, statuses and
// documented exceptions.  The row format is described at the top of
// general.tsv.
#pragma once

#include "stubs.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nuxs::contract {

// ---------------------------------------------------------------------------
// Element types and parameter types.

enum class Num { Signed, Unsigned, Float, Half };

struct ElemType {
    std::string name;
    int size = 0;  // bytes of one element
    int comp = 0;  // bytes of one component (complex types have two)
    Num num = Num::Signed;
    bool complex = false;
};

struct TypeInfo {
    std::string text;  // normalised, e.g. "const Nux32f* const*"
    std::string base;  // "Nux32f"
    int depth = 0;     // pointer depth
    bool constPointee = false;
    bool isVoid = false;
    bool record = false;             // an opaque record type of the library
    const ElemType* elem = nullptr;  // element types (int counts as one)
};

// ---------------------------------------------------------------------------
// Table rows.

struct Row {
    std::string file;
    int line = 0;
    std::string family;  // empty for general.tsv
    std::string kind;    // param, kind, status, except, alias
    std::vector<std::string> fields;
    std::vector<std::pair<std::string, std::string>> opts;  // key=value, in order
    std::string note;                                       // the quoted text
    mutable int uses = 0;

    std::string where() const { return file + ":" + std::to_string(line); }
    const std::string* opt(const std::string& key) const;
    std::vector<std::string> optAll(const std::string& key) const;
};

struct Tables {
    std::vector<Row> rows;
    std::vector<std::string> errors;  // malformed rows
    std::string headerText;           // the header with comment marks removed, spaces collapsed
};

// Reads general.tsv and every families/*.tsv, and the header text.
const Tables& tables();

// Glob over names: '*' and '?' wildcards, '|' between alternatives.
bool globMatch(const std::string& pattern, const std::string& name);

// Statuses as written in the tables: integers, or NULL (a pointer result that is NULL).
constexpr long long kNullResult = 1LL << 40;
bool parseStatus(const std::string& s, long long& out);
std::string statusText(long long s);

// ---------------------------------------------------------------------------
// Classified exports.

enum class Role { In, Out, InOut, Ctx, New, Len, Value, Vecs, Block };

// Check groups: the position of a fault in a family's order of checks.
enum Group : int {
    kNullFirst = -5,    // a pointer checked for NULL before everything else
    kFirst = 0,         // a parameter checked before everything else
    kLengthsFirst = 5,  // counts below 1 checked before the pointers
    kCtxFirst = 10,     // transform contexts: NULL and id word before the data pointers
    kPointers = 20,     // NULL pointers, in argument order
    kLengths = 30,      // lengths, in argument order
    kLatePointers = 35, // pointers checked after the lengths
    kCtxLast = 40,      // records whose id word is checked after pointers and lengths
    kParams = 50,       // the family's own parameters, in argument order
};

struct BadValues {
    std::vector<std::string> values;
    long long status = 0;
};

struct Param {
    int index = 0;
    std::string name;
    TypeInfo type;
    Role role = Role::Value;
    const Row* row = nullptr;
    std::string size;   // vectors: elements; vecs: number of vectors
    std::string inner;  // vecs: elements of each vector
    std::vector<std::string> good;  // values of valid calls, the first one typical
    std::vector<BadValues> bad;
    int minLen = 1;
    bool nullOk = false;
    long long nullStatus = -8;
    int nullGroup = kPointers;
    int badGroup = kParams;
    int belowOneGroup = kLengths;  // lengths: where a count below 1 is checked
    int kindGroup = kCtxFirst;
    bool release = false;  // a record that a successful call releases
    std::set<std::string> accepts;  // record types besides its own that it takes (no foreign-record case)
};

enum class Ret { Status, Pointer, OwnedPointer, Plain };

struct Plan {
    const Export* ex = nullptr;
    std::string family;
    Ret ret = Ret::Status;
    std::vector<Param> params;
    std::set<long long> allowed;      // statuses of valid calls
    std::set<long long> creating;     // error statuses after which the call has still made its record
    std::vector<const Row*> cases;    // explicit cases of the exceptions table
    std::vector<const Row*> excepts;  // every exception row that applies
    std::vector<std::string> errors;  // what could not be classified
};

// Export tables in header order, family by family.
struct Family {
    std::string name;
    const Export* exports;
};
const std::vector<Family>& families();
const Export* findExport(const std::string& name, std::string* family = nullptr);

const Plan& planFor(const Export& ex, const std::string& family);

// ---------------------------------------------------------------------------
// Record kinds: how to create a valid record of each opaque type.

struct KindConfig {
    const Row* row = nullptr;
    std::string creator;
    std::string freer;  // empty: nothing to release (the harness owns the memory)
    std::map<std::string, std::string> assign;                 // the creator's arguments (and constants)
    std::vector<std::pair<std::string, std::string>> derived;  // properties queried after creation
    std::string serves;  // for=: the exports these records serve in valid calls (empty: all)
};

// Every configuration of one record type, from all of its kind rows.
struct Kind {
    std::string type;
    std::vector<KindConfig> configs;
    // The release of a record that `creator` made.
    const std::string& freerOf(const std::string& creator) const;
};
const std::map<std::string, Kind>& kinds();

// ---------------------------------------------------------------------------
// Running.

struct FamilyReport {
    int exports = 0;
    long long cases = 0;
    std::vector<std::string> failures;
};

FamilyReport runFamily(const std::string& family, const std::string& only = "");
// One export, classified by the rows of `family` (the harness's own tests).
FamilyReport runExport(const Export& ex, const std::string& family);

// Creates configuration `config` of a kind and releases it again; false with
// the reason when either step fails.
bool createAndRelease(const Kind& k, int config, std::string& err);

// Releases the records the runs created (called once at the end).
void releaseRecords();

}  // namespace nuxs::contract
