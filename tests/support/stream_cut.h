// The check of every function that keeps state between calls (FIR, IIR and
// LMS filters, the wavelet transforms, generators): a stream cut into calls
// of random lengths gives the output of one call over the whole stream.
//
//   expectCutsMatchOneCall<Out>(name, input, fresh, call, cut)
//
//   fresh()                        a new state (a context, a delay line, a
//                                  struct of both): the one call and every
//                                  cutting start from one each
//   call(state, in, len, out)      runs one call on len inputs and returns
//                                  how many outputs it wrote (a status below
//                                  0 fails the test)
//
// Every call writes into a guarded buffer of cut.capacity(len) elements, so
// a call that writes past what it may is caught at the call that does it.
// The outputs are compared bit for bit unless a comparison is given
// (same(got, want) -> bool), for forms whose blocks may round differently
// from their element route by contract.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "support/buffer.h"
#include "support/sweep.h"

namespace nuxs::test {

struct StreamCut {
    int rounds = 6;         // different random cuttings
    int maxPiece = 40;      // the longest piece, beside a few longer ones
    int multiple = 1;       // every piece a multiple of this (decimating forms)
    bool emptyPieces = false;  // the form accepts calls of length 0
    std::function<std::size_t(int)> capacity = [](int len) { return std::size_t(len); };
    std::uint64_t seed = 0xC075;
};

// Piece lengths that sum to total: mostly short (the element route and the
// head and tail of blocks), some up to maxPiece, now and then one of several
// times maxPiece, each a multiple of cut.multiple.
inline std::vector<int> randomCuts(int total, const StreamCut& cut, Rng& rng) {
    const int m = std::max(1, cut.multiple);
    std::vector<int> pieces;
    for (int left = total; left > 0;) {
        const int kind = rng.uniformInt<int>(0, 9);
        int units = kind < 5   ? rng.uniformInt<int>(cut.emptyPieces ? 0 : 1, 3)
                    : kind < 9 ? rng.uniformInt<int>(1, std::max(1, cut.maxPiece / m))
                               : rng.uniformInt<int>(1, std::max(1, 4 * cut.maxPiece / m));
        const int len = std::min(left, units * m);
        pieces.push_back(len);
        left -= len;
    }
    return pieces;
}

template <class Out, class In, class Fresh, class Call, class Same>
void expectCutsMatchOneCall(const char* name, const std::vector<In>& input, Fresh&& fresh, Call&& call,
                            const StreamCut& cut, Same&& same) {
    SCOPED_TRACE(name);
    const int total = int(input.size());
    ASSERT_EQ(total % std::max(1, cut.multiple), 0) << "the input is no whole number of pieces";
    std::vector<Out> whole;
    {
        auto state = fresh();
        Buffer<In> in(input, 0);
        Buffer<Out> out(cut.capacity(total), 0);
        const int n = call(state, in.data(), total, out.data());
        ASSERT_TRUE(in.guardsIntact() && out.guardsIntact()) << "one call wrote outside its vectors";
        ASSERT_GE(n, 0) << "one call over " << total << " inputs returned " << n;
        ASSERT_LE(std::size_t(n), out.size());
        whole = out.vec();
        whole.resize(std::size_t(n));
    }
    Rng rng(cut.seed);
    for (int round = 0; round < cut.rounds; ++round) {
        const std::vector<int> pieces = randomCuts(total, cut, rng);
        auto state = fresh();
        std::vector<Out> got;
        std::size_t at = 0;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const int len = pieces[p];
            Buffer<In> in(input.data() + at, std::size_t(len), (p % 4) * sizeof(In));
            Buffer<Out> out(cut.capacity(len), ((p + 1) % 4) * sizeof(Out));
            out.fillPattern();
            const int n = call(state, in.data(), len, out.data());
            ASSERT_TRUE(in.guardsIntact() && out.guardsIntact())
                << "round " << round << ": piece " << p << " (" << len << " inputs) wrote outside its vectors";
            ASSERT_GE(n, 0) << "round " << round << ": piece " << p << " (" << len << " inputs at " << at
                            << ") returned " << n;
            ASSERT_LE(std::size_t(n), out.size());
            const std::vector<Out> o = out.vec();
            got.insert(got.end(), o.begin(), o.begin() + n);
            at += std::size_t(len);
        }
        ASSERT_EQ(got.size(), whole.size()) << "round " << round << ": the pieces gave another number of outputs";
        for (std::size_t i = 0; i < whole.size(); ++i) {
            ASSERT_TRUE(same(got[i], whole[i])) << "round " << round << ": output " << i << " differs from one call ("
                                                << pieces.size() << " pieces)";
        }
    }
}

template <class Out, class In, class Fresh, class Call>
void expectCutsMatchOneCall(const char* name, const std::vector<In>& input, Fresh&& fresh, Call&& call,
                            const StreamCut& cut = {}) {
    expectCutsMatchOneCall<Out>(name, input, fresh, call, cut, [](const Out& a, const Out& b) {
        return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(Out)) == 0;
    });
}

}  // namespace nuxs::test
