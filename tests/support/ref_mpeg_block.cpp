/*
 * Decodes and writes single MPEG-1 and MPEG-2 coefficient blocks, and quantises or dequantises
 * MPEG-2 blocks one value at a time. The decoder clears the block, reads the DC or first
 * coefficient by its special form, then walks the scan to the end-of-block code, scaling each
 * level as it lands. The writer emits the same syntax, so its sign, size and escape rules must
 * stay the inverse of the decoder's. Stream position and DC predictor are passed by reference and
 * updated as bits are consumed. The quantisers work in place on 64 values.
 */
#include "tests/support/ref_mpeg_block.h"

#include <math.h>

namespace zvopix::test {

const int16_t kMpeg2DefaultIntraMatrix[64] = {
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83,
};

// Indexed by scan position, each value being row * 8 + column: position 3 gives 24, row 3 of
// column 0, and position 4 gives 1.
const int32_t kMpeg2AlternateScan[64] = {0,  8,  16, 24, 1,  9,  2,  10, 17, 25, 32, 40, 48, 56, 57, 49,
                                         41, 33, 26, 18, 3,  11, 4,  12, 19, 27, 34, 42, 50, 58, 35, 43,
                                         51, 59, 20, 28, 5,  13, 6,  14, 21, 29, 36, 44, 52, 60, 37, 45,
                                         53, 61, 22, 30, 7,  15, 23, 31, 38, 46, 54, 62, 39, 47, 55, 63};

namespace {

// The first bit read becomes the highest; pos ends after the n bits, and n = 0 reads nothing.
uint32_t Bits(const uint32_t* words, int64_t& pos, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | static_cast<uint32_t>(RefStreamBit(words, pos++));
    return v;
}

int64_t Sign(int64_t v) { return (v > 0) - (v < 0); }

// Intra levels are doubled; non-intra levels also move one away from zero, so 1 becomes 3 and -1
// becomes -3. The divisions truncate toward zero.
int16_t Reconstruct(const RefMpegBlockArgs& a, int32_t level, int32_t k) {
    if (a.standard == MpegStandard::Mpeg1) {
        const int64_t t = a.intra ? 2 * int64_t{level} : 2 * int64_t{level} + Sign(level);
        int64_t v = t * a.qp * a.weights[k] / 16;
        // Even results move one toward zero before the clamp: intra level 3 with qp 2 and weight
        // 16 gives 6 * 2 * 16 / 16 = 12, stored as 11. Zero stays zero because its sign is 0.
        if (v % 2 == 0) v -= Sign(v);
        return static_cast<int16_t>(v < -2048 ? -2048 : v > 2047 ? 2047 : v);
    }
    const int64_t w = a.weights ? static_cast<uint16_t>(a.weights[k]) : 16;
    const int64_t t = a.intra ? 2 * int64_t{level} : 2 * int64_t{level} + Sign(level);
    const int64_t v = t * static_cast<int16_t>(a.qp) * w / 32;
    return static_cast<int16_t>(v < -2048 ? -2048 : v > 2047 ? 2047 : v);
}

// Reads the escape fields after the escape code.
void Escape(MpegStandard s, const uint32_t* words, int64_t& pos, int32_t& run, int32_t& level) {
    run = static_cast<int32_t>(Bits(words, pos, 6));
    if (s == MpegStandard::Mpeg2) {
        const int32_t l = static_cast<int32_t>(Bits(words, pos, 12));
        // Twelve-bit two's complement: 4095 becomes -1.
        level = l >= 2048 ? l - 4096 : l;
        return;
    }
    const int32_t b = static_cast<int32_t>(Bits(words, pos, 8));
    // Bytes 0 and 128 announce a second byte for levels outside one signed byte: 0 then 200 gives
    // 200, 128 then 56 gives -200.
    if (b == 0) level = static_cast<int32_t>(Bits(words, pos, 8));
    else if (b == 128) level = static_cast<int32_t>(Bits(words, pos, 8)) - 256;
    else level = b >= 128 ? b - 256 : b;
}

}  // namespace

StatusCode RefReconstructBlock(const RefMpegCodes& codes, const uint32_t* words, int64_t& pos,
                               const RefMpegBlockArgs& a, int16_t& predictor, int16_t* coeffs, int32_t& lastIndex) {
    const StatusCode bad = a.standard == MpegStandard::Mpeg1 ? StatusBadCode : StatusBadCoefficientSyntax;
    // A failed decode can leave the block partly filled and pos advanced, with lastIndex
    // unwritten.
    for (int i = 0; i < 64; ++i) coeffs[i] = 0;
    int64_t sum = 0;
    int32_t p;
    if (a.intra) {
        const int e = codes.dcTree.Decode(words, pos);
        if (e < 0) return bad;
        const int s = codes.dcSize[static_cast<size_t>(e)].value;
        int32_t d = 0;
        if (s > 0) {
            const int32_t v = static_cast<int32_t>(Bits(words, pos, s));
            // A leading 1 bit means a positive difference, a leading 0 a negative one: with s = 3,
            // bits 101 give 5 and bits 010 give 2 + 1 - 8 = -5.
            d = (v >> (s - 1)) & 1 ? v : v + 1 - (1 << s);
        }
        if (a.standard == MpegStandard::Mpeg1) {
            predictor = static_cast<int16_t>(predictor + 8 * d);
            coeffs[0] = predictor;
        } else {
            predictor = static_cast<int16_t>(predictor + d);
            coeffs[0] = static_cast<int16_t>(static_cast<uint32_t>(predictor) << a.dcShift);
        }
        p = 0;
    } else {
        int32_t run, level;
        if (RefStreamBit(words, pos) == 1) {
            ++pos;
            level = RefStreamBit(words, pos++) ? -1 : 1;
            run = 0;
        } else {
            const int e = codes.acTree.Decode(words, pos);
            if (e < 0) return bad;
            run = codes.runLevel[static_cast<size_t>(e)].value;
            level = codes.runLevel[static_cast<size_t>(e)].level;
            // The range test also refuses end of block (254), so a non-intra block must hold at
            // least one coefficient.
            if (run == 255) Escape(a.standard, words, pos, run, level);
            else if (run > 63) return bad;
        }
        p = run;
        coeffs[a.scan[p] & 63] = Reconstruct(a, level, a.scan[p] & 63);
    }
    for (;;) {
        const int e = codes.acTree.Decode(words, pos);
        if (e < 0) return bad;
        int32_t run = codes.runLevel[static_cast<size_t>(e)].value, level = codes.runLevel[static_cast<size_t>(e)].level;
        // Both marker values must be handled before p advances, or they would count as runs.
        if (run == 254) break;
        if (run == 255) Escape(a.standard, words, pos, run, level);
        // The run counts skipped zeros: from p = 0, a run of 2 lands on scan position 3.
        p += run + 1;
        if (p > 63) return bad;
        const int32_t k = a.scan[p] & 63;
        coeffs[k] = Reconstruct(a, level, k);
    }
    lastIndex = p;
    if (a.standard == MpegStandard::Mpeg2) {
        if (!a.intra && p == 0) lastIndex = 1;
        for (int i = 0; i < 64; ++i) sum += coeffs[i];
        // Makes the coefficient sum odd by flipping the lowest bit of the last coefficient: 4
        // becomes 5, 5 becomes 4 and -3 becomes -4. The values must already be clamped, since the
        // sum is taken over what is stored.
        if (sum % 2 == 0) coeffs[63] = static_cast<int16_t>(coeffs[63] % 2 ? coeffs[63] - 1 : coeffs[63] + 1);
    }
    return StatusOk;
}

void RefPutMpegBlock(WordBitWriter& w, const RefMpegCodes& codes, MpegStandard standard, bool intra, int32_t dcDiff,
                     const std::vector<RunLevel>& pairs) {
    if (intra) {
        int size = 0;
        // The size is the bit length of the magnitude: 5 and -5 both take 3 bits, and 0 takes
        // none.
        for (int32_t m = dcDiff < 0 ? -dcDiff : dcDiff; m != 0; m /= 2) ++size;
        for (const auto& e : codes.dcSize)
            if (e.value == size) w.PutString(e.bits);
        // Inverse of the decoder's DC rule: -5 is written in 3 bits as -5 + 8 - 1 = 2.
        if (size) w.Put(static_cast<uint64_t>(dcDiff > 0 ? dcDiff : dcDiff + (1 << size) - 1), size);
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const RunLevel& rl = pairs[i];
        if (!intra && i == 0 && rl.run == 0 && (rl.level == 1 || rl.level == -1) && !rl.escape) {
            w.Put(rl.level < 0 ? 3 : 2, 2);
            continue;
        }
        // Pairs with no table code fall through to the escape form. The bound of 254 keeps the
        // marker entries from matching as runs.
        bool done = false;
        if (!rl.escape)
            for (const auto& e : codes.runLevel)
                if (e.value == rl.run && e.level == rl.level && e.value < 254) {
                    // The first non-intra code never starts with the 1 of the two-bit form.
                    if (!intra && i == 0 && e.bits[0] == '1') continue;
                    w.PutString(e.bits);
                    done = true;
                    break;
                }
        if (done) continue;
        for (const auto& e : codes.runLevel)
            if (e.value == 255) w.PutString(e.bits);
        w.Put(static_cast<uint64_t>(rl.run), 6);
        // MPEG-1 fits -127..127 except 0 in one byte. Both 0 and -128 take two bytes, as their
        // single bytes are the prefixes of the long form.
        if (standard == MpegStandard::Mpeg2) {
            w.Put(static_cast<uint64_t>(static_cast<uint32_t>(rl.level)), 12);
        } else if (rl.level >= -127 && rl.level <= 127 && rl.level != 0) {
            w.Put(static_cast<uint64_t>(static_cast<uint32_t>(rl.level)), 8);
        } else if (rl.level >= 0) {
            w.Put(0, 8);
            w.Put(static_cast<uint64_t>(rl.level), 8);
        } else {
            w.Put(0x80, 8);
            w.Put(static_cast<uint64_t>(rl.level + 256), 8);
        }
    }
    for (const auto& e : codes.runLevel)
        if (e.value == 254) w.PutString(e.bits);
}

// Scales by 16 / qp and f[i], then truncates: 100 with qp 8 and f 0.0625 gives 12.5, stored as 12.
// Intra leaves c[0] alone and out of the returned nonzero count. qp must not be 0.
int32_t RefQuantFloatMpeg2(int16_t* c, int32_t qp, const float* f, bool intra) {
    const float k = 16.0f / static_cast<float>(qp);
    int32_t count = 0;
    for (int i = intra ? 1 : 0; i < 64; ++i) {
        const float x = (static_cast<float>(c[i]) * k) * f[i];
        int32_t level;
        // NaN and values outside int32 are settled first, because converting them to an integer is
        // undefined.
        if (isnan(x)) level = 0;
        else if (x >= 2147483648.0f) level = INT32_MAX;
        else if (x < -2147483648.0f) level = INT32_MIN;
        else level = static_cast<int32_t>(x);
        level = level < -32768 ? -32768 : level > 32767 ? 32767 : level;
        level = level < -2047 ? -2047 : level > 2047 ? 2047 : level;
        c[i] = static_cast<int16_t>(level);
        count += level != 0;
    }
    return count;
}

int32_t RefQuantFlatMpeg2(int16_t* c, int32_t qp) {
    int32_t count = 0;
    // A rounded 16-bit reciprocal replaces the division, so results can differ from mag / qp: qp 3
    // gives 21845, and 9 * 21845 >> 16 is 2, not 3. A qp below 1 yields all zeros.
    const int32_t r2 = qp >= 2 ? (65536 + (qp >> 1)) / qp : 0;
    for (int i = 0; i < 64; ++i) {
        const int32_t a = c[i] < 0 ? -c[i] : c[i];
        // -32768 has magnitude 32768, which is limited to 32767 here.
        const int32_t mag = a > 32767 ? 32767 : a;
        int32_t m = qp == 1 ? mag : static_cast<int32_t>((static_cast<uint32_t>(mag) * static_cast<uint32_t>(r2)) >> 16);
        if (m > 2047) m = 2047;
        c[i] = static_cast<int16_t>(c[i] < 0 ? -m : c[i] > 0 ? m : 0);
        count += c[i] != 0;
    }
    return count;
}

void RefQuantInvMpeg2(int16_t* c, int32_t qp, const int16_t* weights, bool intra) {
    const int64_t q = qp & 0xFFFF;
    int64_t sum = 0;
    for (int i = 0; i < 64; ++i) {
        if (!(intra && i == 0)) {
            const int64_t w = weights ? static_cast<uint16_t>(weights[i]) : 16;
            const int64_t t = intra ? c[i] * int64_t{2} : 2 * int64_t{c[i]} + Sign(c[i]);
            const int64_t v = t * q * w / 32;
            c[i] = static_cast<int16_t>(v < -2048 ? -2048 : v > 2047 ? 2047 : v);
        }
        // The intra DC is not scaled but still counts toward the parity.
        sum += c[i];
    }
    if (sum % 2 == 0) c[63] = static_cast<int16_t>(c[63] % 2 ? c[63] - 1 : c[63] + 1);
}

}  // namespace zvopix::test
