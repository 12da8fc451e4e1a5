// How much memory the process holds, as the soak test watches it: natively
// the heap bytes in use (AddressSanitizer's count when it runs, else the C
// library's), on Windows the committed private memory of the address space;
// and, on Windows, the process's open handles and the busy blocks of its
// process heap, where LocalAlloc takes its blocks.
#pragma once

#include <cstdint>
#include <optional>

namespace reliability {

std::uint64_t memory_in_use();
// What memory_in_use() measures, for the report.
const char* memory_measure();
// Open handles of the process, where the system counts them.
std::optional<std::uint32_t> open_handles();
// Busy blocks of the process heap, where the heap can be walked.
std::optional<std::uint64_t> process_heap_blocks();

}  // namespace reliability
