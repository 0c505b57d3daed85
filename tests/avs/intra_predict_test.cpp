// AVS 8x8 intra predictors against the plain model over every flag combination
// and mode of both tables, with each neighbour the flags mark missing made
// inaccessible; and a few hand-computed answers.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "avs/intra_predict.h"
#include "tests/support/ref_avs_recon.h"
#include "tests/support/rng.h"

namespace zvopix::test {
namespace {

// An 8x8 block with its neighbours (rows -1..15, columns -1..15), every row two
// pages after the one above. AtPageStart puts column 0 at a page's start, so
// that each left sample, the corner and the row above lie on pages of their
// own; ExtensionAtPageStart puts column 8 there, so that the samples above-right
// start a page of their own.
class NeighbourArea {
public:
    enum Geometry { AtPageStart, ExtensionAtPageStart };

    explicit NeighbourArea(Geometry g) : geometry_(g) {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        pitch_ = static_cast<int32_t>(2 * page_);
        total_ = (2 * 17 + 2) * page_;
        map_ = static_cast<uint8_t*>(mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (map_ == MAP_FAILED) std::abort();
        origin_ = map_ + page_ + (g == AtPageStart ? 0 : page_ - 8);
    }
    ~NeighbourArea() { munmap(map_, total_); }

    uint8_t* block() const { return origin_ + pitch_; }
    int32_t pitch() const { return pitch_; }
    uint8_t& at(int x, int y) const { return origin_[static_cast<ptrdiff_t>(y + 1) * pitch_ + x]; }

    void Fill(Rng& rng) {
        for (int y = -1; y < 16; ++y)
            for (int x = -1; x < 16; ++x) at(x, y) = rng.Byte();
    }
    std::vector<uint8_t> Snapshot() const {
        std::vector<uint8_t> s;
        for (int y = -1; y < 16; ++y)
            for (int x = -1; x < 16; ++x) s.push_back(at(x, y));
        return s;
    }
    // Makes inaccessible what the flags mark missing, as far as this geometry
    // separates it; the corner counts as missing with either side.
    void Protect(int32_t flags) {
        if (geometry_ == AtPageStart) {
            if (flags & (AvsMissingLeft | AvsMissingAbove)) None(&at(-1, -1));
            for (int y = 0; y < 16; ++y)
                if (flags & (y < 8 ? AvsMissingLeft : AvsMissingBelowLeft)) None(&at(-1, y));
            if ((flags & AvsMissingAbove) && (flags & AvsMissingAboveRight)) None(&at(0, -1));
        } else {
            if (flags & AvsMissingAbove) None(&at(0, -1));  // with the corner
            if (flags & AvsMissingAboveRight) None(&at(8, -1));
        }
    }
    void Unprotect() { mprotect(map_, total_, PROT_READ | PROT_WRITE); }

private:
    void None(const void* p) {
        mprotect(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~(page_ - 1)), page_, PROT_NONE);
    }
    Geometry geometry_;
    size_t page_ = 0, total_ = 0;
    int32_t pitch_ = 0;
    uint8_t* map_ = nullptr;
    uint8_t* origin_ = nullptr;
};

// The area rows -1..15 as a plain copy the model runs on.
struct Copy {
    explicit Copy(const NeighbourArea& a) : s(a.Snapshot()) {}
    uint8_t* block() { return s.data() + kPitch + 1; }
    std::vector<uint8_t> s;
    static constexpr int32_t kPitch = 17;
};

TEST(IntraPredictAvs, FlagsAndModesAgainstModel) {
    Rng rng(0x9103);
    SCOPED_TRACE("seed 0x9103");
    for (bool luma : {true, false})
        for (NeighbourArea::Geometry g : {NeighbourArea::AtPageStart, NeighbourArea::ExtensionAtPageStart})
            for (int f = 0; f < 16; ++f)
                for (int mode = 0; mode < (luma ? 8 : 4); ++mode) {
                    // The four bits in every combination, other bits at random.
                    const int32_t flags = (f & 1) | ((f & 2) << 1) | ((f & 12) << 3) |
                                          static_cast<int32_t>(rng.Next() & ~0x65u);
                    SCOPED_TRACE(testing::Message() << (luma ? "luma" : "chroma") << " mode " << mode << " flags "
                                                    << flags << " geometry " << g);
                    NeighbourArea area(g);
                    for (int round = 0; round < 3; ++round) {
                        area.Fill(rng);
                        if (round == 2)  // flat neighbours with steep ends: clipping of the plane
                            for (int k = 0; k < 16; ++k) area.at(k, -1) = k < 4 ? 0 : 255, area.at(-1, k) = k < 4 ? 255 : 0;
                        Copy model(area);
                        if (luma) ref::AvsPredictLuma8x8(model.block(), Copy::kPitch, mode, flags);
                        else ref::AvsPredictChroma8x8(model.block(), Copy::kPitch, mode, flags);
                        area.Protect(flags);
                        (luma ? LumaIntraPredictors_AVS : ChromaIntraPredictors_AVS)[mode](area.block(), area.pitch(),
                                                                                         flags);
                        area.Unprotect();
                        ASSERT_EQ(area.Snapshot(), model.s);
                    }
                }
}

TEST(IntraPredictAvs, KnownAnswers) {
    NeighbourArea area(NeighbourArea::AtPageStart);
    for (int k = -1; k < 16; ++k) area.at(k, -1) = static_cast<uint8_t>(10 * (k + 1)), area.at(-1, k) = static_cast<uint8_t>(200 - 5 * k);
    auto block = [&](int x, int y) { return static_cast<int>(area.at(x, y)); };
    const int t1 = block(0, -1), t2 = block(1, -1), t7 = block(6, -1), t8 = block(7, -1), l8 = block(-1, 7);

    // DC with the left column missing: the filtered top row with T[0] = T[1].
    PredictIntraDC8x8_AVS_8u(area.block(), area.pitch(), AvsMissingLeft);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(block(0, y), (3 * t1 + t2 + 2) >> 2);
    // DC with the above-right missing: T[9] repeats T[8] in the last column.
    PredictIntraDC8x8_AVS_8u(area.block(), area.pitch(), AvsMissingAboveRight | AvsMissingLeft);
    EXPECT_EQ(block(7, 0), (t7 + 3 * t8 + 2) >> 2);
    // Down-left with both extensions missing.
    PredictIntraDownLeft8x8_AVS_8u(area.block(), area.pitch(), AvsMissingAboveRight | AvsMissingBelowLeft);
    for (int y = 0; y < 8; ++y)
        for (int x = 7 - y; x < 8; ++x) EXPECT_EQ(block(x, y), (t8 + l8) >> 1) << x << " " << y;
    // Plane with ih = -1 gives ib = -1, not 0: the corner and the top row 100 but
    // T[5] = 99, the left column 100 but L[8] = 101 (ia = 3216, iv = 4, ic = 2).
    for (int k = -1; k < 8; ++k) area.at(k, -1) = 100, area.at(-1, k) = 100;
    area.at(4, -1) = 99;
    area.at(-1, 7) = 101;
    PredictIntraPlane8x8_AVS_8u(area.block(), area.pitch(), 0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(block(x, 3), x < 4 ? 101 : 100) << x;
    // Steep gradients clip at both ends.
    for (int k = 0; k < 8; ++k) area.at(k, -1) = static_cast<uint8_t>(k < 4 ? 0 : 255), area.at(-1, k) = 0;
    area.at(-1, -1) = 0;
    PredictIntraPlane8x8_AVS_8u(area.block(), area.pitch(), 0);
    EXPECT_EQ(block(7, 7), 255);
    for (int k = 0; k < 8; ++k) area.at(k, -1) = static_cast<uint8_t>(k < 4 ? 255 : 0);
    area.at(-1, -1) = 255;
    PredictIntraPlane8x8_AVS_8u(area.block(), area.pitch(), 0);
    EXPECT_EQ(block(7, 0), 0);
}

}  // namespace
}  // namespace zvopix::test
