// The sprite warp record: its size and its initialiser. Products that can
// leave 32 bits for large pictures and trajectories are formed in 64 bits;
// the 32-bit fields keep their low 32 bits.
#include "mpeg4/mpeg4_warp_record.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

namespace zvopix {
namespace {

// The smallest power of two not below n (n >= 1), and its exponent.
ZVOPIX_INLINE int32_t Log2Ceil(int32_t n) {
    // The 64-bit shift lets n above 2^30 finish at exponent 31 without overflow. For example 1
    // gives 0 and 720 gives 10.
    int32_t e = 0;
    while ((int64_t{1} << e) < n) ++e;
    return e;
}

ZVOPIX_INLINE int32_t Pow2(int32_t e) { return Wrap32(int64_t{1} << (e & 63)); }

// Init must have set numPoints, accuracy, x0 and y0 before this runs.
void WriteAffine(SpriteWarpRecord& r, const int32_t* du, const int32_t* dv, const PlaneRect& vop, int32_t rho) {
    const int64_t i0 = vop.x, j0 = vop.y, w = vop.width, h = vop.height;
    // Each du and dv entry counts half samples, hence the factor 8 to reach sixteenths, and later
    // points are stored relative to the first.
    r.x1 = Wrap32(16 * (i0 + w) + 8 * (int64_t{du[0]} + du[1]));
    r.y1 = Wrap32(16 * j0 + 8 * (int64_t{dv[0]} + dv[1]));
    r.alpha = Log2Ceil(vop.width);
    r.widthPow2 = Pow2(r.alpha);
    const int64_t wp = int64_t{1} << r.alpha, hp = int64_t{1} << Log2Ceil(vop.height);
    // Extends the warp from the real width w to the power of two wp, so that per-sample stepping
    // can divide by a shift. With w = 720, wp = 1024, no displacement at the left corner and 45
    // sixteenths at the right, the virtual corner moves by 45 * 1024 / 720 = 64.
    r.x1Virtual = Wrap32(16 * (i0 + wp) + RoundedDiv((r.x0 - 16 * i0) * (w - wp) + (r.x1 - 16 * (i0 + w)) * wp, w));
    r.y1Virtual = Wrap32(16 * j0 + RoundedDiv((r.y0 - 16 * j0) * (w - wp) + (r.y1 - 16 * j0) * wp, w));
    if (r.numPoints == 3) {
        r.x2 = Wrap32(16 * i0 + 8 * (int64_t{du[0]} + du[2]));
        r.y2 = Wrap32(16 * (j0 + h) + 8 * (int64_t{dv[0]} + dv[2]));
        r.beta = Log2Ceil(vop.height);
        r.heightPow2 = Pow2(r.beta);
        r.x2Virtual = Wrap32(16 * i0 + RoundedDiv((r.x0 - 16 * i0) * (h - hp) + (r.x2 - 16 * i0) * hp, h));
        r.y2Virtual =
            Wrap32(16 * (j0 + hp) + RoundedDiv((r.y0 - 16 * j0) * (h - hp) + (r.y2 - 16 * (j0 + h)) * hp, h));
    }
    r.blockSumCorrection = 120 << (r.accuracy + 5);
    const int32_t fx = AddWrap(r.x1Virtual, -r.x0), gx = AddWrap(r.y1Virtual, -r.y0);
    int32_t m;
    // Two points fix only rotation, uniform scale and translation, so the vertical gradients are
    // the horizontal ones turned by 90 degrees: dFdy = -dGdx and dGdy = dFdx.
    if (r.numPoints == 2) {
        r.dFdx = fx;
        r.dGdx = gx;
        r.dFdy = AddWrap(r.y0, -r.y1Virtual);
        r.dGdy = fx;
        m = r.alpha;
    } else if (r.alpha >= r.beta) {
        r.dFdx = fx;
        r.dGdx = gx;
        r.dFdy = ShlWrap(AddWrap(r.x2Virtual, -r.x0), r.alpha - r.beta);
        r.dGdy = ShlWrap(AddWrap(r.y2Virtual, -r.y0), r.alpha - r.beta);
        m = r.alpha;
    } else {
        r.dFdx = ShlWrap(fx, r.beta - r.alpha);
        r.dGdx = ShlWrap(gx, r.beta - r.alpha);
        r.dFdy = AddWrap(r.x2Virtual, -r.x0);
        r.dGdy = AddWrap(r.y2Virtual, -r.y0);
        m = r.beta;
    }
    r.shift = m + rho;
    // Half of one warping step in numerator units. Accuracy 0 gives rho 3, so with m = 10 the
    // shift is 13 and the half is 4096; a zero shift has no fraction to round.
    r.roundingHalf = r.shift > 0 ? Pow2(r.shift - 1) : 0;
    r.scale = Pow2(m);
    for (int k = 0; k < 4; ++k) {
        r.groupSteps[k] = r.dFdy;
        r.groupSteps[4 + k] = r.dGdy;
        r.groupSteps[8 + k] = MulWrap(4, r.dFdx);
        r.groupSteps[12 + k] = MulWrap(4, r.dGdx);
        r.groupSteps[16 + k] = MulWrap(k, r.dFdx);
        r.groupSteps[20 + k] = MulWrap(k, r.dGdx);
    }
}

void WritePerspective(SpriteWarpRecord& r, const int32_t* du, const int32_t* dv, const PlaneRect& vop) {
    // The factor sc turns half samples into units of the warping accuracy, and Perspective::Next
    // scales the quotients back to sixteenths by 2^rho.
    const int64_t i0 = vop.x, j0 = vop.y, w = vop.width, h = vop.height, sc = int64_t{1} << r.accuracy;
    const int64_t ia = (2 * i0 + du[0]) * sc, ja = (2 * j0 + dv[0]) * sc;
    const int64_t ib = (2 * (i0 + w) + du[0] + du[1]) * sc, jb = (2 * j0 + dv[0] + dv[1]) * sc;
    const int64_t ic = (2 * i0 + du[0] + du[2]) * sc, jc = (2 * (j0 + h) + dv[0] + dv[2]) * sc;
    const int64_t id = (2 * (i0 + w) + int64_t{du[0]} + du[1] + du[2] + du[3]) * sc;
    const int64_t jd = (2 * (j0 + h) + int64_t{dv[0]} + dv[1] + dv[2] + dv[3]) * sc;
    // Both differences are zero when the four corners form a parallelogram; g and hh then vanish
    // and the denominator stays constant.
    const int64_t di = ia - ib - ic + id, dj = ja - jb - jc + jd;
    const double g = static_cast<double>((di * (jc - jd) - (ic - id) * dj) * h);
    const double hh = static_cast<double>((dj * (ib - id) - di * (jb - jd)) * w);
    const double d = static_cast<double>((ib - id) * (jc - jd) - (ic - id) * (jb - jd));
    const double W = static_cast<double>(w), H = static_cast<double>(h);
    double* p = r.perspective;
    // The coefficients make the mapping hit the corners: at X = W, Y = 0 the numerator is ib * (d
    // * W * H + g * W), and dividing by the denominator leaves ib.
    p[0] = static_cast<double>(ib - ia) * d * H + g * static_cast<double>(ib);
    p[1] = static_cast<double>(ic - ia) * d * W + hh * static_cast<double>(ic);
    p[2] = static_cast<double>(ia) * d * W * H;
    p[3] = static_cast<double>(jb - ja) * d * H + g * static_cast<double>(jb);
    p[4] = static_cast<double>(jc - ja) * d * W + hh * static_cast<double>(jc);
    p[5] = static_cast<double>(ja) * d * W * H;
    p[6] = g;
    p[7] = hh;
    p[8] = d;
    p[9] = d * W * H;
}

}  // namespace
}  // namespace zvopix

// The size is constant and already includes the up to 15 bytes skipped for alignment.
ZVOPIX_EXPORT StatusCode zvoiWarpGetSize_MPEG4(int32_t* size) {
    if (!size) return StatusNullPointer;
    *size = kWarpRecordBufferSize;
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiWarpInit_MPEG4(void* buffer, const int32_t* du, const int32_t* dv,
                                            int32_t numWarpingPoints, int32_t spriteType, int32_t warpingAccuracy,
                                            int32_t roundingType, int32_t quarterSample, int32_t fcode,
                                            const PlaneRect* spriteRect, const PlaneRect* vopRect) {
    if (!buffer || !spriteRect || !vopRect) return StatusNullPointer;
    if (numWarpingPoints < 0 || numWarpingPoints > 4 || (numWarpingPoints == 4 && spriteType != 1) ||
        warpingAccuracy < 0 || warpingAccuracy > 3 || fcode < 1 || fcode > 7)
        return StatusOutOfRange;
    // Sizes of at least 1 keep the divisors in WriteAffine positive and the last column and row
    // used for clamping non-negative.
    if (spriteRect->width < 1 || spriteRect->height < 1 || vopRect->width < 1 || vopRect->height < 1)
        return StatusBadSize;
    // With zero points du and dv are not read and may be null. All checks precede the first write,
    // so a rejected call leaves the buffer unchanged.
    if (numWarpingPoints != 0 && (!du || !dv)) return StatusNullPointer;

    SpriteWarpRecord& r = *WarpRecordAt(buffer);
    r.tag = kWarpRecordTag;
    r.accuracy = warpingAccuracy;
    r.numPoints = numWarpingPoints;
    r.spriteType = spriteType;
    r.spriteRect = *spriteRect;
    // Chroma sizes round up, so a width of 5 gives 3, while the origin division truncates toward
    // zero.
    r.chromaRect = {spriteRect->x / 2, spriteRect->y / 2, (spriteRect->width + 1) >> 1,
                    (spriteRect->height + 1) >> 1};
    r.mvMin = -(16 << fcode);
    r.mvMax = (16 << fcode) - 1;
    r.i0 = vopRect->x;
    r.j0 = vopRect->y;
    // The rounding and trajectory fields stay unset here; WarpPlanes returns from its zero-point
    // branch before reading them.
    if (numWarpingPoints == 0) return StatusOk;

    const int32_t rho = 3 - warpingAccuracy;
    r.roundingFlag = spriteType != 1 && roundingType != 0 ? 1 : 0;
    // 128 rounds the blend's division by 256 to nearest; the flag lowers it by 2^rho, to 120 at
    // accuracy 0 and 127 at accuracy 3.
    r.bilinearOffset = 128 - (r.roundingFlag << rho);
    r.quarterSample = quarterSample != 0 ? 1 : 0;
    if (numWarpingPoints == 4) {
        WritePerspective(r, du, dv, *vopRect);
        return StatusOk;
    }
    r.x0 = Wrap32(16 * int64_t{vopRect->x} + 8 * int64_t{du[0]});
    r.y0 = Wrap32(16 * int64_t{vopRect->y} + 8 * int64_t{dv[0]});
    const auto chroma = [&](int32_t pos) {
        const int32_t t = pos >> rho;
        // Halves the luma position in accuracy units, keeping odd remainders. For t = 3, sprite
        // type 1 gives 1 + 1 = 2 and other types give 1 | 1 = 1; t = 5 gives 3 both ways.
        return ShlWrap(spriteType == 1 ? (t >> 1) + (t & 1) : ((t >> 1) | (t & 1)), rho);
    };
    r.chromaX = chroma(r.x0);
    r.chromaY = chroma(r.y0);
    if (numWarpingPoints == 1) return StatusOk;
    WriteAffine(r, du, dv, *vopRect, rho);
    return StatusOk;
}
