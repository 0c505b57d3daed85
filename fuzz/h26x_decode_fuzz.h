// The fuzz body shared by the H.263, H.261 and MPEG-4 inter reconstruction
// targets: arbitrary bits from an arbitrary bit offset with flags, scan and qp
// from the first bytes. The input lies between zero bytes enough for every
// read a decoder may make; the block is exactly 64 coefficients long.
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "zvopix.h"

namespace zvopix::fuzz {

enum class H26xExport { DecInter263, DecIntra263, DecInter261, DecIntra261, RecInter261, RecIntra261, RecInter263,
                        RecIntra263, RecInterMpeg4 };

inline int FuzzH26xDecoder(const uint8_t* data, size_t size, H26xExport fn) {
    constexpr size_t kPad = 16;
    FuzzInput in(data, size);
    const uint8_t flags = in.Take<uint8_t>();
    int32_t offset = in.Take<uint8_t>() & 7;
    const int32_t scan = static_cast<int32_t>(in.Take<int8_t>());
    const int32_t qp = 1 + (in.Take<uint8_t>() & 31);
    const size_t rest = size > 4 ? size - 4 : 0;
    std::vector<uint8_t> bytes(kPad + rest + kPad, 0);
    if (rest) memcpy(bytes.data() + kPad, data + 4, rest);
    std::vector<int16_t> coeffs(64, 0x1234);
    alignas(16) uint8_t record[176];
    uint8_t matrix[64];
    for (int i = 0; i < 64; ++i) matrix[i] = static_cast<uint8_t>(1 + ((i * 29 + flags) & 127));
    zvoiQuantInvInterInit_MPEG4(flags & 8 ? matrix : nullptr, record, 8 + (flags >> 6));
    const uint8_t* p = bytes.data() + kPad;
    const uint8_t* const from = p;
    const int32_t mq = flags & 1, adv = (flags >> 1) & 1, ac = (flags >> 2) & 1;
    int32_t lastIndex = 0;
    StatusCode s = StatusOk;
    switch (fn) {
    case H26xExport::DecInter263: s = zvoiDecodeCoeffsInter_H263_1u16s(&p, &offset, coeffs.data(), &lastIndex, mq, scan); break;
    case H26xExport::DecIntra263: s = zvoiDecodeCoeffsIntra_H263_1u16s(&p, &offset, coeffs.data(), &lastIndex, adv, mq, scan); break;
    case H26xExport::DecInter261: s = zvoiDecodeCoeffsInter_H261_1u16s(&p, &offset, coeffs.data(), &lastIndex, scan); break;
    case H26xExport::DecIntra261: s = zvoiDecodeCoeffsIntra_H261_1u16s(&p, &offset, coeffs.data(), &lastIndex, scan); break;
    case H26xExport::RecInter261: s = zvoiReconstructCoeffsInter_H261_1u16s(&p, &offset, coeffs.data(), &lastIndex, qp); break;
    case H26xExport::RecIntra261: s = zvoiReconstructCoeffsIntra_H261_1u16s(&p, &offset, coeffs.data(), &lastIndex, qp); break;
    case H26xExport::RecInter263: s = zvoiReconstructCoeffsInter_H263_1u16s(&p, &offset, coeffs.data(), &lastIndex, qp, mq); break;
    case H26xExport::RecIntra263:
        s = zvoiReconstructCoeffsIntra_H263_1u16s(&p, &offset, coeffs.data(), &lastIndex, ac, qp, adv, scan, mq);
        break;
    case H26xExport::RecInterMpeg4:
        s = zvoiReconstructCoeffsInter_MPEG4_1u16s(&p, &offset, coeffs.data(), &lastIndex, adv, scan, record, qp);
        break;
    }
    // A success stops inside the buffer on a valid offset with a last index of
    // the block; a failure leaves the cursor where it was or, for the
    // functions that pass a separate INTRADC, one byte on.
    if (p < bytes.data() || p >= bytes.data() + bytes.size() || offset < 0 || offset > 7) abort();
    if (s == StatusOk && (lastIndex < 0 || lastIndex > 63)) abort();
    if (s != StatusOk && s != StatusBadCoefficientSyntax && s != StatusBadQuantiser) abort();
    if (s != StatusOk && p != from && p != from + 1) abort();
    return 0;
}

}  // namespace zvopix::fuzz
