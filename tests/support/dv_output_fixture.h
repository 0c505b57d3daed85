// The DV output conversion exports as rows of one table, and the harness that
// runs a row on guarded operands against the reference model: every source
// macroblock against an inaccessible page, every destination a guarded plane
// whose rows may be wider than the output and run upward.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_dv_output.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace zvopix::test {

// The argument shape of an export. It selects the function type in DvOutExport::Call, so a row's
// value has to match the real signature of its function.
enum class DvArrays { Five, FiveNoPitch, Edge, Dv100 };
// What a null entry of the five-macroblock arrays does.
enum class DvNullRule { EndsList, Refused, SkipNullDst };

using DvFiveFn = StatusCode (*)(const int16_t* const*, uint8_t* const*, int32_t);
using DvFiveNoPitchFn = StatusCode (*)(const int16_t* const*, uint8_t* const*);
using DvEdgeFn = StatusCode (*)(const int16_t*, uint8_t*, int32_t);
using DvDv100Fn = StatusCode (*)(const int16_t*, uint8_t* const*, int32_t);

// One export together with what the harness needs to call it, size its operands and predict its
// result.
struct DvOutExport {
    const char* name;
    // Sizes the destination planes for each row. For DV100 rows the model's form comes from FormOf
    // instead, one per half.
    DvOutForm form;
    DvArrays arrays;
    DvNullRule rule;
    // Held without its type because the signatures differ; Call casts it back according to arrays
    // before use.
    const void* fn;

    // DV100 has ten targets because each of its five macroblocks is written as two halves.
    int Targets() const { return arrays == DvArrays::Edge ? 1 : arrays == DvArrays::Dv100 ? 10 : 5; }
    // Blocks of 64 coefficients in one macroblock, 128 bytes each: 768 bytes for six blocks, 1024
    // for eight.
    int Blocks() const { return arrays == DvArrays::Dv100 ? 8 : 6; }
    // The reference form of target t (the halves of a DV100 macroblock differ).
    DvOutForm FormOf(int t) const {
        if (arrays != DvArrays::Dv100) return form;
        // Even targets are the first half and odd ones the second: target 7 is the second half of
        // macroblock 3.
        return t % 2 ? DvOutForm::Dv100Half1 : DvOutForm::Dv100Half0;
    }
    // Takes the arguments of all shapes at once and passes on those the export has. DV100 reads
    // dv100Src and ignores src, while the others do the reverse, so a test of a null source has to
    // null both.
    StatusCode Call(const int16_t* const* src, const int16_t* dv100Src, uint8_t* const* dst, int32_t pitch) const {
        switch (arrays) {
            case DvArrays::Five: return reinterpret_cast<DvFiveFn>(fn)(src, dst, pitch);
            case DvArrays::FiveNoPitch: return reinterpret_cast<DvFiveNoPitchFn>(fn)(src, dst);
            case DvArrays::Edge:
                // An edge export takes plain pointers, so the first entries are passed. A null
                // array becomes a null pointer, which lets the null tests use the same call for
                // these rows.
                return reinterpret_cast<DvEdgeFn>(fn)(src ? src[0] : nullptr, dst ? dst[0] : nullptr, pitch);
            case DvArrays::Dv100:
                return reinterpret_cast<DvDv100Fn>(fn)(dv100Src, dst, pitch);
        }
        return StatusOk;
    }
};

// The full-size and half-size forms, named as the exports without their prefix.
inline const std::vector<DvOutExport>& DvOutputRows() {
    // Static, so that the reference DvOutOperands keeps to its row stays valid after this function
    // returns.
    static const std::vector<DvOutExport> rows = {
        {"YCrCb411ToYCbCr422_5MBDV_16s8u_P3C2R", DvOutForm::Full411, DvArrays::Five, DvNullRule::EndsList,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_5MBDV_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_EdgeDV_16s8u_P3C2R", DvOutForm::Edge411, DvArrays::Edge, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_EdgeDV_16s8u_P3C2R)},
        {"YCrCb420ToYCbCr422_5MBDV_16s8u_P3C2R", DvOutForm::Full420, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb420ToYCbCr422_5MBDV_16s8u_P3C2R)},
        {"YCrCb422ToYCbCr422_5MBDV_16s8u_P3C2R", DvOutForm::Full422, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb422ToYCbCr422_5MBDV_16s8u_P3C2R)},
        {"YCrCb422ToYCbCr422_10HalvesMB16x8_DV100_16s8u_P3C2R", DvOutForm::Full422, DvArrays::Dv100, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb422ToYCbCr422_10HalvesMB16x8_DV100_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_16x4x5MB_DV_16s8u_P3C2R", DvOutForm::Half411, DvArrays::Five, DvNullRule::EndsList,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_16x4x5MB_DV_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_8x8MB_DV_16s8u_P3C2R", DvOutForm::HalfEdge411, DvArrays::Edge, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_8x8MB_DV_16s8u_P3C2R)},
        {"YCrCb420ToYCbCr422_8x8x5MB_DV_16s8u_P3C2R", DvOutForm::Half420, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb420ToYCbCr422_8x8x5MB_DV_16s8u_P3C2R)},
        {"YCrCb422ToYCbCr422_8x4x5MB_DV_16s8u_P3C2R", DvOutForm::Half422, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb422ToYCbCr422_8x4x5MB_DV_16s8u_P3C2R)},
    };
    return rows;
}

// The reduced-size forms.
inline const std::vector<DvOutExport>& DvOutputZoomRows() {
    // The two FiveNoPitch rows are the 4:1:1 and 4:2:2 forms at ZoomOut8; the 4:2:0 form at that
    // size still takes a pitch. Only the 4:1:1 one skips null destinations.
    static const std::vector<DvOutExport> rows = {
        {"YCrCb411ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R", DvOutForm::Zoom2_411, DvArrays::Five, DvNullRule::EndsList,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_ZoomOut2_EdgeDV_16s8u_P3C2R", DvOutForm::Zoom2_Edge411, DvArrays::Edge, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_ZoomOut2_EdgeDV_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R", DvOutForm::Zoom4_411, DvArrays::Five, DvNullRule::EndsList,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_ZoomOut4_EdgeDV_16s8u_P3C2R", DvOutForm::Zoom4_Edge411, DvArrays::Edge, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_ZoomOut4_EdgeDV_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R", DvOutForm::Zoom8_411, DvArrays::FiveNoPitch,
         DvNullRule::SkipNullDst, reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R)},
        {"YCrCb411ToYCbCr422_ZoomOut8_EdgeDV_16s8u_P3C2R", DvOutForm::Zoom8_Edge411, DvArrays::Edge, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb411ToYCbCr422_ZoomOut8_EdgeDV_16s8u_P3C2R)},
        {"YCrCb420ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R", DvOutForm::Zoom2_420, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb420ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R)},
        {"YCrCb420ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R", DvOutForm::Zoom4_420, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb420ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R)},
        {"YCrCb420ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R", DvOutForm::Zoom8_420, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb420ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R)},
        {"YCrCb422ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R", DvOutForm::Zoom2_422, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb422ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R)},
        {"YCrCb422ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R", DvOutForm::Zoom4_422, DvArrays::Five, DvNullRule::Refused,
         reinterpret_cast<const void*>(&zvoiYCrCb422ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R)},
        {"YCrCb422ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R", DvOutForm::Zoom8_422, DvArrays::FiveNoPitch,
         DvNullRule::Refused, reinterpret_cast<const void*>(&zvoiYCrCb422ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R)},
    };
    return rows;
}

// Operands of one call: the source macroblocks (DV100: one run of five) and
// the destination planes, with a pitch of the given sign and extra width.
class DvOutOperands {
public:
    // Allocates the sources and fills them with samples from lo to hi, then allocates the
    // destinations. The destinations get no known content here, so call FillDestinations before a
    // check that relies on Untouched.
    DvOutOperands(const DvOutExport& e, const Layout& l, Rng& rng, int lo, int hi) : e_(e) {
        const int blocks = e.Blocks();
        const int mbs = e.arrays == DvArrays::Edge ? 1 : 5;
        // DV100 needs its five macroblocks in one run, 5 * 1024 = 5120 bytes, where the other
        // shapes get one allocation of 768 bytes per macroblock.
        const size_t srcBytes = static_cast<size_t>(128 * blocks) * (e.arrays == DvArrays::Dv100 ? 5 : 1);
        for (int m = 0; m < (e.arrays == DvArrays::Dv100 ? 1 : mbs); ++m) {
            srcMem_.push_back(std::make_unique<GuardedMemory>(srcBytes + 16, l.edge, 0));
            // The 16 spare bytes give room to shift the start. At the low edge the samples begin
            // at the misalignment; otherwise they end that many bytes before the end of the
            // allocation, flush with it when it is 0. Clearing the low bit keeps int16_t
            // alignment: a misalignment of 3 shifts by 2.
            uint8_t* base = srcMem_.back()->data() + (l.edge == Edge::Low ? l.misalign & ~1 : 16 - (l.misalign & ~1));
            int16_t* v = reinterpret_cast<int16_t*>(base);
            for (size_t i = 0; i < srcBytes / 2; ++i) v[i] = static_cast<int16_t>(rng.Range(lo, hi));
            src_.push_back(v);
        }
        const DvOutShape shape = RefDvOutShape(e.form);
        for (int t = 0; t < e.Targets(); ++t) {
            dst_.push_back(std::make_unique<Plane<uint8_t>>(shape.bytes, shape.rows, LayoutPitch<uint8_t>(l, shape.bytes),
                                                            l.edge, l.misalign));
            dstPtr_.push_back(dst_.back()->base());
        }
    }
    // DV100 macroblocks lie 8 * 64 = 512 coefficients apart in the single run, so macroblock 3
    // starts at 1536.
    int16_t* Source(int m) { return e_.arrays == DvArrays::Dv100 ? src_[0] + 8 * 64 * m : src_[static_cast<size_t>(m)]; }
    // The macroblock that target t shows.
    const int16_t* SourceOf(int t) { return Source(e_.arrays == DvArrays::Dv100 ? t / 2 : t); }
    // Builds a new array per call, so a test can null entries in it while Source and Expected
    // still reach the samples. For DV100 the entries point into the run, and Call does not pass
    // them on.
    std::vector<const int16_t*> SourceArray() {
        std::vector<const int16_t*> a;
        for (int m = 0; m < (e_.arrays == DvArrays::Edge ? 1 : 5); ++m) a.push_back(Source(m));
        return a;
    }
    // Returns the member itself. Copy it before nulling entries, or later calls on these operands
    // see the change.
    std::vector<uint8_t*>& DestinationArray() { return dstPtr_; }
    Plane<uint8_t>& Destination(int t) { return *dst_[static_cast<size_t>(t)]; }
    // The planes share one layout and shape, so the first one's pitch holds for all targets.
    int32_t Pitch() const { return dst_[0]->pitch(); }
    StatusCode Call(const std::vector<const int16_t*>& src, const std::vector<uint8_t*>& dst) {
        // Passes both source forms; src_[0] is the start of the run that DV100 reads.
        return e_.Call(src.data(), src_[0], dst.data(), Pitch());
    }
    // The bytes the reference model writes for target t.
    std::vector<uint8_t> Expected(int t) {
        const DvOutShape shape = RefDvOutShape(e_.form);
        std::vector<uint8_t> out(static_cast<size_t>(shape.rows * shape.bytes));
        // The model writes densely, with the row size as pitch, so the result compares directly
        // with the Samples of a destination plane. It reads the samples held here, whatever
        // entries the caller has nulled in its own array.
        RefDvConvertMacroblock(e_.FormOf(t), SourceOf(t), out.data(), shape.bytes);
        return out;
    }
    // Holds when the plane still has the fill value throughout and its guards are intact, so
    // FillDestinations must have run before the call under test.
    bool Untouched(int t) {
        const auto s = Destination(t).Samples();
        for (uint8_t b : s)
            if (b != kFill) return false;
        return Destination(t).GuardsIntact();
    }
    void FillDestinations() {
        for (auto& d : dst_) d->FillValue(kFill);
    }
    static constexpr uint8_t kFill = 0x3C;

private:
    // A reference, not a copy: the row must outlive the operands.
    const DvOutExport& e_;
    // The unique_ptr vectors own the memory; src_ and dstPtr_ only point into it.
    std::vector<std::unique_ptr<GuardedMemory>> srcMem_;
    std::vector<int16_t*> src_;
    std::vector<std::unique_ptr<Plane<uint8_t>>> dst_;
    std::vector<uint8_t*> dstPtr_;
};

// Every row over every standard layout on random samples (some past the clamps).
inline void ExpectRowsMatchModel(const std::vector<DvOutExport>& rows, uint64_t seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // One generator runs through all rows, layouts and repetitions, so the samples of a case
    // depend on those before it as well as on the seed.
    Rng rng(seed);
    for (const DvOutExport& e : rows) {
        SCOPED_TRACE(e.name);
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            SCOPED_TRACE(testing::Message() << "layout " << li);
            for (int rep = 0; rep < 6; ++rep) {
                // Two repetitions at each size: -140 to 139, -3000 to 2999, then the whole int16_t
                // range. The upper bound of range - 1 keeps 32768 from overflowing the sample
                // type.
                const int range = rep < 2 ? 140 : rep < 4 ? 3000 : 32768;
                DvOutOperands ops(e, StandardLayouts()[li], rng, -range, range - 1);
                ops.FillDestinations();
                // A failed call leaves this function at once, so the remaining rows are not run;
                // the mismatches below are only recorded.
                ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
                for (int t = 0; t < e.Targets(); ++t) {
                    EXPECT_EQ(ops.Destination(t).Samples(), ops.Expected(t)) << "target " << t;
                    EXPECT_TRUE(ops.Destination(t).GuardsIntact()) << "target " << t;
                }
            }
        }
    }
}

// The null arguments and every null entry of the arrays, by the row's rule.
inline void ExpectNullEntryRules(const std::vector<DvOutExport>& rows) {
    Rng rng(kDefaultSeed);
    const Layout l = StandardLayouts()[1];
    for (const DvOutExport& e : rows) {
        SCOPED_TRACE(e.name);
        {
            DvOutOperands ops(e, l, rng, -100, 100);
            ops.FillDestinations();
            auto src = ops.SourceArray();
            // Nulls both source forms, so the one that the row's shape uses is null in either
            // case.
            EXPECT_EQ(e.Call(nullptr, nullptr, ops.DestinationArray().data(), ops.Pitch()), StatusNullPointer);
            EXPECT_EQ(e.Call(src.data(), ops.Source(0), nullptr, ops.Pitch()), StatusNullPointer);
            // A refused call must not have written to a destination.
            for (int t = 0; t < e.Targets(); ++t) EXPECT_TRUE(ops.Untouched(t));
        }
        // Edge exports have no arrays to hold null entries; their two pointers were covered above.
        if (e.arrays == DvArrays::Edge) continue;
        // (entry, which: 1 source, 2 destination, 3 both)
        for (int i = 0; i < e.Targets(); ++i)
            for (int which = 1; which <= 3; ++which) {
                // DV100 takes one source pointer and no source array, so only null destinations
                // can be tried.
                if (e.arrays == DvArrays::Dv100 && which != 2) continue;
                SCOPED_TRACE(testing::Message() << "entry " << i << " null " << which);
                DvOutOperands ops(e, l, rng, -100, 100);
                ops.FillDestinations();
                auto src = ops.SourceArray();
                auto dst = ops.DestinationArray();
                // The bits of which select the arrays: 1 nulls the source, 2 the destination, 3
                // both.
                if (which & 1) src[static_cast<size_t>(i)] = nullptr;
                if (which & 2) dst[static_cast<size_t>(i)] = nullptr;
                // The default for an entry that is refused. Targets before it are still expected
                // to be written, as the check below shows.
                StatusCode expect = StatusNullPointer;
                bool skip = false;  // the null target is skipped and the others written
                // A null source ends the list with success, even if the destination is null too. A
                // null destination with a valid source is still refused.
                if (e.rule == DvNullRule::EndsList && (which & 1)) expect = StatusOk;
                // Here the null destination decides, so the entry is skipped even when its source
                // is null as well. A null source alone keeps the default.
                if (e.rule == DvNullRule::SkipNullDst && (which & 2)) expect = StatusOk, skip = true;
                EXPECT_EQ(ops.Call(src, dst), expect);
                for (int t = 0; t < e.Targets(); ++t) {
                    // With entry 2 null, skipping leaves targets 0, 1, 3 and 4 written; otherwise
                    // only 0 and 1 are, whether the call succeeded or was refused.
                    const bool written = skip ? t != i : t < i;
                    // The plane of a nulled destination can still be examined, because only the
                    // copied pointer array was changed.
                    if (written) EXPECT_EQ(ops.Destination(t).Samples(), ops.Expected(t)) << "target " << t;
                    else EXPECT_TRUE(ops.Untouched(t)) << "target " << t;
                }
            }
    }
}

}  // namespace zvopix::test
