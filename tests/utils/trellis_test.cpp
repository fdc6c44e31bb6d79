// The trellis functions against a plain model of the decoder stage: the
// nearest point of each subset, the four-dimensional branch table, the
// add-compare-select step and the normalisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Buffer;
using nuxs::test::Rng;

// ---- the model ------------------------------------------------------------------------
long floorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// In C++ the remainder takes the sign of the left operand, so -1 % 4 is -1; adding 4 and reducing
// again gives 3. Label columns therefore stay in 0 to 3 for negative coordinates.
int mod4(long a) { return int(((a % 4) + 4) % 4); }

// One coordinate split into the lattice value at or below it, the distance above that value (0 to
// 255) and the matching column, or row, of the 4 by 4 label table.
struct Axis {
    long corner, offset;
    int column;
};
// The lattice point at or below v (points at odd multiples of 128).
Axis axisOf(long v) {
    // The division has to round down. For v = -50, -178 / 256 becomes -1, so the corner is -128,
    // the offset 78 and the column 1; truncation toward zero would put the corner at 128, above
    // the sample.
    const long corner = 128 + 256 * floorDiv(v - 128, 256);
    return {corner, v - corner, mod4((corner - 128) / 256 + 2)};
}

// Candidate points as (re, im) steps of 256 from the corner; the index is the candidate number
// stored in the output words. The first four are the corners of the cell around the sample, the
// other eight lie outside that cell.
constexpr int kOffset[12][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2},
                                {2, 1}, {1, -1}, {2, 0}, {-1, 0}, {0, -1}, {-1, 1}};

struct VarPointModel {
    Nux32u corner;
    std::vector<Nux32u> words;  // 8 words, as many written as the form writes
};

// `words` arrives by value with what the output array held before the call, so slots that receive
// no candidate keep their old contents and the result can be compared with the real array as a
// whole.
VarPointModel varPointModel(Nux16sc s, const Nux8u* label, int numStates, std::vector<Nux32u> words) {
    const Axis x = axisOf(s.re), y = axisOf(s.im);
    const unsigned mask = numStates == 16 ? 3 : 7;
    Nux32u metric[12];
    unsigned slot[12];
    for (int c = 0; c < 12; ++c) {
        const long dx = std::labs(256L * kOffset[c][0] - x.offset), dy = std::labs(256L * kOffset[c][1] - y.offset);
        // The two squares are divided separately, so each truncates on its own: for (200, -50)
        // candidate 0 has distances 72 and 78, giving 324 + 380 = 704. The largest sum, from
        // distances 512 and 256, is 20480, which stays clear of the candidate number at bit 16.
        metric[c] = Nux32u(dx * dx / 16 + dy * dy / 16);
        // Steps run from -1 to 2, so column and row wrap again before the lookup. For (200, -50)
        // candidate 0 sits at column 2, row 1, which is entry 6 of the label table.
        slot[c] = label[mod4(x.column + kOffset[c][0]) + 4 * mod4(y.column + kOffset[c][1])] & mask;
    }
    const auto word = [&](int c) { return metric[c] | (Nux32u(c) << 16); };
    // Candidate order matters when labels repeat: the later corner stays, and the pairs below may
    // overwrite it in turn.
    for (int c = 0; c < 4; ++c) words[slot[c]] = word(c);
    if (numStates != 16) {
        // Under a coset labelling both members of a pair carry the same label, as 4 and 8 do at
        // steps (0, 2) and (2, 0). The third number matters for other labellings: the winner goes
        // to that candidate's slot, even when the other member won.
        const int pairs[4][3] = {{4, 8, 4}, {5, 9, 5}, {6, 10, 10}, {7, 11, 7}};  // candidates, written to the slot of
        // The strict comparison hands a tie to the second member of the pair.
        for (const auto& p : pairs) words[slot[p[2]]] = word(metric[p[0]] < metric[p[1]] ? p[0] : p[1]);
    }
    // The real part goes to the low half and the imaginary part to the high half. The casts wrap:
    // a sample below -32640 has its corner at -32896, which becomes 32640 in 16 bits.
    return {Nux32u(Nux16u(x.corner)) | Nux32u(Nux16u(y.corner)) << 16, words};
}

// The results are powers of two, so a caller can reduce a renumbering with entries - 1. Zero,
// negative and odd state counts fall into the 32-entry case.
int entriesOf(int numStates) { return numStates == 16 ? 8 : numStates == 32 ? 16 : 32; }

// The options of entry k as the description lists them.
std::vector<std::pair<int, int>> optionsOf(int numStates, int k, unsigned sx) {
    if (numStates == 16) {
        // The upper part of s picks the first subset and the lower two bits, shifted round by it,
        // the second. With k = 5 and sx = 0, a0 is 1 and b0 is 2, so the options are (1, 2) and
        // (3, 0).
        const int s = int(unsigned(k) ^ sx), a0 = s >> 2, b0 = (s + a0) & 3;
        return {{a0, b0}, {(a0 + 2) & 3, (b0 + 2) & 3}};
    }
    if (numStates == 32) {
        // The extra 16 depends on k itself, not on the renumbered index. For k = 8 and sx = 0, t
        // is 24 and u is 16, giving (4, 0), (0, 4), (6, 2), (2, 6). The options from u come first,
        // which decides ties.
        const int t = int(unsigned(k) ^ sx) + 2 * (k & 8), u = t ^ 8;
        const int A0 = u >> 2, B0 = (u + A0) & 3, A2 = t >> 2, B2 = (t + A2) & 3;
        return {{A0, B0}, {(A0 + 4) & 7, B0 + 4}, {A2, B2}, {(A2 + 4) & 7, B2 + 4}};
    }
    // With s = 5, a0 is 1 and b0 is 2, so the options are (1, 2) and (5, 6): the second option
    // moves both subsets by 4.
    const int s = int(unsigned(k) ^ sx), a0 = s >> 2, b0 = (s + a0) & 3;
    return {{a0, b0}, {(a0 + 4) & 7, b0 + 4}};
}

// `vp` holds the eight words of the first symbol followed by the eight of the second. `sx` must
// already be below the entry count, because optionsOf uses it unmasked and a larger value would
// lead to subsets outside the array.
std::vector<Nux32u> symbolModel(const std::vector<Nux32u>& vp, int numStates, unsigned sx) {
    std::vector<Nux32u> out;
    for (int k = 0; k < entriesOf(numStates); ++k) {
        Nux32u best = 0, w = 0;
        bool first = true;
        for (auto [a, b] : optionsOf(numStates, k, sx)) {
            const Nux32u m = (vp[std::size_t(a)] & 0xFFFF) + (vp[std::size_t(8 + b)] & 0xFFFF);
            // On equal sums the option listed first stays.
            if (first || m < best) {
                best = m, first = false;
                // The sum takes the upper half, which holds it while it is below 65536. The
                // candidate numbers are cut to 8 bits: the first symbol's in the low byte, the
                // second symbol's in the next.
                w = (m << 16) | ((vp[std::size_t(a)] >> 16) & 0xFF) | (((vp[std::size_t(8 + b)] >> 16) & 0xFF) << 8);
            }
        }
        out.push_back(w);
    }
    return out;
}

// The 32-state code's first stage: next states of the eight branches of states 0 to 3.
constexpr int kFirstStage[4][8] = {{0, 4, 9, 13, 2, 6, 11, 15},
                                   {16, 20, 25, 29, 18, 22, 27, 31},
                                   {1, 5, 8, 12, 3, 7, 10, 14},
                                   {17, 21, 24, 28, 19, 23, 26, 30}};

struct Stage {
    std::vector<Nux16u> newMetric;
    // A survivor word has the branch's candidate label in the low half and the state the branch
    // came from in the high half.
    std::vector<Nux32u> survivor;  // the whole survivor array
};
// `st` comes in with the metrics and survivors as they stood before the step, since the step
// compares against the first and leaves unreached entries of both alone.
Stage acsModel(const std::vector<Nux16u>& pm, const std::vector<Nux8u>& next, Stage st, const std::vector<Nux32u>& sym,
               int numStates, Nux32u offset) {
    // Without states there is no work, so both arrays come back unchanged.
    if (numStates < 1) return st;
    const int B = numStates == 16 ? 4 : numStates == 32 ? 8 : 16;
    const int count = numStates == 16 ? 16 : numStates == 32 ? 32 : numStates;
    int from = 0;
    // The rows of kFirstStage name each of the 32 next states once, so this pass sets all metrics
    // and survivors without a compare and without reading `next`. It has to run before the loop
    // below, where states 4 to 31 compete with the values it leaves.
    if (numStates == 32) {
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 8; ++k) {
                // Each branch has two table entries, the even one for even states and the odd one
                // for odd states: state 3, branch 2 reads entry 5.
                const Nux32u w = sym[std::size_t(2 * k + (s & 1))];
                const int j = kFirstStage[s][k];
                st.newMetric[std::size_t(j)] = Nux16u(pm[std::size_t(s)] + (w >> 16));
                st.survivor[offset + std::size_t(j)] = (w & 0xFFFF) | Nux32u(s) << 16;
            }
        from = 4;
    }
    for (int i = from; i < count; ++i)
        for (int k = 0; k < B; ++k) {
            const int j = next[std::size_t(B * i + k)];
            // A next state at or past the count is skipped, so such a branch changes neither
            // array.
            if (j >= count) continue;
            const Nux32u w = sym[std::size_t(2 * k + (i & 1))];
            // The sum is kept in 32 bits so that one above 65535 loses the comparison instead of
            // wrapping to a small metric and winning it.
            const Nux32u sum = Nux32u(pm[std::size_t(i)]) + (w >> 16);
            if (sum < st.newMetric[std::size_t(j)]) {
                st.newMetric[std::size_t(j)] = Nux16u(sum);
                st.survivor[offset + std::size_t(j)] = (w & 0xFFFF) | Nux32u(i) << 16;
            }
        }
    return st;
}

// ---- labellings ---------------------------------------------------------------------------
// A labelling by cosets of the lattice spanned by (512, 512) and (512, -512):
// the low two bits name the parity class of (column, row) through `perm`,
// the third bit which of its two cosets, flipped per class.
std::vector<Nux8u> cosetLabels(const int perm[4], unsigned flips) {
    std::vector<Nux8u> t(16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The parity class comes from the low bits of column and row, and the coset from their
            // second bits. Column 2, row 0 is class 0 with coset 1, so with the identity `perm`
            // and no flips its label is 4; column 2, row 2 returns to coset 0 and label 0.
            const int cls = (c & 1) + 2 * (r & 1);
            const unsigned coset = unsigned(((c >> 1) + (r >> 1)) & 1) ^ ((flips >> cls) & 1);
            t[std::size_t(c + 4 * r)] = Nux8u(perm[cls] | (coset << 2));
        }
    return t;
}

// The same table that cosetLabels gives for the identity permutation with no flips, listed row by
// row.
const std::vector<Nux8u> kExampleLabels = {0, 1, 4, 5, 2, 3, 6, 7, 4, 5, 0, 1, 6, 7, 2, 3};

// Builds a word as nuxsGetVarPointDV_16sc writes it; the metric must be below 65536 or it would
// run into the candidate number.
Nux32u word(Nux32u metric, Nux32u candidate) { return metric | (candidate << 16); }

// ---- nuxsGetVarPointDV_16sc --------------------------------------------------------------
TEST(TrellisVarPoint, DescribedExample) {
    const Nux16sc s = {200, -50};
    Nux16sc corner = {0, 0};
    std::vector<Nux32u> vp(8, 0xDEADBEEF);
    ASSERT_EQ(nuxsGetVarPointDV_16sc(&s, &corner, vp.data(), kExampleLabels.data(), 64), nuxStsNoErr);
    EXPECT_EQ(corner.re, 128);
    EXPECT_EQ(corner.im, -128);
    // Position is the subset. Candidate 0 has label 6 and metric 704, hence the seventh word.
    // Subset 2 shows a pair being decided: candidate 4 costs 324 + 11772 = 12096 and candidate 8
    // costs 12100 + 380 = 12480, so 4 is kept.
    EXPECT_EQ(vp, (std::vector<Nux32u>{word(2304, 3), word(4096, 2), word(12096, 4), word(7104, 9), word(7296, 10),
                                       word(8704, 11), word(704, 0), word(2496, 1)}));
    std::vector<Nux32u> v16(8, 0xDEADBEEF);
    ASSERT_EQ(nuxsGetVarPointDV_16sc(&s, &corner, v16.data(), kExampleLabels.data(), 16), nuxStsNoErr);
    // With 16 states the labels lose their third bit, so candidate 0 moves from slot 6 to slot 2,
    // and the last four words keep the fill value.
    EXPECT_EQ(v16, (std::vector<Nux32u>{word(2304, 3), word(4096, 2), word(704, 0), word(2496, 1), 0xDEADBEEF,
                                        0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF}));
    const Nux16sc s2 = {-300, 400};
    ASSERT_EQ(nuxsGetVarPointDV_16sc(&s2, &corner, vp.data(), kExampleLabels.data(), 64), nuxStsNoErr);
    // -300 lies 84 above -384 and 400 lies 16 above 384, so candidate 0 costs 441 + 16 = 457.
    EXPECT_EQ(corner.re, -384);
    EXPECT_EQ(corner.im, 384);
    EXPECT_EQ(vp, (std::vector<Nux32u>{word(4041, 3), word(5449, 2), word(11465, 8), word(7241, 9), word(5065, 10),
                                       word(6473, 7), word(457, 0), word(1865, 1)}));
}

TEST(TrellisVarPoint, LatticePointsAndCellCorners) {
    Nux16sc corner;
    std::vector<Nux32u> vp(8);
    // On a lattice point: 0, 4096, 8192 for the corners; 4 and 8 tie at 16384 and 8 wins.
    const Nux16sc on = {128, 384};
    ASSERT_EQ(nuxsGetVarPointDV_16sc(&on, &corner, vp.data(), kExampleLabels.data(), 32), nuxStsNoErr);
    std::vector<Nux32u> metricOf(12, 0);
    // Indexing by candidate number makes the checks independent of the labelling. Candidates that
    // lost their pair keep the initial 0, so a zero alone does not prove that a candidate was
    // written.
    for (Nux32u w : vp) metricOf[w >> 16] = w & 0xFFFF;
    EXPECT_EQ(metricOf[0], 0u);
    EXPECT_EQ(metricOf[1], 4096u);
    EXPECT_EQ(metricOf[3], 4096u);
    EXPECT_EQ(metricOf[2], 8192u);
    EXPECT_EQ(std::count_if(vp.begin(), vp.end(), [](Nux32u w) { return w == word(16384, 8); }), 1);
    // (127, 127): corner (-128, -128), candidate 2 at distance 0, candidate 0 at 8128.
    const Nux16sc near = {127, 127};
    ASSERT_EQ(nuxsGetVarPointDV_16sc(&near, &corner, vp.data(), kExampleLabels.data(), 16), nuxStsNoErr);
    EXPECT_EQ(corner.re, -128);
    EXPECT_EQ(corner.im, -128);
    // The 16-state form fills four words, so the search stops there. The sample is 1 away from
    // candidate 2 on both axes, and 1 / 16 truncates to 0; from candidate 0 it is 255 away, giving
    // 4064 twice.
    EXPECT_NE(std::find(vp.begin(), vp.begin() + 4, word(0, 2)), vp.begin() + 4);
    EXPECT_NE(std::find(vp.begin(), vp.begin() + 4, word(8128, 0)), vp.begin() + 4);
}

// Random samples over every coset labelling and the three forms (and two
// state counts that select the 8-subset form), from one model; also a
// labelling that is no partition, where later candidates overwrite.
TEST(TrellisVarPoint, RandomSamplesOverLabellingsMatchTheModel) {
    Rng rng(31);
    std::vector<std::vector<Nux8u>> tables;
    int perm[4] = {0, 1, 2, 3};
    do {
        // The step of 5 picks the flip patterns 0, 5, 10 and 15, which with the 24 orders of
        // `perm` makes 96 tables. next_permutation reaches all orders because `perm` starts
        // sorted.
        for (unsigned flips = 0; flips < 16; flips += 5) tables.push_back(cosetLabels(perm, flips));
    } while (std::next_permutation(perm, perm + 4));
    tables.push_back({0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7});
    for (const auto& labels : tables) {
        for (int round = 0; round < 40; ++round) {
            const Nux16sc s = {rng.uniformInt<Nux16s>(-32768, 32767), rng.uniformInt<Nux16s>(-32768, 32767)};
            for (int numStates : {16, 32, 64, 0, 17}) {
                // Random old contents expose a write to a slot the model leaves alone, such as the
                // upper four words with 16 states.
                const std::vector<Nux32u> before = rng.ints<Nux32u>(8, 0, 0xFFFFFFFFu);
                Buffer<Nux32u> vp(before, 0);
                Buffer<Nux16sc> corner(1);
                ASSERT_EQ(nuxsGetVarPointDV_16sc(&s, corner.data(), vp.data(), labels.data(), numStates), nuxStsNoErr);
                const VarPointModel m = varPointModel(s, labels.data(), numStates, before);
                ASSERT_EQ(vp.vec(), m.words) << "sample (" << s.re << ", " << s.im << ") states " << numStates;
                Nux32u c;
                // Copying the four bytes compares both parts at once; it relies on the real part
                // coming first and on little-endian order to match the model's packing.
                std::memcpy(&c, corner.data(), 4);
                ASSERT_EQ(c, m.corner);
                ASSERT_TRUE(vp.guardsIntact() && corner.guardsIntact());
            }
        }
    }
}

// ---- nuxsBuildSymblTableDV4D_16sc -----------------------------------------------------------
TEST(TrellisSymbols, DescribedExampleAndOptionTables) {
    std::vector<Nux32u> vp(16);
    Nux16sc corner;
    const Nux16sc a = {200, -50}, b = {-300, 400};
    ASSERT_EQ(nuxsGetVarPointDV_16sc(&a, &corner, vp.data(), kExampleLabels.data(), 64), nuxStsNoErr);
    ASSERT_EQ(nuxsGetVarPointDV_16sc(&b, &corner, vp.data() + 8, kExampleLabels.data(), 64), nuxStsNoErr);
    std::vector<Nux32u> sym(32);
    ASSERT_EQ(nuxsBuildSymblTableDV4D_16sc(vp.data(), sym.data(), 64, 0), nuxStsNoErr);
    // Rows are metric sum, first candidate, second candidate. Entry 0 takes subsets (0, 0): 2304 +
    // 4041 = 6345. Entry 2 is won by its second option, (4, 6): 7296 + 457 = 7753 against 2304 +
    // 11465 for (0, 2).
    const Nux32u want[8][3] = {{6345, 3, 3},  {7753, 3, 2},  {7753, 10, 0}, {9161, 10, 1},
                               {9545, 2, 2},  {9161, 11, 0}, {10569, 11, 1}, {8137, 2, 3}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(sym[std::size_t(k)], want[k][0] << 16 | want[k][1] | want[k][2] << 8) << k;

    // The option lists of the description with subsetXor 0 (each entry's
    // pairs of subsets), read back by making one pair the only cheap one.
    static constexpr int table16[8][2][2] = {{{0, 0}, {2, 2}}, {{0, 1}, {2, 3}}, {{0, 2}, {2, 0}}, {{0, 3}, {2, 1}},
                                  {{1, 1}, {3, 3}}, {{1, 2}, {3, 0}}, {{1, 3}, {3, 1}}, {{1, 0}, {3, 2}}};
    static constexpr int table32[16][4][2] = {
        {{2, 2}, {6, 6}, {0, 0}, {4, 4}}, {{2, 3}, {6, 7}, {0, 1}, {4, 5}}, {{2, 0}, {6, 4}, {0, 2}, {4, 6}},
        {{2, 1}, {6, 5}, {0, 3}, {4, 7}}, {{3, 3}, {7, 7}, {1, 1}, {5, 5}}, {{3, 0}, {7, 4}, {1, 2}, {5, 6}},
        {{3, 1}, {7, 5}, {1, 3}, {5, 7}}, {{3, 2}, {7, 6}, {1, 0}, {5, 4}}, {{4, 0}, {0, 4}, {6, 2}, {2, 6}},
        {{4, 1}, {0, 5}, {6, 3}, {2, 7}}, {{4, 2}, {0, 6}, {6, 0}, {2, 4}}, {{4, 3}, {0, 7}, {6, 1}, {2, 5}},
        {{5, 1}, {1, 5}, {7, 3}, {3, 7}}, {{5, 2}, {1, 6}, {7, 0}, {3, 4}}, {{5, 3}, {1, 7}, {7, 1}, {3, 5}},
        {{5, 0}, {1, 4}, {7, 2}, {3, 6}}};
    const auto pairsOf = [](int numStates, int k) {
        std::vector<std::pair<int, int>> v;
        if (numStates == 16)
            for (auto& p : table16[k]) v.emplace_back(p[0], p[1]);
        else if (numStates == 32)
            for (auto& p : table32[k]) v.emplace_back(p[0], p[1]);
        else {
            // The 64-state list follows from the entry number: entry 5 gives j = 1 and l = 1, so
            // the pairs are (1, 2) and (5, 6). None of these lists goes through optionsOf.
            const int j = k / 4, l = k % 4;
            v = {{j, (l + j) & 3}, {(j + 4) & 7, ((l + j) & 3) + 4}};
        }
        return v;
    };
    for (int numStates : {16, 32, 64}) {
        for (int k = 0; k < entriesOf(numStates); ++k) {
            const auto pairs = pairsOf(numStates, k);
            for (std::size_t o = 0; o < pairs.size(); ++o) {
                // Metrics 1000 + 10 * subset, except the option's own two at 1:
                // that option wins, and its candidate numbers name it.
                std::vector<Nux32u> v(16);
                for (int a = 0; a < 8; ++a) v[std::size_t(a)] = word(1000 + 10 * Nux32u(a), Nux32u(a));
                // Numbering the second symbol's candidates from 20 keeps them apart from the first
                // symbol's, so swapped bytes would show.
                for (int b2 = 0; b2 < 8; ++b2) v[std::size_t(8 + b2)] = word(1000 + 10 * Nux32u(b2), Nux32u(20 + b2));
                v[std::size_t(pairs[o].first)] = word(1, Nux32u(pairs[o].first));
                v[std::size_t(8 + pairs[o].second)] = word(1, Nux32u(20 + pairs[o].second));
                std::vector<Nux32u> s(32);
                ASSERT_EQ(nuxsBuildSymblTableDV4D_16sc(v.data(), s.data(), numStates, 0), nuxStsNoErr);
                // The chosen pair costs 1 + 1 = 2. Within an entry no two options share a subset
                // on either side, so the others cost at least 2000.
                EXPECT_EQ(s[std::size_t(k)], Nux32u(2) << 16 | Nux32u(pairs[o].first) | Nux32u(20 + pairs[o].second) << 8)
                    << "states " << numStates << " entry " << k << " option " << o;
            }
        }
    }
}

// Random variant points (also with equal option metrics), every form and
// renumbering; a renumbering beyond the entries acts by its low bits and
// reads nothing outside the 16 words.
TEST(TrellisSymbols, RandomTablesAndRenumberingsMatchTheModel) {
    Rng rng(37);
    for (int round = 0; round < 300; ++round) {
        std::vector<Nux32u> vp(16);
        const Nux32u spread = round % 3 == 0 ? 3 : 16384;  // small spreads make ties
        // Candidate numbers use all 16 bits here, although just their low bytes may reach the
        // table.
        for (auto& w : vp) w = word(rng.uniformInt<Nux32u>(0, spread), rng.uniformInt<Nux32u>(0, 0xFFFF));
        for (int numStates : {16, 32, 64, 0, -3}) {
            const unsigned entries = unsigned(entriesOf(numStates));
            for (Nux32u sx : {0u, 1u, 3u, entries - 1, entries, entries + 5, 0xFFFFFFFFu, 0x80000000u}) {
                Buffer<Nux32u> in(vp, 0);
                Buffer<Nux32u> out(entries);
                ASSERT_EQ(nuxsBuildSymblTableDV4D_16sc(in.data(), out.data(), numStates, sx), nuxStsNoErr);
                // The model needs the renumbering reduced first. With 16 entries, entries + 5 is
                // 21 and acts as 5, while 0x80000000 acts as 0.
                ASSERT_EQ(out.vec(), symbolModel(vp, numStates, sx & (entries - 1)))
                    << "states " << numStates << " subsetXor " << sx << " round " << round;
                ASSERT_TRUE(in.guardsIntact() && out.guardsIntact());
            }
        }
    }
    // With 16 states, renumbering 3 makes entry 0 the entry of index 3: (0,3) (2,1).
    std::vector<Nux32u> vp(16, word(500, 9));
    // The pair (0, 3) costs 100 + 50 = 150, against 500 + 500 for (2, 1).
    vp[0] = word(100, 1), vp[8 + 3] = word(50, 2);
    std::vector<Nux32u> s(8);
    ASSERT_EQ(nuxsBuildSymblTableDV4D_16sc(vp.data(), s.data(), 16, 3), nuxStsNoErr);
    EXPECT_EQ(s[0], Nux32u(150) << 16 | 1 | 2 << 8);
}

// ---- nuxsCalcStatesDV_16sc --------------------------------------------------------------------
struct AcsCase {
    std::vector<Nux16u> pm;
    std::vector<Nux8u> next;
    std::vector<Nux32u> sym;
    // Contents of the two output arrays before the call; the step reads the metrics as well as
    // replacing them.
    Stage start;
};

// Zero and negative counts pass through, so callers that size arrays from this must clamp it.
int statesOf(int numStates) { return numStates == 16 ? 16 : numStates == 32 ? 32 : numStates; }
int branchesOf(int numStates) { return numStates == 16 ? 4 : numStates == 32 ? 8 : 16; }

// A trellis with distinct next states per state, some bytes out of range,
// branch metrics below 32768 and labels of 16 bits.
AcsCase randomCase(Rng& rng, int numStates, Nux32u offset, bool ties) {
    // At least one state, so that the arrays are not empty for counts of 0 and below.
    const int n = std::max(statesOf(numStates), 1), B = branchesOf(numStates);
    AcsCase c;
    // The largest metric and the largest branch metric add up to 30000 + 32767 = 62767, so these
    // sums fit in 16 bits. The small range for ties makes equal sums frequent.
    c.pm = rng.ints<Nux16u>(std::size_t(std::max(n, 64)), 0, ties ? 3 : 30000);
    // The list needs B entries even when there are fewer states, as with 5 states and 16 branches;
    // the values are then reduced by n and next states repeat.
    std::vector<int> states(std::size_t(std::max(n, B)));
    std::iota(states.begin(), states.end(), 0);
    for (int i = 0; i < n; ++i) {
        std::shuffle(states.begin(), states.end(), rng.engine());
        for (int k = 0; k < B; ++k) {
            const bool wild = rng.uniformInt(0, 30) == 0;
            c.next.push_back(Nux8u(wild ? rng.uniformInt(n, 255) : states[std::size_t(k)] % n));
        }
    }
    for (int k = 0; k < 32; ++k)
        c.sym.push_back(Nux32u(rng.uniformInt(0, ties ? 2 : 32767)) << 16 | rng.uniformInt<Nux32u>(0, 0xFFFF));
    c.start.newMetric = rng.ints<Nux16u>(std::size_t(std::max(n, 64)), 0, 0xFFFF);
    // Some cases start from the unreached value, others keep random metrics, so that a branch can
    // also lose to what was there before the step.
    if (rng.uniformInt(0, 1)) std::fill(c.start.newMetric.begin(), c.start.newMetric.end(), Nux16u(0xFFFF));
    // The words before the offset and after the last state are compared too, which catches
    // survivors written outside the stage's range.
    c.start.survivor = rng.ints<Nux32u>(offset + std::size_t(std::max(n, 64)) + 8, 0, 0xFFFFFFFFu);
    return c;
}

TEST(TrellisAcs, EveryStateCountMatchesTheModel) {
    Rng rng(41);
    // 16 and 32 have forms of their own; the other counts share the 16-branch form, down to a
    // single state, and those below 1 must change nothing.
    for (int numStates : {16, 32, 64, 8, 1, 5, 40, 0, -5}) {
        for (int round = 0; round < 60; ++round) {
            const Nux32u offset = Nux32u(rng.uniformInt(0, 70));
            const AcsCase c = randomCase(rng, numStates, offset, round % 4 == 0);
            Buffer<Nux16u> pm(c.pm, 0);
            Buffer<Nux8u> next(c.next, 0);
            Buffer<Nux16u> nm(c.start.newMetric, 0);
            Buffer<Nux32u> sym(c.sym, 0), surv(c.start.survivor, 0);
            ASSERT_EQ(nuxsCalcStatesDV_16sc(pm.data(), next.data(), nm.data(), sym.data(), surv.data(), numStates, offset),
                      nuxStsNoErr);
            const Stage want = acsModel(c.pm, c.next, c.start, c.sym, numStates, offset);
            ASSERT_EQ(nm.vec(), want.newMetric) << "states " << numStates << " round " << round;
            ASSERT_EQ(surv.vec(), want.survivor) << "states " << numStates << " round " << round;
            ASSERT_TRUE(pm.guardsIntact() && next.guardsIntact() && nm.guardsIntact() && sym.guardsIntact() &&
                        surv.guardsIntact());
        }
    }
}

// Equal sums into one next state keep the lower state, then the lower
// branch; a sum equal to the current metric (65535 against 0xFFFF) changes
// nothing.
TEST(TrellisAcs, TiesAndUnreachedStates) {
    // 32 states are left out because states 0 to 3 do not follow `next` there, which the expected
    // predecessors below depend on.
    for (int numStates : {16, 64}) {
        const int n = statesOf(numStates), B = branchesOf(numStates);
        std::vector<Nux16u> pm(std::size_t(n), 0);
        std::vector<Nux8u> next(std::size_t(n * B));
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < B; ++k) next[std::size_t(B * i + k)] = Nux8u((i + k) % n);
        std::vector<Nux32u> sym(32);
        // With equal metrics and the entry's own index as label, a survivor word shows exactly
        // which table entry won.
        for (int k = 0; k < 32; ++k) sym[std::size_t(k)] = Nux32u(100) << 16 | Nux32u(k);
        std::vector<Nux16u> nm(std::size_t(n), 0xFFFF);
        std::vector<Nux32u> surv(std::size_t(n), 0xABCD);
        ASSERT_EQ(nuxsCalcStatesDV_16sc(pm.data(), next.data(), nm.data(), sym.data(), surv.data(), numStates, 0),
                  nuxStsNoErr);
        // Next state j is reached by (j, 0), (j - 1, 1), ... with equal sums: state j - k for the smallest
        // state number, which is the branch k = j when j < B, else k = B - 1 (state j - B + 1).
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(nm[std::size_t(j)], 100);
            // For 16 states, j = 5 is reached first from state 2 by branch 3, so the survivor
            // holds state 2 and label 6. For j below B - 1 state 0 already gets there, by branch
            // j.
            const int from = j < B - 1 ? 0 : j - B + 1;
            const int k = j - from;
            EXPECT_EQ(surv[std::size_t(j)], Nux32u(from) << 16 | Nux32u(2 * k + (from & 1))) << numStates << " " << j;
        }
        // 65435 + 100 is 65535, which is not below 0xFFFF, so the metrics and survivors must stay
        // as they were filled.
        std::fill(pm.begin(), pm.end(), Nux16u(65535 - 100));
        std::fill(nm.begin(), nm.end(), Nux16u(0xFFFF));
        std::fill(surv.begin(), surv.end(), 0xABCD);
        ASSERT_EQ(nuxsCalcStatesDV_16sc(pm.data(), next.data(), nm.data(), sym.data(), surv.data(), numStates, 0),
                  nuxStsNoErr);
        EXPECT_EQ(nm, std::vector<Nux16u>(std::size_t(n), 0xFFFF));
        EXPECT_EQ(surv, std::vector<Nux32u>(std::size_t(n), 0xABCD));
    }
}

// The 32-state form writes every new metric and survivor words offset to
// offset + 31 whatever pNewMetric held; nothing else.
TEST(TrellisAcs, ThirtyTwoStatesWriteEveryEntry) {
    Rng rng(43);
    for (Nux32u offset : {0u, 5u, 100u}) {
        const AcsCase c = randomCase(rng, 32, offset, false);
        Buffer<Nux16u> nm(32);
        // Read as a current metric the pattern 0xA5A5 is 42405, so a form that compared first
        // would refuse larger sums and leave the pattern in place.
        nm.fillPattern();
        // Eight words follow the last one the stage may write, so an overrun shows as well as a
        // write before the offset.
        std::vector<Nux32u> survIn(offset + 40, 0x5A5A5A5A);
        Buffer<Nux32u> surv(survIn, 0);
        ASSERT_EQ(nuxsCalcStatesDV_16sc(c.pm.data(), c.next.data(), nm.data(), c.sym.data(), surv.data(), 32, offset),
                  nuxStsNoErr);
        for (std::size_t j = 0; j < 32; ++j) EXPECT_NE(nm.get(j), 0xA5A5) << j;
        for (std::size_t j = 0; j < survIn.size(); ++j) {
            const bool inRange = j >= offset && j < offset + 32;
            EXPECT_EQ(surv.get(j) != 0x5A5A5A5A, inRange) << "survivor word " << j;
        }
        EXPECT_TRUE(nm.guardsIntact() && surv.guardsIntact());
    }
}

// ---- nuxsUpdatePathMetricsDV_16u -------------------------------------------------------------
TEST(TrellisNormalise, EveryCountMatchesTheModel) {
    Rng rng(47);
    for (int numStates : {16, 32, 64, 8, 0, -1, 1000}) {
        // Counts other than 16 and 32 work on 64 metrics, even 0, -1 and 1000.
        const std::size_t n = numStates == 16 || numStates == 32 ? std::size_t(numStates) : 64;
        for (int round = 0; round < 100; ++round) {
            // Odd rounds stay at 0x7000 and above, so values fall on both sides of 0x8000, where a
            // signed 16-bit comparison would order them wrongly.
            std::vector<Nux16u> in = rng.ints<Nux16u>(n, round % 2 ? 0x7000 : 0, 0xFFFF);
            if (round % 5 == 0) in[rng.uniformInt<std::size_t>(0, n - 1)] = in[rng.uniformInt<std::size_t>(0, n - 1)];
            // With all metrics equal the index must be 0 and the normalised metrics all 0.
            if (round % 7 == 0) std::fill(in.begin(), in.end(), Nux16u(0x8000));
            Buffer<Nux16u> nm(in, 0), pm(n, 2);
            Buffer<Nux16u> mn(1);
            Buffer<Nux8u> idx(1);
            ASSERT_EQ(nuxsUpdatePathMetricsDV_16u(nm.data(), mn.data(), idx.data(), pm.data(), numStates), nuxStsNoErr);
            // min_element returns the first of equal minima, so the expected index is the lowest
            // one.
            const auto lowest = std::min_element(in.begin(), in.end());
            ASSERT_EQ(mn.get(0), *lowest) << numStates;
            ASSERT_EQ(idx.get(0), Nux8u(lowest - in.begin())) << numStates;
            for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(pm.get(i), Nux16u(in[i] - *lowest));
            // The call also resets the new metrics to the unreached value, so the next
            // add-compare-select step can use the array at once.
            ASSERT_EQ(nm.vec(), std::vector<Nux16u>(n, 0xFFFF));
            ASSERT_TRUE(nm.guardsIntact() && pm.guardsIntact() && mn.guardsIntact() && idx.guardsIntact())
                << numStates;
        }
    }
    std::vector<Nux16u> nm = {5, 3, 3, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, pm(16);
    Nux16u mn = 0;
    Nux8u idx = 0;
    ASSERT_EQ(nuxsUpdatePathMetricsDV_16u(nm.data(), &mn, &idx, pm.data(), 16), nuxStsNoErr);
    // The minimum 3 stands at positions 1 and 2 and the first is reported; 5, 3, 3, 9 become 2, 0,
    // 0, 6.
    EXPECT_EQ(mn, 3);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(std::vector<Nux16u>(pm.begin(), pm.begin() + 4), (std::vector<Nux16u>{2, 0, 0, 6}));
}

// A whole decoder: symbols after symbol through the four functions, against
// the models chained the same way.
TEST(TrellisChain, StagesMatchTheChainedModels) {
    Rng rng(53);
    for (int numStates : {16, 32, 64}) {
        const int n = numStates, B = branchesOf(numStates);
        std::vector<Nux8u> next;
        std::vector<int> states(static_cast<std::size_t>(n));
        std::iota(states.begin(), states.end(), 0);
        for (int i = 0; i < n; ++i) {
            std::shuffle(states.begin(), states.end(), rng.engine());
            for (int k = 0; k < B; ++k) next.push_back(Nux8u(states[std::size_t(k)]));
        }
        const int perm[4] = {2, 0, 3, 1};
        const std::vector<Nux8u> labels = cosetLabels(perm, 6);
        // `nm` has to start at 0xFFFF for the first symbol; after that nuxsUpdatePathMetricsDV_16u
        // refills it. `mpm` is the model's own copy of the path metrics.
        std::vector<Nux16u> pm(64, 0), nm(64, 0xFFFF), mpm = pm;
        Stage model{std::vector<Nux16u>(64, 0xFFFF), std::vector<Nux32u>(64 * 20, 0)};
        std::vector<Nux32u> surv(64 * 20, 0);
        for (int t = 0; t < 20; ++t) {
            std::vector<Nux32u> vp(16, 0);
            Nux16sc corner;
            for (int half = 0; half < 2; ++half) {
                const Nux16sc s = {rng.uniformInt<Nux16s>(-1200, 1200), rng.uniformInt<Nux16s>(-1200, 1200)};
                ASSERT_EQ(nuxsGetVarPointDV_16sc(&s, &corner, vp.data() + 8 * half, labels.data(), numStates), nuxStsNoErr);
            }
            std::vector<Nux32u> sym(32);
            ASSERT_EQ(nuxsBuildSymblTableDV4D_16sc(vp.data(), sym.data(), numStates, 0), nuxStsNoErr);
            ASSERT_EQ(sym, [&] {
                auto w = symbolModel(vp, numStates, 0);
                // `sym` starts at zero and the 16- and 32-state forms fill only 8 and 16 entries,
                // so the model's list is padded with zeros to match.
                w.resize(32);
                return w;
            }()) << "symbol " << t;
            // Stages lie one after another in the survivor array, n words each: with 16 states
            // symbol 3 starts at word 48.
            const Nux32u offset = Nux32u(t * n);
            ASSERT_EQ(nuxsCalcStatesDV_16sc(pm.data(), next.data(), nm.data(), sym.data(), surv.data(), numStates, offset),
                      nuxStsNoErr);
            // The model continues from its own metrics, so an error in the functions cannot carry
            // over into the expected values.
            model = acsModel(mpm, next, model, sym, numStates, offset);
            ASSERT_EQ(std::vector<Nux16u>(nm.begin(), nm.begin() + n),
                      std::vector<Nux16u>(model.newMetric.begin(), model.newMetric.begin() + n))
                << "symbol " << t;
            ASSERT_EQ(surv, model.survivor) << "symbol " << t;
            Nux16u mn;
            Nux8u idx;
            ASSERT_EQ(nuxsUpdatePathMetricsDV_16u(nm.data(), &mn, &idx, pm.data(), numStates), nuxStsNoErr);
            const auto lowest = std::min_element(model.newMetric.begin(), model.newMetric.begin() + n);
            EXPECT_EQ(mn, *lowest);
            EXPECT_EQ(idx, lowest - model.newMetric.begin());
            for (int i = 0; i < n; ++i) mpm[std::size_t(i)] = Nux16u(model.newMetric[std::size_t(i)] - *lowest);
            // Must come after the normalisation above: `lowest` points into this array, and
            // refilling it first would turn the minimum into 0xFFFF.
            std::fill(model.newMetric.begin(), model.newMetric.end(), Nux16u(0xFFFF));
            ASSERT_EQ(std::vector<Nux16u>(pm.begin(), pm.begin() + n), std::vector<Nux16u>(mpm.begin(), mpm.begin() + n));
        }
    }
}

// ---- statuses ----------------------------------------------------------------------------------
// Each NULL pointer gives -8 and leaves every other argument's bytes as they were.
TEST(TrellisStatus, NullPointersWriteNothing) {
    Buffer<Nux16sc> src(1), dst(1);
    // 1024 next-state bytes cover 64 states with 16 branches each.
    Buffer<Nux32u> vp(16), sym(32), surv(64);
    Buffer<Nux8u> labels(16), next(1024), idx(1);
    Buffer<Nux16u> pm(64), nm(64), mn(1);
    const auto fill = [&] {
        for (auto* b : {&vp, &sym, &surv}) b->fillPattern();
        for (auto* b : {&labels, &next, &idx}) b->fillPattern();
        for (auto* b : {&pm, &nm, &mn}) b->fillPattern();
        src.fillPattern(), dst.fillPattern();
    };
    const auto untouched = [&] {
        bool ok = src.untouched() && dst.untouched();
        for (auto* b : {&vp, &sym, &surv}) ok &= b->untouched() && b->guardsIntact();
        for (auto* b : {&labels, &next, &idx}) ok &= b->untouched() && b->guardsIntact();
        for (auto* b : {&pm, &nm, &mn}) ok &= b->untouched() && b->guardsIntact();
        return ok;
    };
    for (int which = 0; which < 4; ++which) {
        fill();
        EXPECT_EQ(nuxsGetVarPointDV_16sc(which == 0 ? nullptr : src.data(), which == 1 ? nullptr : dst.data(),
                                         which == 2 ? nullptr : vp.data(), which == 3 ? nullptr : labels.data(), 64),
                  nuxStsNullPtrErr);
        EXPECT_TRUE(untouched()) << "GetVarPoint, NULL argument " << which;
    }
    for (int which = 0; which < 2; ++which) {
        fill();
        EXPECT_EQ(nuxsBuildSymblTableDV4D_16sc(which == 0 ? nullptr : vp.data(), which == 1 ? nullptr : sym.data(), 64, 0),
                  nuxStsNullPtrErr);
        EXPECT_TRUE(untouched()) << "BuildSymblTable, NULL argument " << which;
    }
    for (int which = 0; which < 5; ++which) {
        // A count of 0 is included because a NULL pointer must be reported even when there would
        // be no work to do.
        for (int numStates : {16, 32, 64, 0}) {
            fill();
            EXPECT_EQ(nuxsCalcStatesDV_16sc(which == 0 ? nullptr : pm.data(), which == 1 ? nullptr : next.data(),
                                            which == 2 ? nullptr : nm.data(), which == 3 ? nullptr : sym.data(),
                                            which == 4 ? nullptr : surv.data(), numStates, 3),
                      nuxStsNullPtrErr);
            EXPECT_TRUE(untouched()) << "CalcStates, NULL argument " << which << ", states " << numStates;
        }
    }
    for (int which = 0; which < 4; ++which) {
        fill();
        EXPECT_EQ(nuxsUpdatePathMetricsDV_16u(which == 0 ? nullptr : nm.data(), which == 1 ? nullptr : mn.data(),
                                              which == 2 ? nullptr : idx.data(), which == 3 ? nullptr : pm.data(), 64),
                  nuxStsNullPtrErr);
        EXPECT_TRUE(untouched()) << "UpdatePathMetrics, NULL argument " << which;
    }
    // State counts below 1: no work, status 0.
    fill();
    // The pointers are valid here, so the state count alone decides the result; INT_MIN is the
    // most negative count possible.
    for (int numStates : {0, -5, INT_MIN})
        EXPECT_EQ(nuxsCalcStatesDV_16sc(pm.data(), next.data(), nm.data(), sym.data(), surv.data(), numStates, 0),
                  nuxStsNoErr);
    EXPECT_TRUE(untouched());
}

}  // namespace
