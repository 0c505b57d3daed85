/* MPEG-4 part 2, H.263 and H.261: coefficient coding, quantisation, motion compensation and filters. */
#ifndef ZVOPIX_MPEG4_H
#define ZVOPIX_MPEG4_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- coefficient coding and quantisation ----
 *
 * Bitstream functions take a byte cursor: the address of the caller's pointer
 * to the current byte and the address of its count (0..7) of bits already used
 * in that byte, from the most significant bit. Forward readers may read up to
 * four bytes past the byte holding the last bit of the block; the backward
 * readers up to four bytes before the byte holding its first bit. Coefficient
 * blocks are 64 signed 16-bit values in raster order. */

/* Decodes one MPEG-4 inter block (TCOEF codes, or reversible codes for rvlc != 0) into coeffs. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsInter_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                        int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                        int32_t scan);
/* Decodes one MPEG-4 intra block (TCOEF codes, or reversible codes for rvlc != 0), keeping coeffs[0] when the DC is coded apart. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsIntra_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                        int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                        int32_t dcCodedApart, int32_t scan);
/* Decodes one MPEG-4 inter block of reversible codes backwards, from the sign bit of its last code, in transmission order. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                                int16_t* coeffs, int32_t* lastIndex);
/* Decodes one MPEG-4 intra block of reversible codes backwards, keeping coeffs[0] when the DC is coded apart. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                                int16_t* coeffs, int32_t* lastIndex,
                                                                int32_t dcCodedApart);

/* Quantises an H.263 inter block in place (dead zone, QUANT 1..31); levelCount receives the non-zero levels. */
ZVOPIX_API StatusCode zvoiQuantInter_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                  int32_t modifiedQuant);
/* Quantises an H.263 intra block in place, the DC as INTRADC 1..254 unless advanced intra coding quantises it too. */
ZVOPIX_API StatusCode zvoiQuantIntra_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                  int32_t advancedIntra, int32_t modifiedQuant);
/* Inverse-quantises an H.263 inter block in place, the rows up to the one holding lastIndex. */
ZVOPIX_API StatusCode zvoiQuantInvInter_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                     int32_t modifiedQuant);
/* Inverse-quantises an H.263 intra block in place, the INTRADC to 8 * DC unless advanced intra coding is on. */
ZVOPIX_API StatusCode zvoiQuantInvIntra_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                     int32_t advancedIntra, int32_t modifiedQuant);

#ifdef __cplusplus
}
#endif

#endif
