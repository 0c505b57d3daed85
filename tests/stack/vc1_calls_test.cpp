// Stack cases of the VC-1 exports (see tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;

// The extents grow from the single corner coefficient to a full 8x8 block, so an inverse transform
// that shortens its work for a small non-zero area is called with small and large ones.
const NonZeroExtent kExtents[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}};
// These are the four transform sizes of VC-1, used by the inter quantisation cases, which take the
// block size as an argument.
const RegionSize kInterSizes[] = {{4, 4}, {8, 4}, {4, 8}, {8, 8}};

}  // namespace

// Defines four cases for one block size: the inverse and the forward transform, each in place and
// from one block to another. W and H are pasted into the export names, so they must be plain
// tokens: 8 and 4 give zvoiTransform8x4Inv_VC1_16s_C1IR. Only the inverse calls loop over
// kExtents. The two-block calls use pitch 16 for the source and 18 for the destination, so an
// export that swapped them would place its rows differently. Keep // comments out of the body,
// since the line splice would make them swallow what follows.
#define VC1_INV_TRANSFORM_CASES(W, H)                                                                       \
    ZVOPIX_STACK_CASE(zvoiTransform##W##x##H##Inv_VC1_16s_C1IR) {                                         \
        for (NonZeroExtent e : kExtents) call(zvoiTransform##W##x##H##Inv_VC1_16s_C1IR, pool.s16[0], 16, e); \
    }                                                                                                     \
    ZVOPIX_STACK_CASE(zvoiTransform##W##x##H##Inv_VC1_16s_C1R) {                                          \
        for (NonZeroExtent e : kExtents)                                                                  \
            call(zvoiTransform##W##x##H##Inv_VC1_16s_C1R, static_cast<const int16_t*>(pool.s16[1]), 16,   \
                 pool.s16[2], 18, e);                                                                     \
    }                                                                                                     \
    ZVOPIX_STACK_CASE(zvoiTransform##W##x##H##Fwd_VC1_16s_C1IR) {                                         \
        call(zvoiTransform##W##x##H##Fwd_VC1_16s_C1IR, pool.s16[0], 16);                                  \
    }                                                                                                     \
    ZVOPIX_STACK_CASE(zvoiTransform##W##x##H##Fwd_VC1_16s_C1R) {                                          \
        call(zvoiTransform##W##x##H##Fwd_VC1_16s_C1R, static_cast<const int16_t*>(pool.s16[1]), 16,       \
             pool.s16[2], 18);                                                                            \
    }

// Despite the macro's name, each line also defines the forward cases, so the four lines give
// sixteen cases in all.
VC1_INV_TRANSFORM_CASES(4, 4)
VC1_INV_TRANSFORM_CASES(4, 8)
VC1_INV_TRANSFORM_CASES(8, 4)
VC1_INV_TRANSFORM_CASES(8, 8)

#define VC1_QUANT_INV_CASES(KIND)                                                                            \
    ZVOPIX_STACK_CASE(zvoiQuantInvIntra##KIND##_VC1_16s_C1IR) {                                            \
        NonZeroExtent e{};                                                                                 \
        call(zvoiQuantInvIntra##KIND##_VC1_16s_C1IR, pool.s16[0], 16, 9, &e);                              \
        call.Record(&e, sizeof e);                                                                         \
    }                                                                                                      \
    ZVOPIX_STACK_CASE(zvoiQuantInvIntra##KIND##_VC1_16s_C1R) {                                             \
        NonZeroExtent e{};                                                                                 \
        call(zvoiQuantInvIntra##KIND##_VC1_16s_C1R, static_cast<const int16_t*>(pool.s16[1]), 16,          \
             pool.s16[2], 16, 9, &e);                                                                      \
        call.Record(&e, sizeof e);                                                                         \
    }                                                                                                      \
    ZVOPIX_STACK_CASE(zvoiQuantInvInter##KIND##_VC1_16s_C1IR) {                                            \
        for (RegionSize s : kInterSizes) {                                                                 \
            NonZeroExtent e{};                                                                             \
            call(zvoiQuantInvInter##KIND##_VC1_16s_C1IR, pool.s16[0], 16, 9, s, &e);                       \
            call.Record(&e, sizeof e);                                                                     \
        }                                                                                                  \
    }                                                                                                      \
    ZVOPIX_STACK_CASE(zvoiQuantInvInter##KIND##_VC1_16s_C1R) {                                             \
        for (RegionSize s : kInterSizes) {                                                                 \
            NonZeroExtent e{};                                                                             \
            call(zvoiQuantInvInter##KIND##_VC1_16s_C1R, static_cast<const int16_t*>(pool.s16[1]), 16,      \
                 pool.s16[2], 16, 9, s, &e);                                                               \
            call.Record(&e, sizeof e);                                                                     \
        }                                                                                                  \
    }                                                                                                      \
    ZVOPIX_STACK_CASE(zvoiQuantIntra##KIND##_VC1_16s_C1IR) {                                               \
        for (int32_t d : {7, 9, 16}) call(zvoiQuantIntra##KIND##_VC1_16s_C1IR, pool.s16[0], 16, d);        \
    }                                                                                                      \
    ZVOPIX_STACK_CASE(zvoiQuantInter##KIND##_VC1_16s_C1IR) {                                               \
        for (RegionSize s : kInterSizes)                                                                   \
            for (int32_t d : {7, 9, 16}) call(zvoiQuantInter##KIND##_VC1_16s_C1IR, pool.s16[0], 16, d, s); \
    }

VC1_QUANT_INV_CASES(Uniform)
VC1_QUANT_INV_CASES(Nonuniform)

ZVOPIX_STACK_CASE(zvoiInterpolateQPBicubic_VC1_8u_C1R) {
    // Every size is combined with all sixteen values of pos, which makes 48 calls.
    for (RegionSize s : {RegionSize{8, 8}, RegionSize{16, 8}, RegionSize{16, 16}})
        for (int32_t pos = 0; pos < 16; ++pos) {
            // The low two bits of pos and the next two give each of the sixteen pairs of quarter
            // positions once; pos 6 gives 2 and 1. The last member is only the lowest bit of pos,
            // so it is tied to the first position: 0 and 2 go with 0, 1 and 3 with 1. The source
            // starts at row 4, column 4 because the bicubic filter also reads samples before the
            // block. The initialiser is positional, so it must follow the member order of the
            // record.
            const InterpBlockRecord_VC1 r = {pool.u8[0] + 4 * kP + 4, kP, pool.u8[2], kP, pos & 3, pos >> 2,
                                             s.width, s.height, pos & 1};
            call(zvoiInterpolateQPBicubic_VC1_8u_C1R, &r);
        }
}
ZVOPIX_STACK_CASE(zvoiInterpolateQPBilinear_VC1_8u_C1R) {
    for (RegionSize s : {RegionSize{16, 16}, RegionSize{8, 8}, RegionSize{8, 4}, RegionSize{4, 4}})
        for (int32_t pos = 0; pos < 32; ++pos) {
            // Here pos has a fifth bit for the last member, so each of the sixteen position pairs
            // is called with both 0 and 1. For pos 22 the members are 2, 1 and 1. The second
            // position needs its own mask, as pos >> 2 reaches 7.
            const InterpBlockRecord_VC1 r = {pool.u8[0] + 4 * kP + 4, kP, pool.u8[2], kP, pos & 3, (pos >> 2) & 3,
                                             s.width, s.height, pos >> 4};
            call(zvoiInterpolateQPBilinear_VC1_8u_C1R, &r);
        }
}

ZVOPIX_STACK_CASE(zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R) {
    // The destination starts four rows into the plane, since overlap smoothing changes samples on
    // both sides of the edge and so writes above it too.
    call(zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R, static_cast<const int16_t*>(pool.s16[0]), 32,
         static_cast<const int16_t*>(pool.s16[1]), 32, pool.u8[2] + 4 * kP, kP);
}
ZVOPIX_STACK_CASE(zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R) {
    // In binary the flags are 0011, 1100 and 1111: the low pair of bits alone, the high pair
    // alone, and both together.
    for (int32_t flags : {3, 12, 15})
        call(zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R, static_cast<const int16_t*>(pool.s16[0]), 32,
             static_cast<const int16_t*>(pool.s16[1]), 32, pool.u8[2] + 4 * kP, kP, flags);
}
ZVOPIX_STACK_CASE(zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R) {
    // For a vertical edge the room before the pointer is needed to the left, so the offset is four
    // bytes instead of four rows. The two coefficient blocks are passed as plain int16_t pointers,
    // without the const cast of the horizontal cases.
    call(zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R, pool.s16[0], 32, pool.s16[1], 32, pool.u8[2] + 4, kP);
}
ZVOPIX_STACK_CASE(zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R) {
    // Only layout varies here, from 0 to 3; the flags stay at 15, the value with all four low bits
    // set.
    for (int32_t layout = 0; layout < 4; ++layout)
        call(zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R, pool.s16[0], 32, pool.s16[1], 32, pool.u8[2] + 4, kP, layout, 15);
}

ZVOPIX_STACK_CASE(zvoiFilterDeblockingLuma_HorEdge_VC1_8u_C1IR) {
    // Flags 0 has no bit set and 5 sets bits 0 and 2. The vertical luma case uses 10, bits 1 and
    // 3, so the two cases together touch each of the four low bits. The pointer lies four rows
    // into the plane because the filter works in place on both sides of the edge.
    for (int32_t flags : {0, 5}) call(zvoiFilterDeblockingLuma_HorEdge_VC1_8u_C1IR, pool.u8[0] + 4 * kP, 30, kP, flags);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingLuma_VerEdge_VC1_8u_C1IR) {
    // The pointer is four bytes into the row, which leaves samples to the left of the vertical
    // edge.
    for (int32_t flags : {0, 10}) call(zvoiFilterDeblockingLuma_VerEdge_VC1_8u_C1IR, pool.u8[0] + 4, 30, kP, flags);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma_HorEdge_VC1_8u_C1IR) {
    // Flags 2 sets only bit 1, and the vertical chroma case uses 4, only bit 2.
    for (int32_t flags : {0, 2}) call(zvoiFilterDeblockingChroma_HorEdge_VC1_8u_C1IR, pool.u8[0] + 4 * kP, 30, kP, flags);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma_VerEdge_VC1_8u_C1IR) {
    for (int32_t flags : {0, 4}) call(zvoiFilterDeblockingChroma_VerEdge_VC1_8u_C1IR, pool.u8[0] + 4, 30, kP, flags);
}

ZVOPIX_STACK_CASE(zvoiRangeMapping_VC1_8u_C1R) {
    // Width 13 is no multiple of 4, 8 or 16, so a loop that works in such groups has a remainder
    // to handle: 13 is one group of 8 and 5 left over. Width 16 leaves none.
    for (int32_t w : {16, 13})
        call(zvoiRangeMapping_VC1_8u_C1R, static_cast<const uint8_t*>(pool.u8[0]), kP, pool.u8[2], kP, RegionSize{w, 8},
             5);
}
