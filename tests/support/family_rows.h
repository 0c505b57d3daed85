// A family's rows: the one list of what a family's test and its benchmark walk.
//
// Each row names one kernel or export, the scalar model it must match and the
// shape of its operands. A family keeps its rows in
// tests/support/<stem>_rows.h, built from its kernel tables; its test walks
// every row over the operand layouts of block_operands.h, and its benchmark
// registers the rows marked representative from the same list (see
// bench/support/register_rows.h), so a row tested is a row that can be timed
// and the two never drift apart.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

namespace zvopix::test {

// The operands of a block kernel: the block, and how far past it the source
// footprint reaches (one column and row for a half-sample position).
struct BlockShape {
    int width = 0, height = 0;
    int extraColumns = 0, extraRows = 0;

    int sourceWidth() const { return width + extraColumns; }
    int sourceHeight() const { return height + extraRows; }
};

// One row. `Fn` is the kernel or export as the family calls it, `Ref` the model,
// `Param` what else tells the row apart (a position, a rounding, a slot); the
// name is built from the parameters, "<stem><w>x<h><position>", and is the
// benchmark's name too.
template <class Fn, class Ref, class Param = int, class Shape = BlockShape>
struct FamilyRow {
    std::string name;
    Fn fn = nullptr;
    Ref ref = nullptr;
    Shape shape{};
    Param param{};
    bool representative = false;  // registered by the family's benchmark
};

// "<stem><w>x<h><suffix>", the block names of the families: RowName("Copy", 16,
// 8, "HV1") is "Copy16x8HV1".
inline std::string RowName(std::string_view stem, int width, int height, std::string_view suffix = {}) {
    std::string name(stem);
    name += std::to_string(width);
    name += 'x';
    name += std::to_string(height);
    name += suffix;
    return name;
}

// The rows of `rows` marked representative (what a benchmark registers).
template <class Row>
std::vector<Row> RepresentativeRows(const std::vector<Row>& rows) {
    std::vector<Row> kept;
    for (const Row& r : rows)
        if (r.representative) kept.push_back(r);
    return kept;
}

}  // namespace zvopix::test
