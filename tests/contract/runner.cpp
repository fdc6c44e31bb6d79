// Building the arguments of each case, calling, and checking what came back.
#include "contract.h"

#include "support/buffer.h"
#include "support/fpenv.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <csignal>
#include <cstring>
#include <random>
#include <sstream>
#include <unistd.h>

namespace nuxs::contract {

namespace {

using Bytes = test::Buffer<unsigned char>;

// Lengths of valid calls: both sides of the vector widths and a long odd one.
constexpr int kValidLengths[] = {1, 2, 3, 7, 16, 17, 67};
// The length of the error cases: long enough to reach the block routes.
constexpr int kErrorLength = 17;
// The long vector of valid calls.
constexpr int kLongLength = 131075;
// Placements of the vectors: on 32-byte boundaries, and three rotations of
// offsets of 0..3 components over the vectors of a call (a complex vector
// may start half an element past a boundary).  Pointers keep the alignment
// of their component type, as C requires of them.
constexpr int kPhases = 4;

// The byte offset from a 32-byte boundary of the nth vector of a call.
std::size_t placement(int phase, int nth, int comp) {
    // Phase 0 puts each vector on the boundary. In the other phases neighbouring vectors differ by
    // one component modulo four: with phase 1 and 8-byte components, the first vector (nth is 1 in
    // build) starts 16 bytes past the boundary and the third one starts at 0.
    return phase == 0 ? 0 : std::size_t((nth + phase) % 4) * comp;
}
// A zeroed record: larger than the id word and header fields that a check may read.
constexpr std::size_t kZeroedRecord = 256;
// The caller's floating-point environment around every call.
constexpr unsigned kCallerMxcsr = 0x1F80;
// The low six bits of MXCSR are sticky exception flags, which ordinary arithmetic sets. Masking
// them out means a call may raise flags but must leave rounding, exception masks and the flush
// modes as it found them.
constexpr unsigned kMxcsrControl = ~0x3Fu;

// The case being called, named by the crash handler: a crash ends the
// family's run, and the report must still say which export and case it was.
std::string& currentCase() {
    // A local static is built on first use, and the reference lets the runner assign the name
    // before a call and the signal handler read it afterwards.
    static std::string s;
    return s;
}

// Runs in signal context after a crash inside a call. It writes straight to descriptor 2 rather
// than through a stream, then lets the signal take its normal course.
extern "C" void reportCrash(int sig) {
    const std::string msg = "\n*** contract: signal " + std::to_string(sig) + " in " + currentCase() + "\n";
    [[maybe_unused]] const ssize_t n = write(2, msg.data(), msg.size());
    // The default action goes back first, so raising the signal again ends the process with that
    // signal instead of coming back into this handler. The parent process then still sees the true
    // cause of death.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// May be called once per family: the static initialiser installs the handlers on the first call
// and later calls do nothing. Under the address sanitizer the body is empty.
void installCrashReport() {
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reports with a stack of its own
    static const bool once = [] {
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, reportCrash);
        return true;
    }();
    (void)once;
#endif
}

// ---------------------------------------------------------------------------
// Values.

bool encodeComponent(Num num, int size, const std::string& tok, unsigned char* out, std::string& err) {
    // Writes one component of size bytes to out, which the caller must have made large enough.
    // Named tokens are tried first and anything else must parse completely as a number; on failure
    // err is set and false returned.
    if (num == Num::Float) {
        double v = 0;
        const bool single = size == 4;
        if (tok == "nan") v = std::numeric_limits<double>::quiet_NaN();
        else if (tok == "-nan") v = -std::numeric_limits<double>::quiet_NaN();
        else if (tok == "inf") v = INFINITY;
        else if (tok == "-inf") v = -INFINITY;
        else if (tok == "-0") v = -0.0;
        else if (tok == "hi" || tok == "lo") {
            // The extremes belong to the component's own width, not to double. A float extreme is
            // exact in a double, so the narrowing further down gives back the same value.
            v = single ? double(std::numeric_limits<float>::max()) : std::numeric_limits<double>::max();
            if (tok == "lo") v = -v;
        } else if (tok == "tiny" || tok == "-tiny") {
            v = single ? double(std::numeric_limits<float>::min()) : std::numeric_limits<double>::min();
            if (tok[0] == '-') v = -v;
        } else if (tok == "sub" || tok == "-sub") {
            v = single ? double(std::numeric_limits<float>::denorm_min()) : std::numeric_limits<double>::denorm_min();
            if (tok[0] == '-') v = -v;
        } else {
            char* end = nullptr;
            v = std::strtod(tok.c_str(), &end);
            // strtod stops at the first character it cannot use, so leftover text such as in
            // "1.5x" is refused. An empty token leaves nothing over either, which is why it needs
            // its own test.
            if (tok.empty() || *end) {
                err = "'" + tok + "' is not a float value";
                return false;
            }
        }
        if (single) {
            const float f = float(v);
            std::memcpy(out, &f, 4);
        } else {
            std::memcpy(out, &v, 8);
        }
        return true;
    }
    if (num == Num::Half) {
        // Half tokens are bit patterns, not decimal values. Outside these names the text is read
        // as an unsigned integer, so "0x3C00" is one, while "1" would be the pattern 0x0001, the
        // smallest subnormal.
        static const std::map<std::string, unsigned> named = {
            {"nan", 0x7E00}, {"-nan", 0xFE00}, {"inf", 0x7C00}, {"-inf", 0xFC00}, {"-0", 0x8000}, {"0", 0},
            {"hi", 0x7BFF},  {"lo", 0xFBFF},   {"tiny", 0x0400}, {"sub", 0x0001},
        };
        unsigned bits = 0;
        if (auto it = named.find(tok); it != named.end()) bits = it->second;
        else {
            char* end = nullptr;
            bits = unsigned(std::strtoul(tok.c_str(), &end, 0));
            // The upper limit keeps the pattern within 16 bits. A negative token is caught here
            // too, since strtoul wraps "-1" to a huge value.
            if (tok.empty() || *end || bits > 0xFFFF) {
                err = "'" + tok + "' is not a half-precision pattern";
                return false;
            }
        }
        const std::uint16_t b = std::uint16_t(bits);
        std::memcpy(out, &b, 2);
        return true;
    }
    // Integers, little-endian in `size` bytes.
    const bool sign = num == Num::Signed;
    const int bits = size * 8;
    // Limits of the target width, for example -32768 to 32767 for a signed component of 2 bytes.
    // The width of 64 is handled apart because the general formulas would shift by 63 into the
    // sign bit or by 64, which the language does not define.
    const long long lo = sign ? (bits == 64 ? LLONG_MIN : -(1LL << (bits - 1))) : 0;
    const unsigned long long hi = sign ? (bits == 64 ? (unsigned long long)LLONG_MAX : (1ULL << (bits - 1)) - 1)
                                       : (bits == 64 ? ULLONG_MAX : (1ULL << bits) - 1);
    unsigned long long u = 0;
    // Converting a negative limit to unsigned wraps to its two's complement pattern, so the low
    // bytes stored at the end are right for the width.
    if (tok == "lo") u = (unsigned long long)lo;
    else if (tok == "hi") u = hi;
    else {
        long long v = 0;
        bool neg = false;
        if (tok == "INT_MIN") v = INT_MIN;
        else if (tok == "INT_MAX") v = INT_MAX;
        else {
            char* end = nullptr;
            // errno has to be cleared first, because the conversion functions set it on overflow
            // but never reset it, and an old value would reject a good token.
            errno = 0;
            // Tokens without a minus sign are read as unsigned, so the upper half of the 64-bit
            // unsigned range can be written. Base 0 accepts decimal, hexadecimal with 0x and octal
            // with a leading zero.
            if (!tok.empty() && tok[0] != '-') {
                u = std::strtoull(tok.c_str(), &end, 0);
            } else {
                v = std::strtoll(tok.c_str(), &end, 0);
                neg = true;
            }
            if (tok.empty() || *end || errno) {
                err = "'" + tok + "' is not an integer";
                return false;
            }
        }
        // INT_MIN and INT_MAX are held in the signed variable, so they are sent through the signed
        // range check below, whatever their sign.
        if (tok == "INT_MIN" || tok == "INT_MAX") neg = true, u = 0;
        if (neg) {
            // Range check for values held as signed. For an unsigned component lo is 0, so "-1" is
            // refused; for a signed byte "-128" passes and "-129" does not. The v >= 0 test comes
            // first so that a negative value is not converted to a huge unsigned one.
            if (v < lo || (v >= 0 && (unsigned long long)v > hi)) {
                err = "'" + tok + "' does not fit " + std::to_string(bits) + " bits";
                return false;
            }
            u = (unsigned long long)v;
        } else if (u > hi) {
            err = "'" + tok + "' does not fit " + std::to_string(bits) + " bits";
            return false;
        }
    }
    // Stores the low bytes, least significant first. For -2 in two bytes this writes FE and then
    // FF.
    for (int i = 0; i < size; ++i) out[i] = (unsigned char)(u >> (8 * i));
    return true;
}

// Encodes a whole element into e.size bytes at out. A complex one is two components side by side,
// real part first; if the imaginary part fails, the real part has already been written.
bool encodeValue(const ElemType& e, const std::string& tok, unsigned char* out, std::string& err) {
    if (!e.complex) return encodeComponent(e.num, e.comp, tok, out, err);
    // The shortest complex token, such as "(1,2)", has five characters. The bracket and comma
    // tests guarantee that the substring positions below are valid.
    if (tok.size() < 5 || tok.front() != '(' || tok.back() != ')' || tok.find(',') == std::string::npos) {
        err = "'" + tok + "' is not a complex value (re,im)";
        return false;
    }
    const std::size_t comma = tok.find(',');
    // The parts lie between the brackets on either side of the first comma. In "(1,-2)" the comma
    // is at 2, giving one character from position 1, "1", and two characters from position 3,
    // "-2".
    return encodeComponent(e.num, e.comp, tok.substr(1, comma - 1), out, err) &&
           encodeComponent(e.num, e.comp, tok.substr(comma + 1, tok.size() - comma - 2), out + e.comp, err);
}

// The value of an integer scalar, for size expressions.
bool intOf(const ElemType& e, const unsigned char* b, long long& v) {
    // Floating, half and complex scalars have no integer value, so they return false and their
    // names do not become variables for size expressions.
    if (e.complex || e.num == Num::Float || e.num == Num::Half) return false;
    unsigned long long u = 0;
    for (int i = 0; i < e.size; ++i) u |= (unsigned long long)b[i] << (8 * i);
    // Sign extension of narrow signed values: the two bytes FE FF assemble to 0xFFFE, bit 15 is
    // set, and filling the upper 48 bits gives -2. Eight-byte values are already complete, and
    // shifting by 64 would be undefined.
    if (e.num == Num::Signed && e.size < 8 && (u >> (e.size * 8 - 1)) & 1) u |= ~0ULL << (e.size * 8);
    v = (long long)u;
    return true;
}

// ---------------------------------------------------------------------------
// Vector contents.

class Filler {
public:
    // Typical data: moderate values of both signs.
    void typical(unsigned char* p, const ElemType& e, std::size_t n) {
        // n counts elements, so a complex vector gets twice as many components, each drawn on its
        // own.
        for (std::size_t i = 0; i < n * (e.complex ? 2 : 1); ++i) randomComponent(p + i * e.comp, e);
    }
    // Zeros of both signs, infinities, NaNs, subnormals and the type's
    // extremes, interleaved with ordinary values.
    void special(unsigned char* p, const ElemType& e, std::size_t n) {
        const auto& list = specials(e);
        const std::size_t parts = e.complex ? 2 : 1;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < parts; ++c) {
                unsigned char* q = p + (i * parts + c) * e.comp;
                // The modulus is two larger than the list, and an index past the end takes a
                // random component. With the sixteen float specials it is 18: the imaginary part
                // of element 4 gets 4*3 + 5 = 17 and is random, while its real part gets 12, the
                // thirteenth special.
                const std::size_t k = (i * 3 + c * 5) % (list.size() + 2);
                if (k < list.size()) std::memcpy(q, list[k].data(), e.comp);
                else randomComponent(q, e);
            }
    }

private:
    // Draws from the one generator of the object, so the data of a case depends on all draws made
    // before it. Running a single export alone can therefore give it different values than a run
    // of the family.
    void randomComponent(unsigned char* q, const ElemType& e) {
        switch (e.num) {
            case Num::Float: {
                const double v = std::uniform_real_distribution<double>(-4, 4)(rng_);
                if (e.comp == 4) {
                    const float f = float(v);
                    std::memcpy(q, &f, 4);
                } else {
                    std::memcpy(q, &v, 8);
                }
                break;
            }
            case Num::Half: {
                // Finite halves of magnitude below 8, either sign.
                const std::uint16_t b = std::uint16_t(std::uniform_int_distribution<int>(0, 0x47FF)(rng_) |
                                                      (std::uniform_int_distribution<int>(0, 1)(rng_) << 15));
                std::memcpy(q, &b, 2);
                break;
            }
            case Num::Signed:
            case Num::Unsigned: {
                // Signed values lie in -100..100 and unsigned ones in 0..200. Both ranges fit one
                // byte, so writing just the low bytes loses nothing at any component size.
                const long long lo = e.num == Num::Signed ? -100 : 0;
                const long long v = std::uniform_int_distribution<long long>(lo, lo + 200)(rng_);
                for (int i = 0; i < e.comp; ++i) q[i] = (unsigned char)((unsigned long long)v >> (8 * i));
                break;
            }
        }
    }
    const std::vector<std::vector<unsigned char>>& specials(const ElemType& e) {
        // The key leaves out complexity, since complex and real vectors take the same components.
        // Map entries do not move when others are added, so the returned reference stays valid.
        const std::string key = std::to_string(int(e.num)) + ":" + std::to_string(e.comp);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        std::vector<std::string> toks;
        switch (e.num) {
            case Num::Float:
                // The last entries matter most to single precision: 1e-40 becomes a subnormal
                // float, though it is a normal double, and 3e38 lies just below the float maximum.
                toks = {"nan", "-nan", "inf", "-inf", "0", "-0", "sub", "-sub", "tiny", "-tiny",
                        "hi",  "lo",   "1",   "-1",   "1e-40", "3e38"};
                break;
            case Num::Half:
                toks = {"0x7E00", "0xFE00", "0x7C00", "0xFC00", "0", "0x8000", "0x0001",
                        "0x8001", "0x0400", "0x7BFF", "0xFBFF", "0x3C00", "0xBC00"};
                break;
            case Num::Signed: toks = {"lo", "hi", "0", "-1", "1", "2", "-2"}; break;
            case Num::Unsigned: toks = {"0", "hi", "1", "2"}; break;
        }
        std::vector<std::vector<unsigned char>> v;
        for (const std::string& t : toks) {
            std::vector<unsigned char> b(e.comp);
            std::string err;
            // A token that cannot be encoded in this component size is left out of the list
            // without a message.
            if (encodeComponent(e.num, e.comp, t, b.data(), err)) v.push_back(b);
        }
        return cache_[key] = v;
    }

    // The seed is fixed, so the same program running the same cases in the same order gets the
    // same data and a failure can be repeated.
    std::mt19937_64 rng_{0x5eed};
    std::map<std::string, std::vector<std::vector<unsigned char>>> cache_;
};

// One filler serves all cases, which shares the encoded specials and lets the random sequence run
// on from one vector to the next.
Filler& filler() {
    static Filler f;
    return f;
}

// ---------------------------------------------------------------------------
// Size expressions: integers, names, @Export (a size query), + - * / % << >>,
// parentheses and unary minus, in 64-bit arithmetic.

using Query = std::function<bool(const std::string& name, long long& v, std::string& err)>;

// A recursive-descent evaluator that computes while it reads. The methods share the position i_,
// which moves forward only, so an object is good for one eval. Each level returns false on failure
// and err_ keeps the message.
class Expr {
public:
    // Nothing is copied: text, variables and query function must outlive the object. The callers
    // keep to this by using a temporary within one expression.
    Expr(const std::string& s, const std::map<std::string, long long>& vars, const Query& q)
        : s_(s), vars_(vars), query_(q) {}
    bool eval(long long& out, std::string& err) {
        // The parser fails without a message when something is plainly missing, as in "2*", and
        // the general text is used then. Specific failures leave their own message in err_.
        if (!binary(0, out)) {
            err = err_.empty() ? "cannot read '" + s_ + "'" : err_;
            return false;
        }
        skip();
        // The whole text must be used up: "2 3" reads 2 successfully and is still an error.
        if (i_ != s_.size()) {
            err = "trailing text in '" + s_ + "'";
            return false;
        }
        return true;
    }

private:
    void skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Binary operators by level: shifts, then sums, then products.
    static constexpr int kLevels = 3;
    // Tries the operators of one level at the current position and steps over the one it finds.
    // Empty strings pad the shorter rows and are skipped, because an empty string would match
    // anywhere.
    bool op(int level, std::string& o) {
        skip();
        static const char* const ops[kLevels][3] = {{"<<", ">>", ""}, {"+", "-", ""}, {"*", "/", "%"}};
        for (const char* c : ops[level])
            if (*c && s_.compare(i_, std::strlen(c), c) == 0) {
                o = c;
                i_ += o.size();
                return true;
            }
        return false;
    }
    // The operands of a level are whole expressions of the next tighter level, and the loop makes
    // operators group to the left. "1+2*3<<1" is (1+6)<<1 = 14, and "10-2-3" is 5.
    bool binary(int level, long long& v) {
        if (level == kLevels) return unary(v);
        if (!binary(level + 1, v)) return false;
        std::string o;
        while (op(level, o)) {
            long long r;
            if (!binary(level + 1, r)) return false;
            if (o == "<<" || o == ">>") {
                // The count is limited so the shift stays defined for a 64-bit value. Out-of-range
                // counts are an error of the expression, not masked.
                if (r < 0 || r > 62) return fail("shift count out of range in '" + s_ + "'");
                v = o == "<<" ? v << r : v >> r;
            } else if (o == "+") {
                v += r;
            } else if (o == "-") {
                v -= r;
            } else if (o == "*") {
                v *= r;
            } else {
                // Tested before both / and %, since either would trap on a zero divisor. Division
                // truncates toward zero, as in C.
                if (r == 0) return fail("division by zero in '" + s_ + "'");
                v = o == "/" ? v / r : v % r;
            }
        }
        return true;
    }
    // Calls itself after a minus, so "--3" is 3. The sign binds tighter than the products: "-7/2"
    // is (-7)/2 = -3.
    bool unary(long long& v) {
        skip();
        if (i_ < s_.size() && s_[i_] == '-') {
            ++i_;
            if (!unary(v)) return false;
            v = -v;
            return true;
        }
        return primary(v);
    }
    bool primary(long long& v) {
        skip();
        if (i_ >= s_.size()) return false;
        if (s_[i_] == '(') {
            ++i_;
            // Inside parentheses parsing starts again from the loosest level. The closing bracket
            // is required, and without it the generic message is given.
            if (!binary(0, v)) return false;
            skip();
            if (i_ >= s_.size() || s_[i_] != ')') return false;
            ++i_;
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(s_[i_]))) {
            // Takes the full run of letters and digits before converting. This lets "0x10" be read
            // as 16 and makes "12ab" an error, rather than 12 followed by stray text.
            std::size_t e = i_;
            while (e < s_.size() && std::isalnum(static_cast<unsigned char>(s_[e]))) ++e;
            char* end = nullptr;
            const std::string num = s_.substr(i_, e - i_);
            v = std::strtoll(num.c_str(), &end, 0);
            if (*end) return fail("'" + num + "' is not a number");
            i_ = e;
            return true;
        }
        const bool isQuery = s_[i_] == '@';
        if (isQuery) ++i_;
        std::size_t e = i_;
        while (e < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[e])) || s_[e] == '_')) ++e;
        // No name starts here, for instance at an operator or a bracket out of place, so this
        // fails without a specific message.
        if (e == i_) return false;
        const std::string name = s_.substr(i_, e - i_);
        i_ = e;
        // A name after @ is run as an export and its integer output becomes the value, with the
        // failure text of the query passed on. Other names are looked up among the variables.
        if (isQuery) {
            std::string err;
            if (!query_(name, v, err)) return fail(err);
            return true;
        }
        auto it = vars_.find(name);
        if (it == vars_.end()) return fail("'" + name + "' names no parameter or record property");
        v = it->second;
        return true;
    }
    bool fail(const std::string& e) {
        // The first failure is nearest the cause, so later ones do not replace it.
        if (err_.empty()) err_ = e;
        return false;
    }

    const std::string& s_;
    const std::map<std::string, long long>& vars_;
    const Query& query_;
    std::size_t i_ = 0;
    std::string err_;
};

// ---------------------------------------------------------------------------
// Records, buffers and calls.

struct Call;

// A library record with what is needed to size vectors for it and to release it. Destroying this
// object does not release the library's record: freeRecord must be called for that, and a null ptr
// marks one already released or consumed.
struct Record {
    const Kind* kind = nullptr;
    int config = 0;
    void* ptr = nullptr;
    // An empty name means there is nothing to call when the record is given up.
    std::string freer;
    std::map<std::string, long long> props;
    // Such a record lives inside a buffer of that call, so the memory must last as long as ptr is
    // used.
    std::unique_ptr<Call> keep;  // the creation call's memory (records laid out in caller memory)
};

// One piece of guarded memory passed to a call, with a copy of its contents from just before the
// call. snap must run before unchanged has any meaning.
struct Buf {
    int param = -1;
    int channel = -1;  // >= 0: one vector of a vecs parameter; -2: its pointer array
    bool input = false;
    std::size_t bytes = 0;
    std::unique_ptr<Bytes> mem;
    // Holds bytes taken after all mutations, so a pointer deliberately set to NULL in a pointer
    // array counts as the original content.
    std::vector<unsigned char> before;
    unsigned char* data() { return mem->data(); }
    void snap() { before.assign(data(), data() + bytes); }
    bool unchanged() { return std::equal(before.begin(), before.end(), data()); }
};

// Everything one call needs. The slots point into bufs, fresh or cached records, so this object
// has to live until the results are checked.
struct Call {
    const Plan* plan = nullptr;
    std::vector<Slot> slots;
    std::vector<std::unique_ptr<Buf>> bufs;
    std::vector<int> mainBuf;  // per parameter: its buffer, or -1
    std::vector<std::unique_ptr<Record>> fresh;  // per parameter: a record made for this call
    std::vector<void*> blocks;                   // per parameter: a block from the library allocator
    std::unique_ptr<Bytes> zeroed;
    std::map<std::string, long long> vars;
    // Not owned: the pointers refer to cached records, to those in fresh or to those the caller
    // handed over. With two parameters of one type the later one stands here.
    std::map<std::string, Record*> records;  // by record type
};

// Describes how build should fill the arguments. lens and configs are keyed by parameter index,
// assign by parameter name and given by record type; whatever is not mentioned takes its default.
struct Choice {
    int run = 0;
    bool special = false;
    int phase = 0;  // 0: vectors on 32-byte boundaries; else vector j at (j + phase) % 4 elements past one
    std::map<int, long long> lens;
    std::map<int, int> configs;
    // For lengths and scalars these win over the lens entries and the listed good values. Creators
    // and size queries use them to fix arguments by name.
    std::map<std::string, std::string> assign;
    std::map<std::string, Record*> given;
    int nullParam = -1;  // a parameter that may be NULL, passed as NULL
};

void setSlotPointer(Slot& s, const void* p) {
    // Clears the whole slot first, so no bytes of an earlier, wider value remain beside the
    // pointer.
    std::memset(s.bytes, 0, sizeof s.bytes);
    std::memcpy(s.bytes, &p, sizeof p);
}

struct Result {
    long long status = 0;
    unsigned mxcsr = 0;
    std::uint16_t x87 = 0;
};

// Makes the call under known control words and reads them back straight after it, before restoring
// those of the runner. The restoring matters: a callee that leaves them changed is reported
// without disturbing later arithmetic here.
Result invoke(const Export& ex, Ret ret, const Call& c) {
    const unsigned savedMx = test::mxcsr();
    const std::uint16_t savedCw = test::x87Control();
    _mm_setcsr(kCallerMxcsr);
    test::setX87Control(test::kX87Extended);
    const Outcome o = ex.call(c.slots.data());
    Result r;
    r.mxcsr = test::mxcsr();
    r.x87 = test::x87Control();
    _mm_setcsr(savedMx);
    test::setX87Control(savedCw);
    switch (ret) {
        case Ret::Status: r.status = o.value; break;
        case Ret::Pointer:
        case Ret::OwnedPointer:
            // A pointer result is reduced to a status: 0 for non-null, kNullResult for null. An
            // owned one is given back at once, so later checks see the status and never the
            // memory.
            r.status = o.pointer ? 0 : kNullResult;
            if (ret == Ret::OwnedPointer && o.pointer) nuxsFree(const_cast<void*>(o.pointer));
            break;
        case Ret::Plain: r.status = 0; break;
    }
    return r;
}

// Positive statuses count as success too. The null result is excluded explicitly, so it is a
// failure whatever number stands for it.
bool succeeded(long long status) { return status >= 0 && status != kNullResult; }

// Keyed by the address of the kind and the configuration number, so kinds must stay where they
// are. Records stay here across cases and exports until releaseRecords.
std::map<std::pair<const Kind*, int>, std::unique_ptr<Record>>& recordCache() {
    static std::map<std::pair<const Kind*, int>, std::unique_ptr<Record>> m;
    return m;
}

// These functions call one another: build may need a record, whose creation needs build for the
// creator's arguments, which may in turn need another record or a size query.
bool build(const Plan& plan, const Choice& ch, Call& c, std::string& err);
Record* cachedRecord(const Kind& k, int config, std::string& err);
std::unique_ptr<Record> createRecord(const Kind& k, int config, std::string& err);

// Runs a size query (an export with one integer output) on the records and
// values at hand; its status must be 0.
bool runQuery(const std::string& name, const std::map<std::string, Record*>& given,
              const std::map<std::string, long long>& vars, long long& out, std::string& err) {
    std::string fam;
    const Export* ex = findExport(name, &fam);
    if (!ex) {
        err = "no export " + name;
        return false;
    }
    const Plan& plan = planFor(*ex, fam);
    if (!plan.errors.empty()) {
        err = name + ": " + plan.errors.front();
        return false;
    }
    Choice ch;
    ch.given = given;
    // The variables go in as assignments, so a query parameter with the same name as one of the
    // current call gets the same value. Names the query does not have are simply not looked up.
    for (const auto& [k, v] : vars) ch.assign[k] = std::to_string(v);
    Call c;
    if (!build(plan, ch, c, err)) return false;
    const Result o = invoke(*ex, plan.ret, c);
    // Stricter than succeeded: a positive status also fails here, since the number is then not
    // relied on as a size.
    if (o.status != 0) {
        err = name + " returned " + statusText(o.status);
        return false;
    }
    // Takes the first plain int output in argument order and ignores further ones.
    for (const Param& p : plan.params)
        if (p.role == Role::Out && p.type.depth == 1 && p.type.elem && p.type.elem->name == "int") {
            int v;
            std::memcpy(&v, c.bufs[c.mainBuf[p.index]]->data(), sizeof v);
            out = v;
            return true;
        }
    err = name + " has no integer output";
    return false;
}

bool freeRecord(Record& r, std::string& err) {
    // Nothing to release is success, which makes a second call on the same record harmless.
    if (r.freer.empty() || !r.ptr) return true;
    std::string fam;
    const Export* ex = findExport(r.freer, &fam);
    if (!ex) {
        err = "no export " + r.freer;
        return false;
    }
    Call c;
    // The releasing export is called with the record as its sole argument, so one slot is enough
    // and no build is needed.
    c.slots.resize(1);
    setSlotPointer(c.slots[0], r.ptr);
    const Result o = invoke(*ex, planFor(*ex, fam).ret, c);
    // Cleared whatever the status, so a record whose release failed is not handed to the library a
    // second time.
    r.ptr = nullptr;
    if (o.status != 0) {
        err = r.freer + " returned " + statusText(o.status);
        return false;
    }
    return true;
}

// The record a successful creation made: the pointer it stored, or the
// caller memory it laid the record out in.
void* createdRecord(const Param& p, Buf& b) {
    if (p.type.depth == 1) return b.data();
    void* ptr;
    std::memcpy(&ptr, b.data(), sizeof ptr);
    return ptr;
}

// Creates a record in steps: call the creator with the configured assignments, find the record in
// its output, then collect the properties that later size expressions may name. Any failing step
// returns null with err set.
std::unique_ptr<Record> createRecord(const Kind& k, int config, std::string& err) {
    const KindConfig& kc = k.configs[config];
    std::string fam;
    const Export* ex = findExport(kc.creator, &fam);
    if (!ex) {
        err = k.type + ": no creator " + kc.creator;
        return nullptr;
    }
    const Plan& plan = planFor(*ex, fam);
    if (!plan.errors.empty()) {
        err = kc.creator + ": " + plan.errors.front();
        return nullptr;
    }
    auto rec = std::make_unique<Record>();
    rec->kind = &k;
    rec->config = config;
    rec->freer = kc.freer;
    Choice ch;
    ch.assign = kc.assign;
    auto c = std::make_unique<Call>();
    if (!build(plan, ch, *c, err)) return nullptr;
    const Result o = invoke(*ex, plan.ret, *c);
    std::string conf;
    for (const auto& [key, v] : ch.assign) conf += " " + key + "=" + v;
    if (o.status != 0) {
        err = kc.creator + conf + " returned " + statusText(o.status);
        return nullptr;
    }
    // The creator may have several outputs, so the one whose type is the wanted record type is
    // used.
    for (const Param& p : plan.params)
        if (p.role == Role::New && p.type.base == k.type) rec->ptr = createdRecord(p, *c->bufs[c->mainBuf[p.index]]);
    if (!rec->ptr) {
        err = kc.creator + conf + " gave no record";
        return nullptr;
    }
    // Starts from the integer variables of the creating call: its lengths, its integer scalars and
    // the properties of records it was given.
    rec->props = c->vars;
    // Assignments that name no parameter of the creator are constant
    // properties of its records.
    for (const auto& [key, v] : kc.assign)
        if (!rec->props.count(key)) rec->props[key] = std::atoll(v.c_str());
    // Queries in the derived expressions run on this record, which is not yet in the cache.
    // Without this entry build would look for a cached one and start another creation.
    std::map<std::string, Record*> given = {{k.type, rec.get()}};
    for (const auto& [name, expr] : kc.derived) {
        long long v;
        const Query q = [&](const std::string& n, long long& out, std::string& e) {
            return runQuery(n, given, rec->props, out, e);
        };
        // The query lambda refers to the same property map, so an expression can use a property
        // derived before it as well as the creation's own values.
        if (!Expr(expr, rec->props, q).eval(v, err)) {
            err = k.type + " " + name + ": " + err;
            // The record exists by now and nobody else knows of it, so it is released before
            // giving up. Its message replaces that of the expression only if the release fails
            // too.
            freeRecord(*rec, err);
            return nullptr;
        }
        rec->props[name] = v;
    }
    // The call moves into the record last, after its variables and buffers have been used above. A
    // record laid out in caller memory would otherwise be destroyed with the call on return.
    rec->keep = std::move(c);
    return rec;
}

// Returns a shared record still owned by the cache, so callers must not release it. A failed
// creation is not remembered and is tried again at the next request.
Record* cachedRecord(const Kind& k, int config, std::string& err) {
    auto& cache = recordCache();
    auto key = std::make_pair(&k, config);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    auto rec = createRecord(k, config, err);
    if (!rec) return nullptr;
    return (cache[key] = std::move(rec)).get();
}

Buf& addBuf(Call& c, int param, std::size_t bytes, std::size_t offsetBytes) {
    auto b = std::make_unique<Buf>();
    b->param = param;
    b->bytes = bytes;
    b->mem = std::make_unique<Bytes>(bytes, offsetBytes);
    // Each Buf sits on the heap, so the returned reference stays valid when later additions make
    // the vector grow.
    c.bufs.push_back(std::move(b));
    return *c.bufs.back();
}

void fillData(Buf& b, const ElemType& e, std::size_t n, bool special) {
    if (special) filler().special(b.data(), e, n);
    else filler().typical(b.data(), e, n);
}

// Fills every slot with a valid argument in three passes: records, scalars, vectors. The order is
// needed because vector sizes are expressions over record properties and scalar values. Nothing is
// called here except creators and size queries.
bool build(const Plan& plan, const Choice& ch, Call& c, std::string& err) {
    c.plan = &plan;
    const std::size_t np = plan.params.size();
    c.slots.assign(np, Slot{});
    c.mainBuf.assign(np, -1);
    c.fresh.resize(np);
    c.blocks.assign(np, nullptr);

    // Records first: their properties size the vectors.
    for (const Param& p : plan.params) {
        if (p.role != Role::Ctx) continue;
        const Kind& k = kinds().at(p.type.base);
        Record* r = nullptr;
        // A record handed in wins over configured and cached ones, also for a parameter that the
        // call will release.
        if (auto g = ch.given.find(p.type.base); g != ch.given.end()) {
            r = g->second;
        } else {
            const auto ci = ch.configs.find(p.index);
            const int config = ci == ch.configs.end() ? 0 : ci->second;
            // The call is expected to destroy this argument, so it gets a record of its own. A
            // cached one would be left dangling for all later cases.
            if (p.release) {
                c.fresh[p.index] = createRecord(k, config, err);
                r = c.fresh[p.index].get();
            } else {
                r = cachedRecord(k, config, err);
            }
        }
        if (!r) return false;
        setSlotPointer(c.slots[p.index], r->ptr);
        c.records[p.type.base] = r;
        // Properties become variables by name. A later record with the same property name
        // overwrites the earlier value, and so does a scalar of that name in the next pass.
        for (const auto& [name, v] : r->props) c.vars[name] = v;
    }

    // Scalars.
    for (const Param& p : plan.params) {
        if (p.role == Role::Len) {
            long long v = kErrorLength;
            // An assigned value comes first, then the length chosen for the run, then the first
            // good value listed, and last the default of 17.
            if (auto a = ch.assign.find(p.name); a != ch.assign.end()) v = std::atoll(a->second.c_str());
            else if (auto l = ch.lens.find(p.index); l != ch.lens.end()) v = l->second;
            else if (!p.good.empty()) v = std::atoll(p.good.front().c_str());
            // Lifts lengths from all four sources to the parameter's minimum. Lengths meant to be
            // wrong are therefore not passed this way but written to the slot later as mutations.
            v = std::max<long long>(v, p.minLen);
            const int iv = int(v);
            std::memcpy(c.slots[p.index].bytes, &iv, sizeof iv);
            c.vars[p.name] = iv;
        } else if (p.role == Role::Value) {
            // The run number walks cyclically through the good values: with three values, run 4
            // takes the second. The list must not be empty for a scalar.
            std::string tok = p.good[std::size_t(ch.run) % p.good.size()];
            if (auto a = ch.assign.find(p.name); a != ch.assign.end()) tok = a->second;
            if (!encodeValue(*p.type.elem, tok, c.slots[p.index].bytes, err)) {
                err = p.name + ": " + err;
                return false;
            }
            long long v;
            if (intOf(*p.type.elem, c.slots[p.index].bytes, v)) c.vars[p.name] = v;
        }
    }

    const Query query = [&](const std::string& n, long long& out, std::string& e) {
        return runQuery(n, c.records, c.vars, out, e);
    };
    // Evaluates a size expression and bounds the result before anything is allocated. Zero is
    // allowed and gives an empty buffer; negative sizes and those above 2^28 are errors naming the
    // parameter.
    auto size = [&](const Param& p, const std::string& expr, long long& n) {
        if (!Expr(expr, c.vars, query).eval(n, err)) {
            err = p.name + ": " + err;
            return false;
        }
        if (n < 0 || n > (1LL << 28)) {
            err = p.name + ": size " + std::to_string(n) + " out of range";
            return false;
        }
        return true;
    };

    // Vectors, in argument order, each at its own offset from a 32-byte boundary.
    int nth = 0;
    for (const Param& p : plan.params) {
        const bool vector = p.role == Role::In || p.role == Role::Out || p.role == Role::InOut;
        // Counts before use, so the first pointer has number 1. Record outputs and pointer arrays
        // also advance the count, though they are themselves placed on the boundary.
        if (vector || p.role == Role::New || p.role == Role::Vecs) ++nth;
        if (vector) {
            long long n;
            if (!size(p, p.size, n)) return false;
            const ElemType& e = *p.type.elem;
            // An output of element pointers holds pointers, not elements.
            const int unit = p.type.depth == 2 ? int(sizeof(void*)) : e.size;
            // Offsets are multiples of the component size, or of the pointer size for arrays of
            // pointers, so the data keeps its natural alignment in all phases.
            Buf& b = addBuf(c, p.index, std::size_t(n) * unit, placement(ch.phase, nth, p.type.depth == 2 ? unit : e.comp));
            c.mainBuf[p.index] = int(c.bufs.size() - 1);
            b.input = p.role == Role::In;
            if (p.role == Role::Out) {
                // Gives the output definite contents, so that a failing call which writes into it
                // shows up against the snapshot.
                b.mem->fillPattern();
            } else if (!p.good.empty()) {
                // A vector whose contents are a parameter (a phase passed by
                // pointer): the row's values, cyclically from this run's.
                for (long long i = 0; i < n; ++i) {
                    const std::string& tok = p.good[std::size_t(ch.run + i) % p.good.size()];
                    if (!encodeValue(e, tok, b.data() + std::size_t(i) * e.size, err)) {
                        err = p.name + ": " + err;
                        return false;
                    }
                }
            } else {
                fillData(b, e, std::size_t(n), ch.special);
            }
            setSlotPointer(c.slots[p.index], b.data());
        } else if (p.role == Role::New) {
            // The pointer the record's address is stored through, or (Init) the
            // caller memory the record is laid out in.
            long long bytes = sizeof(void*);
            // Depth 1 means the caller supplies the record's memory, whose size comes from the
            // expression. Otherwise the buffer holds a single pointer.
            if (p.type.depth == 1 && !size(p, p.size, bytes)) return false;
            Buf& b = addBuf(c, p.index, std::size_t(bytes), 0);
            c.mainBuf[p.index] = int(c.bufs.size() - 1);
            // The pattern also serves the check after a successful call: if it is still there, no
            // record was stored.
            b.mem->fillPattern();
            setSlotPointer(c.slots[p.index], b.data());
        } else if (p.role == Role::Vecs) {
            long long count, n;
            if (!size(p, p.size, count) || !size(p, p.inner, n)) return false;
            const ElemType& e = *p.type.elem;
            Buf& arr = addBuf(c, p.index, std::size_t(count) * sizeof(void*), 0);
            // Marks the pointer array, so that failure messages name the parameter without a
            // channel number.
            arr.channel = -2;
            arr.input = true;
            c.mainBuf[p.index] = int(c.bufs.size() - 1);
            std::vector<void*> ptrs;
            for (long long k = 0; k < count; ++k) {
                // Each channel has its own guarded buffer, so a write past the end is reported for
                // the channel it belongs to. The offsets continue from channel to channel.
                Buf& b = addBuf(c, p.index, std::size_t(n) * e.size, placement(ch.phase, nth + int(k), e.comp));
                b.channel = int(k);
                b.input = true;
                fillData(b, e, std::size_t(n), ch.special);
                ptrs.push_back(b.data());
            }
            Buf& a = *c.bufs[c.mainBuf[p.index]];
            // The pointers are collected first and copied in one go. With no channels there is
            // nothing to copy and the source pointer may be null.
            if (!ptrs.empty()) std::memcpy(a.data(), ptrs.data(), ptrs.size() * sizeof(void*));
            setSlotPointer(c.slots[p.index], a.data());
        } else if (p.role == Role::Block) {
            // Comes from the library's allocator because the call is expected to release it. The
            // runner gives it back itself when the call did not take it.
            c.blocks[p.index] = nuxsMalloc_8u(64);
            setSlotPointer(c.slots[p.index], c.blocks[p.index]);
        }
        // This loop visits all parameters, records and scalars included, so an optional record can
        // be nulled here as well. What was built for the parameter remains owned by the call.
        if (ch.nullParam == p.index) setSlotPointer(c.slots[p.index], nullptr);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Cases.

struct Mutation {
    // One deliberate change to otherwise valid arguments. token is used by Value, kind by Foreign
    // and channel by ChannelNull; several mutations can be combined to test which check comes
    // first.
    enum What { Null, Value, Foreign, Zeroed, ChannelNull } what = Null;
    int param = 0;
    std::string token;
    const Kind* kind = nullptr;
    int channel = 0;

    static Mutation null(int p) { return {Null, p, {}, nullptr, 0}; }
    static Mutation value(int p, const std::string& v) { return {Value, p, v, nullptr, 0}; }
    static Mutation foreign(int p, const Kind* k) { return {Foreign, p, {}, k, 0}; }
    static Mutation zeroed(int p) { return {Zeroed, p, {}, nullptr, 0}; }
    static Mutation channelNull(int p, int c) { return {ChannelNull, p, {}, nullptr, c}; }
};

long long lengthOf(const std::string& tok) {
    // The names have no digits, so atoll would turn them into 0 and the test would pass another
    // length than intended.
    if (tok == "INT_MIN") return INT_MIN;
    if (tok == "INT_MAX") return INT_MAX;
    return std::atoll(tok.c_str());
}

// What a failed check model expects: the status of the fault checked first.
std::optional<long long> modelled(const Plan& plan, const std::vector<Mutation>& ms) {
    // Each fault is keyed by its check group and then its argument index, and the smallest key
    // wins. A null pointer in group 1 at argument 5 beats a bad length in group 2 at argument 0.
    // Equal keys keep the fault listed first.
    std::optional<std::pair<std::pair<int, int>, long long>> first;
    auto fault = [&](int group, int index, long long status) {
        const auto key = std::make_pair(group, index);
        if (!first || key < first->first) first = std::make_pair(key, status);
    };
    for (const Mutation& m : ms) {
        const Param& p = plan.params[m.param];
        switch (m.what) {
            case Mutation::Null:
            case Mutation::ChannelNull:
                // A pointer that may be NULL contributes no fault, so alone it leads to no
                // expected status.
                if (!p.nullOk) fault(p.nullGroup, p.index, p.nullStatus);
                break;
            case Mutation::Value:
                // The status comes from the first row that lists the token. A value in no row
                // counts as no fault, and the break leaves just this loop, not the mutations.
                for (const BadValues& b : p.bad)
                    if (std::find(b.values.begin(), b.values.end(), m.token) != b.values.end()) {
                        // A length below 1 can be checked at another point than other bad lengths,
                        // such as ones with a limit of their own, so it has its own group.
                        const bool belowOne = p.role == Role::Len && lengthOf(m.token) < 1;
                        fault(belowOne ? p.belowOneGroup : p.badGroup, p.index, b.status);
                        break;
                    }
                break;
            case Mutation::Foreign:
            case Mutation::Zeroed: fault(p.kindGroup, p.index, nuxStsContextMatchErr); break;
        }
    }
    // No fault means no single expected status: the runner then accepts any that the plan allows.
    if (!first) return std::nullopt;
    return first->second;
}

std::string describe(const Plan& plan, const std::vector<Mutation>& ms) {
    // Gives texts such as "name=NULL, other=0", in list order, for reports and for the crash
    // message.
    std::string s;
    for (const Mutation& m : ms) {
        if (!s.empty()) s += ", ";
        const Param& p = plan.params[m.param];
        switch (m.what) {
            case Mutation::Null: s += p.name + "=NULL"; break;
            case Mutation::ChannelNull: s += p.name + "[" + std::to_string(m.channel) + "]=NULL"; break;
            case Mutation::Value: s += p.name + "=" + m.token; break;
            case Mutation::Foreign: s += p.name + "=<" + m.kind->type + ">"; break;
            case Mutation::Zeroed: s += p.name + "=<zeroed record>"; break;
        }
    }
    return s;
}

// Runs all cases of one export and writes failures to a shared report. The case methods decide
// what to pass and what to expect, and all of them end in one, which makes the call and does the
// checking.
class Runner {
public:
    Runner(const Plan& plan, FamilyReport& rep) : plan_(plan), rep_(rep) {}

    void run() {
        // A plan with errors describes the arguments wrongly, so its errors are reported and no
        // call is made.
        if (!plan_.errors.empty()) {
            for (const std::string& e : plan_.errors) fail("", e);
            return;
        }
        validCalls();
        nullPointers();
        badLengths();
        foreignRecords();
        badValues();
        explicitCases();
        // The summary comes last, when the count is final: eleven failures give eight messages and
        // "3 more failures".
        if (dropped_ > 0)
            rep_.failures.push_back(std::string(plan_.ex->name) + ": " + std::to_string(dropped_) + " more failures");
    }

private:
    void fail(const std::string& what, const std::string& msg) {
        if (++failures_ > kShown) {
            ++dropped_;
            return;
        }
        std::string s = plan_.ex->name;
        if (!what.empty()) s += " (" + what + ")";
        rep_.failures.push_back(s + ": " + msg);
    }

    // One call: builds the arguments, applies the mutations, calls, checks.
    void one(const Choice& ch, const std::vector<Mutation>& ms, std::optional<long long> expect,
             const std::string& what) {
        // Counts the case before anything can go wrong, so one whose arguments could not be built
        // is in the total as well.
        ++rep_.cases;
        Call c;
        std::string err;
        if (!build(plan_, ch, c, err)) {
            fail(what, "arguments not built: " + err);
            return;
        }
        // Applied after building, so the buffers keep their valid sizes while the slot says 0 or
        // INT_MAX. A call that trusts the bad argument then shows up as a crash or a write
        // outside.
        for (const Mutation& m : ms) {
            const Param& p = plan_.params[m.param];
            Slot& s = c.slots[m.param];
            switch (m.what) {
                case Mutation::Null: setSlotPointer(s, nullptr); break;
                case Mutation::ChannelNull: {
                    void* null = nullptr;
                    // Changes the entry in the pointer array and leaves the slot alone; the
                    // channel's own buffer still exists and is still checked.
                    std::memcpy(c.bufs[c.mainBuf[m.param]]->data() + m.channel * sizeof(void*), &null, sizeof null);
                    break;
                }
                case Mutation::Value:
                    if (p.role == Role::Len) {
                        const int iv = int(lengthOf(m.token));
                        std::memcpy(s.bytes, &iv, sizeof iv);
                    } else if (!encodeValue(*p.type.elem, m.token, s.bytes, err)) {
                        fail(what, p.name + ": " + err);
                        return;
                    }
                    break;
                case Mutation::Foreign: {
                    // Takes configuration 0 of the other type from the cache. The shared record
                    // can be lent out because the call is expected to refuse it.
                    Record* r = cachedRecord(*m.kind, 0, err);
                    if (!r) {
                        fail(what, "record not created: " + err);
                        return;
                    }
                    setSlotPointer(s, r->ptr);
                    break;
                }
                case Mutation::Zeroed:
                    c.zeroed = std::make_unique<Bytes>(kZeroedRecord, 0);
                    std::memset(c.zeroed->data(), 0, kZeroedRecord);
                    setSlotPointer(s, c.zeroed->data());
                    break;
            }
        }
        // Taken after the mutations and directly before the call, so that any later difference was
        // made by the call.
        for (auto& b : c.bufs) b->snap();
        std::vector<unsigned char> zeroedBefore;
        if (c.zeroed) zeroedBefore.assign(c.zeroed->data(), c.zeroed->data() + kZeroedRecord);

        // Must be set before the call, since after a crash nothing but the signal handler runs.
        currentCase() = std::string(plan_.ex->name) + " (" + what + ")";
        const Result o = invoke(*plan_.ex, plan_.ret, c);

        // An exact status is required when the case has one; otherwise the status must be in the
        // plan's allowed set.
        if (expect) {
            if (o.status != *expect)
                fail(what, "status " + statusText(o.status) + ", the header promises " + statusText(*expect));
        } else if (!plan_.allowed.count(o.status)) {
            std::string set;
            for (long long a : plan_.allowed) set += (set.empty() ? "" : ", ") + statusText(a);
            fail(what, "status " + statusText(o.status) + " is none of the documented {" + set + "}");
        }
        // A status that still makes the record counts as a success here: the
        // record is written, and released below.
        const bool made = succeeded(o.status) || plan_.creating.count(o.status) > 0;
        // After an error all buffers must be as they were, outputs included. After a success just
        // the inputs must be, and the guard bytes are checked in both cases.
        const bool error = !made;
        for (auto& b : c.bufs) {
            const std::string name =
                plan_.params[b->param].name + (b->channel >= 0 ? "[" + std::to_string(b->channel) + "]" : "");
            if (!b->mem->guardsIntact()) fail(what, "wrote outside " + name);
            if ((error || b->input) && !b->unchanged())
                fail(what, std::string(error ? "an error (" + statusText(o.status) + ") changed " : "changed the input ") +
                               name);
        }
        if (c.zeroed && (!c.zeroed->guardsIntact() ||
                         !std::equal(zeroedBefore.begin(), zeroedBefore.end(), c.zeroed->data())))
            fail(what, "changed the zeroed record or the bytes around it");
        // MXCSR is compared without its exception flags, the x87 control word as a whole. Both
        // must equal what invoke had set before the call.
        if ((o.mxcsr & kMxcsrControl) != (kCallerMxcsr & kMxcsrControl) || o.x87 != test::kX87Extended) {
            std::ostringstream s;
            s << std::hex << "left the control words changed: MXCSR 0x" << o.mxcsr << ", x87 0x" << o.x87;
            fail(what, s.str());
        }

        // What a successful call created or consumed.
        for (const Param& p : plan_.params) {
            if (p.role == Role::New && made) {
                // A temporary record object is enough to release the result through the freer that
                // belongs to this export.
                Record r;
                r.kind = &kinds().at(p.type.base);
                r.freer = r.kind->freerOf(plan_.ex->name);
                r.ptr = createdRecord(p, *c.bufs[c.mainBuf[p.index]]);
                // Unchanged memory still holds the fill pattern. Its bytes are no record address
                // and must not reach the releasing export, so this is tested first.
                if (c.bufs[c.mainBuf[p.index]]->unchanged()) fail(what, "success without a record in " + p.name);
                else if (!freeRecord(r, err)) fail(what, "the new record: " + err);
            }
            if (c.fresh[p.index]) {
                void* passed;
                std::memcpy(&passed, c.slots[p.index].bytes, sizeof passed);
                // The record counts as consumed only if the call succeeded and really received it,
                // since a mutation may have put another pointer in the slot. Otherwise it is still
                // ours and has to be released here.
                if (succeeded(o.status) && passed == c.fresh[p.index]->ptr) c.fresh[p.index]->ptr = nullptr;
                else if (!freeRecord(*c.fresh[p.index], err)) fail(what, "releasing the unused record: " + err);
            }
            if (c.blocks[p.index]) {
                void* passed;
                std::memcpy(&passed, c.slots[p.index].bytes, sizeof passed);
                // The same ownership rule as for records: a failed call, or one given another
                // pointer, has not taken the block.
                if (passed != c.blocks[p.index] || !succeeded(o.status)) nuxsFree(c.blocks[p.index]);
            }
        }
    }

    // The starting point for all error cases: ordinary data, aligned vectors, first good values,
    // configuration 0 and length 17 unless the plan says otherwise. The mutations are then the
    // only faults.
    Choice base() const {
        Choice ch;
        ch.run = 0;
        return ch;
    }

    std::vector<int> lenParams() const {
        std::vector<int> v;
        for (const Param& p : plan_.params)
            if (p.role == Role::Len) v.push_back(p.index);
        return v;
    }
    bool isPointer(const Param& p) const {
        return p.role == Role::In || p.role == Role::Out || p.role == Role::InOut || p.role == Role::Ctx ||
               p.role == Role::New || p.role == Role::Vecs || p.role == Role::Block;
    }
    // Sets all lengths at once, so no length of a call remains valid beside the tested one.
    std::vector<Mutation> allLengths(const char* n) const {
        std::vector<Mutation> v;
        for (int i : lenParams()) v.push_back(Mutation::value(i, n));
        return v;
    }
    std::vector<Mutation> zeroLengths() const { return allLengths("0"); }
    // The first data pointer that must not be NULL (records excluded).
    const Param* firstDataPointer() const {
        // Used where a second fault is wanted beside a bad record or scalar, to see which of the
        // two the export reports.
        for (const Param& p : plan_.params)
            if (isPointer(p) && p.role != Role::Ctx && !p.nullOk) return &p;
        return nullptr;
    }

    // For error cases the expectation comes from the model of the check order, not from the
    // individual test.
    void check(const std::vector<Mutation>& ms) {
        one(base(), ms, modelled(plan_, ms), describe(plan_, ms));
    }

    // Valid calls over lengths, record configurations, data patterns and offsets.
    void validCalls() {
        std::vector<const Param*> lens, ctxs;
        // There are at least this many runs, so each good value of each scalar list is used once
        // or more even if the other choices give fewer combinations.
        std::size_t longestList = 1;
        for (const Param& p : plan_.params) {
            if (p.role == Role::Len) lens.push_back(&p);
            if (p.role == Role::Ctx) ctxs.push_back(&p);
            if (p.role == Role::Value) longestList = std::max(longestList, p.good.size());
        }
        std::vector<std::vector<long long>> lenValues;
        for (const Param* p : lens) {
            std::vector<long long> v;
            // Listed lengths replace the general ones, for parameters that accept only certain
            // values. The general ones are filtered by the minimum instead.
            if (!p->good.empty()) {
                for (const std::string& g : p->good) v.push_back(std::atoll(g.c_str()));
            } else {
                for (int n : kValidLengths)
                    if (n >= p->minLen) v.push_back(n);
            }
            lenValues.push_back(v);
        }
        std::size_t structural = 2 * kPhases;  // data patterns x vector placements
        // Only the first length multiplies the number of runs; the others follow from it. With
        // seven lengths and one record of two configurations there are 8*7*2 = 112 runs.
        if (!lens.empty()) structural *= lenValues.front().size();
        // The configurations of each record that serve this export.
        std::vector<std::vector<int>> serving;
        for (const Param* p : ctxs) {
            const auto& configs = kinds().at(p->type.base).configs;
            std::vector<int> v;
            for (std::size_t i = 0; i < configs.size(); ++i)
                if (configs[i].serves.empty() || globMatch(configs[i].serves, plan_.ex->name)) v.push_back(int(i));
            structural *= v.size();
            serving.push_back(std::move(v));
        }
        // Taken in turn on every third run: run 2 passes the first of these as NULL, run 5 the
        // second, and the list starts again after the last.
        std::vector<int> optional;
        for (const Param& p : plan_.params)
            if (p.nullOk) optional.push_back(p.index);

        std::vector<Choice> runs;
        for (std::size_t r = 0; r < std::max(structural, longestList); ++r) {
            Choice ch;
            ch.run = int(r);
            // The run number is read as digits of mixed base. Of 112 runs, run 37 gives phase 1
            // with 9 left, special data with 4 left, then the fifth length, 16, with 0 left, which
            // is the first configuration.
            std::size_t idx = r % structural;
            ch.phase = int(idx % kPhases);
            idx /= kPhases;
            ch.special = idx % 2;
            idx /= 2;
            if (!lens.empty()) {
                const std::size_t n = lenValues.front().size();
                const std::size_t li = idx % n;
                idx /= n;
                for (std::size_t k = 0; k < lens.size(); ++k) {
                    const auto& vals = lenValues[k];
                    // Each further length is shifted by three places so that the lengths of a call
                    // differ. With the seven general ones and li = 4, the first is 16 and the
                    // second wraps round to 1.
                    ch.lens[lens[k]->index] = vals[(li + 3 * k) % vals.size()];
                }
            }
            for (std::size_t k = 0; k < ctxs.size(); ++k) {
                const std::size_t n = serving[k].size();
                ch.configs[ctxs[k]->index] = serving[k][idx % n];
                idx /= n;
            }
            // Every third run passes one of the pointers that may be NULL as NULL.
            if (!optional.empty() && r % 3 == 2) ch.nullParam = optional[(r / 3) % optional.size()];
            runs.push_back(ch);
        }
        // One long vector of special values reaches the block loops' far
        // ends and the streaming stores (512 KB and up for 4-byte elements).
        const Param* longLen = nullptr;
        // Picks a length without listed values, since those could forbid a long one, and prefers a
        // parameter named "len". If all lengths have lists, the long run is left out.
        for (const Param* p : lens)
            if (p->good.empty() && (!longLen || p->name == "len")) longLen = p;
        if (longLen) {
            Choice ch;
            ch.run = int(runs.size());
            ch.special = true;
            ch.phase = 1;
            // The other lengths stay at 3 to keep the sizes that depend on several lengths small.
            for (const Param* p : lens) ch.lens[p->index] = p == longLen ? kLongLength : 3;
            runs.push_back(ch);
        }

        // The description is complete before the call, because the crash handler prints it as the
        // name of the case.
        for (const Choice& ch : runs) {
            std::string what = "valid:";
            for (const auto& [i, v] : ch.lens) what += " " + plan_.params[i].name + "=" + std::to_string(v);
            for (const auto& [i, v] : ch.configs) {
                what += " " + plan_.params[i].name + "=<" + plan_.params[i].type.base;
                for (const auto& [k, t] : kinds().at(plan_.params[i].type.base).configs[v].assign)
                    what += " " + k + "=" + t;
                what += ">";
            }
            for (const Param& p : plan_.params) {
                if (p.role == Role::Value) what += " " + p.name + "=" + p.good[std::size_t(ch.run) % p.good.size()];
                if (p.index == ch.nullParam) what += " " + p.name + "=NULL";
            }
            what += ch.special ? ", special values" : ", ordinary values";
            what += ch.phase ? ", vectors at offsets " + std::to_string(ch.phase) + "+" : ", aligned vectors";
            // No exact status is given: special values may lead to a warning, and any documented
            // status is accepted.
            one(ch, {}, std::nullopt, what);
        }
    }

    void nullPointers() {
        const bool hasLen = !lenParams().empty();
        for (const Param& p : plan_.params) {
            if (!isPointer(p)) continue;
            // The pointer is the only fault here. For a pointer that may be NULL the model gives
            // no fault, and the call may return any allowed status.
            check({Mutation::null(p.index)});
            // With counts of 0 and, where the pointer is checked before the
            // counts, INT_MAX: no size may be formed before that check.
            for (const char* n : {"0", "INT_MAX"})
                if (hasLen && (n[0] == '0' || (!p.nullOk && p.nullGroup < kLengths))) {
                    auto ms = allLengths(n);
                    // The position in the list affects just the description; the model orders
                    // faults by their keys.
                    ms.insert(ms.begin(), Mutation::null(p.index));
                    check(ms);
                }
            if (p.role == Role::Vecs) {
                Call probe;
                std::string err;
                // Builds the arguments without calling, simply to learn how many channels the
                // parameter has. If that fails there is no channel case to make.
                if (!build(plan_, base(), probe, err)) continue;
                const std::size_t count = probe.bufs[probe.mainBuf[p.index]]->bytes / sizeof(void*);
                // Tests the first and the last channel. With no channels count - 1 wraps round,
                // but the test below keeps it from being used; with a single one both cases are
                // the same.
                for (std::size_t k : {std::size_t(0), count - 1})
                    if (count > 0) {
                        check({Mutation::channelNull(p.index, int(k))});
                    }
            }
        }
    }

    void badLengths() {
        // Changes one length at a time and leaves the others valid, so the status can be tied to
        // that parameter.
        for (int i : lenParams())
            for (const BadValues& b : plan_.params[i].bad)
                for (const std::string& v : b.values) check({Mutation::value(i, v)});
    }

    void foreignRecords() {
        const Param* data = firstDataPointer();
        for (const Param& p : plan_.params) {
            if (p.role != Role::Ctx) continue;
            // Memory of zeros stands for a record that was never initialised. It must be refused
            // with the same status as a record of another type.
            check({Mutation::zeroed(p.index)});
            const Kind* other = nullptr;
            for (const auto& [type, k] : kinds()) {
                // Leaves out the parameter's own type and those the export also accepts, since
                // neither is a fault.
                if (type == p.type.base || p.accepts.count(type)) continue;
                if (!other) other = &k;
                check({Mutation::foreign(p.index, &k)});
            }
            if (!other) continue;
            // The first foreign type is enough for the combined cases, which test the order of the
            // checks: once against a null data pointer, once against lengths of 0.
            const Mutation m = Mutation::foreign(p.index, other);
            if (data) check({m, Mutation::null(data->index)});
            if (!lenParams().empty()) {
                auto ms = zeroLengths();
                ms.insert(ms.begin(), m);
                check(ms);
            }
        }
    }

    void badValues() {
        const Param* data = firstDataPointer();
        for (const Param& p : plan_.params) {
            if (p.role != Role::Value || p.bad.empty()) continue;
            for (const BadValues& b : p.bad)
                for (const std::string& v : b.values) check({Mutation::value(p.index, v)});
            // One representative bad value is used for the combinations; the single-fault cases
            // before it have covered the full lists.
            const Mutation m = Mutation::value(p.index, p.bad.front().values.front());
            if (!lenParams().empty()) {
                auto ms = zeroLengths();
                ms.insert(ms.begin(), m);
                check(ms);
            }
            if (data) check({m, Mutation::null(data->index)});
            // Pairs the parameter with later ones only, so each pair of bad scalars is tested
            // once.
            for (const Param& q : plan_.params)
                if (q.index > p.index && q.role == Role::Value && !q.bad.empty())
                    check({m, Mutation::value(q.index, q.bad.front().values.front())});
        }
    }

    // Cases spelled out in the exceptions table: PARAM=VALUE ... expect=STATUS|ok.
    void explicitCases() {
        for (const Row* r : plan_.cases) {
            std::vector<Mutation> ms;
            std::optional<long long> expect;
            bool ok = true;
            for (const auto& [key, v] : r->opts) {
                if (key == "expect") {
                    long long s;
                    // "ok" leaves no exact status, so the call may return any the plan allows, as
                    // valid calls may.
                    if (v == "ok") expect.reset();
                    else if (parseStatus(v, s)) expect = s;
                    else ok = false;
                    continue;
                }
                auto it = std::find_if(plan_.params.begin(), plan_.params.end(),
                                       [&](const Param& p) { return p.name == key; });
                if (it == plan_.params.end()) {
                    ok = false;
                    continue;
                }
                // NULL is a pointer mutation just for pointer parameters. For others the text goes
                // on as a value and must be one that can be encoded.
                if (v == "NULL" && isPointer(*it)) ms.push_back(Mutation::null(it->index));
                else ms.push_back(Mutation::value(it->index, v));
            }
            if (!ok || ms.empty()) {
                fail(r->where(), "the case row names no parameter of this export or no expect=");
                continue;
            }
            // The row's own expectation is used in place of the model, and its place in the table
            // is added to the case name.
            one(base(), ms, expect, describe(plan_, ms) + " [" + r->where() + "]");
        }
    }

    // Limits the messages per export, since one fault often fails many cases alike.
    static constexpr int kShown = 8;
    const Plan& plan_;
    FamilyReport& rep_;
    int failures_ = 0;
    int dropped_ = 0;
};

}  // namespace

// Runs the exports of one family whose names match the glob in only, or all if that is empty. The
// export table ends at a null name, and an unknown family gives a report with zero exports.
FamilyReport runFamily(const std::string& family, const std::string& only) {
    installCrashReport();
    FamilyReport rep;
    for (const Family& f : families()) {
        if (f.name != family) continue;
        for (const Export* e = f.exports; e->name; ++e) {
            if (!only.empty() && !globMatch(only, e->name)) continue;
            ++rep.exports;
            // A new runner for each export starts the failure count afresh, so one bad export does
            // not silence the next.
            Runner(planFor(*e, family), rep).run();
        }
    }
    return rep;
}

// Runs a single export given directly, without a family lookup and without installing the crash
// handler.
FamilyReport runExport(const Export& ex, const std::string& family) {
    FamilyReport rep;
    rep.exports = 1;
    Runner(planFor(ex, family), rep).run();
    return rep;
}

// Bypasses the cache, so both the creation and the release really happen, and a failure of either
// is reported in err.
bool createAndRelease(const Kind& k, int config, std::string& err) {
    auto rec = createRecord(k, config, err);
    return rec && freeRecord(*rec, err);
}

// To be called when no more cases will run. All records are released before the map is cleared,
// because clearing frees the caller memory some of them are laid out in. Failures to release are
// not reported.
void releaseRecords() {
    auto& cache = recordCache();
    for (auto& [key, rec] : cache) {
        std::string err;
        freeRecord(*rec, err);
    }
    cache.clear();
}

}  // namespace nuxs::contract
