#include "Engine/Platform/RelocatedStart.h"

// A static position-independent program relocates every pointer of its
// read-only-after-start data (the virtual tables above all: some 100 pages)
// before main. Each page's first write is a fault that copies the page; one
// request that makes the whole range writable at once does the same copies
// without a fault each, which is most of the cost of a short run's start.
// A system that does not know the request refuses it, and the pages then
// fault one by one as before.
#if defined(__x86_64__) && defined(__linux__)

#include <elf.h>
#include <link.h>

// The program's own ELF header, placed by the linker; reached relative to
// the code, so it needs no relocation.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace
{
    constexpr long SYSTEM_CALL_MADVISE = 28;
    constexpr long ADVICE_POPULATE_WRITE = 23;
    constexpr unsigned long PAGE_MASK = 4095;
}

// Runs before the C library's start: nothing relocated, no thread block, so
// no global pointer, no stack protector and no library call.
extern "C" __attribute__((used, visibility("hidden"), no_stack_protector)) void KvarPopulateRelocatedPages()
{
    const char* const base = reinterpret_cast<const char*>(&__ehdr_start);
    const auto* const headers = reinterpret_cast<const ElfW(Phdr)*>(base + __ehdr_start.e_phoff);
    for (int i = 0; i < __ehdr_start.e_phnum; ++i)
    {
        if (headers[i].p_type != PT_GNU_RELRO)
        {
            continue;
        }
        const unsigned long start = reinterpret_cast<unsigned long>(base + headers[i].p_vaddr) & ~PAGE_MASK;
        const unsigned long end =
            (reinterpret_cast<unsigned long>(base + headers[i].p_vaddr + headers[i].p_memsz) + PAGE_MASK) & ~PAGE_MASK;
        long result = SYSTEM_CALL_MADVISE;
        asm volatile("syscall"
                     : "+a"(result)
                     : "D"(start), "S"(end - start), "d"(ADVICE_POPULATE_WRITE)
                     : "rcx", "r11", "memory");
    }
}

// The entry point: the stack and %rdx (the loader's exit function) go to
// _start as the system gave them.
asm(R"(
    .text
    .globl KvarRelocatedStart
    .type KvarRelocatedStart, @function
KvarRelocatedStart:
    mov %rdx, %r12
    mov %rsp, %r13
    and $-16, %rsp
    call KvarPopulateRelocatedPages
    mov %r13, %rsp
    mov %r12, %rdx
    jmp _start
    .size KvarRelocatedStart, . - KvarRelocatedStart
)");

#endif
