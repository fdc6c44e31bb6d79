// Floating-point add, subtract and multiply kernels: each is the shared loop
// of float_map.h with its element type's loop shape and one operation.
//
//   32f            blocks of 8 from 11 elements, head of 0-3
//   64f, 32fc      blocks of 4 from 5 elements, head of 0-1
//   MulC 32fc _I   blocks of 2 from 3 elements, head of 0-1
//   64fc           blocks of 2 (MulC _I: 1) from the start; an element is one register
#include "arith/kernels/float_arith.h"

#include "arith/kernels/float_map.h"

namespace {

using namespace nuxs::arith;

// An element type: K scalars of S, and its loop shape (the table above).
template <class Scalar, std::size_t Scalars, std::size_t Threshold, bool Head>
struct ElemOf {
    using S = Scalar;
    static constexpr std::size_t K = Scalars;
    static constexpr Shape shape{Threshold, Head};
};
template <class T> struct Elem;
template <> struct Elem<Nux32f> : ElemOf<float, 1, 11, true> {};
template <> struct Elem<Nux64f> : ElemOf<double, 1, 5, true> {};
template <> struct Elem<Nux32fc> : ElemOf<float, 2, 5, true> {};
template <> struct Elem<Nux64fc> : ElemOf<double, 2, 0, false> {};

// The operation of a family name for the element type.
template <class S, std::size_t K> using Add = AddOp<S, K>;
template <class S, std::size_t K> using Sub = SubOp<S, K>;
template <class S, std::size_t K> using Mul = std::conditional_t<K == 1, MulOp<S>, CMulOp<S>>;
template <class S, std::size_t K> using AddC = AddCOp<S, K>;
template <class S, std::size_t K> using SubC = SubCOp<S, K>;
template <class S, std::size_t K> using SubCRev = SubCRevOp<S, K>;
template <class S, std::size_t K> using MulC = std::conditional_t<K == 1, MulCOp<S>, CMulCOp<S>>;

template <class T> const typename Elem<T>::S* scalars(const T* p) { return reinterpret_cast<const typename Elem<T>::S*>(p); }
template <class T> typename Elem<T>::S* scalars(T* p) { return reinterpret_cast<typename Elem<T>::S*>(p); }

template <class T> auto re(T v) { if constexpr (Elem<T>::K == 1) return v; else return v.re; }
template <class T> auto im(T v) { if constexpr (Elem<T>::K == 1) return decltype(v)(0); else return v.im; }

template <template <class, std::size_t> class Op, class T>
void vv(const T* a, const T* b, T* d, int len) {
    using E = Elem<T>;
    map<typename E::S, E::K, 2>(E::shape, scalars(a), scalars(b), scalars(d), std::size_t(len),
                                Op<typename E::S, E::K>{});
}

template <template <class, std::size_t> class Op, std::size_t Vecs = 2, class T>
void vc(const T* a, T val, T* d, int len, Shape shape = Elem<T>::shape) {
    using E = Elem<T>;
    const Op<typename E::S, E::K> op(re(val), im(val));
    map<typename E::S, E::K, Vecs>(shape, scalars(a), nullptr, scalars(d), std::size_t(len), op);
}

}  // namespace

#define NUXS_DEFINE_VV(name, T, op) \
    void name(const T* pSrc1, const T* pSrc2, T* pDst, int len) { vv<op>(pSrc1, pSrc2, pDst, len); }
#define NUXS_DEFINE_VV_I(name, T, op) \
    void name(const T* pSrc, T* pSrcDst, int len) { vv<op>(pSrc, pSrcDst, pSrcDst, len); }
#define NUXS_DEFINE_VC(name, T, op) \
    void name(const T* pSrc, T val, T* pDst, int len) { vc<op>(pSrc, val, pDst, len); }

NUXS_FLOAT_VV_KERNELS(NUXS_DEFINE_VV)
NUXS_FLOAT_VV_I_KERNELS(NUXS_DEFINE_VV_I)
NUXS_FLOAT_VC_KERNELS(NUXS_DEFINE_VC)

// In place with a constant; the complex products in place take narrower blocks.
void ownsAddC_32f_I(Nux32f v, Nux32f* p, int len) { vc<AddC>(p, v, p, len); }
void ownsSubC_32f_I(Nux32f v, Nux32f* p, int len) { vc<SubC>(p, v, p, len); }
void ownsSubCRev_32f_I(Nux32f v, Nux32f* p, int len) { vc<SubCRev>(p, v, p, len); }
void ownsMulC_32f_I(Nux32f v, Nux32f* p, int len) {
    if (len > 0) vc<MulC>(p, v, p, len);
}
void ownsAddC_64f_I(Nux64f v, Nux64f* p, int len) { vc<AddC>(p, v, p, len); }
void ownsSubC_64f_I(Nux64f v, Nux64f* p, int len) { vc<SubC>(p, v, p, len); }
void ownsSubCRev_64f_I(Nux64f v, Nux64f* p, int len) { vc<SubCRev>(p, v, p, len); }
void ownsMulC_64f_I(Nux64f v, Nux64f* p, int len) {
    if (len > 0) vc<MulC>(p, v, p, len);
}
void ownsAddC_32fc_I(Nux32fc v, Nux32fc* p, int len) { vc<AddC>(p, v, p, len); }
void ownsSubC_32fc_I(Nux32fc v, Nux32fc* p, int len) { vc<SubC>(p, v, p, len); }
void ownsSubCRev_32fc_I(Nux32fc v, Nux32fc* p, int len) { vc<SubCRev>(p, v, p, len); }
void ownsMulC_32fc_I(Nux32fc v, Nux32fc* p, int len) { vc<MulC, 1>(p, v, p, len, Shape{3, true}); }
void ownsAddC_64fc_I(Nux64fc v, Nux64fc* p, int len) { vc<AddC>(p, v, p, len); }
void ownsSubC_64fc_I(Nux64fc v, Nux64fc* p, int len) { vc<SubC>(p, v, p, len); }
void ownsSubCRev_64fc_I(Nux64fc v, Nux64fc* p, int len) { vc<SubCRev>(p, v, p, len); }
void ownsMulC_64fc_I(Nux64fc v, Nux64fc* p, int len) { vc<MulC, 1>(p, v, p, len); }
