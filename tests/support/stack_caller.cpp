/*
 * Supplies the operands, the call mechanism and the case list of the stack tests. Fill puts a pool
 * into a reproducible state, and CallOnStack hands packed argument words to an i386 assembly
 * routine that makes the call at a chosen stack offset. StackCases holds the list that the
 * registrars append to during static initialisation.
 */
#include "tests/support/stack_caller.h"

#include "tests/support/rng.h"

#if defined(__i386__)
// uint32_t zvopix_test_call_on_stack(fn, words, count, misalign, espAtCall):
// copies the argument words onto a stack whose pointer, at the call, lies
// `misalign` bytes below a 16-byte boundary, calls fn there and returns eax.
__asm__(
    ".text\n"
    ".p2align 4\n"
    ".type zvopix_test_call_on_stack, @function\n"
    "zvopix_test_call_on_stack:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl 12(%ebp), %esi\n"      // words
    "    movl 16(%ebp), %ecx\n"      // count
    "    shll $2, %ecx\n"            // bytes of arguments
    "    movl %esp, %edi\n"
    "    subl %ecx, %edi\n"
    "    subl $64, %edi\n"
    "    andl $-16, %edi\n"
    "    subl 20(%ebp), %edi\n"      // misalign
    "    movl 24(%ebp), %edx\n"
    "    movl %edi, (%edx)\n"        // the stack pointer at the call
    "    xorl %edx, %edx\n"
    "1:  cmpl %ecx, %edx\n"
    "    jae 2f\n"
    "    movl (%esi,%edx), %ebx\n"
    "    movl %ebx, (%edi,%edx)\n"
    "    addl $4, %edx\n"
    "    jmp 1b\n"
    "2:  movl 8(%ebp), %eax\n"
    "    movl %edi, %esp\n"
    "    call *%eax\n"
    "    leal -12(%ebp), %esp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n"
    ".size zvopix_test_call_on_stack, .-zvopix_test_call_on_stack\n");

// C linkage keeps the name equal to the assembly label. With esp 4096, five words and misalign 12,
// the arguments start at 4096 - 20 - 64 = 4012, rounded down to 4000, less 12 = 3988, which is 4
// modulo 16. The routine restores esp from ebp, so fn must preserve ebp.
extern "C" uint32_t zvopix_test_call_on_stack(const void* fn, const uint32_t* words, uint32_t count,
                                              uint32_t misalign, uint32_t* espAtCall);
#endif

namespace zvopix::test {

// One generator feeds the arrays in turn, so changing an array's size or the order of the loops
// changes all values drawn after it.
void StackPool::Fill() {
    Rng rng(kDefaultSeed);
    for (auto& plane : u8)
        for (uint8_t& v : plane) v = rng.Byte();
    for (auto& plane : u16)
        for (uint16_t& v : plane) v = static_cast<uint16_t>(rng.Range(0, 1023));
    for (auto& block : s16)
        for (int16_t& v : block) v = static_cast<int16_t>(rng.Range(-40, 40));
    for (auto& block : s32)
        for (int32_t& v : block) v = static_cast<int32_t>(rng.Range(-40, 40));
    for (uint32_t& w : words) w = static_cast<uint32_t>(rng.Next());
    // Both word cursors start at the same array, so words written through one replace those read
    // through the other. The coefficient cursors likewise share the last block of their arrays.
    wordCursor = words;
    writeCursor = words;
    s16Cursor = s16[3];
    s32Cursor = s32[3];
    bitIndex = 31;
    // Cleared so that entries a case leaves unwritten are the same in every run.
    memset(out, 0, sizeof out);
    memset(bytes, 0, sizeof bytes);
}

uint32_t StackCaller::CallOnStack([[maybe_unused]] const void* fn, [[maybe_unused]] const uint32_t* words,
                                  [[maybe_unused]] uint32_t count, [[maybe_unused]] uint32_t* espAtCall) const {
#if defined(__i386__)
    return zvopix_test_call_on_stack(fn, words, count, static_cast<uint32_t>(misalign_), espAtCall);
#else
    // Not reached from operator(), which calls fn directly on other targets.
    return 0;
#endif
}

std::vector<StackCase>& StackCases() {
    // A local static exists from the first call on, so registrars in other source files can append
    // whatever their initialisation order.
    static std::vector<StackCase> cases;
    return cases;
}

}  // namespace zvopix::test
