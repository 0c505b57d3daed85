/* Records, cursors and codes shared by the zvopix functions. */
#ifndef ZVOPIX_TYPES_H
#define ZVOPIX_TYPES_H

#include <stdint.h>

#include "status.h"

#if defined(__GNUC__)
#define ZVOPIX_API __attribute__((visibility("default")))
#else
#define ZVOPIX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Width then height. */
typedef struct RegionSize {
    int32_t width;
    int32_t height;
} RegionSize;

/* Extent of the non-zero coefficients of a VC-1 block: 1 + the last non-zero
   column, 1 + the last non-zero row, each 0 when there is none. */
typedef RegionSize NonZeroExtent;

/* A rectangle of a plane: origin, then size. */
typedef struct PlaneRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} PlaneRect;

/* Horizontal then vertical component. */
typedef struct MotionVector16 {
    int16_t dx;
    int16_t dy;
} MotionVector16;

/* What zvopixGetLibVersion reports. */
typedef struct VersionRecord {
    int32_t versionMajor;
    int32_t versionMinor;
    int32_t buildSeries;
    int32_t buildNumber;
    char cpuCode[4];
    const char* fileName;
    const char* versionText;
    const char* buildDateText;
} VersionRecord;

/* Block-interpolation record of the H.264 and AVS inter prediction. */
typedef struct MotionBlockRecord_8u {
    const uint8_t* src0;   /* source plane (luma, or first chroma plane) */
    const uint8_t* src1;   /* second chroma plane; not read for luma */
    int32_t srcPitch;
    uint8_t* dst0;
    uint8_t* dst1;
    int32_t dstPitch;
    int32_t frameWidth;
    int32_t frameHeight;
    int32_t blockWidth;
    int32_t blockHeight;
    int32_t blockX;        /* in samples */
    int32_t blockY;
    int32_t mvX;           /* luma in quarter samples, chroma in eighth samples */
    int32_t mvY;
} MotionBlockRecord_8u;

/* Deblocking record of H.264 4:2:2 8-bit chroma and of the AVS deblocking. */
typedef struct EdgeFilterRecord_8u {
    uint8_t* srcDst;           /* first sample on the edge */
    int32_t pitch;             /* bytes */
    const uint8_t* alpha;
    const uint8_t* beta;
    const uint8_t* clip;
    const uint8_t* strength;
} EdgeFilterRecord_8u;

/* VC-1 interpolation of one block: where the reference block and the prediction
   lie, the quarter-sample fractions, the block size and the rounding control. */
typedef struct InterpBlockRecord_VC1 {
    const uint8_t* src;    /* reference sample at the block's full-sample position */
    int32_t srcPitch;      /* bytes, signed */
    uint8_t* dst;          /* top-left sample of the prediction */
    int32_t dstPitch;      /* bytes, signed */
    int32_t dx;            /* horizontal fraction, quarter samples */
    int32_t dy;            /* vertical fraction, quarter samples */
    int32_t width;
    int32_t height;
    int32_t roundControl;  /* 0 or 1 */
} InterpBlockRecord_VC1;

/* Reference position of the SAD, SSD, SqrDiff, GetDiff and VarMeanDiff functions. */
enum {
    HalfSampleFull = 0,
    HalfSampleVertical = 4,
    HalfSampleHorizontal = 8,
    HalfSampleBoth = 12
};

/* Reference position of the copy, add and interpolate-average functions. */
enum {
    HalfSampleAxesFull = 0,
    HalfSampleAxesHorizontal = 1,
    HalfSampleAxesVertical = 2,
    HalfSampleAxesBoth = 3
};

/* Rounding of half-sample averages. */
enum {
    RoundingHalfUp = 0,   /* (a+b+1)>>1, (a+b+c+d+2)>>2 */
    RoundingHalfDown = 1  /* (a+b)>>1,   (a+b+c+d+1)>>2 */
};

/* Coefficient scan. */
enum {
    ScanZigzag = 0,
    ScanAlternateVertical = 1,
    ScanAlternateHorizontal = 2
};

/* ---- VLC code lists and tables (word bitstream decoders and block writers) ---- */

/* Element of a code list: word 1 the number N of lookup levels, words 2..N+1
   the level widths, then for the code lengths 1, 2, 3, ... in turn a count and
   that many entries ((code, value) or (code, run, level)); the first negative
   count ends the list. */
typedef int32_t VlcCodeList;
/* Element of a multi-level decode table: word 0 the first level's width, then
   slots: links (header << 8) | 0x80, leaves (symbol << 8) | bits to give back. */
typedef uint32_t VlcDecodeTable;
/* The same layout with run-level leaves: run in bits 8-15, level in bits 16-31. */
typedef uint32_t RunLevelDecodeTable;
/* Element of a run-level encode table: header, per-run offsets, per-run levels. */
typedef int32_t RunLevelEncodeTable;
/* Element of a DC size table: (code, length in bits) for each DC size 0, 1, 2, ... */
typedef int32_t DcSizeTable;

/* Slot word of every decode table slot that no code reaches. */
enum { InvalidCodeMarker = 0x00F0F101 };

#ifdef __cplusplus
}
#endif

#endif
