/*
 * nuxs - signal-processing primitives for x86 with SSE2/SSE3.
 *
 * One C interface (C99 and C++): plain functions over caller vectors, scalars and
 * records created by the library.  Every function that can fail returns a
 * NuxStatus: 0 is success, negative values are errors (nothing useful was done;
 * a failed argument check writes nothing), positive values are warnings (the
 * operation completed; see the status texts).
 *
 * Conventions shared by all families:
 *  - A vector is a pointer and a length `len` (signed 32-bit count of elements;
 *    complex elements count once).  A length below 1 is -6 (nuxStsSizeErr).
 *  - Pointers are checked first, in argument order (-8, nuxStsNullPtrErr), then
 *    lengths, then the family's own parameters; transform operations check the
 *    context and its id word (-17) before the data pointers.
 *  - `_I` forms work in place; a destination that coincides exactly with a
 *    source gives the in-place result; partial overlap is outside the contract
 *    unless a family says otherwise.
 *  - `_Sfs` forms multiply the exact integer result by 2^-scaleFactor, round
 *    (to nearest, ties to even, unless the family says otherwise) and saturate
 *    to the destination type.  No scale factor is an error.
 *  - Complex elements are stored real part first.
 *  - All memory the library allocates comes from nuxsMalloc_* / nuxsFree;
 *    blocks are aligned to 32 bytes.
 */
#ifndef NUXS_H
#define NUXS_H

#if defined(__GNUC__) || defined(__clang__)
#  define NUXS_API __attribute__((visibility("default")))
#else
#  define NUXS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ======================================================================== */
/* Element types                                                            */
/* ======================================================================== */

typedef unsigned char      Nux8u;
typedef signed char        Nux8s;
typedef unsigned short     Nux16u;
typedef short              Nux16s;
typedef unsigned int       Nux32u;
typedef int                Nux32s;
typedef float              Nux32f;
typedef long long          Nux64s;
typedef unsigned long long Nux64u;
typedef double             Nux64f;
/* IEEE 754 binary16, stored as its 16-bit pattern. */
typedef unsigned short     Nux16f;

typedef struct { Nux8s  re; Nux8s  im; } Nux8sc;
typedef struct { Nux16s re; Nux16s im; } Nux16sc;
typedef struct { Nux32s re; Nux32s im; } Nux32sc;
typedef struct { Nux64s re; Nux64s im; } Nux64sc;
typedef struct { Nux32f re; Nux32f im; } Nux32fc;
typedef struct { Nux64f re; Nux64f im; } Nux64fc;

/* ======================================================================== */
/* Status codes                                                             */
/* ======================================================================== */

typedef int NuxStatus;

enum {
    nuxStsNotSupportedModeErr = -9999,
    nuxStsCpuNotSupportedErr = -9998,
    nuxStsEphemeralKeyErr = -178,
    nuxStsMessageDigestErr = -177,
    nuxStsShareKeyErr = -176,
    nuxStsPublicKeyErr = -175,
    nuxStsPrivateKeyErr = -174,
    nuxStsPointOutOfECErr = -173,
    nuxStsECCInvalidFlagErr = -172,
    nuxStsMP3FrameHeaderErr = -171,
    nuxStsMP3SideInfoErr = -170,
    nuxStsBlockStepErr = -169,
    nuxStsMBStepErr = -168,
    nuxStsAacPrgNumErr = -167,
    nuxStsAacSectCbErr = -166,
    nuxStsAacSfValErr = -164,
    nuxStsAacCoefValErr = -163,
    nuxStsAacMaxSfbErr = -162,
    nuxStsAacPredSfbErr = -161,
    nuxStsAacPlsDataErr = -160,
    nuxStsAacGainCtrErr = -159,
    nuxStsAacSectErr = -158,
    nuxStsAacTnsNumFiltErr = -157,
    nuxStsAacTnsLenErr = -156,
    nuxStsAacTnsOrderErr = -155,
    nuxStsAacTnsCoefResErr = -154,
    nuxStsAacTnsCoefErr = -153,
    nuxStsAacTnsDirectErr = -152,
    nuxStsAacTnsProfileErr = -151,
    nuxStsAacErr = -150,
    nuxStsAacBitOffsetErr = -149,
    nuxStsAacAdtsSyncWordErr = -148,
    nuxStsAacSmplRateIdxErr = -147,
    nuxStsAacWinLenErr = -146,
    nuxStsAacWinGrpErr = -145,
    nuxStsAacWinSeqErr = -144,
    nuxStsAacComWinErr = -143,
    nuxStsAacStereoMaskErr = -142,
    nuxStsAacChanErr = -141,
    nuxStsAacMonoStereoErr = -140,
    nuxStsAacStereoLayerErr = -139,
    nuxStsAacMonoLayerErr = -138,
    nuxStsAacScalableErr = -137,
    nuxStsAacObjTypeErr = -136,
    nuxStsAacWinShapeErr = -135,
    nuxStsAacPcmModeErr = -134,
    nuxStsVLCUsrTblHeaderErr = -133,
    nuxStsVLCUsrTblUnsupportedFmtErr = -132,
    nuxStsVLCUsrTblEscAlgTypeErr = -131,
    nuxStsVLCUsrTblEscCodeLengthErr = -130,
    nuxStsVLCUsrTblCodeLengthErr = -129,
    nuxStsVLCInternalTblErr = -128,
    nuxStsVLCInputDataErr = -127,
    nuxStsVLCAACEscCodeLengthErr = -126,
    nuxStsNoiseRangeErr = -125,
    nuxStsUnderRunErr = -124,
    nuxStsPaddingErr = -123,
    nuxStsCFBSizeErr = -122,
    nuxStsPaddingSchemeErr = -121,
    nuxStsInvalidCryptoKeyErr = -120,
    nuxStsLengthErr = -119,
    nuxStsBadModulusErr = -118,
    nuxStsLPCCalcErr = -117,
    nuxStsRCCalcErr = -116,
    nuxStsIncorrectLSPErr = -115,
    nuxStsNoRootFoundErr = -114,
    nuxStsJPEG2KBadPassNumber = -113,
    nuxStsJPEG2KDamagedCodeBlock = -112,
    nuxStsH263CBPYCodeErr = -111,
    nuxStsH263MCBPCInterCodeErr = -110,
    nuxStsH263MCBPCIntraCodeErr = -109,
    nuxStsNotEvenStepErr = -108,
    nuxStsHistoNofLevelsErr = -107,
    nuxStsLUTNofLevelsErr = -106,
    nuxStsMP4BitOffsetErr = -105,
    nuxStsMP4QPErr = -104,
    nuxStsMP4BlockIdxErr = -103,
    nuxStsMP4BlockTypeErr = -102,
    nuxStsMP4MVCodeErr = -101,
    nuxStsMP4VLCCodeErr = -100,
    nuxStsMP4DCCodeErr = -99,
    nuxStsMP4FcodeErr = -98,
    nuxStsMP4AlignErr = -97,
    nuxStsMP4TempDiffErr = -96,
    nuxStsMP4BlockSizeErr = -95,
    nuxStsMP4ZeroBABErr = -94,
    nuxStsMP4PredDirErr = -93,
    nuxStsMP4BitsPerPixelErr = -92,
    nuxStsMP4VideoCompModeErr = -91,
    nuxStsMP4LinearModeErr = -90,
    nuxStsH263PredModeErr = -83,
    nuxStsH263BlockStepErr = -82,
    nuxStsH263MBStepErr = -81,
    nuxStsH263FrameWidthErr = -80,
    nuxStsH263FrameHeightErr = -79,
    nuxStsH263ExpandPelsErr = -78,
    nuxStsH263PlaneStepErr = -77,
    nuxStsH263QuantErr = -76,
    nuxStsH263MVCodeErr = -75,
    nuxStsH263VLCCodeErr = -74,
    nuxStsH263DCCodeErr = -73,
    nuxStsH263ZigzagLenErr = -72,
    nuxStsFBankFreqErr = -71,
    nuxStsFBankFlagErr = -70,
    nuxStsFBankErr = -69,
    nuxStsNegOccErr = -67,
    nuxStsCdbkFlagErr = -66,
    nuxStsSVDCnvgErr = -65,
    nuxStsJPEGHuffTableErr = -64,
    nuxStsJPEGDCTRangeErr = -63,
    nuxStsJPEGOutOfBufErr = -62,
    nuxStsDrawTextErr = -61,
    nuxStsChannelOrderErr = -60,
    nuxStsZeroMaskValuesErr = -59,
    nuxStsQuadErr = -58,
    nuxStsRectErr = -57,
    nuxStsCoeffErr = -56,
    nuxStsNoiseValErr = -55,
    nuxStsDitherLevelsErr = -54,
    nuxStsNumChannelsErr = -53,
    nuxStsCOIErr = -52,
    nuxStsDivisorErr = -51,
    nuxStsAlphaTypeErr = -50,
    nuxStsGammaRangeErr = -49,
    nuxStsGrayCoefSumErr = -48,
    nuxStsChannelErr = -47,
    nuxStsToneMagnErr = -46,
    nuxStsToneFreqErr = -45,
    nuxStsTonePhaseErr = -44,
    nuxStsTrnglMagnErr = -43,
    nuxStsTrnglFreqErr = -42,
    nuxStsTrnglPhaseErr = -41,
    nuxStsTrnglAsymErr = -40,
    nuxStsHugeWinErr = -39,
    nuxStsJaehneErr = -38,
    nuxStsStrideErr = -37,
    nuxStsEpsValErr = -36,
    nuxStsWtOffsetErr = -35,
    nuxStsAnchorErr = -34,
    nuxStsMaskSizeErr = -33,
    nuxStsShiftErr = -32,
    nuxStsSampleFactorErr = -31,
    nuxStsSamplePhaseErr = -30,
    nuxStsFIRMRFactorErr = -29,
    nuxStsFIRMRPhaseErr = -28,
    nuxStsRelFreqErr = -27,
    nuxStsFIRLenErr = -26,
    nuxStsIIROrderErr = -25,
    nuxStsDlyLineIndexErr = -24,
    nuxStsResizeFactorErr = -23,
    nuxStsInterpolationErr = -22,
    nuxStsMirrorFlipErr = -21,
    nuxStsMoment00ZeroErr = -20,
    nuxStsThreshNegLevelErr = -19,
    nuxStsThresholdErr = -18,
    nuxStsContextMatchErr = -17,
    nuxStsFftFlagErr = -16,
    nuxStsFftOrderErr = -15,
    nuxStsStepErr = -14,
    nuxStsScaleRangeErr = -13,
    nuxStsDataTypeErr = -12,
    nuxStsOutOfRangeErr = -11,
    nuxStsDivByZeroErr = -10,
    nuxStsMemAllocErr = -9,
    nuxStsNullPtrErr = -8,
    nuxStsRangeErr = -7,
    nuxStsSizeErr = -6,
    nuxStsBadArgErr = -5,
    nuxStsNoMemErr = -4,
    nuxStsErr = -2,
    nuxStsNoErr = 0,
    nuxStsNoOperation = 1,
    nuxStsMisalignedBuf = 2,
    nuxStsSqrtNegArg = 3,
    nuxStsInvZero = 4,
    nuxStsEvenMedianMaskSize = 5,
    nuxStsDivByZero = 6,
    nuxStsLnZeroArg = 7,
    nuxStsLnNegArg = 8,
    nuxStsNanArg = 9,
    nuxStsJPEGMarker = 10,
    nuxStsResFloor = 11,
    nuxStsOverflow = 12,
    nuxStsLSFLow = 13,
    nuxStsLSFHigh = 14,
    nuxStsLSFLowAndHigh = 15,
    nuxStsZeroOcc = 16,
    nuxStsUnderflow = 17,
    nuxStsSingularity = 18,
    nuxStsDomain = 19,
    nuxStsNonQuelCpu = 20,
    nuxStsCpuMismatch = 21,
    nuxStsNoNuxFunctionFound = 22,
    nuxStsDllNotFoundBestUsed = 23,
    nuxStsNoOperationInDll = 24,
    nuxStsInsufficientEntropy = 25,
    nuxStsOvermuchStrings = 26,
    nuxStsOverlongString = 27,
    nuxStsAffineQuadChanged = 28,
    nuxStsOk = 0
};

/* Processor codes returned by nuxGetCpuType. */
typedef enum {
    nuxCpuUnknown       = 0,
    nuxCpuFam5          = 1,  /* family 5 */
    nuxCpuFam5MMX       = 2,  /* family 5 with MMX */
    nuxCpuFam6          = 3,  /* family 6 */
    nuxCpuFam6MMX       = 4,  /* family 6 with MMX */
    nuxCpuFam6SSE       = 5,  /* family 6 with SSE */
    nuxCpuFam15SSE2     = 6,  /* family 15 with SSE2 */
    nuxCpuFam15SSE2HT   = 7,  /* family 15 with SSE2 and multi-threading */
    nuxCpuFam15SSE3     = 8,  /* family 15 with SSE2 and SSE3 */
    nuxCpuFam6SSE2      = 9,  /* family 6 with SSE2 */
    nuxCpuFam7          = 16, /* family 7 */
    nuxCpuFam15NoSSE2   = 17  /* family 15 without SSE2 */
} NuxCpuType;

/* The version record returned by nuxsGetLibVersion. */
typedef struct {
    int         major;       /* 4 */
    int         minor;       /* 0 */
    int         majorBuild;  /* 19 */
    int         build;       /* 77 */
    char        targetCpu[4];
    const char* Name;
    const char* Version;
    const char* BuildDate;
} NuxLibraryVersion;

/* ======================================================================== */
/* 1. Library frame                                                         */
/* ======================================================================== */

/* Text of a status code; "Unknown Status Code" for values without an entry.
 * Never NULL; the text belongs to the library. */
NUXS_API const char* nuxGetStatusString(NuxStatus status);

/* Processor classification by vendor, family and features (0: unknown). */
NUXS_API int nuxGetCpuType(void);
/* The time-stamp counter (not serialised). */
NUXS_API Nux64u nuxGetCpuClocks(void);
/* Accepted for compatibility: they change nothing and return -9998. */
NUXS_API NuxStatus nuxSetFlushToZero(int value, Nux32u mask);
NUXS_API NuxStatus nuxSetDenormAreZeros(int value);

/* Constant version record; the same pointer on every call. */
NUXS_API const NuxLibraryVersion* nuxsGetLibVersion(void);

/* Allocator: blocks aligned to 32 bytes with room for len elements; NULL for
 * len < 1, for a byte count that does not fit, or when no memory is left.
 * nuxsFree accepts NULL and any block from nuxsMalloc_*. */
NUXS_API Nux8u*   nuxsMalloc_8u(int len);
NUXS_API Nux8s*   nuxsMalloc_8s(int len);
NUXS_API Nux16u*  nuxsMalloc_16u(int len);
NUXS_API Nux16s*  nuxsMalloc_16s(int len);
NUXS_API Nux8sc*  nuxsMalloc_8sc(int len);
NUXS_API Nux32u*  nuxsMalloc_32u(int len);
NUXS_API Nux32s*  nuxsMalloc_32s(int len);
NUXS_API Nux32f*  nuxsMalloc_32f(int len);
NUXS_API Nux16sc* nuxsMalloc_16sc(int len);
NUXS_API Nux64s*  nuxsMalloc_64s(int len);
NUXS_API Nux64f*  nuxsMalloc_64f(int len);
NUXS_API Nux32sc* nuxsMalloc_32sc(int len);
NUXS_API Nux32fc* nuxsMalloc_32fc(int len);
NUXS_API Nux64sc* nuxsMalloc_64sc(int len);
NUXS_API Nux64fc* nuxsMalloc_64fc(int len);
NUXS_API void     nuxsFree(void* ptr);

/* Copy (no overlap, except that a destination below an overlapping source is
 * copied correctly), Move (any overlap), Set (bit pattern of val), Zero.
 * -8 for a NULL pointer, then -6 for len < 1. */
NUXS_API NuxStatus nuxsCopy_8u(const Nux8u* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsCopy_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsCopy_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsCopy_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsCopy_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsCopy_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsCopy_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);

NUXS_API NuxStatus nuxsMove_8u(const Nux8u* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsMove_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsMove_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMove_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsMove_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsMove_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsMove_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);

NUXS_API NuxStatus nuxsZero_8u(Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsZero_16s(Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsZero_32f(Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsZero_16sc(Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsZero_64f(Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsZero_32fc(Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsZero_64fc(Nux64fc* pDst, int len);

NUXS_API NuxStatus nuxsSet_8u(Nux8u val, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsSet_16s(Nux16s val, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsSet_32s(Nux32s val, Nux32s* pDst, int len);
NUXS_API NuxStatus nuxsSet_32f(Nux32f val, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsSet_16sc(Nux16sc val, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsSet_64s(Nux64s val, Nux64s* pDst, int len);
NUXS_API NuxStatus nuxsSet_64f(Nux64f val, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsSet_32fc(Nux32fc val, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsSet_32sc(Nux32sc val, Nux32sc* pDst, int len);
NUXS_API NuxStatus nuxsSet_64sc(Nux64sc val, Nux64sc* pDst, int len);
NUXS_API NuxStatus nuxsSet_64fc(Nux64fc val, Nux64fc* pDst, int len);

/* ======================================================================== */
/* 2. Vector arithmetic                                                     */
/* ======================================================================== */

/* ---- Integer add, subtract and multiply with scale factors ---- */

/* Shared by every function below.
 *  - Statuses: -8 for a NULL pointer (every pointer, in argument order), then
 *    -6 for len < 1, otherwise 0.  A failed check writes nothing; no warnings,
 *    saturation is silent, every scaleFactor (INT_MIN and INT_MAX included)
 *    is valid.
 *  - Result: the exact integer result times 2^-scaleFactor, rounded to
 *    nearest with ties to even, saturated to the destination type; complex
 *    results per part.  The one exception is Mul_32s_Sfs / Mul_32s_ISfs
 *    (see there).
 *  - Operand order: Sub gives pSrc2 - pSrc1 (in place pSrcDst - pSrc), SubC
 *    element - val, SubCRev val - element.
 *  - _I / _ISfs forms work in place; an out-of-place call whose destination
 *    is exactly one of its sources gives the in-place result; partially
 *    overlapping vectors are outside the contract.  No alignment needed.
 *  - Complex constants are passed by value, real part first. */

/* 8u add and subtract.  Negative differences give 0 at every scale factor.
 * Add_8u16u stores the exact sum (0..510); Add_16u saturates to 65535. */
NUXS_API NuxStatus nuxsAdd_8u_Sfs(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAdd_8u_ISfs(const Nux8u* pSrc, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_8u_Sfs(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_8u_ISfs(Nux8u val, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_8u_Sfs(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_8u_ISfs(const Nux8u* pSrc, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_8u_Sfs(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_8u_ISfs(Nux8u val, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_8u_Sfs(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_8u_ISfs(Nux8u val, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAdd_8u16u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsAdd_16u(const Nux16u* pSrc1, const Nux16u* pSrc2, Nux16u* pDst, int len);

/* 16s and 16sc add and subtract, of two vectors or with a constant.  Forms
 * without scaleFactor are scaleFactor 0.  The two-vector 16sc forms check len
 * first (-6), then run the 16s form over 2 * len values, so a len of 2^30 or
 * more returns -6 (or -8 for a NULL pointer).  The constant 16sc forms check
 * pointers first and count complex elements. */
NUXS_API NuxStatus nuxsAdd_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsAdd_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAdd_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsAdd_16s_ISfs(const Nux16s* pSrc, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAdd_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len,
                                    int scaleFactor);
NUXS_API NuxStatus nuxsAdd_16sc_ISfs(const Nux16sc* pSrc, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsSub_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsSub_16s_ISfs(const Nux16s* pSrc, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len,
                                    int scaleFactor);
NUXS_API NuxStatus nuxsSub_16sc_ISfs(const Nux16sc* pSrc, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_16s_I(Nux16s val, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddC_16s_ISfs(Nux16s val, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_16s_Sfs(const Nux16s* pSrc, Nux16s val, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_16sc_ISfs(Nux16sc val, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc val, Nux16sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_16s_I(Nux16s val, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubC_16s_ISfs(Nux16s val, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_16s_Sfs(const Nux16s* pSrc, Nux16s val, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_16sc_ISfs(Nux16sc val, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc val, Nux16sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_16s_ISfs(Nux16s val, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_16s_Sfs(const Nux16s* pSrc, Nux16s val, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_16sc_ISfs(Nux16sc val, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_16sc_Sfs(const Nux16sc* pSrc, Nux16sc val, Nux16sc* pDst, int len, int scaleFactor);

/* 32s and 32sc add and subtract, of two vectors or with a constant; the exact
 * 33-bit result is scaled.  The two-vector 32sc forms check len first (-6),
 * then run the 32s form over 2 * len values, so a len of 2^30 or more returns
 * -6 (or -8 for a NULL pointer) on both targets.  Add_32u saturates to
 * 2^32 - 1. */
NUXS_API NuxStatus nuxsAdd_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAdd_32s_ISfs(const Nux32s* pSrc, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAdd_32sc_Sfs(const Nux32sc* pSrc1, const Nux32sc* pSrc2, Nux32sc* pDst, int len,
                                    int scaleFactor);
NUXS_API NuxStatus nuxsAdd_32sc_ISfs(const Nux32sc* pSrc, Nux32sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_32s_ISfs(const Nux32s* pSrc, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSub_32sc_Sfs(const Nux32sc* pSrc1, const Nux32sc* pSrc2, Nux32sc* pDst, int len,
                                    int scaleFactor);
NUXS_API NuxStatus nuxsSub_32sc_ISfs(const Nux32sc* pSrc, Nux32sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAdd_32u(const Nux32u* pSrc1, const Nux32u* pSrc2, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsAddC_32s_Sfs(const Nux32s* pSrc, Nux32s val, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_32s_ISfs(Nux32s val, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_32sc_Sfs(const Nux32sc* pSrc, Nux32sc val, Nux32sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddC_32sc_ISfs(Nux32sc val, Nux32sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_32s_Sfs(const Nux32s* pSrc, Nux32s val, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_32s_ISfs(Nux32s val, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_32sc_Sfs(const Nux32sc* pSrc, Nux32sc val, Nux32sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubC_32sc_ISfs(Nux32sc val, Nux32sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_32s_Sfs(const Nux32s* pSrc, Nux32s val, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_32s_ISfs(Nux32s val, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_32sc_Sfs(const Nux32sc* pSrc, Nux32sc val, Nux32sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSubCRev_32sc_ISfs(Nux32sc val, Nux32sc* pSrcDst, int len, int scaleFactor);

/* 8u and 16s multiplication.  Mul_8u16u stores the exact product (0..65025).
 * Forms without scaleFactor are scaleFactor 0. */
NUXS_API NuxStatus nuxsMul_8u_Sfs(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMul_8u_ISfs(const Nux8u* pSrc, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_8u_Sfs(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_8u_ISfs(Nux8u val, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMul_8u16u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsMul_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMul_16s_ISfs(const Nux16s* pSrc, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_16s_Sfs(const Nux16s* pSrc, Nux16s val, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_16s_ISfs(Nux16s val, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMul_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsMul_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulC_16s_I(Nux16s val, Nux16s* pSrcDst, int len);

/* 16sc multiplication: (a.re*b.re - a.im*b.im, a.re*b.im + a.im*b.re) per
 * part.  The one part that exceeds 32 bits (2^31, from four components of
 * -32768) is held as 2^31 - 1, which gives the same result at every scale
 * factor. */
NUXS_API NuxStatus nuxsMul_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len,
                                    int scaleFactor);
NUXS_API NuxStatus nuxsMul_16sc_ISfs(const Nux16sc* pSrc, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc val, Nux16sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_16sc_ISfs(Nux16sc val, Nux16sc* pSrcDst, int len, int scaleFactor);

/* 32s, 32sc and 32s-by-32sc multiplication from exact 64-bit products (the
 * complex part 2^63 is held as 2^63 - 1, same results).  Exception:
 * Mul_32s_Sfs and Mul_32s_ISfs compute in double precision: the product is
 * rounded to 53 bits first, so for |product| > 2^53 at scaleFactor 23 and
 * above a result can differ by one from the exact rule (a scaled value
 * within 2^-23 of a half-way point); they run under round-to-nearest and
 * give the caller's MXCSR rounding field back (flags raised stay raised). */
NUXS_API NuxStatus nuxsMul_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMul_32s_ISfs(const Nux32s* pSrc, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_32s_Sfs(const Nux32s* pSrc, Nux32s val, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_32s_ISfs(Nux32s val, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMul_32sc_Sfs(const Nux32sc* pSrc1, const Nux32sc* pSrc2, Nux32sc* pDst, int len,
                                    int scaleFactor);
NUXS_API NuxStatus nuxsMul_32sc_ISfs(const Nux32sc* pSrc, Nux32sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_32sc_Sfs(const Nux32sc* pSrc, Nux32sc val, Nux32sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulC_32sc_ISfs(Nux32sc val, Nux32sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMul_32s32sc_Sfs(const Nux32s* pSrc1, const Nux32sc* pSrc2, Nux32sc* pDst, int len,
                                       int scaleFactor);
NUXS_API NuxStatus nuxsMul_32s32sc_ISfs(const Nux32s* pSrc, Nux32sc* pSrcDst, int len, int scaleFactor);

/* Widening multiplication: 16s x 16s into 32s, 16u x 16s into 16s. */
NUXS_API NuxStatus nuxsMul_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pDst, int len,
                                      int scaleFactor);
NUXS_API NuxStatus nuxsMul_16u16s_Sfs(const Nux16u* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len,
                                      int scaleFactor);

/* end: integer add, subtract and multiply */

/* ---- Floating-point add, subtract, multiply, mixed types ---- */
/* Element-wise add, subtract and multiply of 32f, 32fc, 64f and 64fc vectors.
 *  Op_T(pSrc1, pSrc2, pDst, len)   Add: src1 + src2; Sub: src2 - src1 (the first
 *                                  source is subtracted); Mul: src1 * src2
 *  Op_T_I(pSrc, pSrcDst, len)      srcDst = srcDst op src (Sub: srcDst - src)
 *  OpC_T(pSrc, val, pDst, len)     element op val (SubC: element - val)
 *  OpC_T_I(val, pSrcDst, len)
 *  SubCRev_T(pSrc, val, pDst, len), SubCRev_T_I(val, pSrcDst, len): val - element
 * Each result is one IEEE operation in the element precision, rounded by the
 * caller's rounding mode.  The complex product (a, b)(c, d) is
 * (fl(fl(ac) - fl(bd)), fl(fl(bc) + fl(ad))): every product rounded, no fused
 * multiply-add, the same bits on every length and alignment.
 * Statuses: -8 for a NULL pointer, then -6 for len < 1.  The complex vector
 * Add and Sub forms test len first (-6) and then run the real form over
 * 2*len values (so len >= 2^30 is -6 after the pointer checks).
 * Short cuts (IEEE equality: -0 equals 0, NaN equals nothing; 1 is tested
 * before 0): AddC/SubC of real 0 copy the source (in place: nothing is read
 * or written); MulC of real 1 copies (in place: untouched), MulC of real 0
 * writes +0.0 everywhere, whatever the source holds.  Complex constants and
 * SubCRev have no short cuts. */
NUXS_API NuxStatus nuxsAdd_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsAdd_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsAdd_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsAdd_32fc_I(const Nux32fc* pSrc, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsAdd_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsAdd_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsAdd_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsAdd_64fc_I(const Nux64fc* pSrc, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSub_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsSub_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSub_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsSub_32fc_I(const Nux32fc* pSrc, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSub_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsSub_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSub_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsSub_64fc_I(const Nux64fc* pSrc, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsMul_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMul_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMul_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsMul_32fc_I(const Nux32fc* pSrc, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsMul_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsMul_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMul_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsMul_64fc_I(const Nux64fc* pSrc, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddC_32f(const Nux32f* pSrc, Nux32f val, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsAddC_32f_I(Nux32f val, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddC_32fc(const Nux32fc* pSrc, Nux32fc val, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsAddC_32fc_I(Nux32fc val, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddC_64f(const Nux64f* pSrc, Nux64f val, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsAddC_64f_I(Nux64f val, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddC_64fc(const Nux64fc* pSrc, Nux64fc val, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsAddC_64fc_I(Nux64fc val, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubC_32f(const Nux32f* pSrc, Nux32f val, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsSubC_32f_I(Nux32f val, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubC_32fc(const Nux32fc* pSrc, Nux32fc val, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsSubC_32fc_I(Nux32fc val, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubC_64f(const Nux64f* pSrc, Nux64f val, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsSubC_64f_I(Nux64f val, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubC_64fc(const Nux64fc* pSrc, Nux64fc val, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsSubC_64fc_I(Nux64fc val, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubCRev_32f(const Nux32f* pSrc, Nux32f val, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsSubCRev_32f_I(Nux32f val, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubCRev_32fc(const Nux32fc* pSrc, Nux32fc val, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsSubCRev_32fc_I(Nux32fc val, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubCRev_64f(const Nux64f* pSrc, Nux64f val, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsSubCRev_64f_I(Nux64f val, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSubCRev_64fc(const Nux64fc* pSrc, Nux64fc val, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsSubCRev_64fc_I(Nux64fc val, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulC_32f(const Nux32f* pSrc, Nux32f val, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMulC_32f_I(Nux32f val, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulC_32fc(const Nux32fc* pSrc, Nux32fc val, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsMulC_32fc_I(Nux32fc val, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulC_64f(const Nux64f* pSrc, Nux64f val, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsMulC_64f_I(Nux64f val, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulC_64fc(const Nux64fc* pSrc, Nux64fc val, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsMulC_64fc_I(Nux64fc val, Nux64fc* pSrcDst, int len);

/* Mixed 16s and 32f types.
 *  Add/Sub/Mul_16s32f(pSrc1, pSrc2, pDst, len): src1 + src2, src2 - src1 and
 *    src1 * src2 formed exactly in 32-bit integers, then converted to 32f in
 *    the caller's rounding mode (products above 2^24 may round).
 *  MulC_Low_32f16s(pSrc, val, pDst, len): fl(src * val) converted to an
 *    integer in the caller's rounding mode and saturated to 16 bits by sign;
 *    a NaN product gives 32767.
 *  MulC_32f16s_Sfs(pSrc, val, pDst, len, scaleFactor): fl(src * val') with
 *    val' = fl(val * 2^-sf) (sf clamped to [-127, 126]; val' = val for sf 0),
 *    clamped to [-32768, 32767] (NaN: 32767) and rounded to nearest even; the
 *    rounding field is set to nearest for the call and given back afterwards,
 *    keeping the exception flags raised meanwhile.
 * Statuses: -8 for a NULL pointer, then -6 for len < 1. */
NUXS_API NuxStatus nuxsAdd_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsSub_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMul_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMulC_Low_32f16s(const Nux32f* pSrc, Nux32f val, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsMulC_32f16s_Sfs(const Nux32f* pSrc, Nux32f val, Nux16s* pDst, int len, int scaleFactor);
/* end: floating-point add, subtract, multiply */

/* ---- Division, spectrum products ---- */
/* Division of 32f, 64f, 32fc and 64fc vectors.
 *  Div_T(pSrc1, pSrc2, pDst, len): pSrc2 / pSrc1 (the first source is the
 *    divisor); Div_T_I(pSrc, pSrcDst, len): srcDst / src.
 *  DivC_T(pSrc, val, pDst, len), DivC_T_I(val, pSrcDst, len): element / val.
 *    Real forms multiply by fl(1/val) through MulC (its short cuts included),
 *    so the results are x * fl(1/val).
 *  DivCRev_32f(pSrc, val, pDst, len), DivCRev_32f_I(val, pSrcDst, len):
 *    val / element; val equal to 0 writes +0.0 everywhere (through Zero:
 *    only the destination and len are checked, no warning).
 * A zero divisor (+0 or -0; complex: both parts) is no error: the element
 * gets +Inf for a positive dividend, -Inf for a negative one and the default
 * NaN (0xFFC00000 / 0xFFF8000000000000) for a zero or NaN dividend (complex:
 * part by part), and the call returns the warning 6.  A NaN divisor gives NaN
 * without a warning.
 * Routes: 64f results are IEEE quotients on every route.  From 32 elements
 * (16 for DivCRev) the 32f and 32fc forms divide whole blocks through the
 * 12-bit reciprocal estimate and one Newton step (a few ulps from the
 * correctly rounded quotient); shorter vectors, the elements left over by the
 * blocks and blocks that hold a divisor the estimate cannot serve (zero,
 * subnormal, infinite, NaN, or so large that its reciprocal nears the
 * subnormal range; complex: a squared magnitude of that kind) are divided
 * exactly.  The complex element routes work in double precision.  Complex
 * quotients that are ordinary numbers come out as such also where |divisor|^2
 * or a product of the numerators would leave the normal range of the
 * precision at hand (overflow, or underflow to a subnormal or zero): on every
 * route, in place or not, such an element alone is divided by a route that
 * scales divisor and dividend by powers of two (its neighbours keep the bits
 * of their route).  An infinite divisor part with a finite dividend gives
 * signed zeros.
 * Which elements take a block route can depend on the addresses: Div_32fc,
 * Div_64fc and DivC_32fc divide the elements before a 32-byte boundary that
 * all their vectors share by the element route, DivCRev_32f those before a
 * shared 16-byte boundary, so the last bits of their results (never more
 * than the accuracy stated above) may differ with the addresses of the same
 * data.  Div_32f, Div_64f and DivC_64fc give the same bits at every address.
 * Statuses: DivC real: val equal to 0 is -10 before any other check; DivC
 * complex: -8, -6, then -10 for val (0, 0); the others: -8 for a NULL
 * pointer, then -6 for len < 1; 6 as described. */
NUXS_API NuxStatus nuxsDiv_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsDiv_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsDiv_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsDiv_32fc_I(const Nux32fc* pSrc, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsDiv_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsDiv_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsDiv_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsDiv_64fc_I(const Nux64fc* pSrc, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsDivC_32f(const Nux32f* pSrc, Nux32f val, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsDivC_32f_I(Nux32f val, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsDivC_32fc(const Nux32fc* pSrc, Nux32fc val, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsDivC_32fc_I(Nux32fc val, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsDivC_64f(const Nux64f* pSrc, Nux64f val, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsDivC_64f_I(Nux64f val, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsDivC_64fc(const Nux64fc* pSrc, Nux64fc val, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsDivC_64fc_I(Nux64fc val, Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsDivCRev_32f(const Nux32f* pSrc, Nux32f val, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsDivCRev_32f_I(Nux32f val, Nux32f* pSrcDst, int len);

/* Products of real-signal spectra in the Pack and Perm layouts (len = the
 * signal length N, at least 1).  Real terms: element 0 (DC) and, for even len,
 * the Nyquist term (Pack: element len-1; Perm: element 1).  Complex pairs:
 * Pack (2k-1, 2k); Perm, even len: (2k, 2k+1); Perm, odd len: as Pack.
 *  MulPack/MulPerm_T(pSrc1, pSrc2, pDst, len): dst = src1 * src2;
 *  MulPack/MulPerm_T_I(pSrc, pSrcDst, len): srcDst = src * srcDst;
 *  MulPackConj_T_I(pSrc, pSrcDst, len): srcDst = src * conj(srcDst), Pack.
 * 32f and 64f pairs are complex products with every product rounded and no
 * fused multiply-add.  16s forms take the exact integer products (a pair's
 * imaginary part reaches 2^31), multiply by 2^-scaleFactor rounding toward
 * minus infinity (an arithmetic shift; exact for a negative scale factor) and
 * saturate to 16 bits; any scale factor is valid.
 * Statuses: -8 for a NULL pointer, then -6 for len < 1. */
NUXS_API NuxStatus nuxsMulPack_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMulPack_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulPack_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsMulPack_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulPack_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulPack_16s_ISfs(const Nux16s* pSrc, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulPerm_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMulPerm_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulPerm_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsMulPerm_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulPerm_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulPerm_16s_ISfs(const Nux16s* pSrc, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMulPackConj_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMulPackConj_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len);
/* end: division, spectrum products */

/* ---- Integer division, AddProduct, Abs, Sqr, Normalize, bitwise, shifts ---- */
/* Integer division.  Div: the first source is the divisor, pDst = pSrc2 /
 * pSrc1 (in place pSrcDst = pSrcDst / pSrc); DivC: element / val; DivCRev:
 * val / element.  The quotient times 2^-scaleFactor is rounded to nearest
 * and saturated (-32768 / -1 gives 32767).  Short vectors, heads and tails
 * round ties to even; from 32 elements (12 for 32s) on, aligned blocks round
 * in the caller's rounding mode, and the 16s, 16sc and 16u blocks use the
 * processor's reciprocal estimate (results within one unit near half-way
 * points).  8u Div multiplies by six-decimal reciprocals (255 / 6 gives 43).
 * A zero divisor element gives the bound by the dividend's sign (0 for a zero
 * dividend; 8u: 255 or 0; DivCRev_16u: 65535) and the warning 6.
 * -8 for a NULL pointer, -6 for len < 1, then -10 for a zero DivC constant
 * (both parts for 16sc).  DivCRev_16u with val 0 checks only pDst and len and
 * writes zeros. */
NUXS_API NuxStatus nuxsDiv_8u_Sfs(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDiv_8u_ISfs(const Nux8u* pSrc, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDiv_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDiv_16s_ISfs(const Nux16s* pSrc, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDiv_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDiv_16sc_ISfs(const Nux16sc* pSrc, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDiv_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDiv_32s_ISfs(const Nux32s* pSrc, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDivC_8u_Sfs(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDivC_8u_ISfs(Nux8u val, Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDivC_16s_Sfs(const Nux16s* pSrc, Nux16s val, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDivC_16s_ISfs(Nux16s val, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDivC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc val, Nux16sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDivC_16sc_ISfs(Nux16sc val, Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsDivCRev_16u(const Nux16u* pSrc, Nux16u val, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsDivCRev_16u_I(Nux16u val, Nux16u* pSrcDst, int len);

/* AddProduct: pSrcDst[i] = pSrcDst[i] + pSrc1[i] * pSrc2[i].  The integer
 * forms scale the exact new sum by 2^-scaleFactor (ties to even) and
 * saturate to the accumulator type; 32s computes the sum in double precision
 * (exact while |product| < 2^52) and rounds to nearest whatever the caller's
 * mode.  The accumulator is cleared for scale factors above 30 (16s, 16s32s)
 * or 62 (32s).  Floats: each product and sum rounded, no fused multiply-add;
 * complex forms add the accumulator to the first partial products
 * ((a.re*b.re + d.re) - a.im*b.im, (a.im*b.re + d.im) + a.re*b.im), except in
 * the 32fc four-element steps whose sources are not both 16-byte aligned,
 * which add it to the rounded complex product.
 * -8 for a NULL pointer, then -6 for len < 1. */
NUXS_API NuxStatus nuxsAddProduct_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddProduct_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddProduct_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsAddProduct_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddProduct_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddProduct_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsAddProduct_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pSrcDst, int len);

/* Abs: |x| per element.  16s and 32s saturate the most negative value
 * (-32768 gives 32767, -2^31 gives 2^31 - 1); 32f and 64f clear the sign bit
 * only (-0 gives +0, NaN payloads kept, no floating-point flag raised).
 * Sqr: x * x per element in the element precision; a complex square is
 * (re*re - im*im, re*im + re*im), every operation rounded.  The _Sfs forms
 * scale the exact square by 2^-scaleFactor, round to nearest (ties to even)
 * and saturate; any scale factor is accepted.
 * -8 for a NULL pointer, then -6 for len < 1; _I forms work in place. */
NUXS_API NuxStatus nuxsAbs_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsAbs_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsAbs_32s(const Nux32s* pSrc, Nux32s* pDst, int len);
NUXS_API NuxStatus nuxsAbs_32s_I(Nux32s* pSrcDst, int len);
NUXS_API NuxStatus nuxsAbs_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsAbs_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsAbs_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsAbs_64f_I(Nux64f* pSrcDst, int len);

NUXS_API NuxStatus nuxsSqr_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsSqr_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSqr_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsSqr_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSqr_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsSqr_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSqr_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsSqr_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSqr_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqr_16s_ISfs(Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqr_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqr_16sc_ISfs(Nux16sc* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqr_8u_Sfs(const Nux8u* pSrc, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqr_8u_ISfs(Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqr_16u_Sfs(const Nux16u* pSrc, Nux16u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqr_16u_ISfs(Nux16u* pSrcDst, int len, int scaleFactor);
/* Normalize: pDst[i] = (pSrc[i] - vSub) / vDiv, computed as a product with
 * the reciprocal of vDiv (no division per element); complex forms divide both
 * parts by the real vDiv.  16s and 16sc: the difference (exact) times
 * fl(1/vDiv) times 2^-scaleFactor in single precision, converted in the
 * caller's rounding mode and saturated; scale factors above 126 give 0, below
 * -127 saturate every nonzero quotient by its sign.  32f: blocks of 8 in
 * single precision, the last len % 8 elements in double precision (they may
 * differ in the last bit).  No in-place forms.
 * -8 for a NULL pointer, -6 for len < 1, then -10 for vDiv 0 (integer forms)
 * or |vDiv| below the smallest normal value or NaN (float forms). */
NUXS_API NuxStatus nuxsNormalize_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s vSub, int vDiv, int scaleFactor);
NUXS_API NuxStatus nuxsNormalize_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16sc vSub, int vDiv, int scaleFactor);
NUXS_API NuxStatus nuxsNormalize_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f vSub, Nux32f vDiv);
NUXS_API NuxStatus nuxsNormalize_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32fc vSub, Nux32f vDiv);
NUXS_API NuxStatus nuxsNormalize_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f vSub, Nux64f vDiv);
NUXS_API NuxStatus nuxsNormalize_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64fc vSub, Nux64f vDiv);

/* And, Or, Xor: bit patterns of two vectors (pDst = pSrc1 op pSrc2; in place
 * pSrcDst = pSrcDst op pSrc) or of a vector and a constant; Not: the complement
 * (XorC with all ones, with its checks and status).  -8 for a NULL pointer,
 * then -6 for len < 1.  The out-of-place 32u constant forms give the result
 * of the increasing-order element loop also for overlapping vectors. */
NUXS_API NuxStatus nuxsAnd_8u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsAnd_8u_I(const Nux8u* pSrc, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsAndC_8u(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsAndC_8u_I(Nux8u val, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsAnd_16u(const Nux16u* pSrc1, const Nux16u* pSrc2, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsAnd_16u_I(const Nux16u* pSrc, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsAndC_16u(const Nux16u* pSrc, Nux16u val, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsAndC_16u_I(Nux16u val, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsAnd_32u(const Nux32u* pSrc1, const Nux32u* pSrc2, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsAnd_32u_I(const Nux32u* pSrc, Nux32u* pSrcDst, int len);
NUXS_API NuxStatus nuxsAndC_32u(const Nux32u* pSrc, Nux32u val, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsAndC_32u_I(Nux32u val, Nux32u* pSrcDst, int len);
NUXS_API NuxStatus nuxsOr_8u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsOr_8u_I(const Nux8u* pSrc, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsOrC_8u(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsOrC_8u_I(Nux8u val, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsOr_16u(const Nux16u* pSrc1, const Nux16u* pSrc2, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsOr_16u_I(const Nux16u* pSrc, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsOrC_16u(const Nux16u* pSrc, Nux16u val, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsOrC_16u_I(Nux16u val, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsOr_32u(const Nux32u* pSrc1, const Nux32u* pSrc2, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsOr_32u_I(const Nux32u* pSrc, Nux32u* pSrcDst, int len);
NUXS_API NuxStatus nuxsOrC_32u(const Nux32u* pSrc, Nux32u val, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsOrC_32u_I(Nux32u val, Nux32u* pSrcDst, int len);
NUXS_API NuxStatus nuxsXor_8u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsXor_8u_I(const Nux8u* pSrc, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsXorC_8u(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsXorC_8u_I(Nux8u val, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsXor_16u(const Nux16u* pSrc1, const Nux16u* pSrc2, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsXor_16u_I(const Nux16u* pSrc, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsXorC_16u(const Nux16u* pSrc, Nux16u val, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsXorC_16u_I(Nux16u val, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsXor_32u(const Nux32u* pSrc1, const Nux32u* pSrc2, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsXor_32u_I(const Nux32u* pSrc, Nux32u* pSrcDst, int len);
NUXS_API NuxStatus nuxsXorC_32u(const Nux32u* pSrc, Nux32u val, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsXorC_32u_I(Nux32u val, Nux32u* pSrcDst, int len);
NUXS_API NuxStatus nuxsNot_8u(const Nux8u* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsNot_8u_I(Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsNot_16u(const Nux16u* pSrc, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsNot_16u_I(Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsNot_32u(const Nux32u* pSrc, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsNot_32u_I(Nux32u* pSrcDst, int len);

/* LShiftC, RShiftC: every element shifted by the count val.  Left shifts drop
 * the bits moved out (no saturation; 32s and 16s may change sign); right
 * shifts of 8u and 16u are logical, of 16s and 32s arithmetic (floor of
 * x / 2^val).  A count at or above the element width gives 0, or -1 for
 * negative elements of the signed right shifts.  -8 for a NULL pointer, -6 for
 * len < 1, then -32 for a negative count. */
NUXS_API NuxStatus nuxsLShiftC_8u(const Nux8u* pSrc, int val, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsLShiftC_8u_I(int val, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsLShiftC_16u(const Nux16u* pSrc, int val, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsLShiftC_16u_I(int val, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsLShiftC_16s(const Nux16s* pSrc, int val, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsLShiftC_16s_I(int val, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsLShiftC_32s(const Nux32s* pSrc, int val, Nux32s* pDst, int len);
NUXS_API NuxStatus nuxsLShiftC_32s_I(int val, Nux32s* pSrcDst, int len);
NUXS_API NuxStatus nuxsRShiftC_8u(const Nux8u* pSrc, int val, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsRShiftC_8u_I(int val, Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsRShiftC_16u(const Nux16u* pSrc, int val, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsRShiftC_16u_I(int val, Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsRShiftC_16s(const Nux16s* pSrc, int val, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsRShiftC_16s_I(int val, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsRShiftC_32s(const Nux32s* pSrc, int val, Nux32s* pDst, int len);
NUXS_API NuxStatus nuxsRShiftC_32s_I(int val, Nux32s* pSrcDst, int len);
/* end: integer division, AddProduct, Abs, Sqr, Normalize, bitwise, shifts */

/* ======================================================================== */
/* 3. Elementary functions                                                  */
/* ======================================================================== */

/* ---- Exponential ---- */
/* e^x element by element; pSrc then pDst NULL: -8, len < 1: -6; otherwise 0
 * (no warnings).  Overflow gives +Inf, underflow +0 (64f: +0 once k <= -1023,
 * i.e. below about -708.4; subnormal results only just above), NaN a quiet
 * NaN.  Single-precision results are accurate to a few ulps, double to about
 * one; block and tail elements may differ in the last bits.  In place: _I. */
NUXS_API NuxStatus nuxsExp_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsExp_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsExp_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsExp_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsExp_32f64f(const Nux32f* pSrc, Nux64f* pDst, int len);
/* min(MAX, floor(e^x * 2^-scaleFactor + 1/2)) for integers, never negative;
 * every scale factor accepted, no warnings.  64s with scaleFactor 1 and -1
 * scale the rounded e^x (x = 1 gives 2 and 6). */
NUXS_API NuxStatus nuxsExp_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsExp_16s_ISfs(Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsExp_32s_Sfs(const Nux32s* pSrc, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsExp_32s_ISfs(Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsExp_64s_Sfs(const Nux64s* pSrc, Nux64s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsExp_64s_ISfs(Nux64s* pSrcDst, int len, int scaleFactor);
/* end: exponential */

/* ---- Logarithms ---- */
/* ln x element by element; pSrc then pDst NULL: -8, len < 1: -6.  +0 gives
 * -Inf and -0, negative numbers, -Inf and NaNs with the sign bit give a
 * negative quiet NaN; every element is written, and the status is 7 (zero)
 * or 8 (negative) by the kind of the highest-indexed such element (32f) or
 * the lowest-indexed one (64f, 64f32f); else 0.  +Inf gives +Inf. */
NUXS_API NuxStatus nuxsLn_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsLn_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsLn_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsLn_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsLn_64f32f(const Nux64f* pSrc, Nux32f* pDst, int len);
/* ln x * 2^-scaleFactor of integers, saturated; zero and negative elements
 * give 0, and the first of them in index order decides between 7 and 8.
 * scaleFactor >= 0 rounds ln x to an integer first and then shifts it right;
 * a negative one scales the single-precision logarithm (within its error).
 * 16s: every row is the nearest integer except scaleFactor -1, which may be
 * one off beyond x = 181. */
NUXS_API NuxStatus nuxsLn_32s_Sfs(const Nux32s* pSrc, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsLn_32s_ISfs(Nux32s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsLn_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsLn_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsLn_16s_ISfs(Nux16s* pSrcDst, int len, int scaleFactor);
/* 10 log10 x * 2^-scaleFactor of 32s, with the rules and warnings of Ln_32s. */
NUXS_API NuxStatus nuxs10Log10_32s_Sfs(const Nux32s* pSrc, Nux32s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxs10Log10_32s_ISfs(Nux32s* pSrcDst, int len, int scaleFactor);
/* Sum of ln x over pSrc[0..len-1] into *pSum; pSrc or pSum NULL: -8, len < 1:
 * -6.  The first zero (7) or negative element (8, -0 included) ends the sum;
 * *pSum then holds the sum up to the last 1024-element block (or, in the
 * last len mod 4 / 2 / 8 elements, up to that element).  A +Inf or NaN in the
 * vector part ends the sum with status 0 and *pSum +Inf or NaN.  16s32f
 * multiplies samples k and k+4 of each group of 8 in single precision. */
NUXS_API NuxStatus nuxsSumLn_32f(const Nux32f* pSrc, int len, Nux32f* pSum);
NUXS_API NuxStatus nuxsSumLn_64f(const Nux64f* pSrc, int len, Nux64f* pSum);
NUXS_API NuxStatus nuxsSumLn_32f64f(const Nux32f* pSrc, int len, Nux64f* pSum);
NUXS_API NuxStatus nuxsSumLn_16s32f(const Nux16s* pSrc, int len, Nux32f* pSum);
/* end: logarithms */

/* ---- Square roots ---- */
/* pSrc then pDst NULL: -8, len < 1: -6.  32f/64f: elements with the sign bit
 * set (negative numbers, -Inf, -0, negative NaNs) make the status 3 after the
 * whole vector is written (-0 gives -0, the others the default NaN); results
 * come from refined estimates (32f about 2^-22, 64f about 2^-44 relative) or
 * are correctly rounded, by block.  The blocks start where the destination
 * reaches a 16-byte boundary and a block with a special value is computed
 * exactly, so the last bits of an element (within that accuracy) may depend
 * on the destination's address and on its neighbours.
 * The caller's MXCSR during and after the call (the rounding mode is the
 * caller's throughout; the register to give back is the caller's without
 * denormals-are-zero): 32f masks every exception for the call when the
 * caller left one unmasked, and gives the register back when anything but
 * the precision flag and denormals-are-zero changed; 64f masks the invalid
 * and denormal exceptions and clears the invalid flag (loading that only
 * where it differs from the register to give back), and gives the register
 * back when the invalid or denormal flag or mask changed.  So a negative
 * element never traps and leaves no invalid flag, and then the caller's
 * denormals-are-zero is gone: caller 0x7FC0 with (4, -1, 9) is left with
 * 0x7F80 by both; caller 0x1FFF with (4, -1, 9) keeps 0x1FFF after 32f and
 * gets 0x1FBF after 64f.  Complex forms: principal roots, never
 * warn; every finite element gets its root (parts are scaled where their
 * squares would leave the range); a NaN part gives NaN parts. */
NUXS_API NuxStatus nuxsSqrt_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsSqrt_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSqrt_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsSqrt_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSqrt_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsSqrt_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsSqrt_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsSqrt_64fc_I(Nux64fc* pSrcDst, int len);
/* round(sqrt(x) * 2^-scaleFactor), ties to even, saturated; any scale
 * factor.  Negative 16s and 64s elements give 0 and the status 3. */
NUXS_API NuxStatus nuxsSqrt_8u_Sfs(const Nux8u* pSrc, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_8u_ISfs(Nux8u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_16u_Sfs(const Nux16u* pSrc, Nux16u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_16u_ISfs(Nux16u* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_16s_ISfs(Nux16s* pSrcDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_64s_Sfs(const Nux64s* pSrc, Nux64s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_64s_ISfs(Nux64s* pSrcDst, int len, int scaleFactor);
/* Principal root of 16sc, each part rounded (MXCSR mode) and saturated:
 * re = sqrt((|z| + re)/2), im = +-sqrt((|z| - re)/2) by the sign of im. */
NUXS_API NuxStatus nuxsSqrt_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsSqrt_16sc_ISfs(Nux16sc* pSrcDst, int len, int scaleFactor);
/* end: square roots */

/* ---- Arctangent and cube root ---- */
/* atan x in radians; pSrc then pDst NULL: -8, len < 1: -6; otherwise 0.
 * +-0 give +0, +-Inf give +-pi/2, NaNs the default quiet NaN of their sign;
 * 64f: denormals below 2^-1042 give +0. */
NUXS_API NuxStatus nuxsArctan_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsArctan_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsArctan_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsArctan_64f_I(Nux64f* pSrcDst, int len);
/* Real cube roots; +-0 give +0, +-Inf give +-Inf, NaN gives NaN, subnormals
 * their (normal) roots.  32s16s: times 2^-scaleFactor, rounded in the MXCSR
 * mode and saturated.  Checks as above; always 0 after them. */
NUXS_API NuxStatus nuxsCubrt_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsCubrt_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int scaleFactor);
/* end: arctangent and cube root */

/* end: elementary functions */

/* ======================================================================== */
/* 4. Conversions and complex data                                          */
/* ======================================================================== */

/* ---- Conversions, conjugates, parts, flips, byte swaps, companding, join ---- */

/* Type conversions.  (pSrc, pDst, len): -8 for a NULL pointer, then -6 for
 * len < 1, else 0; a failed call writes nothing.  Source and destination must
 * not overlap (nuxsConvert_32s32f_Sfs also converts in place).
 *
 * Exact conversions: 8s, 8u, 16s, 16u to 32f; 32s and 32f to 64f; 8s to 16s
 * and 16s to 32s by sign extension.  32s to 32f rounds by the caller's MXCSR
 * mode.  64f to 32f first limits the value to +-3.402823466e38 (a NaN gives
 * the upper limit, +-Inf the limit of its sign), then rounds by the caller's
 * mode.  32s to 16s saturates.
 *
 * Integer to float with scaleFactor: src * 2^-scaleFactor, with scaleFactor 0
 * meaning no multiplication and others limited to [-112, 126] (16s32f),
 * [-1008, 1022] (16s64f), [-96, 126] (32s32f, which rounds the integer by the
 * caller's mode first) and [-992, 1022] (32s64f), so every product is exact
 * and finite: a scaleFactor beyond a limit acts as the limit (16s32f with 200
 * multiplies by 2^-126, with -200 by 2^112; 32s64f with -2000 by 2^992).
 * nuxsConvert_32s16s_Sfs: positive scaleFactor divides, rounding to nearest
 * with ties to even, and acts as 31 from 31 on (INT_MIN and INT_MAX give -1
 * and 1); negative multiplies, acting as -15 from -15 down; both saturate.
 *
 * Float to integer (rndMode, scaleFactor): y = src * 2^-scaleFactor (any
 * scaleFactor: a zero stays zero, an infinity keeps its sign), then rounded
 * toward zero when rndMode is 0 and to nearest with ties to even for every
 * other rndMode, whatever the caller's MXCSR, and saturated.  +Inf gives the
 * largest value and -Inf the smallest; a NaN gives 127 (8s), 255 (8u), 32767
 * (16s), 0 (16u), 2147483647 (64f32s), and 2147483647 or -2147483648 by its
 * sign bit (32f32s).  A value is limited before it is rounded, so 65535.0 at
 * scaleFactor 1 gives 32767 for 16s.  The caller's rounding field, masks and
 * flush-to-zero come back unchanged; when nearest was forced or a NaN or an
 * out-of-range value raised the invalid flag, the caller's MXCSR is reloaded
 * with denormals-are-zero cleared. */
NUXS_API NuxStatus nuxsConvert_8s32f(const Nux8s* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_8u32f(const Nux8u* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_16s32f(const Nux16s* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_16u32f(const Nux16u* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_32s64f(const Nux32s* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_32s32f(const Nux32s* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_32f64f(const Nux32f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_64f32f(const Nux64f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_8s16s(const Nux8s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsConvert_16s32s(const Nux16s* pSrc, Nux32s* pDst, int len);
NUXS_API NuxStatus nuxsConvert_32s16s(const Nux32s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsConvert_16s32f_Sfs(const Nux16s* pSrc, Nux32f* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_16s64f_Sfs(const Nux16s* pSrc, Nux64f* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32s32f_Sfs(const Nux32s* pSrc, Nux32f* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32s64f_Sfs(const Nux32s* pSrc, Nux64f* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32f8s_Sfs(const Nux32f* pSrc, Nux8s* pDst, int len, int rndMode, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32f8u_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int rndMode, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32f16s_Sfs(const Nux32f* pSrc, Nux16s* pDst, int len, int rndMode, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32f16u_Sfs(const Nux32f* pSrc, Nux16u* pDst, int len, int rndMode, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32f32s_Sfs(const Nux32f* pSrc, Nux32s* pDst, int len, int rndMode, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_64f32s_Sfs(const Nux64f* pSrc, Nux32s* pDst, int len, int rndMode, int scaleFactor);

/* Half precision (Nux16f holds the binary16 pattern) and packed 24-bit
 * integers (3 bytes per element, least significant first, no padding; len
 * counts elements).  Checks and statuses as above.
 *
 * rndMode of the half-precision forms: 1 rounds to nearest with ties to
 * even, every other value toward zero.  nuxsConvert_16s16f rounds each value
 * to 11 significant bits (32767 gives 32768 to nearest, 32752 toward zero).
 * nuxsConvert_16f32f is exact (a NaN keeps its sign and payload, made quiet;
 * subnormal halves give zero under the caller's denormals-are-zero).
 * nuxsConvert_32f16f: magnitudes that round to 65536 or more give Inf (from
 * 65520 to nearest, from 65536 toward zero), NaNs stay NaNs, the sign is
 * kept.  nuxsConvert_16f16s_Sfs: value * 2^-scaleFactor rounded and saturated;
 * +Inf gives 32767, -Inf -32768; a NaN gives 32767 or -32768 by its sign for
 * scaleFactor -14 and up, -32768 below.  nuxsConvert_32f16f (to nearest or
 * toward zero) and nuxsConvert_16f16s_Sfs (to nearest only) set the MXCSR
 * rounding field for the call and, when they changed it, reload the caller's
 * whole MXCSR afterwards; nuxsConvert_16s16f does not use the MXCSR.
 *
 * 24-bit narrowing with scaleFactor: 0 saturates, positive (at most 31)
 * divides rounding to nearest with ties to even, negative (at least -31)
 * multiplies, then saturates to [-8388608, 8388607] or [0, 16777215].  From
 * 32f: the value times 2^-scaleFactor (scaleFactor limited to [-127, 126]) is
 * limited to the destination range (a NaN gives the lower bound) and rounded
 * to nearest with ties to even whatever the caller's MXCSR mode. */
NUXS_API NuxStatus nuxsConvert_16s16f(const Nux16s* pSrc, Nux16f* pDst, int len, int rndMode);
NUXS_API NuxStatus nuxsConvert_16f32f(const Nux16f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_32f16f(const Nux32f* pSrc, Nux16f* pDst, int len, int rndMode);
NUXS_API NuxStatus nuxsConvert_16f16s_Sfs(const Nux16f* pSrc, Nux16s* pDst, int len, int rndMode, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_24s32s(const Nux8u* pSrc, Nux32s* pDst, int len);
NUXS_API NuxStatus nuxsConvert_24s32f(const Nux8u* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_24u32u(const Nux8u* pSrc, Nux32u* pDst, int len);
NUXS_API NuxStatus nuxsConvert_24u32f(const Nux8u* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsConvert_32s24s_Sfs(const Nux32s* pSrc, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32u24u_Sfs(const Nux32u* pSrc, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32f24s_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsConvert_32f24u_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor);

/* Conjugates.  -8 for a NULL pointer, then -6 for len < 1, else 0; a failed
 * call writes nothing.  The float forms flip the sign bit of each imaginary
 * part (no arithmetic: NaN payloads and subnormals pass, +0.0 becomes -0.0);
 * 16sc negates with saturation (-32768 gives 32767).  nuxsConjFlip_*:
 * pDst[len-1-i] = conj(pSrc[i]); the vectors must not overlap.
 *
 * Expansion of the spectrum of a real signal of length len (N) into its N
 * complex values, X[N-k] = conj(X[k]).  With h = N/2 and c = (N-1)/2 pairs:
 *   CCS:  h + 1 complex values X[0] .. X[h]; X[0] and (N even) X[h] are copied
 *         with their imaginary parts as given.
 *   Pack: N parts R0, R1, I1, ..., R(h-1), I(h-1), Rh (N even) or
 *         R0, R1, I1, ..., Rh, Ih (N odd).
 *   Perm: N parts R0, Rh, R1, I1, ..., R(h-1), I(h-1) (N even), Pack order for odd N.
 * Pack and Perm write zero imaginary parts for X[0] and X[h].  The _I forms
 * take a vector of N complex elements that holds the layout at its start. */
NUXS_API NuxStatus nuxsConj_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConj_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConj_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConj_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsConj_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsConj_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsConjFlip_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsConjFlip_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsConjFlip_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsConjCcs_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjCcs_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjCcs_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjCcs_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsConjCcs_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsConjCcs_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsConjPack_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjPack_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjPack_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjPack_16sc(const Nux16s* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsConjPack_32fc(const Nux32f* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsConjPack_64fc(const Nux64f* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsConjPerm_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjPerm_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjPerm_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsConjPerm_16sc(const Nux16s* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsConjPerm_32fc(const Nux32f* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsConjPerm_64fc(const Nux64f* pSrc, Nux64fc* pDst, int len);

/* Complex parts: bit patterns moved unchanged.  nuxsCplxToReal_* returns -8
 * when any of its three pointers is NULL and writes neither output.
 * nuxsRealToCplx_*: -8 for a NULL pDst, then -6 for len < 1; one NULL source
 * reads as zero parts (+0.0 or 0), two NULL sources are -8. */
NUXS_API NuxStatus nuxsReal_16sc(const Nux16sc* pSrc, Nux16s* pDstRe, int len);
NUXS_API NuxStatus nuxsReal_32fc(const Nux32fc* pSrc, Nux32f* pDstRe, int len);
NUXS_API NuxStatus nuxsReal_64fc(const Nux64fc* pSrc, Nux64f* pDstRe, int len);
NUXS_API NuxStatus nuxsImag_16sc(const Nux16sc* pSrc, Nux16s* pDstIm, int len);
NUXS_API NuxStatus nuxsImag_32fc(const Nux32fc* pSrc, Nux32f* pDstIm, int len);
NUXS_API NuxStatus nuxsImag_64fc(const Nux64fc* pSrc, Nux64f* pDstIm, int len);
NUXS_API NuxStatus nuxsCplxToReal_16sc(const Nux16sc* pSrc, Nux16s* pDstRe, Nux16s* pDstIm, int len);
NUXS_API NuxStatus nuxsCplxToReal_32fc(const Nux32fc* pSrc, Nux32f* pDstRe, Nux32f* pDstIm, int len);
NUXS_API NuxStatus nuxsCplxToReal_64fc(const Nux64fc* pSrc, Nux64f* pDstRe, Nux64f* pDstIm, int len);
NUXS_API NuxStatus nuxsRealToCplx_16s(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsRealToCplx_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsRealToCplx_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64fc* pDst, int len);

/* Flips (element order reversed, bit patterns unchanged; the not-in-place
 * forms need separate vectors) and byte swaps within each element (16u and
 * 32u reversed, 24u: 3-byte packed elements with the first and third byte
 * exchanged).  -8 for a NULL pointer, then -6 for len < 1. */
NUXS_API NuxStatus nuxsFlip_8u_I(Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsFlip_16u_I(Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsFlip_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsFlip_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsFlip_8u(const Nux8u* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsFlip_16u(const Nux16u* pSrc, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsFlip_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsFlip_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsSwapBytes_16u_I(Nux16u* pSrcDst, int len);
NUXS_API NuxStatus nuxsSwapBytes_24u_I(Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsSwapBytes_32u_I(Nux32u* pSrcDst, int len);
NUXS_API NuxStatus nuxsSwapBytes_16u(const Nux16u* pSrc, Nux16u* pDst, int len);
NUXS_API NuxStatus nuxsSwapBytes_24u(const Nux8u* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsSwapBytes_32u(const Nux32u* pSrc, Nux32u* pDst, int len);

/* A-law and mu-law (G.711): 8-bit codes and linear 16s samples, or 32f
 * samples with full scale 1.0 (the 16s scale divided by 32768).  (pSrc, pDst,
 * len): -8 for a NULL pointer, then -6 for len < 1.  Float samples are scaled
 * by 32768, limited (above 32767 to 32767, below -32768 and NaN to -32768) and
 * rounded half away from zero before encoding; nuxsLinToMuLaw_32f8u takes the
 * sign from the float (-0.0 positive, NaN negative).  The transcoders use the
 * standard's tables, which are not the composition of decoder and encoder. */
NUXS_API NuxStatus nuxsALawToLin_8u16s(const Nux8u* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsMuLawToLin_8u16s(const Nux8u* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsALawToLin_8u32f(const Nux8u* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMuLawToLin_8u32f(const Nux8u* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsLinToALaw_16s8u(const Nux16s* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsLinToALaw_32f8u(const Nux32f* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsLinToMuLaw_16s8u(const Nux16s* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsLinToMuLaw_32f8u(const Nux32f* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsALawToMuLaw_8u(const Nux8u* pSrc, Nux8u* pDst, int len);
NUXS_API NuxStatus nuxsMuLawToALaw_8u(const Nux8u* pSrc, Nux8u* pDst, int len);

/* Join of nChannels float channels of chanLen samples (at 16-bit scale) into
 * one interleaved vector: pDst[i * nChannels + c] = ppSrc[c][i] rounded to
 * nearest with ties to even (whatever the caller's MXCSR mode) and saturated;
 * +Inf and NaN give 32767, -Inf -32768.  Checks in order: NULL pDst -8;
 * nChannels or chanLen below 1 -6 (also a sample count beyond the address
 * space); NULL ppSrc or any NULL channel pointer -8, before anything is
 * written.  The caller's MXCSR comes back unchanged when its rounding field
 * was not nearest (flags included); otherwise flags raised by the call stay. */
NUXS_API NuxStatus nuxsJoin_32f16s_D2L(const Nux32f* const* ppSrc, int nChannels, int chanLen, Nux16s* pDst);
/* end: conversions */

/* ---- Magnitude, phase, polar form, power spectrum, thresholds ---- */

/* Magnitude |z| = sqrt(re^2 + im^2) of complex vectors, or of separate real
 * and imaginary parts (pSrcRe, pSrcIm).  -8 for a NULL pointer (in argument
 * order), then -6 for len < 1; no warnings.
 *  - 32f results: single-precision estimate refined by one Newton step
 *    (about 22 correct bits, not correctly rounded); 16-bit sources enter as
 *    their exact sum of squares.
 *  - 64f results: correctly rounded double square root of the rounded sum.
 *  - _Sfs: round(|z| * 2^-scaleFactor) to nearest, ties to even, saturated
 *    (32767, 2147483647).  Any scale factor is accepted. */
NUXS_API NuxStatus nuxsMagnitude_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMagnitude_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsMagnitude_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMagnitude_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMagnitude_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsMagnitude_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsMagnitude_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsMagnitude_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len,
                                         int scaleFactor);
NUXS_API NuxStatus nuxsMagnitude_32sc_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, int scaleFactor);

/* Squared magnitude (re^2 + im^2) * 2^-scaleFactor of 32sc data, formed in
 * single precision and converted in the caller's rounding mode (to nearest
 * by default), saturated to 2147483647.  The last len % 4 elements form the
 * sum of squares exactly in the x87 unit before it is rounded.  Statuses as
 * Magnitude. */
NUXS_API NuxStatus nuxsMagSquared_32sc32s_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, int scaleFactor);

/* Power spectrum re^2 + im^2.  Statuses as Magnitude.
 *  - Float forms: the element's precision; the last len % 8 elements are
 *    computed in the x87 unit at its current precision and rounded once, so
 *    they may differ in the last bit from the same values earlier on.
 *  - 16-bit to 32f: the exact integer sum rounded once to single precision.
 *  - _Sfs: the exact sum times 2^-scaleFactor truncated toward zero,
 *    limited to 32767. */
NUXS_API NuxStatus nuxsPowerSpectr_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsPowerSpectr_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPowerSpectr_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPowerSpectr_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsPowerSpectr_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPowerSpectr_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPowerSpectr_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsPowerSpectr_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len,
                                           int scaleFactor);

/* Phase atan2(im, re) in radians, in [-pi, pi], of complex vectors or of
 * separate parts.  -8 for a NULL pointer, then -6 for len < 1.
 *  - Float results: elements in groups of four from the start by fast
 *    approximations (within 1e-6 rad for 32f, 1e-14 rad for 64f), the last
 *    len % 4 elements by the x87 arctangent (16-bit and 64f data) or an x87
 *    approximation (32f data); so the last bits of a result can depend on the
 *    element's position from the end.  The sign is the sign bit of im (also
 *    for im = -0); zeros, infinities and NaNs have fixed results.
 *  - _Sfs: round(phase * 2^-scaleFactor), saturated.  scaleFactor 0 rounds
 *    a two-octant linear approximation in the groups (it can be 1 off the
 *    rounded phase); 1, 2 and -1 ... -28 round to nearest in the caller's
 *    mode; -29 and below round half away from zero; 3 and above give 0. */
NUXS_API NuxStatus nuxsPhase_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsPhase_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPhase_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPhase_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsPhase_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPhase_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsPhase_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, int scaleFactor);
NUXS_API NuxStatus nuxsPhase_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len,
                                     int scaleFactor);
NUXS_API NuxStatus nuxsPhase_32sc_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, int scaleFactor);

/* Polar to cartesian: re = magn * cos(phase), im = magn * sin(phase), by a
 * sine polynomial on the phase reduced by multiples of pi (accurate for
 * |phase| below 2^31 * pi; larger or infinite phases give meaningless
 * values, NaN phases NaN).  -8 for a NULL pointer, then -6 for len < 1.  The
 * caller's MXCSR comes back with its denormal and underflow flags cleared. */
NUXS_API NuxStatus nuxsPolarToCart_32fc(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsPolarToCart_64fc(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsPolarToCart_32f(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32f* pDstRe,
                                       Nux32f* pDstIm, int len);
NUXS_API NuxStatus nuxsPolarToCart_64f(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64f* pDstRe,
                                       Nux64f* pDstIm, int len);

/* Cartesian to polar: the magnitudes of nuxsMagnitude_* and the phases of
 * nuxsPhase_* of the same source.  All pointers (-8) and the length (-6)
 * are checked before anything is written.  The magnitudes are written
 * before the phases are computed: the destinations must not overlap the
 * sources. */
NUXS_API NuxStatus nuxsCartToPolar_32fc(const Nux32fc* pSrc, Nux32f* pDstMagn, Nux32f* pDstPhase, int len);
NUXS_API NuxStatus nuxsCartToPolar_64fc(const Nux64fc* pSrc, Nux64f* pDstMagn, Nux64f* pDstPhase, int len);
NUXS_API NuxStatus nuxsCartToPolar_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstMagn,
                                       Nux32f* pDstPhase, int len);
NUXS_API NuxStatus nuxsCartToPolar_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstMagn,
                                       Nux64f* pDstPhase, int len);

/* Thresholds.  -8 for a NULL pointer, then -6 for len < 1, then the checks
 * of each group below; a failed check writes nothing.  _I forms work in
 * place.  Real levels may be negative.  Complex elements are compared by
 * their squared magnitude re^2 + im^2 with level^2 in the element's
 * precision (exactly for 16sc); their level must be >= 0 (-19 for a negative
 * or NaN level).
 *
 * Level thresholds: relOp 4 is greater than (elements above the level are
 * lowered to it), every other value less than (elements below it are
 * raised); the LT and GT forms fix relOp to 0 and 4.
 *  - Real float: less than gives x where x > level, else the level; greater
 *    than x where x < level, else the level (a NaN becomes the level, and an
 *    element equal to it takes the level's bits, so -0 becomes +0 at +0).
 *    16s and 32s: max(x, level) and min(x, level); 32s has LT only.
 *  - Complex: a selected element is scaled to magnitude level with its phase
 *    kept (32fc by a single-precision estimate, about 22 bits; 64fc in
 *    double precision; 16sc truncated onto or inside the circle for greater
 *    than, rounded onto or outside it for less than, parts within +-32767);
 *    less than makes (0, 0) (level, 0).  Other elements are unchanged.  With
 *    level 0, greater than clears every element and less than changes none.
 *    A less-than NaN element gives NaN parts. */
NUXS_API NuxStatus nuxsThreshold_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_32f_I(Nux32f* pSrcDst, int len, Nux32f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_64f_I(Nux64f* pSrcDst, int len, Nux64f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level, int relOp);
NUXS_API NuxStatus nuxsThreshold_16s_I(Nux16s* pSrcDst, int len, Nux16s level, int relOp);
NUXS_API NuxStatus nuxsThreshold_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_32fc_I(Nux32fc* pSrcDst, int len, Nux32f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_64fc_I(Nux64fc* pSrcDst, int len, Nux64f level, int relOp);
NUXS_API NuxStatus nuxsThreshold_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level, int relOp);
NUXS_API NuxStatus nuxsThreshold_16sc_I(Nux16sc* pSrcDst, int len, Nux16s level, int relOp);

NUXS_API NuxStatus nuxsThreshold_LT_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LT_32f_I(Nux32f* pSrcDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LT_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_LT_64f_I(Nux64f* pSrcDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_LT_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level);
NUXS_API NuxStatus nuxsThreshold_LT_16s_I(Nux16s* pSrcDst, int len, Nux16s level);
NUXS_API NuxStatus nuxsThreshold_LT_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LT_32fc_I(Nux32fc* pSrcDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LT_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_LT_64fc_I(Nux64fc* pSrcDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_LT_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level);
NUXS_API NuxStatus nuxsThreshold_LT_16sc_I(Nux16sc* pSrcDst, int len, Nux16s level);
NUXS_API NuxStatus nuxsThreshold_LT_32s(const Nux32s* pSrc, Nux32s* pDst, int len, Nux32s level);
NUXS_API NuxStatus nuxsThreshold_LT_32s_I(Nux32s* pSrcDst, int len, Nux32s level);

NUXS_API NuxStatus nuxsThreshold_GT_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_GT_32f_I(Nux32f* pSrcDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_GT_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_GT_64f_I(Nux64f* pSrcDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_GT_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level);
NUXS_API NuxStatus nuxsThreshold_GT_16s_I(Nux16s* pSrcDst, int len, Nux16s level);
NUXS_API NuxStatus nuxsThreshold_GT_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_GT_32fc_I(Nux32fc* pSrcDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_GT_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_GT_64fc_I(Nux64fc* pSrcDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_GT_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level);
NUXS_API NuxStatus nuxsThreshold_GT_16sc_I(Nux16sc* pSrcDst, int len, Nux16s level);

/* Value thresholds: LTVal puts value where x < level, GTVal where x > level
 * (complex: where re^2 + im^2 < level^2, resp. > level^2).  Float NaN
 * elements are replaced by LTVal and kept by GTVal; complex NaN elements are
 * kept by LTVal and replaced by GTVal. */
NUXS_API NuxStatus nuxsThreshold_LTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level, Nux32f value);
NUXS_API NuxStatus nuxsThreshold_LTVal_32f_I(Nux32f* pSrcDst, int len, Nux32f level, Nux32f value);
NUXS_API NuxStatus nuxsThreshold_LTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level, Nux64f value);
NUXS_API NuxStatus nuxsThreshold_LTVal_64f_I(Nux64f* pSrcDst, int len, Nux64f level, Nux64f value);
NUXS_API NuxStatus nuxsThreshold_LTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level, Nux16s value);
NUXS_API NuxStatus nuxsThreshold_LTVal_16s_I(Nux16s* pSrcDst, int len, Nux16s level, Nux16s value);
NUXS_API NuxStatus nuxsThreshold_LTVal_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level,
                                            Nux32fc value);
NUXS_API NuxStatus nuxsThreshold_LTVal_32fc_I(Nux32fc* pSrcDst, int len, Nux32f level, Nux32fc value);
NUXS_API NuxStatus nuxsThreshold_LTVal_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level,
                                            Nux64fc value);
NUXS_API NuxStatus nuxsThreshold_LTVal_64fc_I(Nux64fc* pSrcDst, int len, Nux64f level, Nux64fc value);
NUXS_API NuxStatus nuxsThreshold_LTVal_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level,
                                            Nux16sc value);
NUXS_API NuxStatus nuxsThreshold_LTVal_16sc_I(Nux16sc* pSrcDst, int len, Nux16s level, Nux16sc value);
NUXS_API NuxStatus nuxsThreshold_GTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level, Nux32f value);
NUXS_API NuxStatus nuxsThreshold_GTVal_32f_I(Nux32f* pSrcDst, int len, Nux32f level, Nux32f value);
NUXS_API NuxStatus nuxsThreshold_GTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level, Nux64f value);
NUXS_API NuxStatus nuxsThreshold_GTVal_64f_I(Nux64f* pSrcDst, int len, Nux64f level, Nux64f value);
NUXS_API NuxStatus nuxsThreshold_GTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level, Nux16s value);
NUXS_API NuxStatus nuxsThreshold_GTVal_16s_I(Nux16s* pSrcDst, int len, Nux16s level, Nux16s value);
NUXS_API NuxStatus nuxsThreshold_GTVal_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level,
                                            Nux32fc value);
NUXS_API NuxStatus nuxsThreshold_GTVal_32fc_I(Nux32fc* pSrcDst, int len, Nux32f level, Nux32fc value);
NUXS_API NuxStatus nuxsThreshold_GTVal_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level,
                                            Nux64fc value);
NUXS_API NuxStatus nuxsThreshold_GTVal_64fc_I(Nux64fc* pSrcDst, int len, Nux64f level, Nux64fc value);
NUXS_API NuxStatus nuxsThreshold_GTVal_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level,
                                            Nux16sc value);
NUXS_API NuxStatus nuxsThreshold_GTVal_16sc_I(Nux16sc* pSrcDst, int len, Nux16s level, Nux16sc value);

/* Both sides: valueLT where x < levelLT, valueGT where x > levelGT, x
 * elsewhere (a NaN gives valueLT).  -18 unless levelGT >= levelLT (a NaN
 * level fails). */
NUXS_API NuxStatus nuxsThreshold_LTValGTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f levelLT,
                                                Nux32f valueLT, Nux32f levelGT, Nux32f valueGT);
NUXS_API NuxStatus nuxsThreshold_LTValGTVal_32f_I(Nux32f* pSrcDst, int len, Nux32f levelLT, Nux32f valueLT,
                                                  Nux32f levelGT, Nux32f valueGT);
NUXS_API NuxStatus nuxsThreshold_LTValGTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f levelLT,
                                                Nux64f valueLT, Nux64f levelGT, Nux64f valueGT);
NUXS_API NuxStatus nuxsThreshold_LTValGTVal_64f_I(Nux64f* pSrcDst, int len, Nux64f levelLT, Nux64f valueLT,
                                                  Nux64f levelGT, Nux64f valueGT);
NUXS_API NuxStatus nuxsThreshold_LTValGTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s levelLT,
                                                Nux16s valueLT, Nux16s levelGT, Nux16s valueGT);
NUXS_API NuxStatus nuxsThreshold_LTValGTVal_16s_I(Nux16s* pSrcDst, int len, Nux16s levelLT, Nux16s valueLT,
                                                  Nux16s levelGT, Nux16s valueGT);

/* Inverse threshold: 1/x after raising magnitudes below level to level
 * (sign, or phase, kept): real 1/(sign(x) max(|x|, level)), a NaN counting
 * as the level; complex conj(z) / (|z| level) where |z| < level, 1/z
 * elsewhere, (0, 0) giving (1/level, 0).  -19 unless level >= 0 (a NaN level
 * fails).  Level 0 (either sign) gives plain reciprocals: a zero element
 * gives an infinite result, and the call returns the warning 4 after every
 * element is written.  Single precision: estimate and Newton step where the
 * operands allow (a few ulps), correct reciprocals otherwise.
 * The caller's MXCSR: 32f masks every exception for the call and gives the
 * caller's exact register back; 32fc and 64fc above level 0 (on the x87
 * unit) leave it alone.  64f at every level and 64fc at level 0 mask the
 * invalid, denormal, zero-divide, overflow and underflow exceptions for the
 * call where the caller had one of them unmasked (the flags and
 * denormals-are-zero are then cleared for the call too), and when anything
 * but the precision flag changed meanwhile they load the caller's register
 * without denormals-are-zero: under a caller with one of those exceptions
 * unmasked, or whenever the call raises a flag beyond the precision flag (a
 * zero element at level 0), the caller's denormals-are-zero is gone
 * afterwards. */
NUXS_API NuxStatus nuxsThreshold_LTInv_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LTInv_32f_I(Nux32f* pSrcDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LTInv_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_LTInv_64f_I(Nux64f* pSrcDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_LTInv_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LTInv_32fc_I(Nux32fc* pSrcDst, int len, Nux32f level);
NUXS_API NuxStatus nuxsThreshold_LTInv_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level);
NUXS_API NuxStatus nuxsThreshold_LTInv_64fc_I(Nux64fc* pSrcDst, int len, Nux64f level);

/* end: magnitude, phase, thresholds */

/* ======================================================================== */
/* 5. Statistics                                                            */
/* ======================================================================== */

/* Shared by this section: pointers are checked first, in argument order (-8),
 * then the length (-6 below 1, or below the minimum a family names); a failed
 * check writes nothing.  Float reductions add and compare in fixed lane and
 * block orders, some of which depend on the low bits of the source address;
 * the same data at the same address always gives the same bits.
 *
 * NaN in extremes (Max, Min, MinMax, MinMaxIndx, MinIndx, MaxIndx and the
 * infinity norms): a vector that holds a NaN has its first NaN, in index
 * order, as the extreme (bits as stored; for norms its magnitude) and that
 * element's position as the index.  This holds on every path and at every
 * address; no other element decides anything then. */

/* ---- Maximum and minimum ----
 * Max, Min (pSrc, len, pRes): the largest or smallest element.  16s is exact.
 * For 32f and 64f the comparison order depends on the source address and
 * decides which zero comes back when the extreme is a zero of both signs. */
NUXS_API NuxStatus nuxsMax_16s(const Nux16s* pSrc, int len, Nux16s* pMax);
NUXS_API NuxStatus nuxsMax_32f(const Nux32f* pSrc, int len, Nux32f* pMax);
NUXS_API NuxStatus nuxsMax_64f(const Nux64f* pSrc, int len, Nux64f* pMax);
NUXS_API NuxStatus nuxsMin_16s(const Nux16s* pSrc, int len, Nux16s* pMin);
NUXS_API NuxStatus nuxsMin_32f(const Nux32f* pSrc, int len, Nux32f* pMin);
NUXS_API NuxStatus nuxsMin_64f(const Nux64f* pSrc, int len, Nux64f* pMin);
/* end: maximum and minimum */

/* ---- Sums and means ----
 * Sum, Mean (pSrc, len, pRes[, hint]).  hint (32f and 32fc only): 1 adds in
 * single-precision lanes per block of 32768 floats and collects the blocks on
 * the x87 unit; any other value adds everything on the x87 unit (the caller's
 * x87 precision and rounding apply; the library does not change them).  64f
 * and 64fc add in double lanes; their order, and that of hint 1, depends on
 * the low bits of pSrc.  Mean_64fc multiplies by the rounded reciprocal of
 * len, so it can differ in the last bit from a division.
 * Integer forms with scaleFactor: the exact sum (for Mean divided by len in
 * double) times 2^-scaleFactor, rounded with the SSE rounding mode (ties to
 * even by default) and saturated; 16s_Sfs and 16sc_Sfs saturate the 32-bit
 * result once more. */
NUXS_API NuxStatus nuxsSum_32f(const Nux32f* pSrc, int len, Nux32f* pSum, int hint);
NUXS_API NuxStatus nuxsSum_64f(const Nux64f* pSrc, int len, Nux64f* pSum);
NUXS_API NuxStatus nuxsSum_32fc(const Nux32fc* pSrc, int len, Nux32fc* pSum, int hint);
NUXS_API NuxStatus nuxsSum_64fc(const Nux64fc* pSrc, int len, Nux64fc* pSum);
NUXS_API NuxStatus nuxsMean_32f(const Nux32f* pSrc, int len, Nux32f* pMean, int hint);
NUXS_API NuxStatus nuxsMean_64f(const Nux64f* pSrc, int len, Nux64f* pMean);
NUXS_API NuxStatus nuxsMean_32fc(const Nux32fc* pSrc, int len, Nux32fc* pMean, int hint);
NUXS_API NuxStatus nuxsMean_64fc(const Nux64fc* pSrc, int len, Nux64fc* pMean);
NUXS_API NuxStatus nuxsSum_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pSum, int scaleFactor);
NUXS_API NuxStatus nuxsSum_16sc32sc_Sfs(const Nux16sc* pSrc, int len, Nux32sc* pSum, int scaleFactor);
NUXS_API NuxStatus nuxsSum_16s_Sfs(const Nux16s* pSrc, int len, Nux16s* pSum, int scaleFactor);
NUXS_API NuxStatus nuxsSum_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pSum, int scaleFactor);
NUXS_API NuxStatus nuxsSum_32s_Sfs(const Nux32s* pSrc, int len, Nux32s* pSum, int scaleFactor);
NUXS_API NuxStatus nuxsMean_16s_Sfs(const Nux16s* pSrc, int len, Nux16s* pMean, int scaleFactor);
NUXS_API NuxStatus nuxsMean_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pMean, int scaleFactor);
/* end: sums and means */

/* ---- Standard deviation ----
 * StdDev (pSrc, len, pRes[, hint | scaleFactor]): the sample deviation
 * sqrt((n*Q - S*S) / (n*(n-1))) from one pass forming the sum S and the sum
 * of squares Q; len below 2 is -6.  A variance that cancellation makes
 * negative gives 0; an infinite or NaN element gives NaN.  32f: hint as for
 * Sum_32f, the final step on the x87 unit.  64f: double lanes.  16s forms:
 * exact S and Q, the root on the x87 unit, times 2^-scaleFactor, converted
 * with the x87 rounding control and limited to 2^31 - 1 (16s: to 32767). */
NUXS_API NuxStatus nuxsStdDev_32f(const Nux32f* pSrc, int len, Nux32f* pStdDev, int hint);
NUXS_API NuxStatus nuxsStdDev_64f(const Nux64f* pSrc, int len, Nux64f* pStdDev);
NUXS_API NuxStatus nuxsStdDev_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pStdDev, int scaleFactor);
NUXS_API NuxStatus nuxsStdDev_16s_Sfs(const Nux16s* pSrc, int len, Nux16s* pStdDev, int scaleFactor);
/* end: standard deviation */

/* ---- Norms and norm differences ----
 * Norm_Inf/L1/L2 (pSrc, len, pNorm[, scaleFactor]) and NormDiff_* (pSrc1,
 * pSrc2, len, pNorm[, scaleFactor]) of pSrc1 - pSrc2: the largest magnitude,
 * the sum of magnitudes, the root of the sum of squares.  32f and 64f work in
 * their own precision, in lanes whose assignment depends on the low bits of
 * the (first) source address.  16s: exact integer norms; 16s32f converts
 * them to float, 16s32s_Sfs multiplies by 2^-scaleFactor, truncates and
 * limits to 2^31 - 1.  Complex forms: magnitudes sqrt(re^2 + im^2); 32fc in
 * single precision (groups of four use the reciprocal-square-root estimate
 * and one Newton step, so L1 and the infinity norm are within a few units of
 * the last place) with L1 and L2 returned as 64f; 64fc exact roots.  The
 * complex forms clear the MXCSR invalid-operation and underflow flags before
 * they return. */
NUXS_API NuxStatus nuxsNorm_Inf_32f(const Nux32f* pSrc, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNorm_L1_32f(const Nux32f* pSrc, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNorm_L2_32f(const Nux32f* pSrc, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNorm_Inf_64f(const Nux64f* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNorm_L1_64f(const Nux64f* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNorm_L2_64f(const Nux64f* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNorm_Inf_16s32f(const Nux16s* pSrc, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNorm_L1_16s32f(const Nux16s* pSrc, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNorm_L2_16s32f(const Nux16s* pSrc, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNorm_Inf_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pNorm, int scaleFactor);
NUXS_API NuxStatus nuxsNorm_L1_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pNorm, int scaleFactor);
NUXS_API NuxStatus nuxsNorm_L2_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pNorm, int scaleFactor);
NUXS_API NuxStatus nuxsNormDiff_Inf_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L1_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L2_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_Inf_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L1_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L2_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_Inf_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L1_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L2_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_Inf_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32s* pNorm, int scaleFactor);
NUXS_API NuxStatus nuxsNormDiff_L1_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32s* pNorm, int scaleFactor);
NUXS_API NuxStatus nuxsNormDiff_L2_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32s* pNorm, int scaleFactor);
NUXS_API NuxStatus nuxsNorm_Inf_32fc32f(const Nux32fc* pSrc, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNorm_L1_32fc64f(const Nux32fc* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNorm_L2_32fc64f(const Nux32fc* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNorm_Inf_64fc64f(const Nux64fc* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNorm_L1_64fc64f(const Nux64fc* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNorm_L2_64fc64f(const Nux64fc* pSrc, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_Inf_32fc32f(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux32f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L1_32fc64f(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L2_32fc64f(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_Inf_64fc64f(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L1_64fc64f(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64f* pNorm);
NUXS_API NuxStatus nuxsNormDiff_L2_64fc64f(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64f* pNorm);
/* end: norms */

/* ---- Maximum order ----
 * MaxOrder (pSrc, len, pOrder): the bit length of the largest magnitude
 * (integers; 32768 and 2^31 for the most negative values), or for floats the
 * biased exponent of the largest finite magnitude minus 126 (32f) or 1022
 * (64f), 0 when that magnitude is 0 (64f: below 2^-1042).  The length is
 * checked first (-6), then the pointers (-8).  Float forms count NaN and
 * infinite elements as 0 and then return 9 (nuxStsNanArg) with the order
 * written; they leave the MXCSR invalid-operation flag clear, also when the
 * caller had set it. */
NUXS_API NuxStatus nuxsMaxOrder_16s(const Nux16s* pSrc, int len, int* pOrder);
NUXS_API NuxStatus nuxsMaxOrder_32s(const Nux32s* pSrc, int len, int* pOrder);
NUXS_API NuxStatus nuxsMaxOrder_32f(const Nux32f* pSrc, int len, int* pOrder);
NUXS_API NuxStatus nuxsMaxOrder_64f(const Nux64f* pSrc, int len, int* pOrder);
/* end: maximum order */

/* ---- Element-wise minimum and maximum ----
 * MinEvery_*_I, MaxEvery_*_I (pSrc, pSrcDst, len): pSrcDst[i] becomes the
 * smaller (larger) of the two.  32f takes the source element only when it
 * compares less (greater): a NaN source leaves the destination, a NaN
 * destination stays, and on equality (zeros of either sign) the destination
 * keeps its own value, at every address. */
NUXS_API NuxStatus nuxsMinEvery_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsMinEvery_32s_I(const Nux32s* pSrc, Nux32s* pSrcDst, int len);
NUXS_API NuxStatus nuxsMinEvery_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsMaxEvery_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsMaxEvery_32s_I(const Nux32s* pSrc, Nux32s* pSrcDst, int len);
NUXS_API NuxStatus nuxsMaxEvery_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
/* end: element-wise minimum and maximum */

/* ---- Minimum and maximum with indices ----
 * MinMax (pSrc, len, pMin, pMax): both extremes from one pass; integer forms
 * exact; 32f and 64f in a fixed lane order that does not depend on the
 * address (it decides which zero comes back).
 * MinMaxIndx (pSrc, len, pMin, pMinIndx, pMax, pMaxIndx): the values of
 * MinMax and the first position of an element equal to each (+0 and -0 are
 * equal, so the index may point to the other zero); all five pointers are
 * checked.
 * MinIndx, MaxIndx (pSrc, len, pRes, pIndx): the extreme and its first
 * position; a NULL pIndx is no error (the value alone is computed, as by Min
 * and Max).  With pIndx, the value is the element at the index; for 32f
 * vectors of 34 elements or more on a 4-byte boundary a blockwise search
 * that may report a later zero when the extreme is a zero of both signs
 * within one block of 2048 elements. */
NUXS_API NuxStatus nuxsMinMax_8u(const Nux8u* pSrc, int len, Nux8u* pMin, Nux8u* pMax);
NUXS_API NuxStatus nuxsMinMax_16u(const Nux16u* pSrc, int len, Nux16u* pMin, Nux16u* pMax);
NUXS_API NuxStatus nuxsMinMax_16s(const Nux16s* pSrc, int len, Nux16s* pMin, Nux16s* pMax);
NUXS_API NuxStatus nuxsMinMax_32u(const Nux32u* pSrc, int len, Nux32u* pMin, Nux32u* pMax);
NUXS_API NuxStatus nuxsMinMax_32s(const Nux32s* pSrc, int len, Nux32s* pMin, Nux32s* pMax);
NUXS_API NuxStatus nuxsMinMax_32f(const Nux32f* pSrc, int len, Nux32f* pMin, Nux32f* pMax);
NUXS_API NuxStatus nuxsMinMax_64f(const Nux64f* pSrc, int len, Nux64f* pMin, Nux64f* pMax);
NUXS_API NuxStatus nuxsMinMaxIndx_8u(const Nux8u* pSrc, int len, Nux8u* pMin, int* pMinIndx, Nux8u* pMax, int* pMaxIndx);
NUXS_API NuxStatus nuxsMinMaxIndx_16u(const Nux16u* pSrc, int len, Nux16u* pMin, int* pMinIndx, Nux16u* pMax, int* pMaxIndx);
NUXS_API NuxStatus nuxsMinMaxIndx_16s(const Nux16s* pSrc, int len, Nux16s* pMin, int* pMinIndx, Nux16s* pMax, int* pMaxIndx);
NUXS_API NuxStatus nuxsMinMaxIndx_32u(const Nux32u* pSrc, int len, Nux32u* pMin, int* pMinIndx, Nux32u* pMax, int* pMaxIndx);
NUXS_API NuxStatus nuxsMinMaxIndx_32s(const Nux32s* pSrc, int len, Nux32s* pMin, int* pMinIndx, Nux32s* pMax, int* pMaxIndx);
NUXS_API NuxStatus nuxsMinMaxIndx_32f(const Nux32f* pSrc, int len, Nux32f* pMin, int* pMinIndx, Nux32f* pMax, int* pMaxIndx);
NUXS_API NuxStatus nuxsMinMaxIndx_64f(const Nux64f* pSrc, int len, Nux64f* pMin, int* pMinIndx, Nux64f* pMax, int* pMaxIndx);
NUXS_API NuxStatus nuxsMinIndx_16s(const Nux16s* pSrc, int len, Nux16s* pMin, int* pIndx);
NUXS_API NuxStatus nuxsMaxIndx_16s(const Nux16s* pSrc, int len, Nux16s* pMax, int* pIndx);
NUXS_API NuxStatus nuxsMinIndx_32f(const Nux32f* pSrc, int len, Nux32f* pMin, int* pIndx);
NUXS_API NuxStatus nuxsMaxIndx_32f(const Nux32f* pSrc, int len, Nux32f* pMax, int* pIndx);
NUXS_API NuxStatus nuxsMinIndx_64f(const Nux64f* pSrc, int len, Nux64f* pMin, int* pIndx);
NUXS_API NuxStatus nuxsMaxIndx_64f(const Nux64f* pSrc, int len, Nux64f* pMax, int* pIndx);
/* end: minimum and maximum with indices */

/* ---- Dot products ----
 * DotProd (pSrc1, pSrc2, len, pDp[, scaleFactor]): the sum of pSrc1[i] *
 * pSrc2[i]; complex operands are not conjugated; in the mixed forms the real
 * vector comes first.  Float forms: single-precision products and sums for
 * 32f/32fc results, exact products of single inputs with double sums for
 * the 64f/64fc results, double throughout for 64f inputs; the partial-sum
 * schemes of 32f (16 or more elements), 32fc, 32f32fc, 32f32fc64fc, 64f and
 * 64f64fc depend on the addresses.  16-bit integer forms: the exact 64-bit
 * sum, stored, rounded once to float (x87 rounding control), or times
 * 2^-scaleFactor (a scale factor above 31 acts as 31) rounded half to even
 * and saturated.  32-bit forms: double sums times 2^-scaleFactor (clamped to
 * [-31, 93]), converted under round-to-nearest whatever the caller's SSE
 * rounding mode (which is in force again afterwards) and saturated. */
NUXS_API NuxStatus nuxsDotProd_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pDp);
NUXS_API NuxStatus nuxsDotProd_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux32fc* pDp);
NUXS_API NuxStatus nuxsDotProd_32f32fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, int len, Nux32fc* pDp);
NUXS_API NuxStatus nuxsDotProd_32f64f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux64f* pDp);
NUXS_API NuxStatus nuxsDotProd_32fc64fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux64fc* pDp);
NUXS_API NuxStatus nuxsDotProd_32f32fc64fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, int len, Nux64fc* pDp);
NUXS_API NuxStatus nuxsDotProd_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pDp);
NUXS_API NuxStatus nuxsDotProd_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64fc* pDp);
NUXS_API NuxStatus nuxsDotProd_64f64fc(const Nux64f* pSrc1, const Nux64fc* pSrc2, int len, Nux64fc* pDp);
NUXS_API NuxStatus nuxsDotProd_16s64s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux64s* pDp);
NUXS_API NuxStatus nuxsDotProd_16sc64sc(const Nux16sc* pSrc1, const Nux16sc* pSrc2, int len, Nux64sc* pDp);
NUXS_API NuxStatus nuxsDotProd_16s16sc64sc(const Nux16s* pSrc1, const Nux16sc* pSrc2, int len, Nux64sc* pDp);
NUXS_API NuxStatus nuxsDotProd_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32f* pDp);
NUXS_API NuxStatus nuxsDotProd_16sc32fc(const Nux16sc* pSrc1, const Nux16sc* pSrc2, int len, Nux32fc* pDp);
NUXS_API NuxStatus nuxsDotProd_16s16sc32fc(const Nux16s* pSrc1, const Nux16sc* pSrc2, int len, Nux32fc* pDp);
NUXS_API NuxStatus nuxsDotProd_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32s* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_16sc32sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, int len, Nux32sc* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_16s16sc32sc_Sfs(const Nux16s* pSrc1, const Nux16sc* pSrc2, int len, Nux32sc* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux16s* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, int len, Nux16sc* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_16s16sc_Sfs(const Nux16s* pSrc1, const Nux16sc* pSrc2, int len, Nux16sc* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, int len, Nux32s* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_32sc_Sfs(const Nux32sc* pSrc1, const Nux32sc* pSrc2, int len, Nux32sc* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_32s32sc_Sfs(const Nux32s* pSrc1, const Nux32sc* pSrc2, int len, Nux32sc* pDp, int scaleFactor);
NUXS_API NuxStatus nuxsDotProd_16s32s32s_Sfs(const Nux16s* pSrc1, const Nux32s* pSrc2, int len, Nux32s* pDp, int scaleFactor);
/* end: dot products */

/* ---- Nearest entries of a sorted table ----
 * FindNearestOne_16u (inp, pOutVal, pOutIndx, pTable, tblLen) and
 * FindNearest_16u (pVals, pOutVals, pOutIndexes, len, pTable, tblLen): the
 * entry of a non-decreasing table nearest to each value and its index (the
 * lower entry when a value lies halfway).  The order is not checked; the
 * bisection defines a result for any table. */
NUXS_API NuxStatus nuxsFindNearestOne_16u(Nux16u inp, Nux16u* pOutVal, int* pOutIndx, const Nux16u* pTable, int tblLen);
NUXS_API NuxStatus nuxsFindNearest_16u(const Nux16u* pVals, Nux16u* pOutVals, int* pOutIndexes, int len,
                                       const Nux16u* pTable, int tblLen);
/* end: nearest entries */

/* end: statistics */

/* ======================================================================== */
/* 6. FFT                                                                   */
/* ======================================================================== */

/* ---- Single precision ---- */

/* Contexts of the power-of-two FFT of 32f data, N = 2^order values:
 * interleaved complex (C_32fc), split complex (C_32f: separate real and
 * imaginary vectors) and real (R_32f: N real samples).  A context is created
 * once and only read by the transforms, so one context may serve several
 * threads at once, each with its own vectors and work buffer.
 *
 * InitAlloc: order 0..30, flag 1 (forward divided by N), 2 (inverse divided
 * by N), 4 (both divided by sqrt(N)) or 8 (neither); hint is stored and not
 * used.  Returns -8 for a NULL ppSpec, -15 for an order out of range, -9 when
 * memory runs out (always for complex orders 28..30 and real orders 29, 30,
 * whose tables exceed what the allocator can express), -16 for any other
 * flag (tested after the record is allocated: with no memory left a bad flag
 * gives -9).  *ppSpec is written only on success.
 * GetBufSize: bytes of work buffer a transform needs (0 for orders 0..3);
 * -8 for a NULL pSize or pSpec, -17 for a context of another kind.
 * Free: -8 for NULL, -17 for a context of another kind (nothing released). */
typedef struct NuxsFFTSpec_C_32fc NuxsFFTSpec_C_32fc;
typedef struct NuxsFFTSpec_C_32f NuxsFFTSpec_C_32f;
typedef struct NuxsFFTSpec_R_32f NuxsFFTSpec_R_32f;

NUXS_API NuxStatus nuxsFFTInitAlloc_C_32fc(NuxsFFTSpec_C_32fc** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTInitAlloc_C_32f(NuxsFFTSpec_C_32f** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTInitAlloc_R_32f(NuxsFFTSpec_R_32f** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTGetBufSize_C_32fc(const NuxsFFTSpec_C_32fc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTGetBufSize_C_32f(const NuxsFFTSpec_C_32f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTGetBufSize_R_32f(const NuxsFFTSpec_R_32f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTFree_C_32fc(NuxsFFTSpec_C_32fc* pSpec);
NUXS_API NuxStatus nuxsFFTFree_C_32f(NuxsFFTSpec_C_32f* pSpec);
NUXS_API NuxStatus nuxsFFTFree_R_32f(NuxsFFTSpec_R_32f* pSpec);

/* Transforms.  Forward X[k] = sum x[n] e^(-2 pi i nk/N), inverse with
 * e^(+2 pi i nk/N), each multiplied by the context's scale when its flag asks
 * for it.  Checks: pSpec NULL -8, a context of another kind -17, then the data
 * pointers in argument order -8.  pBuffer: GetBufSize bytes at any address
 * (the transform uses it from the next 16-byte boundary), or NULL to let the
 * call allocate one (-9 when that fails, nothing written).  Orders 0..3 never
 * look at pBuffer.  In place (destination = source) is allowed for every
 * form; out of place the source is only read and must not overlap the
 * destination.  The split forms may be in place for either pair alone. */
NUXS_API NuxStatus nuxsFFTFwd_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsFFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsFFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsFFTSpec_C_32f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsFFTSpec_C_32f* pSpec, Nux8u* pBuffer);

/* Real transforms.  The spectrum X[0..N/2] of N real samples is stored in one
 * of three layouts (Rk, Ik the parts of X[k]; N >= 4 shown):
 *   Perm: R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1)        N elements
 *   Pack: R0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2)        N elements
 *   CCS:  R0, 0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2), 0  N + 2 elements
 * N = 2: Perm = Pack = R0, R1; CCS = R0, 0, R1, 0.  N = 1: Perm = Pack = R0;
 * CCS = R0, 0.  The inverse forms take the imaginary parts of X[0] and X[N/2]
 * as zero (CCS positions 1 and N + 1 are never read).  An in-place RToCCS
 * needs a vector of N + 2 floats whose first N hold the signal. */
NUXS_API NuxStatus nuxsFFTFwd_RToPerm_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToPack_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToCCS_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec,
                                         Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_PermToR_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_PackToR_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CCSToR_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec,
                                         Nux8u* pBuffer);

/* end: single-precision FFT */

/* ---- 16-bit integer and double precision ---- */

/* Contexts of the power-of-two FFT of 64f data, N = 2^order values:
 * interleaved complex (C_64fc), split complex (C_64f) and real (R_64f), with
 * the same rules as the 32f contexts: InitAlloc checks ppSpec (-8), the order
 * 0..30 (-15), then allocates (-9) and only then tests the flag 1, 2, 4 or 8
 * (-16); complex orders 27..30 and real orders 28..30 always give -9 (their
 * tables exceed what the allocator can express); *ppSpec is written only on
 * success; the hint is stored and not used.  GetBufSize: bytes of work buffer
 * a transform needs (0 for orders 0..3; 16 N + 16 for complex orders 4..14;
 * about 256 KB above); -8 for a NULL pSize or pSpec, -17 for a context of
 * another kind.  Free: -8 for NULL, -17 for a context of another kind. */
typedef struct NuxsFFTSpec_C_64fc NuxsFFTSpec_C_64fc;
typedef struct NuxsFFTSpec_C_64f NuxsFFTSpec_C_64f;
typedef struct NuxsFFTSpec_R_64f NuxsFFTSpec_R_64f;

NUXS_API NuxStatus nuxsFFTInitAlloc_C_64fc(NuxsFFTSpec_C_64fc** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTInitAlloc_C_64f(NuxsFFTSpec_C_64f** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTInitAlloc_R_64f(NuxsFFTSpec_R_64f** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTGetBufSize_C_64fc(const NuxsFFTSpec_C_64fc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTGetBufSize_C_64f(const NuxsFFTSpec_C_64f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTGetBufSize_R_64f(const NuxsFFTSpec_R_64f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTFree_C_64fc(NuxsFFTSpec_C_64fc* pSpec);
NUXS_API NuxStatus nuxsFFTFree_C_64f(NuxsFFTSpec_C_64f* pSpec);
NUXS_API NuxStatus nuxsFFTFree_R_64f(NuxsFFTSpec_R_64f* pSpec);

/* 64f transforms: the sign convention, normalisation, argument checks (pSpec
 * -8, another kind -17, data pointers in argument order -8), work-buffer rule
 * (GetBufSize bytes at any address, or NULL to let the call allocate one: -9
 * when that fails, nothing written; orders 0..3 never look at it), in-place
 * rule and real-spectrum layouts (Perm, Pack, CCS) of the 32f transforms.
 * Results do not depend on the alignment of any vector or buffer. */
NUXS_API NuxStatus nuxsFFTFwd_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst, const NuxsFFTSpec_C_64fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst, const NuxsFFTSpec_C_64fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_CToC_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm,
                                       const NuxsFFTSpec_C_64f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CToC_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm,
                                       const NuxsFFTSpec_C_64f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToPerm_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsFFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToPack_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsFFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToCCS_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsFFTSpec_R_64f* pSpec,
                                         Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_PermToR_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsFFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_PackToR_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsFFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CCSToR_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsFFTSpec_R_64f* pSpec,
                                         Nux8u* pBuffer);

/* Contexts of the FFT of 16s data (C_16sc interleaved, C_16s split, R_16s
 * real), with the creation, size and release rules of the 32f contexts.  The
 * route is fixed at creation: orders 1..3 created with hint 0 or 1 compute in
 * fixed point; every other order from 1 on runs an inner 32f context of the
 * same order and flag (complex orders 28..30 and real orders 29, 30 therefore
 * give -9).  GetBufSize: 0 for order 0; 12 N + 16 (complex) or 4 N + 24
 * (real) on the fixed-point route; 8 N + 16 (complex) or 4 N + 24 (real) plus
 * the inner context's size on the floating-point route. */
typedef struct NuxsFFTSpec_C_16sc NuxsFFTSpec_C_16sc;
typedef struct NuxsFFTSpec_C_16s NuxsFFTSpec_C_16s;
typedef struct NuxsFFTSpec_R_16s NuxsFFTSpec_R_16s;

NUXS_API NuxStatus nuxsFFTInitAlloc_C_16sc(NuxsFFTSpec_C_16sc** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTInitAlloc_C_16s(NuxsFFTSpec_C_16s** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTInitAlloc_R_16s(NuxsFFTSpec_R_16s** ppSpec, int order, int flag, int hint);
NUXS_API NuxStatus nuxsFFTGetBufSize_C_16sc(const NuxsFFTSpec_C_16sc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTGetBufSize_C_16s(const NuxsFFTSpec_C_16s* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTGetBufSize_R_16s(const NuxsFFTSpec_R_16s* pSpec, int* pSize);
NUXS_API NuxStatus nuxsFFTFree_C_16sc(NuxsFFTSpec_C_16sc* pSpec);
NUXS_API NuxStatus nuxsFFTFree_C_16s(NuxsFFTSpec_C_16s* pSpec);
NUXS_API NuxStatus nuxsFFTFree_R_16s(NuxsFFTSpec_R_16s* pSpec);

/* 16s transforms: the normalised transform times 2^-scaleFactor (any int),
 * rounded and saturated to -32768..32767.  The floating-point route rounds to
 * nearest with ties to even; the fixed-point route and order 0 round half up
 * (ties toward +infinity), the fixed-point route normalising by shifts (flag
 * 4 at an odd order adds a 23170/32768 step) with Q14 factors, so its results
 * may differ from the exact ones by a unit or two near full scale.  The
 * checks, buffer rule (a buffer is prepared for every order from 1 on), in
 * place rule and layouts are those of the 32f transforms.
 * The floating-point route converts its results with nuxsConvert_32f16s_Sfs
 * (rndMode 1), which forces rounding to nearest: a caller whose MXCSR rounds
 * in another mode gets its register back without denormals-are-zero (and
 * without the flags the call raised).  The fixed-point route leaves the MXCSR
 * alone. */
NUXS_API NuxStatus nuxsFFTFwd_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsFFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsFFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsFFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsFFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToPerm_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsFFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToPack_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsFFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTFwd_RToCCS_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsFFTSpec_R_16s* pSpec,
                                             int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_PermToR_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsFFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_PackToR_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsFFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFFTInv_CCSToR_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsFFTSpec_R_16s* pSpec,
                                             int scaleFactor, Nux8u* pBuffer);

/* end: 16-bit and double-precision FFT */

/* ======================================================================== */
/* 7. FIR filters with floating-point taps                                  */
/* ======================================================================== */

/* FIR states with floating-point taps, one state type per (taps type, data
 * type) pair: the name suffix is _32f, _32fc, _64f or _64fc when the data is
 * of the taps type, else the taps type glued to the family name and the data
 * type after an underscore: 32f_16s, 32fc_16sc, 64f_32f, 64fc_32fc, 64f_32s,
 * 64fc_32sc, 64f_16s, 64fc_16sc.  The filter is
 *     y[n] = sum over k = 0..tapsLen-1 of h[k] * x[n-k]
 * (plain complex products for complex taps), every product and sum in the
 * precision of the taps; x[-1], x[-2], ... are the newest samples of earlier
 * calls.  Taps are given in this order (tap 0 multiplies the newest sample),
 * delay lines newest sample first, tapsLen samples of the data type.
 *
 * A state is changed by every filtering call and by the setters: it serves
 * one caller at a time.  Long block calls (above 1600 real or 800 complex
 * samples) run an OpenMP parallel region inside the call, on the default team;
 * the FFT path's team is also held to the maximum thread count at the time
 * the state was built.  A byte copy of a state is not a working state (it
 * points into its own block).
 *
 * Construction.  GetStateSize (one entry point per taps type): -8 for a NULL
 * pSize, -26 for tapsLen < 1, -9 when the size exceeds 2^31 - 1; the size
 * depends on the OpenMP maximum thread count at the time of the call.
 * Init lays a state out in pBuffer (any address; the state starts at its
 * first 16-byte boundary) of at least that size, without an FFT: -8 for a
 * NULL ppState, pTaps or pBuffer, -26, -9 as for the size query, else 0.
 * InitAlloc builds the state in library memory; from 64 taps (32f), 32 (64f)
 * or 16 (32fc, 64fc) it holds the spectrum of its taps for block filtering
 * by FFT overlap-save, of length N = 2^(k+1) for the smallest k >= 2 with
 * 2^k > tapsLen, and per-thread areas for the maximum thread count at the
 * time.  -8 for a NULL ppState or pTaps, -26, -9 when a size exceeds
 * 2^31 - 1 or no FFT length fits (nothing written on these); then -9 when
 * memory runs out or the FFT cannot be created, the status of a failed FFT
 * step otherwise: on each of these *ppState is set to NULL and nothing is
 * left allocated.  pDlyLine NULL gives a zero delay line.
 * Free: -8 for NULL, -17 for a state of another pair; a state from Init is
 * left as it is (0); one from InitAlloc is released with its FFT context.
 *
 * Access (single-rate and multi-rate states of the pair; -8 for a NULL state
 * or vector, -17 for another pair's state, nothing changed then).  SetTaps
 * rebuilds every form of the taps, the spectrum included (the delay line
 * stays); GetTaps returns them exactly.  SetDlyLine (pDlyLine NULL: zeros)
 * and GetDlyLine exchange the delay line in the data type; integer data
 * passes exactly.
 *
 * One sample (single-rate states only; -8 for a NULL state or pDstVal, -17
 * for any other id, the multi-rate one included).  Integer outputs are the
 * sum times 2^-scaleFactor exactly, for every scaleFactor, rounded in the
 * caller's current MXCSR rounding mode and saturated (a NaN sum gives the
 * largest value); 64f and 64fc taps with float data round the sum to float
 * in that mode.
 *
 * Block filtering: -8 for a NULL state, source or destination, -6 for
 * numIters < 1, -17 for another pair's state.  A single-rate state filters
 * numIters samples, by FFT when it has one shorter than the block (else
 * directly); the two may differ in the last bits, and so may different cuts
 * of a stream into calls or different thread counts.  pSrc and pDst must not
 * overlap; the _I forms filter in place, in blocks of 4096 samples, each block
 * on the path its own length calls for.  A multi-rate state filters numIters
 * iterations. */
typedef struct NuxsFIRState_32f NuxsFIRState_32f;
typedef struct NuxsFIRState32f_16s NuxsFIRState32f_16s;
typedef struct NuxsFIRState_32fc NuxsFIRState_32fc;
typedef struct NuxsFIRState32fc_16sc NuxsFIRState32fc_16sc;
typedef struct NuxsFIRState_64f NuxsFIRState_64f;
typedef struct NuxsFIRState64f_32f NuxsFIRState64f_32f;
typedef struct NuxsFIRState64f_32s NuxsFIRState64f_32s;
typedef struct NuxsFIRState64f_16s NuxsFIRState64f_16s;
typedef struct NuxsFIRState_64fc NuxsFIRState_64fc;
typedef struct NuxsFIRState64fc_32fc NuxsFIRState64fc_32fc;
typedef struct NuxsFIRState64fc_32sc NuxsFIRState64fc_32sc;
typedef struct NuxsFIRState64fc_16sc NuxsFIRState64fc_16sc;

/* 32f taps, 32f data */
NUXS_API NuxStatus nuxsFIRGetStateSize_32f(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc_32f(NuxsFIRState_32f** ppState, const Nux32f* pTaps, int tapsLen, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit_32f(NuxsFIRState_32f** ppState, const Nux32f* pTaps, int tapsLen, const Nux32f* pDlyLine,
                                           Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree_32f(NuxsFIRState_32f* pState);
NUXS_API NuxStatus nuxsFIRSetTaps_32f(const Nux32f* pTaps, NuxsFIRState_32f* pState);
NUXS_API NuxStatus nuxsFIRGetTaps_32f(const NuxsFIRState_32f* pState, Nux32f* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine_32f(NuxsFIRState_32f* pState, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine_32f(const NuxsFIRState_32f* pState, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIROne_32f(Nux32f src, Nux32f* pDstVal, NuxsFIRState_32f* pState);
NUXS_API NuxStatus nuxsFIR_32f(const Nux32f* pSrc, Nux32f* pDst, int numIters, NuxsFIRState_32f* pState);
NUXS_API NuxStatus nuxsFIR_32f_I(Nux32f* pSrcDst, int numIters, NuxsFIRState_32f* pState);

/* 32f taps, 16s data */
NUXS_API NuxStatus nuxsFIRGetStateSize32f_16s(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc32f_16s(NuxsFIRState32f_16s** ppState, const Nux32f* pTaps, int tapsLen, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit32f_16s(NuxsFIRState32f_16s** ppState, const Nux32f* pTaps, int tapsLen, const Nux16s* pDlyLine,
                                              Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree32f_16s(NuxsFIRState32f_16s* pState);
NUXS_API NuxStatus nuxsFIRSetTaps32f_16s(const Nux32f* pTaps, NuxsFIRState32f_16s* pState);
NUXS_API NuxStatus nuxsFIRGetTaps32f_16s(const NuxsFIRState32f_16s* pState, Nux32f* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine32f_16s(NuxsFIRState32f_16s* pState, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine32f_16s(const NuxsFIRState32f_16s* pState, Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIROne32f_16s_Sfs(Nux16s src, Nux16s* pDstVal, NuxsFIRState32f_16s* pState, int scaleFactor);

/* 32fc taps, 32fc data */
NUXS_API NuxStatus nuxsFIRGetStateSize_32fc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc_32fc(NuxsFIRState_32fc** ppState, const Nux32fc* pTaps, int tapsLen, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit_32fc(NuxsFIRState_32fc** ppState, const Nux32fc* pTaps, int tapsLen, const Nux32fc* pDlyLine,
                                            Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree_32fc(NuxsFIRState_32fc* pState);
NUXS_API NuxStatus nuxsFIRSetTaps_32fc(const Nux32fc* pTaps, NuxsFIRState_32fc* pState);
NUXS_API NuxStatus nuxsFIRGetTaps_32fc(const NuxsFIRState_32fc* pState, Nux32fc* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine_32fc(NuxsFIRState_32fc* pState, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine_32fc(const NuxsFIRState_32fc* pState, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIROne_32fc(Nux32fc src, Nux32fc* pDstVal, NuxsFIRState_32fc* pState);
NUXS_API NuxStatus nuxsFIR_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int numIters, NuxsFIRState_32fc* pState);
NUXS_API NuxStatus nuxsFIR_32fc_I(Nux32fc* pSrcDst, int numIters, NuxsFIRState_32fc* pState);

/* 32fc taps, 16sc data */
NUXS_API NuxStatus nuxsFIRGetStateSize32fc_16sc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc32fc_16sc(NuxsFIRState32fc_16sc** ppState, const Nux32fc* pTaps, int tapsLen, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit32fc_16sc(NuxsFIRState32fc_16sc** ppState, const Nux32fc* pTaps, int tapsLen, const Nux16sc* pDlyLine,
                                                Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree32fc_16sc(NuxsFIRState32fc_16sc* pState);
NUXS_API NuxStatus nuxsFIRSetTaps32fc_16sc(const Nux32fc* pTaps, NuxsFIRState32fc_16sc* pState);
NUXS_API NuxStatus nuxsFIRGetTaps32fc_16sc(const NuxsFIRState32fc_16sc* pState, Nux32fc* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine32fc_16sc(NuxsFIRState32fc_16sc* pState, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine32fc_16sc(const NuxsFIRState32fc_16sc* pState, Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIROne32fc_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, NuxsFIRState32fc_16sc* pState, int scaleFactor);

/* 64f taps, 64f data */
NUXS_API NuxStatus nuxsFIRGetStateSize_64f(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc_64f(NuxsFIRState_64f** ppState, const Nux64f* pTaps, int tapsLen, const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit_64f(NuxsFIRState_64f** ppState, const Nux64f* pTaps, int tapsLen, const Nux64f* pDlyLine,
                                           Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree_64f(NuxsFIRState_64f* pState);
NUXS_API NuxStatus nuxsFIRSetTaps_64f(const Nux64f* pTaps, NuxsFIRState_64f* pState);
NUXS_API NuxStatus nuxsFIRGetTaps_64f(const NuxsFIRState_64f* pState, Nux64f* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine_64f(NuxsFIRState_64f* pState, const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine_64f(const NuxsFIRState_64f* pState, Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsFIROne_64f(Nux64f src, Nux64f* pDstVal, NuxsFIRState_64f* pState);
NUXS_API NuxStatus nuxsFIR_64f(const Nux64f* pSrc, Nux64f* pDst, int numIters, NuxsFIRState_64f* pState);
NUXS_API NuxStatus nuxsFIR_64f_I(Nux64f* pSrcDst, int numIters, NuxsFIRState_64f* pState);

/* 64f taps, 32f data */
NUXS_API NuxStatus nuxsFIRGetStateSize64f_32f(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc64f_32f(NuxsFIRState64f_32f** ppState, const Nux64f* pTaps, int tapsLen, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit64f_32f(NuxsFIRState64f_32f** ppState, const Nux64f* pTaps, int tapsLen, const Nux32f* pDlyLine,
                                              Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree64f_32f(NuxsFIRState64f_32f* pState);
NUXS_API NuxStatus nuxsFIRSetTaps64f_32f(const Nux64f* pTaps, NuxsFIRState64f_32f* pState);
NUXS_API NuxStatus nuxsFIRGetTaps64f_32f(const NuxsFIRState64f_32f* pState, Nux64f* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine64f_32f(NuxsFIRState64f_32f* pState, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine64f_32f(const NuxsFIRState64f_32f* pState, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIROne64f_32f(Nux32f src, Nux32f* pDstVal, NuxsFIRState64f_32f* pState);

/* 64f taps, 32s data */
NUXS_API NuxStatus nuxsFIRGetStateSize64f_32s(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc64f_32s(NuxsFIRState64f_32s** ppState, const Nux64f* pTaps, int tapsLen, const Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit64f_32s(NuxsFIRState64f_32s** ppState, const Nux64f* pTaps, int tapsLen, const Nux32s* pDlyLine,
                                              Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree64f_32s(NuxsFIRState64f_32s* pState);
NUXS_API NuxStatus nuxsFIRSetTaps64f_32s(const Nux64f* pTaps, NuxsFIRState64f_32s* pState);
NUXS_API NuxStatus nuxsFIRGetTaps64f_32s(const NuxsFIRState64f_32s* pState, Nux64f* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine64f_32s(NuxsFIRState64f_32s* pState, const Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine64f_32s(const NuxsFIRState64f_32s* pState, Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsFIROne64f_32s_Sfs(Nux32s src, Nux32s* pDstVal, NuxsFIRState64f_32s* pState, int scaleFactor);

/* 64f taps, 16s data */
NUXS_API NuxStatus nuxsFIRGetStateSize64f_16s(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc64f_16s(NuxsFIRState64f_16s** ppState, const Nux64f* pTaps, int tapsLen, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit64f_16s(NuxsFIRState64f_16s** ppState, const Nux64f* pTaps, int tapsLen, const Nux16s* pDlyLine,
                                              Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree64f_16s(NuxsFIRState64f_16s* pState);
NUXS_API NuxStatus nuxsFIRSetTaps64f_16s(const Nux64f* pTaps, NuxsFIRState64f_16s* pState);
NUXS_API NuxStatus nuxsFIRGetTaps64f_16s(const NuxsFIRState64f_16s* pState, Nux64f* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine64f_16s(NuxsFIRState64f_16s* pState, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine64f_16s(const NuxsFIRState64f_16s* pState, Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIROne64f_16s_Sfs(Nux16s src, Nux16s* pDstVal, NuxsFIRState64f_16s* pState, int scaleFactor);

/* 64fc taps, 64fc data */
NUXS_API NuxStatus nuxsFIRGetStateSize_64fc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc_64fc(NuxsFIRState_64fc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit_64fc(NuxsFIRState_64fc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux64fc* pDlyLine,
                                            Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree_64fc(NuxsFIRState_64fc* pState);
NUXS_API NuxStatus nuxsFIRSetTaps_64fc(const Nux64fc* pTaps, NuxsFIRState_64fc* pState);
NUXS_API NuxStatus nuxsFIRGetTaps_64fc(const NuxsFIRState_64fc* pState, Nux64fc* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine_64fc(NuxsFIRState_64fc* pState, const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine_64fc(const NuxsFIRState_64fc* pState, Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsFIROne_64fc(Nux64fc src, Nux64fc* pDstVal, NuxsFIRState_64fc* pState);
NUXS_API NuxStatus nuxsFIR_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int numIters, NuxsFIRState_64fc* pState);
NUXS_API NuxStatus nuxsFIR_64fc_I(Nux64fc* pSrcDst, int numIters, NuxsFIRState_64fc* pState);

/* 64fc taps, 32fc data */
NUXS_API NuxStatus nuxsFIRGetStateSize64fc_32fc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc64fc_32fc(NuxsFIRState64fc_32fc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit64fc_32fc(NuxsFIRState64fc_32fc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux32fc* pDlyLine,
                                                Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree64fc_32fc(NuxsFIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsFIRSetTaps64fc_32fc(const Nux64fc* pTaps, NuxsFIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsFIRGetTaps64fc_32fc(const NuxsFIRState64fc_32fc* pState, Nux64fc* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine64fc_32fc(NuxsFIRState64fc_32fc* pState, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine64fc_32fc(const NuxsFIRState64fc_32fc* pState, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIROne64fc_32fc(Nux32fc src, Nux32fc* pDstVal, NuxsFIRState64fc_32fc* pState);

/* 64fc taps, 32sc data */
NUXS_API NuxStatus nuxsFIRGetStateSize64fc_32sc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc64fc_32sc(NuxsFIRState64fc_32sc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux32sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit64fc_32sc(NuxsFIRState64fc_32sc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux32sc* pDlyLine,
                                                Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree64fc_32sc(NuxsFIRState64fc_32sc* pState);
NUXS_API NuxStatus nuxsFIRSetTaps64fc_32sc(const Nux64fc* pTaps, NuxsFIRState64fc_32sc* pState);
NUXS_API NuxStatus nuxsFIRGetTaps64fc_32sc(const NuxsFIRState64fc_32sc* pState, Nux64fc* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine64fc_32sc(NuxsFIRState64fc_32sc* pState, const Nux32sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine64fc_32sc(const NuxsFIRState64fc_32sc* pState, Nux32sc* pDlyLine);
NUXS_API NuxStatus nuxsFIROne64fc_32sc_Sfs(Nux32sc src, Nux32sc* pDstVal, NuxsFIRState64fc_32sc* pState, int scaleFactor);

/* 64fc taps, 16sc data */
NUXS_API NuxStatus nuxsFIRGetStateSize64fc_16sc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc64fc_16sc(NuxsFIRState64fc_16sc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit64fc_16sc(NuxsFIRState64fc_16sc** ppState, const Nux64fc* pTaps, int tapsLen, const Nux16sc* pDlyLine,
                                                Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRFree64fc_16sc(NuxsFIRState64fc_16sc* pState);
NUXS_API NuxStatus nuxsFIRSetTaps64fc_16sc(const Nux64fc* pTaps, NuxsFIRState64fc_16sc* pState);
NUXS_API NuxStatus nuxsFIRGetTaps64fc_16sc(const NuxsFIRState64fc_16sc* pState, Nux64fc* pTaps);
NUXS_API NuxStatus nuxsFIRSetDlyLine64fc_16sc(NuxsFIRState64fc_16sc* pState, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine64fc_16sc(const NuxsFIRState64fc_16sc* pState, Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIROne64fc_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, NuxsFIRState64fc_16sc* pState, int scaleFactor);

/* Multi-rate states.  A multi-rate state upsamples by upFactor U (inserting
 * zeros), filters and downsamples by downFactor D in one pass, computing only
 * the outputs that survive:
 *     y[m] = sum over k of h[k] * u[m*D + downPhase - k],
 *     u[i*U + upPhase] = x[i], 0 elsewhere,
 * every product and sum in the precision of the taps (32f taps over 32f data
 * form the sums of 1 to 3 taps in double).  One iteration reads D samples and
 * writes U outputs; the delay line holds the ceil(tapsLen/U) newest samples
 * in the data type, newest first at the interface (SetDlyLine, GetDlyLine).
 * Real taps choose an algorithm by r = tapsLen / (3*D + tapsLen) (in the
 * precision of the taps): with U = 1 direct polyphase when r > 0.5, else
 * decimation; with U > 1 direct polyphase when r > 0.3 (32f taps compare
 * their single-precision r), else an index table.  A real pair with
 * U = D = 1 gets a single-rate state, and its size from the size query;
 * complex taps have one algorithm and always a multi-rate state.
 *
 * MRGetStateSize (phases play no part; one entry point per complex taps
 * type): -8 for a NULL pSize, -26 for tapsLen < 1, -29 for upFactor < 1,
 * then downFactor < 1, -9 when the size exceeds 2^31 - 1.  MRInit lays the
 * state out in pBuffer (any address; the state starts at its first 16-byte
 * boundary) of at least that size; MRInitAlloc builds it in library memory.
 * Both: -8 for a NULL ppState or pTaps (MRInit: or pBuffer), -26, -29 as
 * above, -28 for upPhase outside 0 .. upFactor-1, then downPhase outside
 * 0 .. downFactor-1, -9 when a size exceeds 2^31 - 1 (nothing written on
 * these).  MRInitAlloc without memory returns -9 and stores NULL through
 * ppState for real taps; for complex taps it leaves *ppState unchanged.
 * pDlyLine NULL gives a zero delay line.  Free, SetTaps, GetTaps, SetDlyLine
 * and GetDlyLine of the pair accept multi-rate states; SetTaps keeps the
 * delay line.
 *
 * Block filtering of a multi-rate state (nuxsFIR... with its multi-rate id)
 * runs numIters iterations: pSrc holds D*numIters samples, pDst receives
 * U*numIters outputs; the in-place forms need a vector of
 * max(U, D)*numIters elements.  -6 also when D*numIters, U*numIters or
 * dlyLen + D*numIters exceeds 2^31 - 1 (nothing written).  The in-place
 * forms with U > 1 filter from a copy of the input: -9, vector and state
 * unchanged, when it cannot be allocated.  Outputs of a long call are made
 * by vector kernels and, for the last group or so, plain routines, which add
 * in another order: a stream cut into calls differently may differ in the
 * last bits.
 *
 * Block filtering of data of another type than the taps (these functions,
 * single-rate and multi-rate states of the pair; checks as for the taps'
 * own types: -8, -6, -17).  Samples enter the arithmetic exactly; every
 * output is rounded once.  Integer outputs are the sum times 2^-scaleFactor
 * exactly, for every scaleFactor, rounded and saturated to the data type:
 *   single-rate, 16s/16sc over 32f/32fc taps and 32s/32sc over 64f/64fc:
 *       to nearest with ties to even, whatever the caller's rounding mode
 *       (a NaN gives the largest value);
 *   single-rate, 16s/16sc over 64f/64fc taps: in the caller's current MXCSR
 *       rounding mode (a NaN gives the lowest value);
 *   multi-rate: in the caller's current mode, except the outputs of the
 *       plain routines (the last whole group of outputs of a long call with
 *       what follows it, the outputs after the last whole group of a short
 *       call and what a parallel team leaves over), which round half away
 *       from zero; a NaN gives the lowest value.
 * Float outputs of 64f/64fc taps are rounded in the current mode; the real
 * single-rate forms limit them to +-3.4028235e38 first (a NaN gives the
 * upper bound), the complex single-rate and the multi-rate forms give
 * infinities beyond the float range.  The single-rate forms cut long calls
 * into direct blocks of 2048 samples (4096 for 16sc over 32fc and 32fc over
 * 64fc taps); the in-place forms give exactly the out-of-place outputs and
 * state, on the FFT path with in-place blocks of 8192 samples (the FFT
 * pieces restart at every block). */
NUXS_API NuxStatus nuxsFIRMRInitAlloc_32f(NuxsFIRState_32f** ppState, const Nux32f* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit_32f(NuxsFIRState_32f** ppState, const Nux32f* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux32f* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize_32f(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc32f_16s(NuxsFIRState32f_16s** ppState, const Nux32f* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit32f_16s(NuxsFIRState32f_16s** ppState, const Nux32f* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux16s* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize32f_16s(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc_32fc(NuxsFIRState_32fc** ppState, const Nux32fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit_32fc(NuxsFIRState_32fc** ppState, const Nux32fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux32fc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize_32fc(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc32fc_16sc(NuxsFIRState32fc_16sc** ppState, const Nux32fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit32fc_16sc(NuxsFIRState32fc_16sc** ppState, const Nux32fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux16sc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize32fc_16sc(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc_64f(NuxsFIRState_64f** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit_64f(NuxsFIRState_64f** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux64f* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize_64f(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc64f_32f(NuxsFIRState64f_32f** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit64f_32f(NuxsFIRState64f_32f** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux32f* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64f_32f(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc64f_32s(NuxsFIRState64f_32s** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit64f_32s(NuxsFIRState64f_32s** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux32s* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64f_32s(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc64f_16s(NuxsFIRState64f_16s** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit64f_16s(NuxsFIRState64f_16s** ppState, const Nux64f* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux16s* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64f_16s(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc_64fc(NuxsFIRState_64fc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit_64fc(NuxsFIRState_64fc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux64fc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize_64fc(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc64fc_32fc(NuxsFIRState64fc_32fc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit64fc_32fc(NuxsFIRState64fc_32fc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux32fc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64fc_32fc(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc64fc_32sc(NuxsFIRState64fc_32sc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux32sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit64fc_32sc(NuxsFIRState64fc_32sc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux32sc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64fc_32sc(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc64fc_16sc(NuxsFIRState64fc_16sc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                           int downFactor, int downPhase, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit64fc_16sc(NuxsFIRState64fc_16sc** ppState, const Nux64fc* pTaps, int tapsLen, int upFactor, int upPhase,
                                      int downFactor, int downPhase, const Nux16sc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64fc_16sc(int tapsLen, int upFactor, int downFactor, int* pSize);

NUXS_API NuxStatus nuxsFIR32f_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, NuxsFIRState32f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32f_16s_ISfs(Nux16s* pSrcDst, int numIters, NuxsFIRState32f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32fc_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, NuxsFIRState32fc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32fc_16sc_ISfs(Nux16sc* pSrcDst, int numIters, NuxsFIRState32fc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64f_32f(const Nux32f* pSrc, Nux32f* pDst, int numIters, NuxsFIRState64f_32f* pState);
NUXS_API NuxStatus nuxsFIR64f_32f_I(Nux32f* pSrcDst, int numIters, NuxsFIRState64f_32f* pState);
NUXS_API NuxStatus nuxsFIR64fc_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int numIters, NuxsFIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsFIR64fc_32fc_I(Nux32fc* pSrcDst, int numIters, NuxsFIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsFIR64f_32s_Sfs(const Nux32s* pSrc, Nux32s* pDst, int numIters, NuxsFIRState64f_32s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64f_32s_ISfs(Nux32s* pSrcDst, int numIters, NuxsFIRState64f_32s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_32sc_Sfs(const Nux32sc* pSrc, Nux32sc* pDst, int numIters, NuxsFIRState64fc_32sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_32sc_ISfs(Nux32sc* pSrcDst, int numIters, NuxsFIRState64fc_32sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64f_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, NuxsFIRState64f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64f_16s_ISfs(Nux16s* pSrcDst, int numIters, NuxsFIRState64f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, NuxsFIRState64fc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_16sc_ISfs(Nux16sc* pSrcDst, int numIters, NuxsFIRState64fc_16sc* pState, int scaleFactor);
/* end: FIR filters with floating-point taps */

/* ======================================================================== */
/* 8. IIR filters                                                           */
/* ======================================================================== */

/* IIR filter states.  A state holds one filter in transposed direct form II:
 * an arbitrary-order filter B(z)/A(z) of order N >= 0, or a cascade of
 * numBq >= 1 second-order sections.  Each pair of taps type T and data type D
 * has its record type (NuxsIIRStateT_D; NuxsIIRState_T when T = D) with two
 * kinds, arbitrary order and biquad, which every operation of the pair
 * accepts.  The filter computes in T (double for 64f and 64fc taps, single
 * for 32f, 32fc, 32s and 32sc taps): inputs are converted to it exactly, the
 * recursion runs on unrounded values, and only what is written to the caller
 * is converted to D.
 *
 * Taps (pTaps, type T): arbitrary order 2(N+1) values b0..bN, a0..aN; biquad
 * 6 values per section, b0, b1, b2, a0, a1, a2, sections one after another.
 * The state keeps them divided by a0 (b'k = bk * (1/a0)).  Delay line
 * (pDlyLine, type T): N values for arbitrary order, 2 per section (section k
 * at 2k and 2k+1); after input x[n] and its unrounded output y[n],
 *   d_i = sum over m = 1..N-i of (b'(i+m) x[n+1-m] - a'(i+m) y[n+1-m]),
 * each section alike on its own input.  A NULL delay line given to a
 * constructor or to SetDlyLine means zeros.
 *
 * GetStateSize: the bytes Init needs (16 of them slack for moving the buffer
 * to a 16-byte boundary); with 4-byte pointers exactly the documented sizes
 * (nuxsIIRGetStateSize_64f of order 0: 8400), with 8-byte pointers 48 bytes
 * more (the record's header is 96 bytes there).  -8 for a NULL pBufferSize,
 * -25 for order < 0 (numBq < 1), -9 when the size would exceed 2^31 - 1.
 * InitAlloc: -8 for a NULL pTaps or ppState, -25, -9 (too large, or no
 * memory: nothing stored), else the status of the taps: 0, or -10 for an a0
 * that is zero or NaN (complex: both parts zero or NaN; biquads: also for a
 * zero or NaN b0 of any section).  After -10 the state is laid out and stored
 * through ppState with all taps zero (its outputs are what its delay line
 * holds, then zeros): release it with Free; a later successful SetTaps makes
 * it a working filter.
 * Init: the same in caller memory pBuf (-8 for NULL) of GetStateSize bytes at
 * any address; the state starts at the next 16-byte boundary.  Nothing is
 * allocated, and Free releases nothing.
 * SetTaps: -8, -17 for a state of another pair, -10 as above with nothing
 * changed.  The delay line is kept, so a signal may change filters.
 * GetDlyLine, SetDlyLine: -8 (a NULL pDlyLine of SetDlyLine zeroes the line),
 * -17; order 0 exchanges nothing.
 * IIROne: one sample; -8 for a NULL pState or pDstVal, -17.
 * IIR: len samples; -8 for a NULL pState, pSrc or pDst, -6 for len < 1, -17.
 * The _I forms (and pDst == pSrc) filter in place; other overlaps are outside
 * the contract.  Calls of any length, vector or one-sample, continue one
 * signal; they sum in different orders, so two ways of cutting a signal
 * agree up to rounding.
 * Free: -8, -17; releases a state made by InitAlloc.
 * A state serves one caller at a time (every call writes its delay line and
 * work buffers); different states may be used by different threads at once.
 *
 * Outputs.  32f data from 64f taps (32fc from 64fc): rounded to single.
 * Integer data (_Sfs): y * 2^-scaleFactor, rounded in the caller's rounding
 * mode (to nearest, ties to even by default) and saturated, for every
 * scaleFactor; a NaN gives -32768 from 32f/32fc taps, 32767 (16-bit data)
 * or 2147483647 (32-bit data) from 64f/64fc taps.  Complex data: each part.
 * Order 0 is a pure gain b'0 and leaves the delay line alone; there a NaN
 * gives the bottom of the range, -32768 or -2147483648, from 64f/64fc taps
 * as from 32f/32fc taps, except in the 32fc_16sc (and 32sc_16sc) vector
 * form, which rounds to nearest whatever the caller's mode and gives 32767
 * for a NaN. */

typedef struct NuxsIIRState_32f NuxsIIRState_32f;
typedef struct NuxsIIRState_32fc NuxsIIRState_32fc;
typedef struct NuxsIIRState32f_16s NuxsIIRState32f_16s;
typedef struct NuxsIIRState32fc_16sc NuxsIIRState32fc_16sc;
typedef struct NuxsIIRState32s_16s NuxsIIRState32s_16s;
typedef struct NuxsIIRState32sc_16sc NuxsIIRState32sc_16sc;
typedef struct NuxsIIRState_64f NuxsIIRState_64f;
typedef struct NuxsIIRState_64fc NuxsIIRState_64fc;
typedef struct NuxsIIRState64f_32f NuxsIIRState64f_32f;
typedef struct NuxsIIRState64fc_32fc NuxsIIRState64fc_32fc;
typedef struct NuxsIIRState64f_32s NuxsIIRState64f_32s;
typedef struct NuxsIIRState64fc_32sc NuxsIIRState64fc_32sc;
typedef struct NuxsIIRState64f_16s NuxsIIRState64f_16s;
typedef struct NuxsIIRState64fc_16sc NuxsIIRState64fc_16sc;

/* 32f taps, 32f data */
NUXS_API NuxStatus nuxsIIRGetStateSize_32f(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize_BiQuad_32f(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc_32f(NuxsIIRState_32f** ppState, const Nux32f* pTaps, int order,
                                        const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc_BiQuad_32f(NuxsIIRState_32f** ppState, const Nux32f* pTaps, int numBq,
                                               const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit_32f(NuxsIIRState_32f** ppState, const Nux32f* pTaps, int order, const Nux32f* pDlyLine,
                                   Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit_BiQuad_32f(NuxsIIRState_32f** ppState, const Nux32f* pTaps, int numBq,
                                          const Nux32f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps_32f(const Nux32f* pTaps, NuxsIIRState_32f* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine_32f(const NuxsIIRState_32f* pState, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine_32f(NuxsIIRState_32f* pState, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_32f(Nux32f src, Nux32f* pDstVal, NuxsIIRState_32f* pState);
NUXS_API NuxStatus nuxsIIR_32f(const Nux32f* pSrc, Nux32f* pDst, int len, NuxsIIRState_32f* pState);
NUXS_API NuxStatus nuxsIIR_32f_I(Nux32f* pSrcDst, int len, NuxsIIRState_32f* pState);
NUXS_API NuxStatus nuxsIIRFree_32f(NuxsIIRState_32f* pState);

/* 32fc taps, 32fc data */
NUXS_API NuxStatus nuxsIIRGetStateSize_32fc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize_BiQuad_32fc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc_32fc(NuxsIIRState_32fc** ppState, const Nux32fc* pTaps, int order,
                                         const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc_BiQuad_32fc(NuxsIIRState_32fc** ppState, const Nux32fc* pTaps, int numBq,
                                                const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit_32fc(NuxsIIRState_32fc** ppState, const Nux32fc* pTaps, int order,
                                    const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit_BiQuad_32fc(NuxsIIRState_32fc** ppState, const Nux32fc* pTaps, int numBq,
                                           const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps_32fc(const Nux32fc* pTaps, NuxsIIRState_32fc* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine_32fc(const NuxsIIRState_32fc* pState, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine_32fc(NuxsIIRState_32fc* pState, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_32fc(Nux32fc src, Nux32fc* pDstVal, NuxsIIRState_32fc* pState);
NUXS_API NuxStatus nuxsIIR_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, NuxsIIRState_32fc* pState);
NUXS_API NuxStatus nuxsIIR_32fc_I(Nux32fc* pSrcDst, int len, NuxsIIRState_32fc* pState);
NUXS_API NuxStatus nuxsIIRFree_32fc(NuxsIIRState_32fc* pState);

/* 32f taps, 16s data */
NUXS_API NuxStatus nuxsIIRGetStateSize32f_16s(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32f_BiQuad_16s(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc32f_16s(NuxsIIRState32f_16s** ppState, const Nux32f* pTaps, int order,
                                           const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc32f_BiQuad_16s(NuxsIIRState32f_16s** ppState, const Nux32f* pTaps, int numBq,
                                                  const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32f_16s(NuxsIIRState32f_16s** ppState, const Nux32f* pTaps, int order,
                                      const Nux32f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit32f_BiQuad_16s(NuxsIIRState32f_16s** ppState, const Nux32f* pTaps, int numBq,
                                             const Nux32f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps32f_16s(const Nux32f* pTaps, NuxsIIRState32f_16s* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine32f_16s(const NuxsIIRState32f_16s* pState, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine32f_16s(NuxsIIRState32f_16s* pState, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIROne32f_16s_Sfs(Nux16s src, Nux16s* pDstVal, NuxsIIRState32f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIR32f_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, NuxsIIRState32f_16s* pState,
                                      int scaleFactor);
NUXS_API NuxStatus nuxsIIR32f_16s_ISfs(Nux16s* pSrcDst, int len, NuxsIIRState32f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree32f_16s(NuxsIIRState32f_16s* pState);

/* 32fc taps, 16sc data */
NUXS_API NuxStatus nuxsIIRGetStateSize32fc_16sc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32fc_BiQuad_16sc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc32fc_16sc(NuxsIIRState32fc_16sc** ppState, const Nux32fc* pTaps, int order,
                                             const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc32fc_BiQuad_16sc(NuxsIIRState32fc_16sc** ppState, const Nux32fc* pTaps, int numBq,
                                                    const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32fc_16sc(NuxsIIRState32fc_16sc** ppState, const Nux32fc* pTaps, int order,
                                        const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit32fc_BiQuad_16sc(NuxsIIRState32fc_16sc** ppState, const Nux32fc* pTaps, int numBq,
                                               const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps32fc_16sc(const Nux32fc* pTaps, NuxsIIRState32fc_16sc* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine32fc_16sc(const NuxsIIRState32fc_16sc* pState, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine32fc_16sc(NuxsIIRState32fc_16sc* pState, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIROne32fc_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, NuxsIIRState32fc_16sc* pState,
                                           int scaleFactor);
NUXS_API NuxStatus nuxsIIR32fc_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, NuxsIIRState32fc_16sc* pState,
                                        int scaleFactor);
NUXS_API NuxStatus nuxsIIR32fc_16sc_ISfs(Nux16sc* pSrcDst, int len, NuxsIIRState32fc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree32fc_16sc(NuxsIIRState32fc_16sc* pState);

/* 64f taps, 64f data */
NUXS_API NuxStatus nuxsIIRGetStateSize_64f(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize_BiQuad_64f(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc_64f(NuxsIIRState_64f** ppState, const Nux64f* pTaps, int order,
                                        const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc_BiQuad_64f(NuxsIIRState_64f** ppState, const Nux64f* pTaps, int numBq,
                                               const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit_64f(NuxsIIRState_64f** ppState, const Nux64f* pTaps, int order, const Nux64f* pDlyLine,
                                   Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit_BiQuad_64f(NuxsIIRState_64f** ppState, const Nux64f* pTaps, int numBq,
                                          const Nux64f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps_64f(const Nux64f* pTaps, NuxsIIRState_64f* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine_64f(const NuxsIIRState_64f* pState, Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine_64f(NuxsIIRState_64f* pState, const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_64f(Nux64f src, Nux64f* pDstVal, NuxsIIRState_64f* pState);
NUXS_API NuxStatus nuxsIIR_64f(const Nux64f* pSrc, Nux64f* pDst, int len, NuxsIIRState_64f* pState);
NUXS_API NuxStatus nuxsIIR_64f_I(Nux64f* pSrcDst, int len, NuxsIIRState_64f* pState);
NUXS_API NuxStatus nuxsIIRFree_64f(NuxsIIRState_64f* pState);

/* 64fc taps, 64fc data */
NUXS_API NuxStatus nuxsIIRGetStateSize_64fc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize_BiQuad_64fc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc_64fc(NuxsIIRState_64fc** ppState, const Nux64fc* pTaps, int order,
                                         const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc_BiQuad_64fc(NuxsIIRState_64fc** ppState, const Nux64fc* pTaps, int numBq,
                                                const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit_64fc(NuxsIIRState_64fc** ppState, const Nux64fc* pTaps, int order,
                                    const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit_BiQuad_64fc(NuxsIIRState_64fc** ppState, const Nux64fc* pTaps, int numBq,
                                           const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps_64fc(const Nux64fc* pTaps, NuxsIIRState_64fc* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine_64fc(const NuxsIIRState_64fc* pState, Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine_64fc(NuxsIIRState_64fc* pState, const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_64fc(Nux64fc src, Nux64fc* pDstVal, NuxsIIRState_64fc* pState);
NUXS_API NuxStatus nuxsIIR_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, NuxsIIRState_64fc* pState);
NUXS_API NuxStatus nuxsIIR_64fc_I(Nux64fc* pSrcDst, int len, NuxsIIRState_64fc* pState);
NUXS_API NuxStatus nuxsIIRFree_64fc(NuxsIIRState_64fc* pState);

/* 64f taps, 32f data */
NUXS_API NuxStatus nuxsIIRGetStateSize64f_32f(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize64f_BiQuad_32f(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc64f_32f(NuxsIIRState64f_32f** ppState, const Nux64f* pTaps, int order,
                                           const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc64f_BiQuad_32f(NuxsIIRState64f_32f** ppState, const Nux64f* pTaps, int numBq,
                                                  const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit64f_32f(NuxsIIRState64f_32f** ppState, const Nux64f* pTaps, int order,
                                      const Nux64f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit64f_BiQuad_32f(NuxsIIRState64f_32f** ppState, const Nux64f* pTaps, int numBq,
                                             const Nux64f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps64f_32f(const Nux64f* pTaps, NuxsIIRState64f_32f* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine64f_32f(const NuxsIIRState64f_32f* pState, Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine64f_32f(NuxsIIRState64f_32f* pState, const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIROne64f_32f(Nux32f src, Nux32f* pDstVal, NuxsIIRState64f_32f* pState);
NUXS_API NuxStatus nuxsIIR64f_32f(const Nux32f* pSrc, Nux32f* pDst, int len, NuxsIIRState64f_32f* pState);
NUXS_API NuxStatus nuxsIIR64f_32f_I(Nux32f* pSrcDst, int len, NuxsIIRState64f_32f* pState);
NUXS_API NuxStatus nuxsIIRFree64f_32f(NuxsIIRState64f_32f* pState);

/* 64fc taps, 32fc data */
NUXS_API NuxStatus nuxsIIRGetStateSize64fc_32fc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize64fc_BiQuad_32fc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc64fc_32fc(NuxsIIRState64fc_32fc** ppState, const Nux64fc* pTaps, int order,
                                             const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc64fc_BiQuad_32fc(NuxsIIRState64fc_32fc** ppState, const Nux64fc* pTaps, int numBq,
                                                    const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit64fc_32fc(NuxsIIRState64fc_32fc** ppState, const Nux64fc* pTaps, int order,
                                        const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit64fc_BiQuad_32fc(NuxsIIRState64fc_32fc** ppState, const Nux64fc* pTaps, int numBq,
                                               const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps64fc_32fc(const Nux64fc* pTaps, NuxsIIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine64fc_32fc(const NuxsIIRState64fc_32fc* pState, Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine64fc_32fc(NuxsIIRState64fc_32fc* pState, const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIROne64fc_32fc(Nux32fc src, Nux32fc* pDstVal, NuxsIIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsIIR64fc_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, NuxsIIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsIIR64fc_32fc_I(Nux32fc* pSrcDst, int len, NuxsIIRState64fc_32fc* pState);
NUXS_API NuxStatus nuxsIIRFree64fc_32fc(NuxsIIRState64fc_32fc* pState);

/* 64f taps, 32s data */
NUXS_API NuxStatus nuxsIIRGetStateSize64f_32s(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize64f_BiQuad_32s(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc64f_32s(NuxsIIRState64f_32s** ppState, const Nux64f* pTaps, int order,
                                           const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc64f_BiQuad_32s(NuxsIIRState64f_32s** ppState, const Nux64f* pTaps, int numBq,
                                                  const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit64f_32s(NuxsIIRState64f_32s** ppState, const Nux64f* pTaps, int order,
                                      const Nux64f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit64f_BiQuad_32s(NuxsIIRState64f_32s** ppState, const Nux64f* pTaps, int numBq,
                                             const Nux64f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps64f_32s(const Nux64f* pTaps, NuxsIIRState64f_32s* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine64f_32s(const NuxsIIRState64f_32s* pState, Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine64f_32s(NuxsIIRState64f_32s* pState, const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIROne64f_32s_Sfs(Nux32s src, Nux32s* pDstVal, NuxsIIRState64f_32s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIR64f_32s_Sfs(const Nux32s* pSrc, Nux32s* pDst, int len, NuxsIIRState64f_32s* pState,
                                      int scaleFactor);
NUXS_API NuxStatus nuxsIIR64f_32s_ISfs(Nux32s* pSrcDst, int len, NuxsIIRState64f_32s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree64f_32s(NuxsIIRState64f_32s* pState);

/* 64fc taps, 32sc data */
NUXS_API NuxStatus nuxsIIRGetStateSize64fc_32sc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize64fc_BiQuad_32sc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc64fc_32sc(NuxsIIRState64fc_32sc** ppState, const Nux64fc* pTaps, int order,
                                             const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc64fc_BiQuad_32sc(NuxsIIRState64fc_32sc** ppState, const Nux64fc* pTaps, int numBq,
                                                    const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit64fc_32sc(NuxsIIRState64fc_32sc** ppState, const Nux64fc* pTaps, int order,
                                        const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit64fc_BiQuad_32sc(NuxsIIRState64fc_32sc** ppState, const Nux64fc* pTaps, int numBq,
                                               const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps64fc_32sc(const Nux64fc* pTaps, NuxsIIRState64fc_32sc* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine64fc_32sc(const NuxsIIRState64fc_32sc* pState, Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine64fc_32sc(NuxsIIRState64fc_32sc* pState, const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIROne64fc_32sc_Sfs(Nux32sc src, Nux32sc* pDstVal, NuxsIIRState64fc_32sc* pState,
                                           int scaleFactor);
NUXS_API NuxStatus nuxsIIR64fc_32sc_Sfs(const Nux32sc* pSrc, Nux32sc* pDst, int len, NuxsIIRState64fc_32sc* pState,
                                        int scaleFactor);
NUXS_API NuxStatus nuxsIIR64fc_32sc_ISfs(Nux32sc* pSrcDst, int len, NuxsIIRState64fc_32sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree64fc_32sc(NuxsIIRState64fc_32sc* pState);

/* 64f taps, 16s data */
NUXS_API NuxStatus nuxsIIRGetStateSize64f_16s(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize64f_BiQuad_16s(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc64f_16s(NuxsIIRState64f_16s** ppState, const Nux64f* pTaps, int order,
                                           const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc64f_BiQuad_16s(NuxsIIRState64f_16s** ppState, const Nux64f* pTaps, int numBq,
                                                  const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit64f_16s(NuxsIIRState64f_16s** ppState, const Nux64f* pTaps, int order,
                                      const Nux64f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit64f_BiQuad_16s(NuxsIIRState64f_16s** ppState, const Nux64f* pTaps, int numBq,
                                             const Nux64f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps64f_16s(const Nux64f* pTaps, NuxsIIRState64f_16s* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine64f_16s(const NuxsIIRState64f_16s* pState, Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine64f_16s(NuxsIIRState64f_16s* pState, const Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsIIROne64f_16s_Sfs(Nux16s src, Nux16s* pDstVal, NuxsIIRState64f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIR64f_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, NuxsIIRState64f_16s* pState,
                                      int scaleFactor);
NUXS_API NuxStatus nuxsIIR64f_16s_ISfs(Nux16s* pSrcDst, int len, NuxsIIRState64f_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree64f_16s(NuxsIIRState64f_16s* pState);

/* 64fc taps, 16sc data */
NUXS_API NuxStatus nuxsIIRGetStateSize64fc_16sc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize64fc_BiQuad_16sc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc64fc_16sc(NuxsIIRState64fc_16sc** ppState, const Nux64fc* pTaps, int order,
                                             const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInitAlloc64fc_BiQuad_16sc(NuxsIIRState64fc_16sc** ppState, const Nux64fc* pTaps, int numBq,
                                                    const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit64fc_16sc(NuxsIIRState64fc_16sc** ppState, const Nux64fc* pTaps, int order,
                                        const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInit64fc_BiQuad_16sc(NuxsIIRState64fc_16sc** ppState, const Nux64fc* pTaps, int numBq,
                                               const Nux64fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps64fc_16sc(const Nux64fc* pTaps, NuxsIIRState64fc_16sc* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine64fc_16sc(const NuxsIIRState64fc_16sc* pState, Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine64fc_16sc(NuxsIIRState64fc_16sc* pState, const Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsIIROne64fc_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, NuxsIIRState64fc_16sc* pState,
                                           int scaleFactor);
NUXS_API NuxStatus nuxsIIR64fc_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, NuxsIIRState64fc_16sc* pState,
                                        int scaleFactor);
NUXS_API NuxStatus nuxsIIR64fc_16sc_ISfs(Nux16sc* pSrcDst, int len, NuxsIIRState64fc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree64fc_16sc(NuxsIIRState64fc_16sc* pState);

/* States with integer taps: 32s (32sc) taps with a taps factor, each tap
 * converted to single precision and multiplied by 2^-tapsFactor (the factor
 * bounded to -96..126, as nuxsConvert_32s32f_Sfs bounds it) when the state
 * is created or its taps are set; the state is then a 32f-taps state over
 * 16s data (32fc over 16sc), with 32f (32fc) delay line.  The 16s32f
 * (16sc32fc) forms make the same states from taps already in single
 * precision; these states are filtered, exchange delay lines and are released
 * by the 32s_16s (32sc_16sc) functions.  The output scale factor is
 * independent of the taps factor.
 * Statuses as above, plus -9 when the temporary copy of the converted taps
 * cannot be allocated (nothing created or changed); SetTaps tests the state
 * (-17) before allocating. */

/* 32s taps with a taps factor, and the same states from 32f taps */
NUXS_API NuxStatus nuxsIIRGetStateSize32s_16s(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32s_16s32f(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32s_BiQuad_16s(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32s_BiQuad_16s32f(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc32s_16s(NuxsIIRState32s_16s** ppState, const Nux32s* pTaps, int order,
                                           int tapsFactor, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32s_16s(NuxsIIRState32s_16s** ppState, const Nux32s* pTaps, int order, int tapsFactor,
                                      const Nux32f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInitAlloc32s_16s32f(NuxsIIRState32s_16s** ppState, const Nux32f* pTaps, int order,
                                              const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32s_16s32f(NuxsIIRState32s_16s** ppState, const Nux32f* pTaps, int order,
                                         const Nux32f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInitAlloc32s_BiQuad_16s(NuxsIIRState32s_16s** ppState, const Nux32s* pTaps, int numBq,
                                                  int tapsFactor, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32s_BiQuad_16s(NuxsIIRState32s_16s** ppState, const Nux32s* pTaps, int numBq,
                                             int tapsFactor, const Nux32f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInitAlloc32s_BiQuad_16s32f(NuxsIIRState32s_16s** ppState, const Nux32f* pTaps, int numBq,
                                                     const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32s_BiQuad_16s32f(NuxsIIRState32s_16s** ppState, const Nux32f* pTaps, int numBq,
                                                const Nux32f* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps32s_16s(const Nux32s* pTaps, NuxsIIRState32s_16s* pState, int tapsFactor);
NUXS_API NuxStatus nuxsIIRSetTaps32s_16s32f(const Nux32f* pTaps, NuxsIIRState32s_16s* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine32s_16s(const NuxsIIRState32s_16s* pState, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine32s_16s(NuxsIIRState32s_16s* pState, const Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsIIROne32s_16s_Sfs(Nux16s src, Nux16s* pDstVal, NuxsIIRState32s_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIR32s_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, NuxsIIRState32s_16s* pState,
                                      int scaleFactor);
NUXS_API NuxStatus nuxsIIR32s_16s_ISfs(Nux16s* pSrcDst, int len, NuxsIIRState32s_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree32s_16s(NuxsIIRState32s_16s* pState);

/* 32sc taps with a taps factor, and the same states from 32fc taps */
NUXS_API NuxStatus nuxsIIRGetStateSize32sc_16sc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32sc_16sc32fc(int order, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32sc_BiQuad_16sc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRGetStateSize32sc_BiQuad_16sc32fc(int numBq, int* pBufferSize);
NUXS_API NuxStatus nuxsIIRInitAlloc32sc_16sc(NuxsIIRState32sc_16sc** ppState, const Nux32sc* pTaps, int order,
                                             int tapsFactor, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32sc_16sc(NuxsIIRState32sc_16sc** ppState, const Nux32sc* pTaps, int order,
                                        int tapsFactor, const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInitAlloc32sc_16sc32fc(NuxsIIRState32sc_16sc** ppState, const Nux32fc* pTaps, int order,
                                                 const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32sc_16sc32fc(NuxsIIRState32sc_16sc** ppState, const Nux32fc* pTaps, int order,
                                            const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInitAlloc32sc_BiQuad_16sc(NuxsIIRState32sc_16sc** ppState, const Nux32sc* pTaps, int numBq,
                                                    int tapsFactor, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32sc_BiQuad_16sc(NuxsIIRState32sc_16sc** ppState, const Nux32sc* pTaps, int numBq,
                                               int tapsFactor, const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRInitAlloc32sc_BiQuad_16sc32fc(NuxsIIRState32sc_16sc** ppState, const Nux32fc* pTaps,
                                                        int numBq, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRInit32sc_BiQuad_16sc32fc(NuxsIIRState32sc_16sc** ppState, const Nux32fc* pTaps, int numBq,
                                                   const Nux32fc* pDlyLine, Nux8u* pBuf);
NUXS_API NuxStatus nuxsIIRSetTaps32sc_16sc(const Nux32sc* pTaps, NuxsIIRState32sc_16sc* pState, int tapsFactor);
NUXS_API NuxStatus nuxsIIRSetTaps32sc_16sc32fc(const Nux32fc* pTaps, NuxsIIRState32sc_16sc* pState);
NUXS_API NuxStatus nuxsIIRGetDlyLine32sc_16sc(const NuxsIIRState32sc_16sc* pState, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIRSetDlyLine32sc_16sc(NuxsIIRState32sc_16sc* pState, const Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsIIROne32sc_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, NuxsIIRState32sc_16sc* pState,
                                           int scaleFactor);
NUXS_API NuxStatus nuxsIIR32sc_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, NuxsIIRState32sc_16sc* pState,
                                        int scaleFactor);
NUXS_API NuxStatus nuxsIIR32sc_16sc_ISfs(Nux16sc* pSrcDst, int len, NuxsIIRState32sc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsIIRFree32sc_16sc(NuxsIIRState32sc_16sc* pState);

/* Direct forms of 16-bit data with 16-bit taps, without a state: the caller
 * keeps a 32-bit delay line between calls.
 * Taps: arbitrary order 2N+2 values b0..bN, s, a1..aN, where s >= 0 takes the
 * place of a0 = 2^s (fixed-point taps with s fractional bits); biquad 6
 * values per section, b0, b1, b2, s_k, a1, a2.  Delay line: N values
 * (arbitrary order; not read for order 0), 2 per section; in accumulator
 * units (2^s times the output's scale).
 * One-sample forms (IIROne_*): all in 32-bit two's complement integers, sums
 * wrapping: acc = b0 x + d[0]; y = acc / 2^s rounded to nearest with halves to
 * even (order 0: y = (b0 x + 2^(s-1)) >> s, halves upward); s = 0 gives the
 * accumulator itself, a shift of 32 or more gives 0; then d[i] = b(i+1) x -
 * a(i+1) y + d[i+1] with the unsaturated y; the output is y saturated to
 * 16 bits.  A cascade passes each section's unsaturated y on.
 * Vector forms: through a temporary 32f-taps state of taps b 2^-s, a 2^-s and
 * delay line d 2^-s, rounded to single (a section's b0 may be zero, which
 * the states' own setters refuse); outputs rounded to nearest (halves
 * to even in the caller's mode) and saturated; the delay line comes back
 * rounded to nearest (arbitrary order) or truncated (biquad) and saturated to
 * 32 bits.  Vector and one-sample forms of the same samples can differ by
 * rounding.
 * Checks, in order.  IIR_Direct: order < 0 -25; a NULL pSrc, pTaps, pDlyLine
 * or pDst -8; s < 0 -13; len < 1 -6; no memory -9.  IIROne_Direct: -25; a
 * NULL pDstVal (pSrcDst), pTaps or pDlyLine -8; -13.  IIR_BiQuadDirect:
 * numBq < 1 -25; -8; -6; -9; a negative shift in any section -13.
 * IIROne_BiQuadDirect: -25; -8; -13.  The one-sample _I forms test pSrcDst
 * (-8) before all else.  A failed call writes nothing; the temporary state of
 * the vector forms lives only within the call. */

NUXS_API NuxStatus nuxsIIR_Direct_16s(const Nux16s* pSrc, Nux16s* pDst, int len, const Nux16s* pTaps, int order,
                                      Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsIIR_Direct_16s_I(Nux16s* pSrcDst, int len, const Nux16s* pTaps, int order, Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_Direct_16s(Nux16s src, Nux16s* pDstVal, const Nux16s* pTaps, int order,
                                         Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_Direct_16s_I(Nux16s* pSrcDst, const Nux16s* pTaps, int order, Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsIIR_BiQuadDirect_16s(const Nux16s* pSrc, Nux16s* pDst, int len, const Nux16s* pTaps, int numBq,
                                            Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsIIR_BiQuadDirect_16s_I(Nux16s* pSrcDst, int len, const Nux16s* pTaps, int numBq,
                                              Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_BiQuadDirect_16s(Nux16s src, Nux16s* pDstVal, const Nux16s* pTaps, int numBq,
                                               Nux32s* pDlyLine);
NUXS_API NuxStatus nuxsIIROne_BiQuadDirect_16s_I(Nux16s* pSrcDst, const Nux16s* pTaps, int numBq, Nux32s* pDlyLine);

/* end: IIR filters */

/* ======================================================================== */
/* 9. Arbitrary-length transforms                                           */
/* ======================================================================== */

/* ---- DFT of any length ---- */

/* Contexts of the discrete Fourier transform of any length N >= 1:
 * interleaved complex (C_*c), split complex (C_*: separate real and imaginary
 * vectors), real (R_*) and out-of-order interleaved complex (OutOrd C_*c), for
 * 32f and 64f data, and 16-bit integer contexts (C_16sc, C_16s, R_16s) that
 * compute in single precision.  Creation chooses the method once: fixed
 * kernels for N <= 4, a power-of-two FFT above, a mixed-radix plan when N
 * factors into 2, 4 and odd primes up to 149 (real even N: of N/2), else
 * Bluestein's method for N > 150 (real odd N: N > 180) and the direct O(N^2)
 * method below.  A context is only read by the transforms, so one context may
 * serve several threads at once, each with its own vectors and work buffer.
 *
 * InitAlloc: flag 1 (forward divided by N), 2 (inverse divided by N), 4 (both
 * divided by sqrt(N)) or 8 (neither); the hint is stored and handed to the
 * FFT of a power-of-two length.  Returns -8 for a NULL ppSpec, -6 for N < 1,
 * -9 when memory runs out or a table or the work buffer would not fit in a
 * signed 32-bit byte count (also for N whose Bluestein FFT would exceed order
 * 27 for 32f, 26 for 64f; such lengths fail at once, before any table is
 * built), -16 for any other flag (tested after the record is allocated: with
 * no memory left a bad flag gives -9).  The 16-bit kinds accept any flag for
 * N = 1 and otherwise return the status of their inner 32f context.  *ppSpec
 * is written only on success; on failure nothing stays allocated.
 * 32f: the scale 1/N is formed in single precision, 1/sqrt(N) in double and
 * rounded to single.
 * GetBufSize: bytes of work buffer a transform needs, 16 of them slack for
 * alignment (0 for N <= 4); -8 for a NULL pSize or pSpec, -17 for a context
 * of another kind.  Free: -8 for NULL, -17 for a context of another kind
 * (nothing released); releases everything the context owns. */
typedef struct NuxsDFTSpec_C_32fc NuxsDFTSpec_C_32fc;
typedef struct NuxsDFTSpec_C_32f NuxsDFTSpec_C_32f;
typedef struct NuxsDFTSpec_R_32f NuxsDFTSpec_R_32f;
typedef struct NuxsDFTOutOrdSpec_C_32fc NuxsDFTOutOrdSpec_C_32fc;
typedef struct NuxsDFTSpec_C_64fc NuxsDFTSpec_C_64fc;
typedef struct NuxsDFTSpec_C_64f NuxsDFTSpec_C_64f;
typedef struct NuxsDFTSpec_R_64f NuxsDFTSpec_R_64f;
typedef struct NuxsDFTOutOrdSpec_C_64fc NuxsDFTOutOrdSpec_C_64fc;
typedef struct NuxsDFTSpec_C_16sc NuxsDFTSpec_C_16sc;
typedef struct NuxsDFTSpec_C_16s NuxsDFTSpec_C_16s;
typedef struct NuxsDFTSpec_R_16s NuxsDFTSpec_R_16s;

NUXS_API NuxStatus nuxsDFTInitAlloc_C_32fc(NuxsDFTSpec_C_32fc** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_C_32f(NuxsDFTSpec_C_32f** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_R_32f(NuxsDFTSpec_R_32f** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTOutOrdInitAlloc_C_32fc(NuxsDFTOutOrdSpec_C_32fc** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_C_64fc(NuxsDFTSpec_C_64fc** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_C_64f(NuxsDFTSpec_C_64f** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_R_64f(NuxsDFTSpec_R_64f** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTOutOrdInitAlloc_C_64fc(NuxsDFTOutOrdSpec_C_64fc** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_C_16sc(NuxsDFTSpec_C_16sc** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_C_16s(NuxsDFTSpec_C_16s** ppSpec, int len, int flag, int hint);
NUXS_API NuxStatus nuxsDFTInitAlloc_R_16s(NuxsDFTSpec_R_16s** ppSpec, int len, int flag, int hint);

NUXS_API NuxStatus nuxsDFTFree_C_32fc(NuxsDFTSpec_C_32fc* pSpec);
NUXS_API NuxStatus nuxsDFTFree_C_32f(NuxsDFTSpec_C_32f* pSpec);
NUXS_API NuxStatus nuxsDFTFree_R_32f(NuxsDFTSpec_R_32f* pSpec);
NUXS_API NuxStatus nuxsDFTOutOrdFree_C_32fc(NuxsDFTOutOrdSpec_C_32fc* pSpec);
NUXS_API NuxStatus nuxsDFTFree_C_64fc(NuxsDFTSpec_C_64fc* pSpec);
NUXS_API NuxStatus nuxsDFTFree_C_64f(NuxsDFTSpec_C_64f* pSpec);
NUXS_API NuxStatus nuxsDFTFree_R_64f(NuxsDFTSpec_R_64f* pSpec);
NUXS_API NuxStatus nuxsDFTOutOrdFree_C_64fc(NuxsDFTOutOrdSpec_C_64fc* pSpec);
NUXS_API NuxStatus nuxsDFTFree_C_16sc(NuxsDFTSpec_C_16sc* pSpec);
NUXS_API NuxStatus nuxsDFTFree_C_16s(NuxsDFTSpec_C_16s* pSpec);
NUXS_API NuxStatus nuxsDFTFree_R_16s(NuxsDFTSpec_R_16s* pSpec);

NUXS_API NuxStatus nuxsDFTGetBufSize_C_32fc(const NuxsDFTSpec_C_32fc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_C_32f(const NuxsDFTSpec_C_32f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_R_32f(const NuxsDFTSpec_R_32f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTOutOrdGetBufSize_C_32fc(const NuxsDFTOutOrdSpec_C_32fc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_C_64fc(const NuxsDFTSpec_C_64fc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_C_64f(const NuxsDFTSpec_C_64f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_R_64f(const NuxsDFTSpec_R_64f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTOutOrdGetBufSize_C_64fc(const NuxsDFTOutOrdSpec_C_64fc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_C_16sc(const NuxsDFTSpec_C_16sc* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_C_16s(const NuxsDFTSpec_C_16s* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDFTGetBufSize_R_16s(const NuxsDFTSpec_R_16s* pSpec, int* pSize);

/* Transforms.  Forward X[k] = sum x[n] e^(-2 pi i nk/N), inverse with
 * e^(+2 pi i nk/N), each multiplied by the context's scale when its flag asks
 * for it.  Checks: pSpec NULL -8, a context of another kind -17, then the data
 * pointers -8 (all four for the split forms); -9 when pBuffer is NULL and the
 * call cannot allocate its own buffer; the FFT's status when an FFT inside
 * the call fails (then no normalisation and no rearrangement follow).  Nothing
 * is written on a failed check.  pBuffer: GetBufSize bytes at any address
 * (used from the next 16-byte boundary), or NULL.  In place (destination =
 * source) is allowed for every form, also for each split pair alone.
 * Real spectra for any N (Rk, Ik the parts of X[k]):
 *   Perm, even N: R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1)       N values
 *   Perm, odd N:  R0, R1, I1, ..., R((N-1)/2), I((N-1)/2)           N values
 *   Pack, even N: R0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2)       N values
 *   Pack, odd N:  the same as Perm
 *   CCS,  even N: R0, 0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2), 0 N + 2 values
 *   CCS,  odd N:  R0, 0, R1, I1, ..., R((N-1)/2), I((N-1)/2)        N + 1 values
 * The inverse forms never read the imaginary parts of X[0] and X[N/2] (CCS
 * positions 1 and N + 1).
 * Out of order: for mixed-radix lengths from 2001 (32f) or 5001 (64f) on, the
 * forward transform leaves X[k] at the position that writes k's digits in
 * the plan's mixed radix in reverse order, and the inverse takes that order
 * back to natural order; every other length works in natural order. */
NUXS_API NuxStatus nuxsDFTFwd_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsDFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsDFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsDFTSpec_C_32f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsDFTSpec_C_32f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTOutOrdFwd_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst,
                                              const NuxsDFTOutOrdSpec_C_32fc* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTOutOrdInv_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst,
                                              const NuxsDFTOutOrdSpec_C_32fc* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToPerm_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToPack_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToCCS_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDFTSpec_R_32f* pSpec,
                                         Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_PermToR_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_PackToR_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDFTSpec_R_32f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CCSToR_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDFTSpec_R_32f* pSpec,
                                         Nux8u* pBuffer);

NUXS_API NuxStatus nuxsDFTFwd_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst, const NuxsDFTSpec_C_64fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst, const NuxsDFTSpec_C_64fc* pSpec,
                                        Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_CToC_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm,
                                       const NuxsDFTSpec_C_64f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CToC_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm,
                                       const NuxsDFTSpec_C_64f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTOutOrdFwd_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst,
                                              const NuxsDFTOutOrdSpec_C_64fc* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTOutOrdInv_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst,
                                              const NuxsDFTOutOrdSpec_C_64fc* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToPerm_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToPack_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToCCS_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDFTSpec_R_64f* pSpec,
                                         Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_PermToR_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_PackToR_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDFTSpec_R_64f* pSpec,
                                          Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CCSToR_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDFTSpec_R_64f* pSpec,
                                         Nux8u* pBuffer);

/* 16-bit transforms: the input converted exactly to 32f in the work buffer,
 * the 32f transform of the same name run there in place (normalised per the
 * flag), the result times 2^-scaleFactor (any int) rounded to nearest with
 * ties to even and saturated to -32768..32767.  N = 1 is the identity for
 * every flag and rounds half up (ties toward +infinity) instead.  Checks,
 * buffer rule and layouts as the 32f transforms; a failing inner call returns
 * its status with the destination not written. */
NUXS_API NuxStatus nuxsDFTFwd_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsDFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsDFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsDFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsDFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToPerm_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToPack_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTFwd_RToCCS_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDFTSpec_R_16s* pSpec,
                                             int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_PermToR_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_PackToR_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDFTSpec_R_16s* pSpec,
                                              int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDFTInv_CCSToR_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDFTSpec_R_16s* pSpec,
                                             int scaleFactor, Nux8u* pBuffer);

/* end: DFT of any length */

/* ---- DCT ---- */

/* Contexts of the discrete cosine transform of any length N >= 1, one per
 * direction and element type: the forward transform is the orthonormal
 * DCT-II, the inverse the orthonormal DCT-III (its exact inverse):
 *   y[k] = c(k) sum_n x[n] cos(pi (2n+1) k / 2N),   x[n] = sum_k c(k) y[k] cos(pi (2n+1) k / 2N),
 *   c(0) = 1/sqrt(N), c(k) = sqrt(2)/sqrt(N) for k >= 1.
 * Creation chooses the method once: fixed kernels for N = 1, 2, 4 and 8 (no
 * work buffer), Lee's recursion for the other powers of two, with hint 2 one
 * real FFT of length 2N for powers of two of at least 1024, the direct O(N^2)
 * method for other N up to 100, and above 100 a chirp convolution through
 * complex FFTs of the power-of-two length L >= 2N - 1.  The hint has no other
 * effect and is not checked.  Lee's recursion multiplies by secants of up to
 * N/pi, so its error grows about like sqrt(N) units in the last place, where
 * the FFT paths stay near log2(N) units.  A context is only read by the
 * transforms, so one context may serve several threads at once, each with its
 * own vectors and work buffer.
 *
 * InitAlloc: -8 for a NULL ppSpec, -6 for N < 1, -9 when memory runs out or a
 * table or the work buffer would not fit in a signed 32-bit byte count, or the
 * FFT of the convolution would exceed order 27 (32f) or 26 (64f): such lengths
 * fail at once, before anything is allocated (32f: Lee from N = 2^29, the real
 * FFT from 2^28, the convolution above 2^26; 64f: 2^28, 2^27, above 2^25);
 * otherwise the status of an FFT creation or transform that creation runs.
 * *ppSpec is written only on success; on failure nothing stays allocated.
 * GetBufSize: bytes of work buffer a transform needs, 16 of them slack for
 * alignment (0 for N = 1, 2, 4, 8); -8 for a NULL pSize or pSpec, -17 for a
 * context of another kind.  Free: -8 for NULL, -17 for a context of another
 * kind (nothing released); releases everything the context owns.  Every
 * function accepts only the kind of its own name (direction and type). */
typedef struct NuxsDCTFwdSpec_32f NuxsDCTFwdSpec_32f;
typedef struct NuxsDCTInvSpec_32f NuxsDCTInvSpec_32f;
typedef struct NuxsDCTFwdSpec_64f NuxsDCTFwdSpec_64f;
typedef struct NuxsDCTInvSpec_64f NuxsDCTInvSpec_64f;
typedef struct NuxsDCTFwdSpec_16s NuxsDCTFwdSpec_16s;
typedef struct NuxsDCTInvSpec_16s NuxsDCTInvSpec_16s;

NUXS_API NuxStatus nuxsDCTFwdInitAlloc_32f(NuxsDCTFwdSpec_32f** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsDCTInvInitAlloc_32f(NuxsDCTInvSpec_32f** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsDCTFwdInitAlloc_64f(NuxsDCTFwdSpec_64f** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsDCTInvInitAlloc_64f(NuxsDCTInvSpec_64f** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsDCTFwdGetBufSize_32f(const NuxsDCTFwdSpec_32f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDCTInvGetBufSize_32f(const NuxsDCTInvSpec_32f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDCTFwdGetBufSize_64f(const NuxsDCTFwdSpec_64f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDCTInvGetBufSize_64f(const NuxsDCTInvSpec_64f* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDCTFwdFree_32f(NuxsDCTFwdSpec_32f* pSpec);
NUXS_API NuxStatus nuxsDCTInvFree_32f(NuxsDCTInvSpec_32f* pSpec);
NUXS_API NuxStatus nuxsDCTFwdFree_64f(NuxsDCTFwdSpec_64f* pSpec);
NUXS_API NuxStatus nuxsDCTInvFree_64f(NuxsDCTInvSpec_64f* pSpec);

/* Transforms of N values.  Checks: pSpec NULL -8, a context of another kind
 * -17, then pSrc and pDst -8; -9 when pBuffer is NULL and the call cannot
 * allocate its own buffer; the FFT's status when an FFT inside the call fails.
 * The destination is not written on any failure.  pBuffer: GetBufSize bytes at
 * any address (used from the next 16-byte boundary), or NULL; its contents
 * before and after a call mean nothing.  In place (pDst = pSrc) is allowed on
 * every path. */
NUXS_API NuxStatus nuxsDCTFwd_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDCTFwdSpec_32f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDCTInv_32f(const Nux32f* pSrc, Nux32f* pDst, const NuxsDCTInvSpec_32f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDCTFwd_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDCTFwdSpec_64f* pSpec, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDCTInv_64f(const Nux64f* pSrc, Nux64f* pDst, const NuxsDCTInvSpec_64f* pSpec, Nux8u* pBuffer);

/* 16-bit DCT: a 32f context of the same length and direction inside (always
 * created with hint 1, so never the real-FFT method); a transform converts
 * the input exactly to 32f in the work buffer, transforms it there and writes
 * the result times 2^-scaleFactor (any int), rounded to nearest with ties to
 * even and saturated to -32768..32767.  N = 1 is the identity and rounds
 * half up (ties toward +infinity) instead, with no work buffer.
 * InitAlloc: -8, -6 as above; -9 as above (the work buffer is 4N + 16 bytes
 * plus that of the 32f context: from N = 2^28 it does not fit); otherwise the
 * status of the 32f creation.  GetBufSize (0 for N = 1) and Free as above.
 * Transforms: checks, buffer rule and in place as the 32f transforms; a
 * failing 32f transform returns its status with the destination not written. */
NUXS_API NuxStatus nuxsDCTFwdInitAlloc_16s(NuxsDCTFwdSpec_16s** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsDCTInvInitAlloc_16s(NuxsDCTInvSpec_16s** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsDCTFwdGetBufSize_16s(const NuxsDCTFwdSpec_16s* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDCTInvGetBufSize_16s(const NuxsDCTInvSpec_16s* pSpec, int* pSize);
NUXS_API NuxStatus nuxsDCTFwdFree_16s(NuxsDCTFwdSpec_16s* pSpec);
NUXS_API NuxStatus nuxsDCTInvFree_16s(NuxsDCTInvSpec_16s* pSpec);
NUXS_API NuxStatus nuxsDCTFwd_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDCTFwdSpec_16s* pSpec,
                                      int scaleFactor, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsDCTInv_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDCTInvSpec_16s* pSpec,
                                      int scaleFactor, Nux8u* pBuffer);

/* end: DCT */

/* ---- Hilbert transform ---- */

/* The analytic signal of a real signal x of N values: N complex values whose
 * real parts are x and whose imaginary parts are the Hilbert transform of x,
 * computed in single precision as the inverse DFT of the spectrum of x with
 * bins 1 .. ceil(N/2) - 1 doubled, bins above N/2 cleared, and bins 0 and (even
 * N) N/2 kept.  A context holds two DFT contexts of length N (a real one and a
 * complex one, both created with flag 2 and the caller's hint); it is only
 * read by the transforms, so one context may serve several threads at once.
 * Forms: 32f input to 32fc, 16s input to 32fc, 16s input to 16sc with a scale
 * factor (the result times 2^-scaleFactor, rounded to nearest with ties to
 * even, saturated to -32768..32767).  N = 1 and 2 copy x into the real parts
 * and zero the imaginary parts; the 16sc form then truncates x times
 * 2^-scaleFactor toward zero and saturates (scale factors of 31 and above
 * give 0, those of -31 and below -32768 or 32767 by the sign of x, and 0 for
 * 0).
 *
 * InitAlloc: -8 for a NULL ppSpec, -6 for N < 1, -9 when memory runs out or
 * the form's work area would not fit in a signed 32-bit byte count (then
 * nothing is created), or the status of a DFT context creation; *ppSpec is
 * written only on success, and on failure nothing stays allocated.  Free: -8
 * for NULL, -17 for a context of another form (nothing released).
 * Transforms: -8 when pSrc, pDst or pSpec is NULL, then -17 for a context of
 * another form, -9 when a work area of more than 16384 bytes cannot be
 * allocated (smaller ones live on the stack), else the status of the first
 * DFT call that fails (the destination then holds partial results), or 0.
 * pDst must not overlap pSrc. */
typedef struct NuxsHilbertSpec_32f32fc NuxsHilbertSpec_32f32fc;
typedef struct NuxsHilbertSpec_16s32fc NuxsHilbertSpec_16s32fc;
typedef struct NuxsHilbertSpec_16s16sc NuxsHilbertSpec_16s16sc;

NUXS_API NuxStatus nuxsHilbertInitAlloc_32f32fc(NuxsHilbertSpec_32f32fc** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsHilbertInitAlloc_16s32fc(NuxsHilbertSpec_16s32fc** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsHilbertInitAlloc_16s16sc(NuxsHilbertSpec_16s16sc** ppSpec, int len, int hint);
NUXS_API NuxStatus nuxsHilbertFree_32f32fc(NuxsHilbertSpec_32f32fc* pSpec);
NUXS_API NuxStatus nuxsHilbertFree_16s32fc(NuxsHilbertSpec_16s32fc* pSpec);
NUXS_API NuxStatus nuxsHilbertFree_16s16sc(NuxsHilbertSpec_16s16sc* pSpec);
NUXS_API NuxStatus nuxsHilbert_32f32fc(const Nux32f* pSrc, Nux32fc* pDst, const NuxsHilbertSpec_32f32fc* pSpec);
NUXS_API NuxStatus nuxsHilbert_16s32fc(const Nux16s* pSrc, Nux32fc* pDst, const NuxsHilbertSpec_16s32fc* pSpec);
NUXS_API NuxStatus nuxsHilbert_16s16sc_Sfs(const Nux16s* pSrc, Nux16sc* pDst, const NuxsHilbertSpec_16s16sc* pSpec,
                                           int scaleFactor);

/* end: Hilbert transform */

/* ---- Goertzel ---- */

/* The spectrum of a vector at one relative frequency f (0 <= f < 1; f = k/len
 * gives bin k of the forward DFT), by the second-order recurrence
 *   s[n] = x[n] + 2 cos(w) s[n-1] - s[n-2],  w = 2 pi f (in double),
 *   X = e^(iw) s[len-1] - s[len-2] = sum_n x[n] e^(iw (len - n)).
 * The two-frequency forms write X for rFreq[0] and for rFreq[1] into pVal[0]
 * and pVal[1].  Precision: the recurrence runs in double, except the 16sc
 * forms of len >= 32 with f < 0.49 (GoertzTwo: both f <= 0.49, the first
 * multiple of 8 samples), which run it in single precision; GoertzTwo_32fc
 * rounds its final states to single and GoertzTwo_16sc keeps its states in
 * single between samples.  The 0.49 limit is compared in double, so the float
 * nearest 0.49 (just above it) takes the double route.
 * Integer outputs: X times 2^-scaleFactor (any int; the factor held as a
 * float), each part rounded half away from zero and saturated to
 * -32768..32767; a zero part gives 0 for every scale factor.
 * Checks: pSrc, pVal (and rFreq of the two-frequency forms) NULL -8, len < 1
 * -6, a frequency that is negative, NaN or >= 1 -27 (rFreq[0] before
 * rFreq[1]); nothing is written on failure. */
NUXS_API NuxStatus nuxsGoertz_32f(const Nux32f* pSrc, int len, Nux32fc* pVal, Nux32f rFreq);
NUXS_API NuxStatus nuxsGoertz_32fc(const Nux32fc* pSrc, int len, Nux32fc* pVal, Nux32f rFreq);
NUXS_API NuxStatus nuxsGoertz_64fc(const Nux64fc* pSrc, int len, Nux64fc* pVal, Nux64f rFreq);
NUXS_API NuxStatus nuxsGoertz_16s_Sfs(const Nux16s* pSrc, int len, Nux16sc* pVal, Nux32f rFreq, int scaleFactor);
NUXS_API NuxStatus nuxsGoertz_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pVal, Nux32f rFreq, int scaleFactor);
NUXS_API NuxStatus nuxsGoertzTwo_32fc(const Nux32fc* pSrc, int len, Nux32fc* pVal, const Nux32f* rFreq);
NUXS_API NuxStatus nuxsGoertzTwo_64fc(const Nux64fc* pSrc, int len, Nux64fc* pVal, const Nux64f* rFreq);
NUXS_API NuxStatus nuxsGoertzTwo_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pVal, const Nux32f* rFreq,
                                          int scaleFactor);

/* end: Goertzel */


/* end: arbitrary-length transforms */

/* ======================================================================== */
/* 10. Windows and signal generators                                        */
/* ======================================================================== */

/* ---- Windows ----
 * Every window multiplies a vector by a symmetric window: in place (_I:
 * pSrcDst) or from pSrc into pDst (the source is only read; the whole
 * destination is written).  Element k and element len-1-k are multiplied by
 * one weight w(k), k < len/2, so a symmetric input comes back exactly
 * symmetric; the centre of an odd length is never multiplied (kept, or copied
 * bit for bit), except by nuxsWinBlackmanQ15_16s_ISfs.  Complex forms weight
 * both parts; len counts complex elements.  16-bit results are rounded to
 * nearest (ties to even, under the caller's MXCSR, which is expected to hold
 * its default rounding) and saturated.  The weights come from one or two
 * cosines per call and a recurrence or accumulation whose precision each
 * type states below; in place and out of place give the same bits, and the
 * alignment of the vectors changes nothing.
 * Checks: a NULL vector -8 (before the length), a length below the family's
 * minimum -6 (the optimal Blackman window tests the length first), then the
 * family's own; a failed check writes nothing.
 *
 * Bartlett, w(k) = k*2/(len-1); len >= 3.  Length 3 sets both ends to +0.
 * The 16-bit forms and the 32f/32fc forms up to 640 pairs accumulate the
 * step in single-precision lanes (weights drift by rounding on long
 * vectors); longer 32f/32fc vectors take the exact k*s, s the step rounded to
 * single; 64f/64fc accumulate in double. */
NUXS_API NuxStatus nuxsWinBartlett_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsWinBartlett_64fc_I(Nux64fc* pSrcDst, int len);

/* Hann, w(k) = 0.5 - 0.5cos(2pi k/(len-1)), and Hamming, w(k) = 0.54 -
 * 0.46cos(2pi k/(len-1)); len >= 3.  Length 3: the Hann 16s, 16sc, 32f and
 * 32fc forms set both ends to +0; the other forms multiply the ends by w(0).
 * The 16-bit forms run the recurrence in single-precision lanes with the
 * constants rounded to single, so their weights can rise slightly above 1
 * near the centre of long vectors (the products saturate); nuxsWinHamming_16s
 * forms its angle by a division where nuxsWinHamming_16s_I multiplies by
 * 1/(len-1), so the two can differ by one unit. */
NUXS_API NuxStatus nuxsWinHann_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsWinHann_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHann_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsWinHann_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHann_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsWinHann_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHann_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsWinHann_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHann_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsWinHann_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHann_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsWinHann_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHamming_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsWinHamming_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHamming_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsWinHamming_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHamming_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsWinHamming_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHamming_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsWinHamming_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHamming_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsWinHamming_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinHamming_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsWinHamming_64fc_I(Nux64fc* pSrcDst, int len);

/* Blackman, w(k) = (alpha + 1)/2 - 0.5cos(x) - (alpha/2)cos(2x),
 * x = 2pi k/(len-1); len >= 3.  Std: alpha = -0.16.  Opt: alpha =
 * -0.5/(1 + cos(2pi/(len-1))), len >= 4, the length tested before the
 * pointers (a NULL vector with length 3 gives -6).  Q15: alpha = alphaQ15/32768.
 * alpha is not limited: above 0.25 weights exceed 1 and 16-bit results
 * saturate.  Length 3 (not Opt) sets both ends to 0 and keeps the centre.
 * The 32f and 32fc forms set both end elements to +0 (even a NaN); the 64f
 * and 64fc forms give input*w(0), w(0) a rounding residue (about -2.8e-17 for
 * -0.16).  Single-precision recurrences serve the 16-bit forms and the 32f
 * and 32fc forms up to 512 pairs, double precision the rest.
 * nuxsWinBlackmanQ15_16s_ISfs multiplies every result, the centre included,
 * by 2^-scaleFactor (the scale rounded to single; beyond the float range it
 * is held at the largest float, so zero samples stay 0); its length-3 centre
 * is rounded half away from zero. */
NUXS_API NuxStatus nuxsWinBlackman_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_16s_I(Nux16s* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_16sc_I(Nux16sc* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_32f_I(Nux32f* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_32fc_I(Nux32fc* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinBlackman_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f alpha);
NUXS_API NuxStatus nuxsWinBlackman_64f_I(Nux64f* pSrcDst, int len, Nux64f alpha);
NUXS_API NuxStatus nuxsWinBlackman_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f alpha);
NUXS_API NuxStatus nuxsWinBlackman_64fc_I(Nux64fc* pSrcDst, int len, Nux64f alpha);
NUXS_API NuxStatus nuxsWinBlackmanStd_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanStd_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_16sc_I(Nux16sc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_32fc_I(Nux32fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanOpt_64fc_I(Nux64fc* pSrcDst, int len);
NUXS_API NuxStatus nuxsWinBlackmanQ15_16s(const Nux16s* pSrc, Nux16s* pDst, int len, int alphaQ15);
NUXS_API NuxStatus nuxsWinBlackmanQ15_16s_I(Nux16s* pSrcDst, int len, int alphaQ15);
NUXS_API NuxStatus nuxsWinBlackmanQ15_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, int alphaQ15);
NUXS_API NuxStatus nuxsWinBlackmanQ15_16sc_I(Nux16sc* pSrcDst, int len, int alphaQ15);
NUXS_API NuxStatus nuxsWinBlackmanQ15_16s_ISfs(Nux16s* pSrcDst, int len, int alphaQ15, int scaleFactor);

/* Kaiser, w(k) = I0(alpha*sqrt((len-1-k)*k))/I0(alpha*(len-1)/2); len >= 1
 * (length 1: unchanged or copied, for any alpha).  -39 when
 * |alpha|*(len-1)/2 exceeds 38 (32f, 32fc) or 308 (the other forms).  I0
 * comes from polynomial approximations: the single-precision forms (16s,
 * 16sc, 32f, 32fc, Q15) use Abramowitz and Stegun 9.8.1/9.8.2 (about 1e-7
 * relative) with estimate instructions refined by one Newton step, so their
 * last bits can differ between processors; 64f and 64fc use a double set
 * whose error is about 1e-5 relative to the true I0 (w(0) is r*0.9999999985).
 * The 16-bit forms accept shapes beyond the single-precision range (above
 * about 88): their weights are then the ratio of the scaled forms, between
 * 0 and 1.  A negative alpha acts as its magnitude.  Q15: alpha = alphaQ15/32768. */
NUXS_API NuxStatus nuxsWinKaiser_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_16s_I(Nux16s* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_16sc_I(Nux16sc* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_32f_I(Nux32f* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_32fc_I(Nux32fc* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_64f_I(Nux64f* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiser_64fc_I(Nux64fc* pSrcDst, int len, Nux32f alpha);
NUXS_API NuxStatus nuxsWinKaiserQ15_16s(const Nux16s* pSrc, Nux16s* pDst, int len, int alphaQ15);
NUXS_API NuxStatus nuxsWinKaiserQ15_16s_I(Nux16s* pSrcDst, int len, int alphaQ15);
NUXS_API NuxStatus nuxsWinKaiserQ15_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, int alphaQ15);
NUXS_API NuxStatus nuxsWinKaiserQ15_16sc_I(Nux16sc* pSrcDst, int len, int alphaQ15);
/* end: windows */

/* ---- Tone generator ----
 * y[n] = magn*cos(2pi*rFreq*n + phase); complex forms magn*(cos, sin) of the
 * same angle, real part first.  *pPhase is the start phase; on success it
 * receives the phase of the sample after the last (reduced into [0, 2pi),
 * rounded to a 32-bit float, also by the 64f forms; a value that rounds up to
 * 2pi is returned as 0), so chained calls continue one tone and a returned
 * phase is always accepted.
 * hint 1: blocks of 1024 samples (2048 for 64f, 64fc), each restarted from
 * exact cosines and continued by a multi-step recurrence, in single
 * precision for 32f, 32fc, 16s, 16sc; the 16-bit forms truncate the first 16
 * (16s) or 8 (16sc) samples of every block and round the rest (ties to even,
 * saturated).  Any other hint: one double-precision recurrence over the whole
 * vector, 16-bit values truncated toward zero.
 * Checks, in this order: pPhase NULL -8, magn not above 0 -46, rFreq below 0
 * or not below 0.5 (complex forms 1.0) -45, *pPhase below 0 or not below
 * 2pi -44, pDst NULL -8, len below 1 -6 (a NaN fails its check). */
NUXS_API NuxStatus nuxsTone_Direct_32f(Nux32f* pDst, int len, Nux32f magn, Nux32f rFreq, Nux32f* pPhase, int hint);
NUXS_API NuxStatus nuxsTone_Direct_64f(Nux64f* pDst, int len, Nux64f magn, Nux64f rFreq, Nux64f* pPhase, int hint);
NUXS_API NuxStatus nuxsTone_Direct_16s(Nux16s* pDst, int len, Nux16s magn, Nux32f rFreq, Nux32f* pPhase, int hint);
NUXS_API NuxStatus nuxsTone_Direct_32fc(Nux32fc* pDst, int len, Nux32f magn, Nux32f rFreq, Nux32f* pPhase,
                                        int hint);
NUXS_API NuxStatus nuxsTone_Direct_64fc(Nux64fc* pDst, int len, Nux64f magn, Nux64f rFreq, Nux64f* pPhase,
                                        int hint);
NUXS_API NuxStatus nuxsTone_Direct_16sc(Nux16sc* pDst, int len, Nux16s magn, Nux32f rFreq, Nux32f* pPhase,
                                        int hint);

/* Q15 tone: rFreqQ15 0..16383 (f = value/32768), phaseQ15 0..205886 (phase =
 * value/32768), magn >= 1; each sample magn*cos(2pi f n + phase) in double,
 * rounded half away from zero.  The direct form starts at n = 0 (checks: pDst
 * -8, len -6, magn -46, frequency -45, phase -44).  The state (48 bytes,
 * 8-byte aligned memory for Init) continues n from call to call; its
 * counter is 64 bits wide, so the tone runs on past 2^31 samples (the angle
 * 2pi f n + phase is formed in double, exact in n up to 2^53).
 * InitAlloc/Init: NULL -8, then -46, -45, -44; InitAlloc -9 without memory.
 * nuxsToneQ15_16s: pDst or pState NULL -8, len -6, another record -17.
 * nuxsToneFree: NULL -8, another record -17; releases only what InitAlloc
 * made (0 either way). */
typedef struct NuxsToneState_16s NuxsToneState_16s;
NUXS_API NuxStatus nuxsToneQ15_Direct_16s(Nux16s* pDst, int len, Nux16s magn, Nux16s rFreqQ15, Nux32s phaseQ15);
NUXS_API NuxStatus nuxsToneGetStateSizeQ15_16s(int* pSize);
NUXS_API NuxStatus nuxsToneInitAllocQ15_16s(NuxsToneState_16s** ppState, Nux16s magn, Nux16s rFreqQ15,
                                            Nux32s phaseQ15);
NUXS_API NuxStatus nuxsToneInitQ15_16s(NuxsToneState_16s* pState, Nux16s magn, Nux16s rFreqQ15, Nux32s phaseQ15);
NUXS_API NuxStatus nuxsToneQ15_16s(Nux16s* pDst, int len, NuxsToneState_16s* pState);
NUXS_API NuxStatus nuxsToneFree(NuxsToneState_16s* pState);
/* end: tone generator */

/* ---- Triangle generator ----
 * A triangle wave with the role of a cosine: +magn at phase 0, falling
 * linearly to -magn at phase pi + asym and rising back to +magn at 2pi
 * (asym = -pi: a rising sawtooth from -magn at phase 0).  Sample n has the
 * phase phase + 2pi*rFreq*n; complex forms carry in the imaginary part the
 * wave at the phase plus (3pi + asym)/2.  *pPhase as for the tone.  The
 * single-precision forms (and 64f above rFreq 0.14, 64fc above 0.11) step
 * lane phases in their working precision; below those frequencies 64f and
 * 64fc step the value itself in double.  16-bit values are rounded to
 * nearest (ties to even) and saturated.
 * Checks, in this order: pPhase NULL -8, magn not above 0 -43, rFreq below 0
 * or not below 0.5 -42 (complex forms too), asym below -pi or not below pi
 * -40, *pPhase outside [0, 2pi) -41, pDst NULL -8, len below 1 -6. */
NUXS_API NuxStatus nuxsTriangle_Direct_32f(Nux32f* pDst, int len, Nux32f magn, Nux32f rFreq, Nux32f asym,
                                           Nux32f* pPhase);
NUXS_API NuxStatus nuxsTriangle_Direct_64f(Nux64f* pDst, int len, Nux64f magn, Nux64f rFreq, Nux64f asym,
                                           Nux64f* pPhase);
NUXS_API NuxStatus nuxsTriangle_Direct_16s(Nux16s* pDst, int len, Nux16s magn, Nux32f rFreq, Nux32f asym,
                                           Nux32f* pPhase);
NUXS_API NuxStatus nuxsTriangle_Direct_32fc(Nux32fc* pDst, int len, Nux32f magn, Nux32f rFreq, Nux32f asym,
                                            Nux32f* pPhase);
NUXS_API NuxStatus nuxsTriangle_Direct_64fc(Nux64fc* pDst, int len, Nux64f magn, Nux64f rFreq, Nux64f asym,
                                            Nux64f* pPhase);
NUXS_API NuxStatus nuxsTriangle_Direct_16sc(Nux16sc* pDst, int len, Nux16s magn, Nux32f rFreq, Nux32f asym,
                                            Nux32f* pPhase);

/* Q15 triangle: rFreqQ15 0..16383, phaseQ15 0..205886, asymQ15
 * -102943..102943 (each value/32768), magn >= 1; the value stepped in double
 * and rounded half away from zero.  Direct form from sample 0 (checks: pDst
 * -8, len -6, magn -43, frequency -42, phase -41, asymmetry -40).  The state
 * (136 bytes, 8-byte aligned memory for Init) continues the wave from call to
 * call.  InitAlloc/Init: NULL -8, then -43, -42, -41, -40; InitAlloc -9.
 * nuxsTriangleQ15_16s: pDst or pState NULL -8, len -6, another record -17.
 * nuxsTriangleFree: NULL -8, another record -17; releases only what
 * InitAlloc made. */
typedef struct NuxsTriangleState_16s NuxsTriangleState_16s;
NUXS_API NuxStatus nuxsTriangleQ15_Direct_16s(Nux16s* pDst, int len, Nux16s magn, Nux16s rFreqQ15, Nux32s phaseQ15,
                                              Nux32s asymQ15);
NUXS_API NuxStatus nuxsTriangleGetStateSizeQ15_16s(int* pSize);
NUXS_API NuxStatus nuxsTriangleInitAllocQ15_16s(NuxsTriangleState_16s** ppState, Nux16s magn, Nux16s rFreqQ15,
                                                Nux32s phaseQ15, Nux32s asymQ15);
NUXS_API NuxStatus nuxsTriangleInitQ15_16s(NuxsTriangleState_16s* pState, Nux16s magn, Nux16s rFreqQ15,
                                           Nux32s phaseQ15, Nux32s asymQ15);
NUXS_API NuxStatus nuxsTriangleQ15_16s(Nux16s* pDst, int len, NuxsTriangleState_16s* pState);
NUXS_API NuxStatus nuxsTriangleFree(NuxsTriangleState_16s* pState);
/* end: triangle generator */

/* ---- Random generators ----
 * One integer generator: a subtract-with-borrow sequence seeded by the
 * caller plus a congruential one (69069y + 1013904243, always started at
 * 1131199209).  Uniform values w*(high - low)*2^-32 + (low + high)/2 lie in
 * [low, high); Gaussian values (Marsaglia's polar method) are
 * stdDev*N(0,1) + mean.
 * Direct forms rebuild the generator from *pSeed on every call and store the
 * last subtract-with-borrow word back (chained direct calls do not continue
 * one sequence).  Uniform 16s rounds to nearest, ties to even; Gaussian 16s
 * truncates toward zero and saturates.  Checks: pDst or pSeed NULL -8, len
 * below 1 -6; the bounds, mean and stdDev are not checked.
 * States keep the generator between calls (uniform 56 bytes, Gaussian 64;
 * Init takes 8-byte aligned memory of that size); a Gaussian state keeps the
 * second value of a pair for the next call.  The 8u and 16s state forms
 * truncate toward zero (and saturate, Gaussian).  InitAlloc: NULL -8, -9
 * without memory.  Init, GetSize: NULL -8.  Generating calls: pDst or pState
 * NULL -8, len -6, a record of another kind or type -17.  Free: NULL -8,
 * another record -17; releases only what InitAlloc made. */
typedef struct NuxsRandUniformState_8u NuxsRandUniformState_8u;
typedef struct NuxsRandUniformState_16s NuxsRandUniformState_16s;
typedef struct NuxsRandUniformState_32f NuxsRandUniformState_32f;
typedef struct NuxsRandGaussState_8u NuxsRandGaussState_8u;
typedef struct NuxsRandGaussState_16s NuxsRandGaussState_16s;
typedef struct NuxsRandGaussState_32f NuxsRandGaussState_32f;
NUXS_API NuxStatus nuxsRandUniform_Direct_16s(Nux16s* pDst, int len, Nux16s low, Nux16s high, unsigned int* pSeed);
NUXS_API NuxStatus nuxsRandUniform_Direct_32f(Nux32f* pDst, int len, Nux32f low, Nux32f high, unsigned int* pSeed);
NUXS_API NuxStatus nuxsRandUniform_Direct_64f(Nux64f* pDst, int len, Nux64f low, Nux64f high, unsigned int* pSeed);
NUXS_API NuxStatus nuxsRandGauss_Direct_16s(Nux16s* pDst, int len, Nux16s mean, Nux16s stdDev, unsigned int* pSeed);
NUXS_API NuxStatus nuxsRandGauss_Direct_32f(Nux32f* pDst, int len, Nux32f mean, Nux32f stdDev, unsigned int* pSeed);
NUXS_API NuxStatus nuxsRandGauss_Direct_64f(Nux64f* pDst, int len, Nux64f mean, Nux64f stdDev, unsigned int* pSeed);
NUXS_API NuxStatus nuxsRandUniformInitAlloc_8u(NuxsRandUniformState_8u** ppState, Nux8u low, Nux8u high,
                                               unsigned int seed);
NUXS_API NuxStatus nuxsRandUniformInitAlloc_16s(NuxsRandUniformState_16s** ppState, Nux16s low, Nux16s high,
                                                unsigned int seed);
NUXS_API NuxStatus nuxsRandUniformInitAlloc_32f(NuxsRandUniformState_32f** ppState, Nux32f low, Nux32f high,
                                                unsigned int seed);
NUXS_API NuxStatus nuxsRandUniformInit_16s(NuxsRandUniformState_16s* pState, Nux16s low, Nux16s high,
                                           unsigned int seed);
NUXS_API NuxStatus nuxsRandUniformGetSize_16s(int* pSize);
NUXS_API NuxStatus nuxsRandUniform_8u(Nux8u* pDst, int len, NuxsRandUniformState_8u* pState);
NUXS_API NuxStatus nuxsRandUniform_16s(Nux16s* pDst, int len, NuxsRandUniformState_16s* pState);
NUXS_API NuxStatus nuxsRandUniform_32f(Nux32f* pDst, int len, NuxsRandUniformState_32f* pState);
NUXS_API NuxStatus nuxsRandUniformFree_8u(NuxsRandUniformState_8u* pState);
NUXS_API NuxStatus nuxsRandUniformFree_16s(NuxsRandUniformState_16s* pState);
NUXS_API NuxStatus nuxsRandUniformFree_32f(NuxsRandUniformState_32f* pState);
NUXS_API NuxStatus nuxsRandGaussInitAlloc_8u(NuxsRandGaussState_8u** ppState, Nux8u mean, Nux8u stdDev,
                                             unsigned int seed);
NUXS_API NuxStatus nuxsRandGaussInitAlloc_16s(NuxsRandGaussState_16s** ppState, Nux16s mean, Nux16s stdDev,
                                              unsigned int seed);
NUXS_API NuxStatus nuxsRandGaussInitAlloc_32f(NuxsRandGaussState_32f** ppState, Nux32f mean, Nux32f stdDev,
                                              unsigned int seed);
NUXS_API NuxStatus nuxsRandGaussInit_16s(NuxsRandGaussState_16s* pState, Nux16s mean, Nux16s stdDev,
                                         unsigned int seed);
NUXS_API NuxStatus nuxsRandGaussGetSize_16s(int* pSize);
NUXS_API NuxStatus nuxsRandGauss_8u(Nux8u* pDst, int len, NuxsRandGaussState_8u* pState);
NUXS_API NuxStatus nuxsRandGauss_16s(Nux16s* pDst, int len, NuxsRandGaussState_16s* pState);
NUXS_API NuxStatus nuxsRandGauss_32f(Nux32f* pDst, int len, NuxsRandGaussState_32f* pState);
NUXS_API NuxStatus nuxsRandGaussFree_8u(NuxsRandGaussState_8u* pState);
NUXS_API NuxStatus nuxsRandGaussFree_16s(NuxsRandGaussState_16s* pState);
NUXS_API NuxStatus nuxsRandGaussFree_32f(NuxsRandGaussState_32f* pState);
/* end: random generators */

/* ---- Jaehne and ramp vectors ----
 * Jaehne: magn*sin((pi/2)*n*n/len), n = 0 .. len-1 (length 1 writes 0).
 * Signed integer forms round half away from zero; unsigned forms rescale the
 * chirp to span 0 .. magn and truncate (x + 0.5), through a temporary of len
 * doubles (-9 when it cannot be allocated).  The 32f form computes in single
 * precision the elements from the first 16-byte boundary to the last whole
 * group of four when len >= 7 and pDst is 4-byte aligned, in double precision
 * otherwise, so its last bits depend on the address.  Checks: pDst NULL -8,
 * len below 1 -6, magn below 0 (NaN too) -38 for the signed and float forms.
 * Ramp: offset + slope*n, in single precision for every type but 64f
 * (double); integer forms round half up (unsigned, negatives and NaN give 0)
 * or half away from zero (signed, NaN gives the minimum) and saturate.
 * Checks: pDst NULL -8, len below 1 -6. */
NUXS_API NuxStatus nuxsVectorJaehne_8u(Nux8u* pDst, int len, Nux8u magn);
NUXS_API NuxStatus nuxsVectorJaehne_8s(Nux8s* pDst, int len, Nux8s magn);
NUXS_API NuxStatus nuxsVectorJaehne_16u(Nux16u* pDst, int len, Nux16u magn);
NUXS_API NuxStatus nuxsVectorJaehne_16s(Nux16s* pDst, int len, Nux16s magn);
NUXS_API NuxStatus nuxsVectorJaehne_32u(Nux32u* pDst, int len, Nux32u magn);
NUXS_API NuxStatus nuxsVectorJaehne_32s(Nux32s* pDst, int len, Nux32s magn);
NUXS_API NuxStatus nuxsVectorJaehne_32f(Nux32f* pDst, int len, Nux32f magn);
NUXS_API NuxStatus nuxsVectorJaehne_64f(Nux64f* pDst, int len, Nux64f magn);
NUXS_API NuxStatus nuxsVectorRamp_8u(Nux8u* pDst, int len, Nux32f offset, Nux32f slope);
NUXS_API NuxStatus nuxsVectorRamp_8s(Nux8s* pDst, int len, Nux32f offset, Nux32f slope);
NUXS_API NuxStatus nuxsVectorRamp_16u(Nux16u* pDst, int len, Nux32f offset, Nux32f slope);
NUXS_API NuxStatus nuxsVectorRamp_16s(Nux16s* pDst, int len, Nux32f offset, Nux32f slope);
NUXS_API NuxStatus nuxsVectorRamp_32u(Nux32u* pDst, int len, Nux32f offset, Nux32f slope);
NUXS_API NuxStatus nuxsVectorRamp_32s(Nux32s* pDst, int len, Nux32f offset, Nux32f slope);
NUXS_API NuxStatus nuxsVectorRamp_32f(Nux32f* pDst, int len, Nux32f offset, Nux32f slope);
NUXS_API NuxStatus nuxsVectorRamp_64f(Nux64f* pDst, int len, Nux32f offset, Nux32f slope);
/* end: Jaehne and ramp vectors */

/* end: windows and signal generators */

/* ======================================================================== */
/* 11. FIR direct forms, integer-tap and adaptive filters                   */
/* ======================================================================== */

/* ---- Direct forms with floating-point taps ----
 * Stateless FIR filters whose whole memory the caller keeps: the taps, a
 * delay line pDlyLine of 2*tapsLen samples of the data type and an index
 * *pDlyLineIndex in [0, tapsLen).  Between calls the last tapsLen inputs are
 * pDlyLine[idx .. idx+tapsLen-1], oldest first, and element i and element
 * i+tapsLen hold the same sample wherever the filter has written; a caller
 * starts a filter with 2*tapsLen zeros and index 0.  One filter step with
 * input x: x is written at idx and idx+tapsLen, idx advances (to 0 at
 * tapsLen), and the output is
 *     S = sum over k = 0..tapsLen-1 of pTaps[tapsLen-1-k] * pDlyLine[idx+k]
 * added in increasing k from 0 (pTaps[0] weights the newest sample); complex
 * sums add re += tr*xr - ti*xi and im += tr*xi + ti*xr (no conjugation).
 * Products and sums are in double precision (float operands widened), except
 * for 32f and 32fc taps on 16-bit data, which sum in single precision.  The
 * output is S rounded to float (32f, 32fc data), S itself (64f, 64fc), or for
 * integer data S*2^-scaleFactor rounded half away from zero (v -/+ 0.5 in
 * double, truncated) and saturated, NaN giving the lowest value; the scaling
 * is exact for every scaleFactor (a large positive one gives 0, a large
 * negative one saturates by the sign of S, a zero sum stays 0).  Float
 * outputs round in the caller's MXCSR mode (nearest by default).
 * Block forms (nuxsFIR...) run numIters steps in order and write pDst[i]
 * before they read pSrc[i+1]: the _I forms filter in place; a block call and
 * numIters one-sample calls leave the same outputs, delay line and index.
 * One-sample forms (nuxsFIROne...) run one step; the _I forms read the
 * sample through pSrcDstVal and write the output there.  Every vector may
 * lie at any address.
 * Checks, in order, nothing written on a failure: block forms: pSrc or pDst
 * (pSrcDst) NULL -8, numIters < 1 -6, pTaps NULL -8, tapsLen < 1 -26,
 * pDlyLine or pDlyLineIndex NULL -8, the index outside [0, tapsLen) -24;
 * one-sample forms: pDstVal (pSrcDstVal) or pTaps NULL -8, then from tapsLen
 * on as the block forms. */
NUXS_API NuxStatus nuxsFIR_Direct_32f(const Nux32f* pSrc, Nux32f* pDst, int numIters, const Nux32f* pTaps, int tapsLen,
                                 Nux32f* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR_Direct_32f_I(Nux32f* pSrcDst, int numIters, const Nux32f* pTaps, int tapsLen, Nux32f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_32f(Nux32f src, Nux32f* pDstVal, const Nux32f* pTaps, int tapsLen, Nux32f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_32f_I(Nux32f* pSrcDstVal, const Nux32f* pTaps, int tapsLen, Nux32f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR_Direct_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int numIters, const Nux32fc* pTaps, int tapsLen,
                                 Nux32fc* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR_Direct_32fc_I(Nux32fc* pSrcDst, int numIters, const Nux32fc* pTaps, int tapsLen, Nux32fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_32fc(Nux32fc src, Nux32fc* pDstVal, const Nux32fc* pTaps, int tapsLen, Nux32fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_32fc_I(Nux32fc* pSrcDstVal, const Nux32fc* pTaps, int tapsLen, Nux32fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR64f_Direct_32f(const Nux32f* pSrc, Nux32f* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                 Nux32f* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR64f_Direct_32f_I(Nux32f* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, Nux32f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne64f_Direct_32f(Nux32f src, Nux32f* pDstVal, const Nux64f* pTaps, int tapsLen, Nux32f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne64f_Direct_32f_I(Nux32f* pSrcDstVal, const Nux64f* pTaps, int tapsLen, Nux32f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR64fc_Direct_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                 Nux32fc* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR64fc_Direct_32fc_I(Nux32fc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, Nux32fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne64fc_Direct_32fc(Nux32fc src, Nux32fc* pDstVal, const Nux64fc* pTaps, int tapsLen, Nux32fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne64fc_Direct_32fc_I(Nux32fc* pSrcDstVal, const Nux64fc* pTaps, int tapsLen, Nux32fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR_Direct_64f(const Nux64f* pSrc, Nux64f* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                 Nux64f* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR_Direct_64f_I(Nux64f* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, Nux64f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_64f(Nux64f src, Nux64f* pDstVal, const Nux64f* pTaps, int tapsLen, Nux64f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_64f_I(Nux64f* pSrcDstVal, const Nux64f* pTaps, int tapsLen, Nux64f* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR_Direct_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                 Nux64fc* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR_Direct_64fc_I(Nux64fc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, Nux64fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_64fc(Nux64fc src, Nux64fc* pDstVal, const Nux64fc* pTaps, int tapsLen, Nux64fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIROne_Direct_64fc_I(Nux64fc* pSrcDstVal, const Nux64fc* pTaps, int tapsLen, Nux64fc* pDlyLine,
                                 int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIR64f_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                 Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64f_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, Nux16s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64f_Direct_16s_Sfs(Nux16s src, Nux16s* pDstVal, const Nux64f* pTaps, int tapsLen, Nux16s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64f_Direct_16s_ISfs(Nux16s* pSrcDstVal, const Nux64f* pTaps, int tapsLen, Nux16s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_Direct_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                 Nux16sc* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_Direct_16sc_ISfs(Nux16sc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, Nux16sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64fc_Direct_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, const Nux64fc* pTaps, int tapsLen, Nux16sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64fc_Direct_16sc_ISfs(Nux16sc* pSrcDstVal, const Nux64fc* pTaps, int tapsLen, Nux16sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64f_Direct_32s_Sfs(const Nux32s* pSrc, Nux32s* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                 Nux32s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64f_Direct_32s_ISfs(Nux32s* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, Nux32s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64f_Direct_32s_Sfs(Nux32s src, Nux32s* pDstVal, const Nux64f* pTaps, int tapsLen, Nux32s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64f_Direct_32s_ISfs(Nux32s* pSrcDstVal, const Nux64f* pTaps, int tapsLen, Nux32s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_Direct_32sc_Sfs(const Nux32sc* pSrc, Nux32sc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                 Nux32sc* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR64fc_Direct_32sc_ISfs(Nux32sc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, Nux32sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64fc_Direct_32sc_Sfs(Nux32sc src, Nux32sc* pDstVal, const Nux64fc* pTaps, int tapsLen, Nux32sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne64fc_Direct_32sc_ISfs(Nux32sc* pSrcDstVal, const Nux64fc* pTaps, int tapsLen, Nux32sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32f_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux32f* pTaps, int tapsLen,
                                 Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32f_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux32f* pTaps, int tapsLen, Nux16s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32f_Direct_16s_Sfs(Nux16s src, Nux16s* pDstVal, const Nux32f* pTaps, int tapsLen, Nux16s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32f_Direct_16s_ISfs(Nux16s* pSrcDstVal, const Nux32f* pTaps, int tapsLen, Nux16s* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32fc_Direct_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, const Nux32fc* pTaps, int tapsLen,
                                 Nux16sc* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32fc_Direct_16sc_ISfs(Nux16sc* pSrcDst, int numIters, const Nux32fc* pTaps, int tapsLen, Nux16sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32fc_Direct_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, const Nux32fc* pTaps, int tapsLen, Nux16sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32fc_Direct_16sc_ISfs(Nux16sc* pSrcDstVal, const Nux32fc* pTaps, int tapsLen, Nux16sc* pDlyLine,
                                 int* pDlyLineIndex, int scaleFactor);

/* ---- Multi-rate direct forms with floating-point taps ----
 * Stateless resampling by upFactor/downFactor (U, D >= 1) through one FIR
 * filter of tapsLen taps defined at the high rate.  Input k enters at
 * high-rate step upPhase + k*U (0 <= upPhase < U), output i is taken at step
 * downPhase + i*D (0 <= downPhase < D); the output at step s uses phase
 * p = (s - upPhase) mod U, the taps p, p+U, p+2U, ... below tapsLen, and the
 * inputs that entered at or before s, newest first:
 *     y = sum over j of pTaps[p + j*U] * x(j)
 * added from 0 in increasing j (x(0) the newest), with the products,
 * precision and output rules of the single-rate direct forms (a phase with
 * no tap gives 0).  The delay line pDlyLine holds the ceil(tapsLen/U) most
 * recent inputs, newest first (caller-owned, cleared to start a filter); the
 * phases do not carry over: every call starts its walk from the phases it is
 * given.  A call reads numIters*D samples and writes numIters*U (any size:
 * positions are 64-bit; the work grows with numIters*(U + D)).  pSrc and pDst
 * must not overlap; the _I forms read numIters*D samples from pSrcDst, which
 * must hold numIters*max(U, D), and write numIters*U, through a copy of the
 * input from the library allocator.
 * Checks, in order, nothing written on a failure: pSrc or pDst (pSrcDst)
 * NULL -8, numIters < 1 -6, pTaps NULL -8, tapsLen < 1 -26, U < 1 or D < 1
 * -29, upPhase outside [0, U) or downPhase outside [0, D) -28, pDlyLine NULL
 * -8; the _I forms -9 when the copy cannot be had (or numIters*D exceeds
 * 2^31 - 1). */
NUXS_API NuxStatus nuxsFIRMR_Direct_32f(const Nux32f* pSrc, Nux32f* pDst, int numIters, const Nux32f* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR_Direct_32f_I(Nux32f* pSrcDst, int numIters, const Nux32f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR_Direct_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int numIters, const Nux32fc* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR_Direct_32fc_I(Nux32fc* pSrcDst, int numIters, const Nux32fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR64f_Direct_32f(const Nux32f* pSrc, Nux32f* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR64f_Direct_32f_I(Nux32f* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux32f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR64fc_Direct_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR64fc_Direct_32fc_I(Nux32fc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux32fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR_Direct_64f(const Nux64f* pSrc, Nux64f* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR_Direct_64f_I(Nux64f* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux64f* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR_Direct_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR_Direct_64fc_I(Nux64fc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux64fc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMR64f_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux16s* pDlyLine,
                                   int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR64f_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux16s* pDlyLine, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR64fc_Direct_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux16sc* pDlyLine,
                                   int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR64fc_Direct_16sc_ISfs(Nux16sc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux16sc* pDlyLine, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR64f_Direct_32s_Sfs(const Nux32s* pSrc, Nux32s* pDst, int numIters, const Nux64f* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux32s* pDlyLine,
                                   int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR64f_Direct_32s_ISfs(Nux32s* pSrcDst, int numIters, const Nux64f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux32s* pDlyLine, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR64fc_Direct_32sc_Sfs(const Nux32sc* pSrc, Nux32sc* pDst, int numIters, const Nux64fc* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux32sc* pDlyLine,
                                   int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR64fc_Direct_32sc_ISfs(Nux32sc* pSrcDst, int numIters, const Nux64fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux32sc* pDlyLine, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32f_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux32f* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux16s* pDlyLine,
                                   int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32f_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux32f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux16s* pDlyLine, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32fc_Direct_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, const Nux32fc* pTaps, int tapsLen,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux16sc* pDlyLine,
                                   int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32fc_Direct_16sc_ISfs(Nux16sc* pSrcDst, int numIters, const Nux32fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, Nux16sc* pDlyLine, int scaleFactor);

/* ---- FIR states with 32s taps ----
 * Integer FIR filters of 16-bit data: 32s taps on 16s data (records of type
 * NuxsFIRState32s_16s) and 32sc taps on 16sc data (NuxsFIRState32sc_16sc),
 * single-rate or multi-rate.  A tap stands for taps[k]*2^tapsFactor.  The
 * taps are prepared once: with m the largest magnitude of the taps (of all
 * real and imaginary parts), every part is shifted right (arithmetically) by
 * the s halvings that bring m to 32766 or less, and the record's taps factor
 * is tapsFactor + s (a 32-bit value).  Outputs multiply each 16-bit sample by
 * the 16-bit prepared taps, sum in 32 bits modulo 2^32 (complex: re = sum of
 * xr*tr - xi*ti, im = sum of xr*ti + xi*tr) and then, with e = taps factor -
 * scaleFactor: e = 0 the sum itself; e > 0 the sum shifted left within 32
 * bits (bits shifted out are lost, e >= 32 gives 0); e < 0 the sum times 2^e
 * rounded to nearest with ties to even (exactly, for every 32-bit sum),
 * e <= -32 giving 0; then saturated to 16 bits.
 * Single rate: y[n] = sum over k = 0..tapsLen-1 of h'[k]*x[n-k], h' the
 * prepared taps in time order (h'[0] weights the newest sample).  Block,
 * in-place and one-sample calls in any mix continue one filter and give the
 * same outputs.  The delay line the accessors and the constructors exchange
 * holds tapsLen samples, newest first (NULL: zeros).
 * Multi-rate (nuxsFIRMR...): input x[i] sits at position i*U + upPhase of a
 * time axis U = upFactor times faster, output y[m] at m*D + downPhase, and
 *     y[m] = sum of h'[(m*D + downPhase) - (i*U + upPhase)] * x[i]
 * over the i whose tap index lies in 0..tapsLen-1 (0 when none does), with the
 * output arithmetic above.  A call of numIters iterations reads numIters*D
 * samples and writes numIters*U, so that consecutive calls continue one
 * filter; the delay line holds P = ceil(tapsLen/U) samples, newest first.
 * There is no one-sample form.
 * A record lives in one block of the size GetStateSize or MRGetStateSize
 * gives: InitAlloc takes it from the library allocator, Init lays it out at
 * the first 16-byte boundary of pBuffer (of that size; the caller keeps the
 * memory and Free leaves it).  Every call changes the record (the in-place
 * form of a single-rate record works in its scratch area): one caller at a
 * time.
 * Statuses, in the order of the checks, nothing changed on a failure:
 * GetStateSize: pSize NULL -8, tapsLen < 1 -26, a size beyond 2^31 - 1 -9.
 * MRGetStateSize: pSize NULL -8, tapsLen < 1 -26, upFactor or downFactor < 1
 * -29, a size beyond 2^31 - 1 -9.  InitAlloc and Init: ppState or pTaps
 * (Init also pBuffer) NULL -8, tapsLen < 1 -26, (multi-rate: the factors
 * -29, upPhase outside [0, U) or downPhase outside [0, D) -28), a size beyond
 * 2^31 - 1 -9; InitAlloc -9 when memory runs out (nothing stored).  SetTaps
 * (new taps of the record's length and a new tapsFactor, prepared anew; the
 * delay line stays): pState or pTaps NULL -8, another record -17.  GetTaps
 * (the prepared taps in time order and the record's taps factor), SetDlyLine
 * (pDlyLine NULL clears the history) and GetDlyLine: a NULL pointer -8,
 * another record -17.  Block filtering: pState, pSrc or pDst (pSrcDst) NULL
 * -8, numIters < 1 -6, another record -17; the in-place form of a multi-rate
 * record -9 when its copy of the numIters*D inputs cannot be had (the vector
 * must hold numIters*max(U, D) samples).  pSrc and pDst must not overlap.
 * One sample: pState or pDstVal NULL -8, any record but a single-rate one of
 * the kind -17.  Free: NULL -8, another record -17, else 0 (the block is
 * released when InitAlloc made it). */
typedef struct NuxsFIRState32s_16s NuxsFIRState32s_16s;
typedef struct NuxsFIRState32sc_16sc NuxsFIRState32sc_16sc;
NUXS_API NuxStatus nuxsFIRGetStateSize32s_16s(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc32s_16s(NuxsFIRState32s_16s** ppState, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit32s_16s(NuxsFIRState32s_16s** ppState, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   const Nux16s* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize32s_16s(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc32s_16s(NuxsFIRState32s_16s** ppState, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   int upFactor, int upPhase, int downFactor, int downPhase, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit32s_16s(NuxsFIRState32s_16s** ppState, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   int upFactor, int upPhase, int downFactor, int downPhase, const Nux16s* pDlyLine,
                                   Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRSetTaps32s_16s(const Nux32s* pTaps, NuxsFIRState32s_16s* pState, int tapsFactor);
NUXS_API NuxStatus nuxsFIRGetTaps32s_16s(const NuxsFIRState32s_16s* pState, Nux32s* pTaps, int* pTapsFactor);
NUXS_API NuxStatus nuxsFIRSetDlyLine32s_16s(NuxsFIRState32s_16s* pState, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine32s_16s(const NuxsFIRState32s_16s* pState, Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIR32s_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, NuxsFIRState32s_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32s_16s_ISfs(Nux16s* pSrcDst, int numIters, NuxsFIRState32s_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32s_16s_Sfs(Nux16s src, Nux16s* pDstVal, NuxsFIRState32s_16s* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIRFree32s_16s(NuxsFIRState32s_16s* pState);
NUXS_API NuxStatus nuxsFIRGetStateSize32sc_16sc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc32sc_16sc(NuxsFIRState32sc_16sc** ppState, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit32sc_16sc(NuxsFIRState32sc_16sc** ppState, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   const Nux16sc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize32sc_16sc(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc32sc_16sc(NuxsFIRState32sc_16sc** ppState, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   int upFactor, int upPhase, int downFactor, int downPhase, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit32sc_16sc(NuxsFIRState32sc_16sc** ppState, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   int upFactor, int upPhase, int downFactor, int downPhase, const Nux16sc* pDlyLine,
                                   Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRSetTaps32sc_16sc(const Nux32sc* pTaps, NuxsFIRState32sc_16sc* pState, int tapsFactor);
NUXS_API NuxStatus nuxsFIRGetTaps32sc_16sc(const NuxsFIRState32sc_16sc* pState, Nux32sc* pTaps, int* pTapsFactor);
NUXS_API NuxStatus nuxsFIRSetDlyLine32sc_16sc(NuxsFIRState32sc_16sc* pState, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRGetDlyLine32sc_16sc(const NuxsFIRState32sc_16sc* pState, Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIR32sc_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, NuxsFIRState32sc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32sc_16sc_ISfs(Nux16sc* pSrcDst, int numIters, NuxsFIRState32sc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32sc_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, NuxsFIRState32sc_16sc* pState, int scaleFactor);
NUXS_API NuxStatus nuxsFIRFree32sc_16sc(NuxsFIRState32sc_16sc* pState);

/* ---- FIR states with 32s taps made from float taps ----
 * The records above built from 32f taps (16s data) or 32fc taps (16sc data):
 * filter, exchange delay lines and release them with the 32s_16s and
 * 32sc_16sc functions.  The float parts (all real and imaginary parts in
 * memory order) are converted once: M is the largest magnitude (M starts
 * from part 0, so a first part that is not a number makes it one); k = 0 when
 * M is 0 or not finite, else the k that puts M*2^-k into [32767/2, 32767];
 * every part t becomes t*2^-k rounded to single precision, then -/+ 0.5 (by
 * the sign of t) and truncated to 32 bits; a part that is not finite (or
 * whose integer leaves the 32-bit range) becomes -2^31.  Single-rate
 * records keep these integers as their taps with taps factor k; multi-rate
 * records prepare them as the 32s constructors do (a largest integer of
 * 32767 gives factor k + 1).  GetTaps returns each stored tap times
 * 2^(taps factor) rounded to single precision, for records made either way.
 * GetStateSize returns the 32s size; MRGetStateSize the 32s size plus
 * 4*tapsLen + 16 (32sc: 8*tapsLen + 16).  Statuses, in order: InitAlloc and
 * Init: ppState or pTaps (Init also pBuffer) NULL -8, tapsLen < 1 -26, -9 as
 * the 32s forms.  MRInitAlloc: tapsLen < 1 -26, a factor < 1 -29, pTaps NULL
 * -8 (ppState NULL too), -9 when the block cannot be had, then a phase out of
 * range -28 (the block is released).  MRInit: ppState, pBuffer or pTaps
 * NULL -8, -26, -29, a size beyond 2^31 - 1 -9, -28.  SetTaps: pState or
 * pTaps NULL -8, another record -17 (either rate; the delay line stays).
 * GetTaps: pState or pTaps NULL -8, another record -17. */
NUXS_API NuxStatus nuxsFIRGetStateSize32s_16s32f(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc32s_16s32f(NuxsFIRState32s_16s** ppState, const Nux32f* pTaps, int tapsLen,
                                   const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit32s_16s32f(NuxsFIRState32s_16s** ppState, const Nux32f* pTaps, int tapsLen, const Nux16s* pDlyLine,
                                   Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize32s_16s32f(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc32s_16s32f(NuxsFIRState32s_16s** ppState, const Nux32f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, const Nux16s* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit32s_16s32f(NuxsFIRState32s_16s** ppState, const Nux32f* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, const Nux16s* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRSetTaps32s_16s32f(const Nux32f* pTaps, NuxsFIRState32s_16s* pState);
NUXS_API NuxStatus nuxsFIRGetTaps32s_16s32f(const NuxsFIRState32s_16s* pState, Nux32f* pTaps);
NUXS_API NuxStatus nuxsFIRGetStateSize32sc_16sc32fc(int tapsLen, int* pSize);
NUXS_API NuxStatus nuxsFIRInitAlloc32sc_16sc32fc(NuxsFIRState32sc_16sc** ppState, const Nux32fc* pTaps, int tapsLen,
                                   const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRInit32sc_16sc32fc(NuxsFIRState32sc_16sc** ppState, const Nux32fc* pTaps, int tapsLen, const Nux16sc* pDlyLine,
                                   Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRMRGetStateSize32sc_16sc32fc(int tapsLen, int upFactor, int downFactor, int* pSize);
NUXS_API NuxStatus nuxsFIRMRInitAlloc32sc_16sc32fc(NuxsFIRState32sc_16sc** ppState, const Nux32fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, const Nux16sc* pDlyLine);
NUXS_API NuxStatus nuxsFIRMRInit32sc_16sc32fc(NuxsFIRState32sc_16sc** ppState, const Nux32fc* pTaps, int tapsLen, int upFactor,
                                   int upPhase, int downFactor, int downPhase, const Nux16sc* pDlyLine, Nux8u* pBuffer);
NUXS_API NuxStatus nuxsFIRSetTaps32sc_16sc32fc(const Nux32fc* pTaps, NuxsFIRState32sc_16sc* pState);
NUXS_API NuxStatus nuxsFIRGetTaps32sc_16sc32fc(const NuxsFIRState32sc_16sc* pState, Nux32fc* pTaps);

/* ---- Direct forms with integer taps on 16-bit data ----
 * The delay lines of the direct forms above (single rate: 2*tapsLen samples
 * and an index; multi-rate: ceil(tapsLen/U) samples, newest first), with
 * 32-bit integer sums modulo 2^32 (products of a sample and a 32s tap keep
 * their low 32 bits; complex: re = sum of xr*tr - xi*ti, im = sum of
 * xi*tr + xr*ti) and one shift k per output: k = 0 the sum; k > 0 the sum
 * shifted left within 32 bits; k < 0 the sum times 2^k rounded to nearest
 * with ties to even (exactly for every 32-bit sum); then saturated to 16
 * bits.  The 32s and 32sc forms take taps[k]*2^tapsFactor and shift by
 * k = tapsFactor - scaleFactor; the Q15 one-sample forms take 16s taps as
 * fractions of 2^15 and shift by k = -(scaleFactor + 15); k is limited to
 * [-31, 31] (after the test for 0).  The multi-rate forms walk as the
 * multi-rate forms with floating-point taps do.
 * The Q15 block forms (nuxsFIR_Direct_16s_Sfs and _ISfs) filter through a
 * temporary FIR state with 32s taps (the taps as they are, taps factor -15,
 * so their outputs follow that state's rule, shift -15 - scaleFactor, 0 from
 * 32 places on), from the library allocator: they read the window
 * dly[idx .. idx+tapsLen-1] newest first (dly[idx] the most recent input),
 * and write it back newest first to dly[0 .. tapsLen-1] with index 0.  The
 * one-sample Q15 forms and every other single-rate form read the window
 * oldest first, so a caller that mixes Q15 block and one-sample calls on one
 * line must reverse the history between them.
 * Checks, in order, nothing written on a failure: Q15 block: pSrc (pSrcDst),
 * pTapsQ15, pDlyLine, pDlyLineIndex or pDst NULL -8, numIters < 1 -6,
 * tapsLen < 1 -26, the index outside [0, tapsLen) -24, -9 without memory for
 * the temporary state.  Q15 one sample: pDstVal (pSrcDstVal), pTapsQ15,
 * pDlyLine or pDlyLineIndex NULL -8, tapsLen < 1 -26, the index -24.  The 32s
 * and 32sc forms: as the single-rate and multi-rate forms with floating-point
 * taps (the in-place multi-rate forms -9 without memory for their copy). */
NUXS_API NuxStatus nuxsFIR_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux16s* pTapsQ15,
                                   int tapsLen, Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux16s* pTapsQ15, int tapsLen,
                                   Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne_Direct_16s_Sfs(Nux16s src, Nux16s* pDstVal, const Nux16s* pTapsQ15, int tapsLen,
                                   Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne_Direct_16s_ISfs(Nux16s* pSrcDstVal, const Nux16s* pTapsQ15, int tapsLen,
                                   Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32s_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux32s* pTaps, int tapsLen,
                                   int tapsFactor, Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32s_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32s_Direct_16s_Sfs(Nux16s src, Nux16s* pDstVal, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32s_Direct_16s_ISfs(Nux16s* pSrcDstVal, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32s_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux32s* pTaps, int tapsLen,
                                   int tapsFactor, int upFactor, int upPhase, int downFactor, int downPhase,
                                   Nux16s* pDlyLine, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32s_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux32s* pTaps, int tapsLen, int tapsFactor,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux16s* pDlyLine,
                                   int scaleFactor);
NUXS_API NuxStatus nuxsFIR32sc_Direct_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, const Nux32sc* pTaps, int tapsLen,
                                   int tapsFactor, Nux16sc* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIR32sc_Direct_16sc_ISfs(Nux16sc* pSrcDst, int numIters, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   Nux16sc* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32sc_Direct_16sc_Sfs(Nux16sc src, Nux16sc* pDstVal, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   Nux16sc* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIROne32sc_Direct_16sc_ISfs(Nux16sc* pSrcDstVal, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   Nux16sc* pDlyLine, int* pDlyLineIndex, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32sc_Direct_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int numIters, const Nux32sc* pTaps, int tapsLen,
                                   int tapsFactor, int upFactor, int upPhase, int downFactor, int downPhase,
                                   Nux16sc* pDlyLine, int scaleFactor);
NUXS_API NuxStatus nuxsFIRMR32sc_Direct_16sc_ISfs(Nux16sc* pSrcDst, int numIters, const Nux32sc* pTaps, int tapsLen, int tapsFactor,
                                   int upFactor, int upPhase, int downFactor, int downPhase, Nux16sc* pDlyLine,
                                   int scaleFactor);

/* ---- LMS adaptive filters with 32f taps ----
 * For each input sample: the output y = sum of t[k]*w[k] over the window w of
 * the last N inputs (oldest first, the new one included) with the taps t as
 * they are, then every tap t[k] += w[k]*((ref - y)*(mu + mu)), all in single
 * precision.  y is summed in four partial sums: sum j takes the products
 * with k = j mod 4, eight at a time (products k and k+4 added first), the
 * last N mod 8 products going four, two and one to sums 0.., and
 * y = (s0 + s2) + (s1 + s3); every form uses this order.  16s outputs are y
 * rounded to nearest (ties to even, in the default rounding mode) and
 * saturated (also beyond 2^31); the adaptation uses y unrounded.
 * One-sample forms: the caller's taps in window order (pTapsInv[N-1] weights
 * the newest sample) and a doubled delay line of 2*N samples with an index,
 * as the direct forms keep it.  nuxsFIRLMSOne_DirectQ15_16s is a normalised
 * LMS with 32s taps and muQ15 in Q15, in double precision: A = sum of
 * t[k]*w[k], E = sum of w[k]^2, y = A*2^-15; E = 0 gives the output 0 and
 * leaves the taps; else the output is y rounded and saturated, and
 * t[k] = t[k] + w[k]*((muQ15*(ref - y))*(1/E)), limited above to 2^31 - 1 and
 * rounded to nearest (below -2^31: -2^31).
 * States (NuxsFIRLMSState_32f on 32f data, NuxsFIRLMSState32f_16s on 16s
 * data): InitAlloc takes the taps in the direct forms' order (pTaps[0]
 * weights the newest sample; NULL: zeros) and a delay line of N samples with
 * an index (the window is pDlyLine[index .. N-1] then pDlyLine[0 .. index-1];
 * NULL: zeros); GetTaps returns the taps in that order; Get/SetDlyLine
 * exchange the delay line and index likewise (SetDlyLine NULL: zeros).  A
 * block call continues the filter sample by sample; with fewer than 80 taps
 * it leaves the index 0 (the window in pDlyLine[0 .. N-1]).  A state serves
 * one caller at a time; Free (either name) releases a state of either kind.
 * Statuses, in the order of the checks, nothing changed on a failure:
 * one-sample forms: pTapsInv, pDlyLine, pDlyLineIndex or pDstVal NULL -8,
 * tapsLen < 1 -6 (not -26), the index outside [0, tapsLen) -24.
 * InitAlloc: ppState NULL -8, tapsLen < 1 -6, dlyLineIndex outside
 * [0, tapsLen) -24, -9 when memory runs out or the state would exceed
 * 2^31 - 1 bytes.  Block: pState, pSrc, pRef or pDst NULL -8, len < 1 -6,
 * another record -17.  GetTaps: pState or pOutTaps NULL -8, -17.
 * SetDlyLine: pState NULL -8, -17, the index -24.  GetDlyLine: pState,
 * pDlyLine or pDlyLineIndex NULL -8, -17.  Free: NULL 0, a record of another
 * family -17, else 0. */
typedef struct NuxsFIRLMSState_32f NuxsFIRLMSState_32f;
typedef struct NuxsFIRLMSState32f_16s NuxsFIRLMSState32f_16s;
NUXS_API NuxStatus nuxsFIRLMSOne_Direct_32f(Nux32f src, Nux32f refVal, Nux32f* pDstVal, Nux32f* pTapsInv, int tapsLen,
                                   Nux32f mu, Nux32f* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSOne_Direct32f_16s(Nux16s src, Nux16s refVal, Nux16s* pDstVal, Nux32f* pTapsInv,
                                   int tapsLen, Nux32f mu, Nux16s* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSOne_DirectQ15_16s(Nux16s src, Nux16s refVal, Nux16s* pDstVal, Nux32s* pTapsInv,
                                   int tapsLen, int muQ15, Nux16s* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSInitAlloc_32f(NuxsFIRLMSState_32f** ppState, const Nux32f* pTaps, int tapsLen,
                                   const Nux32f* pDlyLine, int dlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSInitAlloc32f_16s(NuxsFIRLMSState32f_16s** ppState, const Nux32f* pTaps, int tapsLen,
                                   const Nux16s* pDlyLine, int dlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMS_32f(const Nux32f* pSrc, const Nux32f* pRef, Nux32f* pDst, int len, Nux32f mu,
                                   NuxsFIRLMSState_32f* pState);
NUXS_API NuxStatus nuxsFIRLMS32f_16s(const Nux16s* pSrc, const Nux16s* pRef, Nux16s* pDst, int len, Nux32f mu,
                                   NuxsFIRLMSState32f_16s* pState);
NUXS_API NuxStatus nuxsFIRLMSGetTaps_32f(const NuxsFIRLMSState_32f* pState, Nux32f* pOutTaps);
NUXS_API NuxStatus nuxsFIRLMSGetTaps32f_16s(const NuxsFIRLMSState32f_16s* pState, Nux32f* pOutTaps);
NUXS_API NuxStatus nuxsFIRLMSSetDlyLine_32f(NuxsFIRLMSState_32f* pState, const Nux32f* pDlyLine, int dlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSSetDlyLine32f_16s(NuxsFIRLMSState32f_16s* pState, const Nux16s* pDlyLine,
                                   int dlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSGetDlyLine_32f(const NuxsFIRLMSState_32f* pState, Nux32f* pDlyLine, int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSGetDlyLine32f_16s(const NuxsFIRLMSState32f_16s* pState, Nux16s* pDlyLine,
                                   int* pDlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSFree_32f(NuxsFIRLMSState_32f* pState);
NUXS_API NuxStatus nuxsFIRLMSFree32f_16s(NuxsFIRLMSState32f_16s* pState);

/* ---- Multi-rate LMS filters with 32-bit taps ----
 * Adaptive FIR filters in integer arithmetic that the caller drives one
 * sample at a time: 32s taps on 16s data (NuxsFIRLMSMRState32s_16s) and 32sc
 * taps on 16sc data (NuxsFIRLMSMRState32sc_16sc).  N taps (tapsLen >= 1)
 * multiply every S-th sample (dlyStep >= 1) of a circular delay line of
 * L = N*S + D samples, D = updateDly >= 0 being how much further back the
 * update looks.  x(d) is the sample put d samples before the newest one;
 * tap i (the caller's order) multiplies x(i*S).  The output uses the upper
 * 16 bits of each tap, hi(t) = t >> 16 (per part for 32sc):
 *     One: y = sum over i of hi(tap i) * x(i*S), modulo 2^32
 * (complex: re = sum of x.re*hi(t.re) - x.im*hi(t.im), im = sum of
 * x.re*hi(t.im) + x.im*hi(t.re)); PutVal puts a sample, OneVal puts one and
 * then forms the output.  UpdateTaps with the caller's error e: step =
 * (mu*e + 16384) >> 15, product and sum modulo 2^32 (per part for 32sc),
 * then tap i += step * x(D + i*S) (32sc: tap i += conj(x)*step), all modulo
 * 2^32; mu is Q15 (32768 stands for 1.0), any value accepted; SetMu replaces
 * it.  Nothing saturates: sums and taps wrap.
 * The delay line the caller exchanges is the L samples in storage order
 * with the write position p (0 <= p < L): after SetDlyLine with vector v and
 * index k, x(d) = v[(k - 1 - d) mod L]; NULL gives zeros.  GetDlyVal with
 * index k (0..L) gives x((N-1)*S - k) for k <= (N-1)*S, continuing
 * circularly through the rest of the line (k = L gives what k = 0 gives).
 * InitAlloc takes the taps in the caller's order (pTaps may be NULL (zeros))
 * and a delay line with its write position.  GetTapsPointer hands out the
 * record's own taps array, which holds the caller's taps reversed (element j
 * is tap N-1-j); SetTaps (NULL: zeros) and GetTaps exchange them in the
 * caller's order.  Free releases a record of either form (also named
 * nuxsFIRLMSMRFree32sc_16sc); GetTapsPointer serves either form too (also
 * named ...32sc_16sc).  A record serves one caller at a time.
 * Statuses, in the order of the checks, nothing changed on a failure:
 * InitAlloc: ppState NULL -8; tapsLen < 1, dlyStep < 1, updateDly < 0,
 * dlyLineIndex < 0 or not below L, or a delay line (2L samples) beyond
 * 2^31 - 1 bytes -6; -9 when memory runs out (*ppState is then NULL).
 * Free: NULL 0, a record of another family -17.  GetTapsPointer: pState or
 * pTaps NULL -8, another record -17.  SetTaps, SetMu, PutVal, UpdateTaps:
 * pState NULL -8, a record of the other form or another family -17.  GetTaps,
 * One, OneVal: pState or the output NULL -8, -17.  SetDlyLine: pState NULL
 * -8, -17, the index outside [0, L) -6.  GetDlyLine: pState, pOutDlyLine or
 * pOutDlyLineIndex NULL -8, -17.  GetDlyVal: pState or pOutVal NULL -8,
 * -17, the index outside [0, L] -5. */
typedef struct NuxsFIRLMSMRState32s_16s NuxsFIRLMSMRState32s_16s;
typedef struct NuxsFIRLMSMRState32sc_16sc NuxsFIRLMSMRState32sc_16sc;
NUXS_API NuxStatus nuxsFIRLMSMRInitAlloc32s_16s(NuxsFIRLMSMRState32s_16s** ppState, const Nux32s* pTaps, int tapsLen,
                                   const Nux16s* pDlyLine, int dlyLineIndex, int dlyStep, int updateDly, int mu);
NUXS_API NuxStatus nuxsFIRLMSMRFree32s_16s(NuxsFIRLMSMRState32s_16s* pState);
NUXS_API NuxStatus nuxsFIRLMSMRSetTaps32s_16s(NuxsFIRLMSMRState32s_16s* pState, const Nux32s* pInTaps);
NUXS_API NuxStatus nuxsFIRLMSMRGetTaps32s_16s(const NuxsFIRLMSMRState32s_16s* pState, Nux32s* pOutTaps);
NUXS_API NuxStatus nuxsFIRLMSMRGetTapsPointer32s_16s(NuxsFIRLMSMRState32s_16s* pState, Nux32s** pTaps);
NUXS_API NuxStatus nuxsFIRLMSMRSetDlyLine32s_16s(NuxsFIRLMSMRState32s_16s* pState, const Nux16s* pInDlyLine, int dlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSMRGetDlyLine32s_16s(const NuxsFIRLMSMRState32s_16s* pState, Nux16s* pOutDlyLine, int* pOutDlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSMRGetDlyVal32s_16s(const NuxsFIRLMSMRState32s_16s* pState, Nux16s* pOutVal, int index);
NUXS_API NuxStatus nuxsFIRLMSMRPutVal32s_16s(Nux16s val, NuxsFIRLMSMRState32s_16s* pState);
NUXS_API NuxStatus nuxsFIRLMSMROne32s_16s(Nux32s* pDstVal, NuxsFIRLMSMRState32s_16s* pState);
NUXS_API NuxStatus nuxsFIRLMSMROneVal32s_16s(Nux16s val, Nux32s* pDstVal, NuxsFIRLMSMRState32s_16s* pState);
NUXS_API NuxStatus nuxsFIRLMSMRUpdateTaps32s_16s(Nux32s errVal, NuxsFIRLMSMRState32s_16s* pState);
NUXS_API NuxStatus nuxsFIRLMSMRSetMu32s_16s(NuxsFIRLMSMRState32s_16s* pState, int mu);
NUXS_API NuxStatus nuxsFIRLMSMRInitAlloc32sc_16sc(NuxsFIRLMSMRState32sc_16sc** ppState, const Nux32sc* pTaps, int tapsLen,
                                   const Nux16sc* pDlyLine, int dlyLineIndex, int dlyStep, int updateDly, int mu);
NUXS_API NuxStatus nuxsFIRLMSMRFree32sc_16sc(NuxsFIRLMSMRState32sc_16sc* pState);
NUXS_API NuxStatus nuxsFIRLMSMRSetTaps32sc_16sc(NuxsFIRLMSMRState32sc_16sc* pState, const Nux32sc* pInTaps);
NUXS_API NuxStatus nuxsFIRLMSMRGetTaps32sc_16sc(const NuxsFIRLMSMRState32sc_16sc* pState, Nux32sc* pOutTaps);
NUXS_API NuxStatus nuxsFIRLMSMRGetTapsPointer32sc_16sc(NuxsFIRLMSMRState32sc_16sc* pState, Nux32sc** pTaps);
NUXS_API NuxStatus nuxsFIRLMSMRSetDlyLine32sc_16sc(NuxsFIRLMSMRState32sc_16sc* pState, const Nux16sc* pInDlyLine, int dlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSMRGetDlyLine32sc_16sc(const NuxsFIRLMSMRState32sc_16sc* pState, Nux16sc* pOutDlyLine, int* pOutDlyLineIndex);
NUXS_API NuxStatus nuxsFIRLMSMRGetDlyVal32sc_16sc(const NuxsFIRLMSMRState32sc_16sc* pState, Nux16sc* pOutVal, int index);
NUXS_API NuxStatus nuxsFIRLMSMRPutVal32sc_16sc(Nux16sc val, NuxsFIRLMSMRState32sc_16sc* pState);
NUXS_API NuxStatus nuxsFIRLMSMROne32sc_16sc(Nux32sc* pDstVal, NuxsFIRLMSMRState32sc_16sc* pState);
NUXS_API NuxStatus nuxsFIRLMSMROneVal32sc_16sc(Nux16sc val, Nux32sc* pDstVal, NuxsFIRLMSMRState32sc_16sc* pState);
NUXS_API NuxStatus nuxsFIRLMSMRUpdateTaps32sc_16sc(Nux32sc errVal, NuxsFIRLMSMRState32sc_16sc* pState);
NUXS_API NuxStatus nuxsFIRLMSMRSetMu32sc_16sc(NuxsFIRLMSMRState32sc_16sc* pState, int mu);

/* ---- FIR design ----
 * Linear-phase taps by the window method, written to pTaps[0 .. tapsLen-1]
 * (tapsLen >= 5): the ideal lowpass (cutoff rFreq), highpass, bandpass or
 * bandstop (edges rLowFreq < rHighFreq) response, frequencies relative to
 * the sampling rate in (0, 0.5], truncated, weighted by a window and, when
 * doNormal is nonzero, scaled to unit gain at frequency 0 (lowpass,
 * bandstop), 0.5 (highpass) or the band's centre (bandpass).  With
 * half = tapsLen/2 and m_k = k (odd tapsLen) or k - 1/2 (even), the tap
 * half-k (k = 1..half) is, before the window:
 *     lowpass   sin(2pi f m)/(pi m),  centre 2f
 *     highpass  -sin(2pi f m)/(pi m), centre 1 - 2f (odd); cos(2pi f m)/(pi m) (even)
 *     bandpass  (sin(2pi fH m) - sin(2pi fL m))/(pi m), centre 2(fH - fL)
 *     bandstop  (sin(2pi fL m) - sin(2pi fH m))/(pi m), centre 1 - 2(fH - fL) (odd);
 *               ((-1)^(k+1) + sin(2pi fL m) - sin(2pi fH m))/(pi m) (even)
 * with the sine values from nuxsTone_Direct_64f (one recurrence, hint 2;
 * f = 0.5 through the same recurrence), pi*m accumulated from pi (odd) or
 * pi/2 (even) by pi per step, and the taps above the centre the mirror image
 * (negated for the even highpass, the one antisymmetric design).  winType:
 * 0 Bartlett, 1 optimal Blackman, 2 Hamming, 3 Hann (the in-place 64f
 * windows), any other value none.  The gain is summed over the windowed
 * lower half and centre; when 1/|gain| is not finite the taps are left
 * unnormalised (windowed and mirrored) and -10 is returned.
 * Statuses, in order: pTaps NULL -8; tapsLen < 5 -6; a frequency not above
 * 0 or above 0.5 (NaN too; band forms: rLowFreq, then rHighFreq, then
 * rLowFreq not below rHighFreq) -6; -9 without memory for the temporaries
 * (the taps untouched); -10 as above; else 0. */
NUXS_API NuxStatus nuxsFIRGenLowpass_64f(Nux64f rFreq, Nux64f* pTaps, int tapsLen, int winType, int doNormal);
NUXS_API NuxStatus nuxsFIRGenHighpass_64f(Nux64f rFreq, Nux64f* pTaps, int tapsLen, int winType, int doNormal);
NUXS_API NuxStatus nuxsFIRGenBandpass_64f(Nux64f rLowFreq, Nux64f rHighFreq, Nux64f* pTaps, int tapsLen, int winType,
                                   int doNormal);
NUXS_API NuxStatus nuxsFIRGenBandstop_64f(Nux64f rLowFreq, Nux64f rHighFreq, Nux64f* pTaps, int tapsLen, int winType,
                                   int doNormal);

/* end: FIR direct forms, integer-tap and adaptive filters */

/* ======================================================================== */
/* 12. Convolution and correlation                                          */
/* ======================================================================== */

/* Linear convolution: pDst[k] = sum of pSrc1[i] * pSrc2[k - i] over the i
 * for which both indices lie inside their vectors, k = 0 .. len1 + len2 - 2
 * (pDst holds len1 + len2 - 1 elements and must not overlap an input).  The
 * longer input L (the first on equal lengths) and the shorter S choose the
 * method: directly when len1 + len2 - 1 < 512 or S < 64, by overlap-save
 * blocks through a real FFT when L >= 3 S (blocks shared among the threads
 * of an OpenMP region when L > 4096; the results do not depend on the number
 * of threads), else by one real FFT over the whole result.  The methods
 * agree up to rounding.  The 16s form computes in single precision (a
 * result beyond 2^24 may differ from the exact integer convolution by some
 * units) and scales by 2^-scaleFactor, rounding to nearest even and
 * saturating; any scale factor is valid.
 * Statuses: -8 for a NULL pSrc1, pSrc2, pDst in turn; -6 for len1 < 1, then
 * len2 < 1, and for len1 + len2 - 1 above 2^31 - 1; -15 when the FFT would
 * need an order above 30 (one transform: a result above 2^30 elements;
 * blocks: S above 2^28); -9 when memory runs out (the 16s direct method
 * also needs memory); an FFT's own status otherwise.  On these failures
 * nothing is written, except after a failed transform: the one-transform
 * method still writes the D results from its buffer after a failed inverse;
 * the serial blocks stop at the failing block with the blocks before it
 * written; the parallel blocks write every block, the failing ones from
 * their buffers. */
NUXS_API NuxStatus nuxsConv_32f(const Nux32f* pSrc1, int len1, const Nux32f* pSrc2, int len2, Nux32f* pDst);
NUXS_API NuxStatus nuxsConv_64f(const Nux64f* pSrc1, int len1, const Nux64f* pSrc2, int len2, Nux64f* pDst);
NUXS_API NuxStatus nuxsConv_16s_Sfs(const Nux16s* pSrc1, int len1, const Nux16s* pSrc2, int len2, Nux16s* pDst,
                                    int scaleFactor);

/* Cross-correlation over dstLen consecutive lags from lowLag (any value):
 * pDst[i] = r(lowLag + i), r(k) = sum over n of conj(pSrc1[n]) * pSrc2[n + k]
 * (conj only for the complex forms), zero outside -(len1 - 1) <= k < len2;
 * those lags are written as exact zeros without arithmetic, whatever
 * lowLag and dstLen are.  The remaining R lags are computed directly or,
 * when R * min(len1, len2) / max(len1, len2) (in single precision,
 * truncated) exceeds 383 (32f, 16s), 511 (64f, 64fc) or 255 (32fc), through
 * one FFT of the whole correlation; the two agree up to rounding.  The 16s
 * form computes in single precision and scales by 2^-scaleFactor, rounding
 * to nearest even and saturating; any scale factor is valid.  pDst must not
 * overlap a source.
 * Statuses: -8 for a NULL pSrc1, pSrc2 or pDst; -6 for len1, len2 or dstLen
 * below 1 (nothing written); with the zero lags written: -9 when memory runs
 * out (the 16s direct path, the FFT path), -15 when the FFT path would need
 * len1 + len2 - 1 above 2^30, an FFT's own status; the other lags are then
 * untouched. */
NUXS_API NuxStatus nuxsCrossCorr_32f(const Nux32f* pSrc1, int len1, const Nux32f* pSrc2, int len2, Nux32f* pDst,
                                     int dstLen, int lowLag);
NUXS_API NuxStatus nuxsCrossCorr_64f(const Nux64f* pSrc1, int len1, const Nux64f* pSrc2, int len2, Nux64f* pDst,
                                     int dstLen, int lowLag);
NUXS_API NuxStatus nuxsCrossCorr_32fc(const Nux32fc* pSrc1, int len1, const Nux32fc* pSrc2, int len2, Nux32fc* pDst,
                                      int dstLen, int lowLag);
NUXS_API NuxStatus nuxsCrossCorr_64fc(const Nux64fc* pSrc1, int len1, const Nux64fc* pSrc2, int len2, Nux64fc* pDst,
                                      int dstLen, int lowLag);
NUXS_API NuxStatus nuxsCrossCorr_16s_Sfs(const Nux16s* pSrc1, int len1, const Nux16s* pSrc2, int len2, Nux16s* pDst,
                                         int dstLen, int lowLag, int scaleFactor);

/* Auto-correlation: lag k = sum over n < srcLen - k of pSrc[n + k] *
 * conj(pSrc[n]) for k < m = min(srcLen, dstLen); pDst[m .. dstLen - 1] is
 * zeroed.  NormA divides every lag by srcLen (multiplying by 1.0f / srcLen
 * in single precision, widened for 64f and 64fc), NormB lag k by srcLen - k
 * (through nuxsDiv_32f_I / nuxsDiv_64f_I, whose blocks may differ from the
 * correctly rounded quotient in the last bit).  Lags are computed directly
 * below m = 856 (32f, 64f, 16s), 152 (32fc), 368 (64fc), else through the
 * FFT of 2^ceil(log2(2 srcLen)) points; the two agree up to rounding.  The
 * 16s forms compute in single precision (normalised there) and scale by
 * 2^-scaleFactor, rounding to nearest even and saturating; any scale factor
 * is valid.  pDst must not overlap pSrc.
 * Statuses: -8 for a NULL pointer, -6 for srcLen or dstLen below 1 (nothing
 * written); -15 for srcLen above 2^29 on the FFT path, -9 when memory runs
 * out, an FFT's status: the floating plain forms then write nothing; NormA
 * and NormB only fail where the plain form does, except NormB's -9 for its
 * divisors, which leaves the plain correlation in pDst.  The 16s plain form
 * zeroes pDst[m ..] also after a failure (leaving the m lags untouched);
 * its NormA and NormB forms write nothing then. */
NUXS_API NuxStatus nuxsAutoCorr_32f(const Nux32f* pSrc, int srcLen, Nux32f* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormA_32f(const Nux32f* pSrc, int srcLen, Nux32f* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormB_32f(const Nux32f* pSrc, int srcLen, Nux32f* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_64f(const Nux64f* pSrc, int srcLen, Nux64f* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormA_64f(const Nux64f* pSrc, int srcLen, Nux64f* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormB_64f(const Nux64f* pSrc, int srcLen, Nux64f* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_32fc(const Nux32fc* pSrc, int srcLen, Nux32fc* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormA_32fc(const Nux32fc* pSrc, int srcLen, Nux32fc* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormB_32fc(const Nux32fc* pSrc, int srcLen, Nux32fc* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_64fc(const Nux64fc* pSrc, int srcLen, Nux64fc* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormA_64fc(const Nux64fc* pSrc, int srcLen, Nux64fc* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_NormB_64fc(const Nux64fc* pSrc, int srcLen, Nux64fc* pDst, int dstLen);
NUXS_API NuxStatus nuxsAutoCorr_16s_Sfs(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int dstLen, int scaleFactor);
NUXS_API NuxStatus nuxsAutoCorr_NormA_16s_Sfs(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int dstLen,
                                              int scaleFactor);
NUXS_API NuxStatus nuxsAutoCorr_NormB_16s_Sfs(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int dstLen,
                                              int scaleFactor);

/* Averaging updates: *pSrcDst (the running average y) <- alpha * y +
 * (1 - alpha) * t once per sample in order, alpha used as an integer, with
 * t = pSrc[i] >> s (Linear; s = srcShiftRight clamped to 0..15, an
 * arithmetic shift) or (pSrc[i]^2) >> s (Power; s clamped to 0..31).
 * hint 1 selects single-precision arithmetic (Linear only for -6 <= alpha
 * <= 8): the average is rounded to 24 bits on entry and the result clamped
 * to -2147483648 .. 2147483520; otherwise double precision and the whole
 * 32-bit range (Linear with alpha outside -180..181 always so, truncating
 * toward zero).  Intermediate values beyond the precision's integers (2^24,
 * 2^53) are rounded.  Where the single-precision power arithmetic meets
 * infinities of both signs, the value comes from the double-precision
 * arithmetic, clamped to the single-precision bounds.
 * Statuses: -8 for a NULL pSrc or pSrcDst, -6 for len < 1 (the average
 * unchanged), else 0. */
NUXS_API NuxStatus nuxsUpdateLinear_16s32s_I(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight,
                                             Nux16s alpha, int hint);
NUXS_API NuxStatus nuxsUpdatePower_16s32s_I(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight,
                                            Nux16s alpha, int hint);

/* Fixed-size cyclic convolutions: pDst[n] = sum over k of pSrc1[k] *
 * pSrc2[(n - k) mod N], N = 8 (8x8: 8 values each) or 4 (4x4: 4 real
 * pSrc1 values times 4 complex pSrc2 values, 4 complex results).  pDst may
 * be pSrc1 or pSrc2.  32f: each product rounded; outputs 0..3 summed as
 * (((p0+p1) + (p5+p4)) + (p3+p2)) + (p7+p6), outputs 4..7 as
 * (((p4+p5) + (p1+p0)) + (p7+p6)) + (p3+p2); 4x4: outputs 0, 1 as
 * ((p0+p2) + p1) + p3, outputs 2, 3 as ((p2+p0) + p3) + p1, for each part.
 * 16s: the exact sum of the eight products times 2^-scaleFactor (a right
 * shift, rounding toward minus infinity: 0 or -1 once every bit is shifted
 * out; a left shift is exact), saturated to 16 bits; any scale factor.
 * Statuses: -8 for a NULL pSrc1, pSrc2, pDst in turn (nothing written), else 0. */
NUXS_API NuxStatus nuxsConvCyclic8x8_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst);
NUXS_API NuxStatus nuxsConvCyclic4x4_32f32fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst);
NUXS_API NuxStatus nuxsConvCyclic8x8_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int scaleFactor);

/* end: convolution and correlation */

/* ======================================================================== */
/* 13. Wavelet transforms                                                   */
/* ======================================================================== */

/* ---- Wavelet filter banks ---- */

/* Two-band analysis (WTFwd) and synthesis (WTInv) filter banks with delay
 * lines.  Each band has its own taps h[0..L-1] (L >= 1), copied at creation,
 * and its own offset d (d >= -1).  The state carries each band's input
 * history from call to call, so a signal cut into calls of any length gives
 * the result of one call over the whole signal, up to rounding in the last
 * bits: the first outputs of every call (at most ceil(L/2) per band and
 * segment) are summed in double precision and the rest in single precision,
 * a band with an offset ring runs two segments per call, and the integer
 * forms run in blocks of 1024 samples.
 *
 * Analysis: 2*dstLen samples x in, dstLen samples per band out.  With x
 * continued across calls (zeros, or the band's delay line, before the first
 * sample after creation or SetDlyLine), band output n is
 *   v[n] = h[0] x[2n-d] + h[1] x[2n-d-1] + ... + h[L-1] x[2n-d-L+1],
 * so d >= 0 delays the signal by d samples and d = -1 advances it by one.
 * Synthesis: srcLen samples w per band in, 2*srcLen signal samples out.
 * With W the band upsampled by two (W[2i] = w[i], W[2i+1] = 0), e = d for
 * d >= 0 and e = 1 for d = -1, the band contributes
 *   z[m] = g[0] W[m-e] + g[1] W[m-e-1] + ... + g[L-1] W[m-e-L+1]
 * and the signal is the float sum of the two bands' z (offsets -1 and 1 act
 * alike).  The integer signal types are rounded to nearest, ties to even,
 * and saturated.  Sources and destinations are separate vectors (no
 * in-place form).
 *
 * Kinds: one record type per direction and element type.  Every function
 * checks that it was given a state of its own kind.
 *
 * InitAlloc: ppState or pTapsLow NULL -8, then lenLow below 1 -6, then
 * pTapsHigh NULL -8, then lenHigh below 1 -6, then an offset below -1 -35
 * (nuxStsWtOffsetErr); *ppState is not written on these errors.  Offsets
 * have no upper bound.  -9 when memory runs out: *ppState is set to NULL
 * and nothing stays allocated.  -9 also when any ring, tap array or table
 * of a band would exceed 2^31 - 1 bytes (the largest are the filter table,
 * 4*ceil(L/2) floats forward and 8*ceil(L/2) inverse, and the offset ring,
 * 2*d floats forward and 2*(d/2) inverse; so L up to 268435454 and d up to
 * 268435455 forward, L up to 134217726 and d up to 536870911 inverse): such
 * a call is refused before anything is allocated, with *ppState set to NULL.
 * Free, SetDlyLine, GetDlyLine and the transforms check the state first:
 * NULL -8, a state of another kind or a damaged record -17.  A failed Free
 * releases nothing.
 * The transforms then check: analysis pSrc, pDstLow or pDstHigh NULL -8,
 * dstLen below 1 -6; synthesis pSrcLow or pSrcHigh NULL -8, srcLen below 1
 * -6, and pDst NULL -8 only after srcLen was found valid.  A failed check
 * writes nothing and leaves the state unchanged.
 *
 * Delay lines (float vectors in every kind): the N most recent input samples
 * of a band, oldest first; SetDlyLine and GetDlyLine read or write exactly N
 * floats per band (N may be 0; the pointers are still checked, -8):
 *   analysis,  d >= 0:  N = L - 1 + d
 *   analysis,  d = -1:  N = L - 2 (0 for L = 1)
 *   synthesis, d >= 0:  N = (L + d % 2 - 1) / 2 + d / 2
 *   synthesis, d = -1:  N = L / 2
 * GetDlyLine after a call gives each band's last N inputs; a state set
 * from the delay lines of another continues the other's signal. */
typedef struct NuxsWTFwdState_32f NuxsWTFwdState_32f;
typedef struct NuxsWTFwdState_8u32f NuxsWTFwdState_8u32f;
typedef struct NuxsWTFwdState_8s32f NuxsWTFwdState_8s32f;
typedef struct NuxsWTFwdState_16u32f NuxsWTFwdState_16u32f;
typedef struct NuxsWTFwdState_16s32f NuxsWTFwdState_16s32f;
typedef struct NuxsWTInvState_32f NuxsWTInvState_32f;
typedef struct NuxsWTInvState_32f8u NuxsWTInvState_32f8u;
typedef struct NuxsWTInvState_32f8s NuxsWTInvState_32f8s;
typedef struct NuxsWTInvState_32f16u NuxsWTInvState_32f16u;
typedef struct NuxsWTInvState_32f16s NuxsWTInvState_32f16s;

NUXS_API NuxStatus nuxsWTFwdInitAlloc_32f(NuxsWTFwdState_32f** ppState, const Nux32f* pTapsLow, int lenLow,
                                          int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTFwdFree_32f(NuxsWTFwdState_32f* pState);
NUXS_API NuxStatus nuxsWTFwdSetDlyLine_32f(NuxsWTFwdState_32f* pState, const Nux32f* pDlyLow,
                                           const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwdGetDlyLine_32f(const NuxsWTFwdState_32f* pState, Nux32f* pDlyLow, Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwd_32f(const Nux32f* pSrc, Nux32f* pDstLow, Nux32f* pDstHigh, int dstLen,
                                 NuxsWTFwdState_32f* pState);

NUXS_API NuxStatus nuxsWTFwdInitAlloc_8u32f(NuxsWTFwdState_8u32f** ppState, const Nux32f* pTapsLow, int lenLow,
                                            int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTFwdFree_8u32f(NuxsWTFwdState_8u32f* pState);
NUXS_API NuxStatus nuxsWTFwdSetDlyLine_8u32f(NuxsWTFwdState_8u32f* pState, const Nux32f* pDlyLow,
                                             const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwdGetDlyLine_8u32f(const NuxsWTFwdState_8u32f* pState, Nux32f* pDlyLow, Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwd_8u32f(const Nux8u* pSrc, Nux32f* pDstLow, Nux32f* pDstHigh, int dstLen,
                                   NuxsWTFwdState_8u32f* pState);

NUXS_API NuxStatus nuxsWTFwdInitAlloc_8s32f(NuxsWTFwdState_8s32f** ppState, const Nux32f* pTapsLow, int lenLow,
                                            int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTFwdFree_8s32f(NuxsWTFwdState_8s32f* pState);
NUXS_API NuxStatus nuxsWTFwdSetDlyLine_8s32f(NuxsWTFwdState_8s32f* pState, const Nux32f* pDlyLow,
                                             const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwdGetDlyLine_8s32f(const NuxsWTFwdState_8s32f* pState, Nux32f* pDlyLow, Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwd_8s32f(const Nux8s* pSrc, Nux32f* pDstLow, Nux32f* pDstHigh, int dstLen,
                                   NuxsWTFwdState_8s32f* pState);

NUXS_API NuxStatus nuxsWTFwdInitAlloc_16u32f(NuxsWTFwdState_16u32f** ppState, const Nux32f* pTapsLow, int lenLow,
                                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTFwdFree_16u32f(NuxsWTFwdState_16u32f* pState);
NUXS_API NuxStatus nuxsWTFwdSetDlyLine_16u32f(NuxsWTFwdState_16u32f* pState, const Nux32f* pDlyLow,
                                              const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwdGetDlyLine_16u32f(const NuxsWTFwdState_16u32f* pState, Nux32f* pDlyLow,
                                              Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwd_16u32f(const Nux16u* pSrc, Nux32f* pDstLow, Nux32f* pDstHigh, int dstLen,
                                    NuxsWTFwdState_16u32f* pState);

NUXS_API NuxStatus nuxsWTFwdInitAlloc_16s32f(NuxsWTFwdState_16s32f** ppState, const Nux32f* pTapsLow, int lenLow,
                                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTFwdFree_16s32f(NuxsWTFwdState_16s32f* pState);
NUXS_API NuxStatus nuxsWTFwdSetDlyLine_16s32f(NuxsWTFwdState_16s32f* pState, const Nux32f* pDlyLow,
                                              const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwdGetDlyLine_16s32f(const NuxsWTFwdState_16s32f* pState, Nux32f* pDlyLow,
                                              Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTFwd_16s32f(const Nux16s* pSrc, Nux32f* pDstLow, Nux32f* pDstHigh, int dstLen,
                                    NuxsWTFwdState_16s32f* pState);

NUXS_API NuxStatus nuxsWTInvInitAlloc_32f(NuxsWTInvState_32f** ppState, const Nux32f* pTapsLow, int lenLow,
                                          int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTInvFree_32f(NuxsWTInvState_32f* pState);
NUXS_API NuxStatus nuxsWTInvSetDlyLine_32f(NuxsWTInvState_32f* pState, const Nux32f* pDlyLow,
                                           const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInvGetDlyLine_32f(const NuxsWTInvState_32f* pState, Nux32f* pDlyLow, Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInv_32f(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, int srcLen, Nux32f* pDst,
                                 NuxsWTInvState_32f* pState);

NUXS_API NuxStatus nuxsWTInvInitAlloc_32f8u(NuxsWTInvState_32f8u** ppState, const Nux32f* pTapsLow, int lenLow,
                                            int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTInvFree_32f8u(NuxsWTInvState_32f8u* pState);
NUXS_API NuxStatus nuxsWTInvSetDlyLine_32f8u(NuxsWTInvState_32f8u* pState, const Nux32f* pDlyLow,
                                             const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInvGetDlyLine_32f8u(const NuxsWTInvState_32f8u* pState, Nux32f* pDlyLow, Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInv_32f8u(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, int srcLen, Nux8u* pDst,
                                   NuxsWTInvState_32f8u* pState);

NUXS_API NuxStatus nuxsWTInvInitAlloc_32f8s(NuxsWTInvState_32f8s** ppState, const Nux32f* pTapsLow, int lenLow,
                                            int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTInvFree_32f8s(NuxsWTInvState_32f8s* pState);
NUXS_API NuxStatus nuxsWTInvSetDlyLine_32f8s(NuxsWTInvState_32f8s* pState, const Nux32f* pDlyLow,
                                             const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInvGetDlyLine_32f8s(const NuxsWTInvState_32f8s* pState, Nux32f* pDlyLow, Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInv_32f8s(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, int srcLen, Nux8s* pDst,
                                   NuxsWTInvState_32f8s* pState);

NUXS_API NuxStatus nuxsWTInvInitAlloc_32f16u(NuxsWTInvState_32f16u** ppState, const Nux32f* pTapsLow, int lenLow,
                                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTInvFree_32f16u(NuxsWTInvState_32f16u* pState);
NUXS_API NuxStatus nuxsWTInvSetDlyLine_32f16u(NuxsWTInvState_32f16u* pState, const Nux32f* pDlyLow,
                                              const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInvGetDlyLine_32f16u(const NuxsWTInvState_32f16u* pState, Nux32f* pDlyLow,
                                              Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInv_32f16u(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, int srcLen, Nux16u* pDst,
                                    NuxsWTInvState_32f16u* pState);

NUXS_API NuxStatus nuxsWTInvInitAlloc_32f16s(NuxsWTInvState_32f16s** ppState, const Nux32f* pTapsLow, int lenLow,
                                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NUXS_API NuxStatus nuxsWTInvFree_32f16s(NuxsWTInvState_32f16s* pState);
NUXS_API NuxStatus nuxsWTInvSetDlyLine_32f16s(NuxsWTInvState_32f16s* pState, const Nux32f* pDlyLow,
                                              const Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInvGetDlyLine_32f16s(const NuxsWTInvState_32f16s* pState, Nux32f* pDlyLow,
                                              Nux32f* pDlyHigh);
NUXS_API NuxStatus nuxsWTInv_32f16s(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, int srcLen, Nux16s* pDst,
                                    NuxsWTInvState_32f16s* pState);

/* ---- Haar transforms ---- */

/* One level of the Haar transform over a vector, without state.
 * Forward: len samples in, ceil(len/2) low-band and floor(len/2) high-band
 * samples out; pair i is (x0, x1) = (x[2i], x[2i+1]):
 *   32f, 64f:  high = (x1 - x0) * 0.5, low = x0 + high, each operation
 *              rounded to the type (when x1 - x0 overflows, high is the
 *              correctly rounded half of the exact difference, which is
 *              finite)
 *   integers:  low = (x0 + x1) / 2, high = (x1 - x0) / 2, rounded to
 *              nearest with ties to even, without overflow; only the pair
 *              (MIN, MAX) saturates (high = MAX)
 * For an odd len the last sample is copied unchanged to the last low sample.
 * Inverse: the len samples of a signal from ceil(len/2) low and floor(len/2)
 * high samples: x[2i] = lo - hi, x[2i+1] = lo + hi (saturated for the
 * integers), and for an odd len x[len-1] = the last low sample.  Integer
 * round trips are not exact: the forward rounding drops the lowest bit of
 * x0 + x1 ((0, 1) gives the bands (0, 0)).
 * Checks: a NULL vector pointer -8 (pDstHigh and pSrcHigh too when len is 1
 * and they are not used), then len below 1 -6; nothing is written on an
 * error.  Results do not depend on the alignment of the vectors; sources
 * and destinations must not overlap.
 *
 * _Sfs forms (8s, 16s, 32s, 64s): each output is the exact value of the
 * transform times 2^-scaleFactor, rounded to nearest with ties to even and
 * saturated to the type; every scaleFactor is valid and scaleFactor 0 is the
 * plain form.  The forward already holds the 1/2 of the Haar step:
 *   low = (x0 + x1) * 2^-(scaleFactor+1), high = (x1 - x0) * 2^-(scaleFactor+1),
 *   odd len: last low = x * 2^-scaleFactor;
 * the inverse: x[2i] = (lo - hi) * 2^-scaleFactor, x[2i+1] = (lo + hi) *
 * 2^-scaleFactor, odd len: x[len-1] = lo * 2^-scaleFactor.  A forward call
 * with scaleFactor -1 gives the exact sums and differences, and an inverse
 * call with scaleFactor 1 rebuilds the signal from them exactly while
 * nothing saturated. */
NUXS_API NuxStatus nuxsWTHaarFwd_8s(const Nux8s* pSrc, int len, Nux8s* pDstLow, Nux8s* pDstHigh);
NUXS_API NuxStatus nuxsWTHaarFwd_16s(const Nux16s* pSrc, int len, Nux16s* pDstLow, Nux16s* pDstHigh);
NUXS_API NuxStatus nuxsWTHaarFwd_32s(const Nux32s* pSrc, int len, Nux32s* pDstLow, Nux32s* pDstHigh);
NUXS_API NuxStatus nuxsWTHaarFwd_64s(const Nux64s* pSrc, int len, Nux64s* pDstLow, Nux64s* pDstHigh);
NUXS_API NuxStatus nuxsWTHaarFwd_32f(const Nux32f* pSrc, int len, Nux32f* pDstLow, Nux32f* pDstHigh);
NUXS_API NuxStatus nuxsWTHaarFwd_64f(const Nux64f* pSrc, int len, Nux64f* pDstLow, Nux64f* pDstHigh);

NUXS_API NuxStatus nuxsWTHaarInv_8s(const Nux8s* pSrcLow, const Nux8s* pSrcHigh, Nux8s* pDst, int len);
NUXS_API NuxStatus nuxsWTHaarInv_16s(const Nux16s* pSrcLow, const Nux16s* pSrcHigh, Nux16s* pDst, int len);
NUXS_API NuxStatus nuxsWTHaarInv_32s(const Nux32s* pSrcLow, const Nux32s* pSrcHigh, Nux32s* pDst, int len);
NUXS_API NuxStatus nuxsWTHaarInv_64s(const Nux64s* pSrcLow, const Nux64s* pSrcHigh, Nux64s* pDst, int len);
NUXS_API NuxStatus nuxsWTHaarInv_32f(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, Nux32f* pDst, int len);
NUXS_API NuxStatus nuxsWTHaarInv_64f(const Nux64f* pSrcLow, const Nux64f* pSrcHigh, Nux64f* pDst, int len);

NUXS_API NuxStatus nuxsWTHaarFwd_8s_Sfs(const Nux8s* pSrc, int len, Nux8s* pDstLow, Nux8s* pDstHigh,
                                        int scaleFactor);
NUXS_API NuxStatus nuxsWTHaarFwd_16s_Sfs(const Nux16s* pSrc, int len, Nux16s* pDstLow, Nux16s* pDstHigh,
                                         int scaleFactor);
NUXS_API NuxStatus nuxsWTHaarFwd_32s_Sfs(const Nux32s* pSrc, int len, Nux32s* pDstLow, Nux32s* pDstHigh,
                                         int scaleFactor);
NUXS_API NuxStatus nuxsWTHaarFwd_64s_Sfs(const Nux64s* pSrc, int len, Nux64s* pDstLow, Nux64s* pDstHigh,
                                         int scaleFactor);

NUXS_API NuxStatus nuxsWTHaarInv_8s_Sfs(const Nux8s* pSrcLow, const Nux8s* pSrcHigh, Nux8s* pDst, int len,
                                        int scaleFactor);
NUXS_API NuxStatus nuxsWTHaarInv_16s_Sfs(const Nux16s* pSrcLow, const Nux16s* pSrcHigh, Nux16s* pDst, int len,
                                         int scaleFactor);
NUXS_API NuxStatus nuxsWTHaarInv_32s_Sfs(const Nux32s* pSrcLow, const Nux32s* pSrcHigh, Nux32s* pDst, int len,
                                         int scaleFactor);
NUXS_API NuxStatus nuxsWTHaarInv_64s_Sfs(const Nux64s* pSrcLow, const Nux64s* pSrcHigh, Nux64s* pDst, int len,
                                         int scaleFactor);


/* end: wavelet transforms */

/* ======================================================================== */
/* 14. Signal utilities                                                     */
/* ======================================================================== */

/* ---- Median filter ----
 * FilterMedian_I (pSrcDst, len, maskSize) and FilterMedian (pSrc, pDst, len,
 * maskSize): every sample becomes the median of the maskSize samples centred
 * on it, samples beyond either end counting as copies of the first or the
 * last sample (so the first and last samples keep their values).  -8 for a
 * NULL pointer, then -6 for len or maskSize below 1.  An even maskSize is
 * replaced by maskSize - 1 and the call returns the warning 5 with its
 * result.  Masks 1 to 9 need no memory; masks of 11 and more keep a sorted
 * window (a sort of about maskSize^2 / 2 comparisons per call, then up to
 * maskSize per sample) in one block of 2 * R elements (R = maskSize rounded
 * up to a multiple of 8) and
 * return -9 when it cannot be had (also when 2 * R exceeds 2^31 - 1), the
 * vector then unchanged - the out-of-place forms have already copied pSrc
 * into pDst by then.  32s with maskSize below 11 is filtered in double
 * precision (exact), with a copy of len doubles allocated for len above 512
 * (-9 without one, nothing written); its conversion back rounds to nearest,
 * and when the caller's SSE rounding is not to nearest it gives back the
 * caller's MXCSR without denormals-are-zero.  Any start address is
 * accepted.  Floats: with masks 3 to 9 a window holding a NaN gives an
 * unspecified output; with masks of 11 and more windows are ordered with
 * NaN above +Inf (a window with NaNs gives its middle element in that
 * order); which zero comes out where both stand in a window is not
 * specified. */
NUXS_API NuxStatus nuxsFilterMedian_8u_I(Nux8u* pSrcDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_16s_I(Nux16s* pSrcDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_32s_I(Nux32s* pSrcDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_32f_I(Nux32f* pSrcDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_64f_I(Nux64f* pSrcDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_8u(const Nux8u* pSrc, Nux8u* pDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_16s(const Nux16s* pSrc, Nux16s* pDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_32s(const Nux32s* pSrc, Nux32s* pDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_32f(const Nux32f* pSrc, Nux32f* pDst, int len, int maskSize);
NUXS_API NuxStatus nuxsFilterMedian_64f(const Nux64f* pSrc, Nux64f* pDst, int len, int maskSize);
/* end: median filter */

/* ---- Sorting ----
 * SortAscend_I, SortDescend_I (pSrcDst, len): sorts in place (8u unsigned,
 * 16s and 32s signed, floats by IEEE comparison); -8 for NULL, -6 for len
 * below 1.  A quicksort without recursion or allocation (8u vectors of 128
 * elements and more by counting); a part nested more than 2*log2(len)
 * partitions deep is finished by heapsort, so that no input takes more than
 * O(len log len) time.  The result is a permutation of the input.  Floats:
 * the numbers come out sorted (where zeros of either sign end up among each
 * other is not specified); NaNs, every bit pattern kept, come after them in
 * ascending order and before them in descending order, among themselves in
 * the order of their bits read as unsigned integers (increasing ascending,
 * decreasing descending), so that the descending result is the ascending
 * one reversed, zeros aside, as for integers. */
NUXS_API NuxStatus nuxsSortAscend_8u_I(Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortAscend_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortAscend_32s_I(Nux32s* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortAscend_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortAscend_64f_I(Nux64f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortDescend_8u_I(Nux8u* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortDescend_16s_I(Nux16s* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortDescend_32s_I(Nux32s* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortDescend_32f_I(Nux32f* pSrcDst, int len);
NUXS_API NuxStatus nuxsSortDescend_64f_I(Nux64f* pSrcDst, int len);
/* end: sorting */

/* ---- Down- and up-sampling ----
 * SampleDown, SampleUp (pSrc, srcLen, pDst, pDstLen, factor, pPhase).
 * Checks: -8 for a NULL pSrc, pDst, pDstLen or pPhase; -6 for srcLen below
 * 1; -31 for factor below 1; -30 unless 0 <= *pPhase < factor.  Elements
 * move as bit patterns (16sc shares the up-sampling entry point of 32f,
 * 32fc that of 64f); source and destination must not overlap.
 * Down: pDst[k] = pSrc[*pPhase + k * factor] while that index is below
 * srcLen; *pDstLen gets their number (ceil((srcLen - phase) / factor), or 0
 * when the phase is not below srcLen) and *pPhase the phase of the next
 * block (phase + *pDstLen * factor - srcLen), so that a stream cut into
 * blocks gives the elements of one call when every block passes the same
 * phase variable.  factor 1 copies and leaves the phase.
 * Up: factor * srcLen outputs, pDst[i * factor + phase] = pSrc[i] and zero
 * elements (all bits clear) elsewhere; *pDstLen gets factor * srcLen and
 * the phase is only read.  -6 when factor * srcLen exceeds 2^31 - 1, with
 * nothing written. */
NUXS_API NuxStatus nuxsSampleDown_16s(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleDown_16sc(const Nux16sc* pSrc, int srcLen, Nux16sc* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleDown_32f(const Nux32f* pSrc, int srcLen, Nux32f* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleDown_32fc(const Nux32fc* pSrc, int srcLen, Nux32fc* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleDown_64f(const Nux64f* pSrc, int srcLen, Nux64f* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleDown_64fc(const Nux64fc* pSrc, int srcLen, Nux64fc* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleUp_16s(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleUp_32f(const Nux32f* pSrc, int srcLen, Nux32f* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleUp_16sc(const Nux16sc* pSrc, int srcLen, Nux16sc* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleUp_64f(const Nux64f* pSrc, int srcLen, Nux64f* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleUp_32fc(const Nux32fc* pSrc, int srcLen, Nux32fc* pDst, int* pDstLen, int factor, int* pPhase);
NUXS_API NuxStatus nuxsSampleUp_64fc(const Nux64fc* pSrc, int srcLen, Nux64fc* pDst, int* pDstLen, int factor, int* pPhase);
/* end: down- and up-sampling */

/* ---- Pre-emphasis ----
 * Preemphasize (pSrcDst, len, val): y[n] = x[n] - val * x[n-1] in place,
 * with x[-1] = 0 and x always the input; -8 for NULL, -6 for len below 1.
 * Single precision, the product rounded before the difference.  16s: the
 * 32f result converted with the caller's SSE rounding mode (not changed by
 * the call) and saturated to [-32768, 32767] by value; a NaN result (NaN
 * or infinite val) gives 0. */
NUXS_API NuxStatus nuxsPreemphasize_32f(Nux32f* pSrcDst, int len, Nux32f val);
NUXS_API NuxStatus nuxsPreemphasize_16s(Nux16s* pSrcDst, int len, Nux32f val);
/* end: pre-emphasis */

/* ---- Trellis decoding (four-dimensional trellis-coded modulation) ----
 * One decoder stage per received symbol: GetVarPointDV for each of its two
 * samples (into words 0-7 and 8-15 of one 16-word array), BuildSymblTableDV4D,
 * CalcStatesDV, UpdatePathMetricsDV, the same numStates to all (16, 32 or 64
 * states; 16 selects the 4-subset forms).  These functions check only their
 * pointers (-8, in argument order, nothing written) and return 0 otherwise.
 *
 * GetVarPointDV_16sc (pSrc, pDst, pVarPoint, pLabel, numStates): the cell of
 * the sample on the lattice of odd multiples of 128; *pDst gets its lower
 * corner (each part as the low 16 bits).  pLabel: 16 bytes, byte c + 4 r the
 * subset label of lattice column c and row r (mod 4); the subset is the
 * label AND 3 (numStates 16) or AND 7.  For each subset, the nearest of
 * twelve candidates around the cell: pVarPoint[subset] = metric |
 * candidate << 16, metric (dx*dx >> 4) + (dy*dy >> 4).  Labellings by
 * cosets write every word once; otherwise later candidates overwrite.
 *
 * BuildSymblTableDV4D_16sc (pVarPoint, pSymbol, numStates, subsetXor): 8,
 * 16 or 32 symbol words (numStates 16, 32, other): for each four-dimensional
 * subset the smallest sum of two metrics over its pairs of subsets (the
 * first of equal ones): metric << 16 | second candidate << 8 | first
 * candidate.  Entry k is built for the index k XOR subsetXor, of which only
 * the bits below the number of entries count.  pSymbol must not overlap
 * pVarPoint.
 *
 * CalcStatesDV_16sc (pPathMetric, pNextState, pNewMetric, pSymbol,
 * pSurvivor, numStates, offset): add-compare-select.  pNextState holds B
 * bytes per state (B = 4 for 16 states, 8 for 32, 16 otherwise), byte
 * B * i + k the next state of branch k of state i, which uses symbol word
 * 2k + (i AND 1).  A sum below pNewMetric[j] replaces it and sets survivor
 * word offset + j to (label | i << 16); ties keep the earlier branch.  A
 * next-state byte at or above the state count is skipped.  32 states: the
 * first four states follow fixed transitions to all 32 next states and
 * store their sums unconditionally (pNewMetric is not read, every survivor
 * word is written).  numStates below 1 does nothing.
 *
 * UpdatePathMetricsDV_16u (pNewMetric, pMin, pMinIndex, pPathMetric,
 * numStates): over 16, 32 or (any other numStates) 64 entries: *pMin the
 * smallest new metric, *pMinIndex its lowest position, pPathMetric[i] =
 * pNewMetric[i] - *pMin, and then every new metric 0xFFFF.  The two arrays
 * must not overlap. */
NUXS_API NuxStatus nuxsGetVarPointDV_16sc(const Nux16sc* pSrc, Nux16sc* pDst, Nux32u* pVarPoint, const Nux8u* pLabel, int numStates);
NUXS_API NuxStatus nuxsBuildSymblTableDV4D_16sc(const Nux32u* pVarPoint, Nux32u* pSymbol, int numStates, Nux32u subsetXor);
NUXS_API NuxStatus nuxsCalcStatesDV_16sc(const Nux16u* pPathMetric, const Nux8u* pNextState, Nux16u* pNewMetric,
                                         const Nux32u* pSymbol, Nux32u* pSurvivor, int numStates, Nux32u offset);
NUXS_API NuxStatus nuxsUpdatePathMetricsDV_16u(Nux16u* pNewMetric, Nux16u* pMin, Nux8u* pMinIndex, Nux16u* pPathMetric, int numStates);
/* end: trellis decoding */

/* end: signal utilities */

#ifdef __cplusplus
}
#endif

#endif /* NUXS_H */
