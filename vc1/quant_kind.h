// The two choices every VC-1 quantiser is built over, shared by the forward
// and inverse families.
#pragma once

namespace zvopix::vc1 {

enum class QuantKind { Uniform, Nonuniform };
enum class BlockKind { Intra, Inter };

}  // namespace zvopix::vc1
