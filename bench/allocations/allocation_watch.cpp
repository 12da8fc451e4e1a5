/*
 * Replaces the process's allocation functions with ones that count the call and then pass it to
 * glibc. Each takes its own return address, which lies in the code that called it, and count_call
 * looks that address up in the table of watched code ranges. The table is filled by walking the
 * loaded objects, so a module must be loaded before it is watched. Counts only grow, so a reader
 * takes the difference of two readings; frees are not counted.
 */
#include "bench/allocations/allocation_watch.h"

#include <link.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

extern "C" {
// The glibc functions behind the public names; calling malloc from its own replacement would
// recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace bench {
namespace {

// A fixed table: the watch must not allocate while it counts.
constexpr int kMaxRanges = 64;

struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};

CodeRange ranges[kMaxRanges];
int range_count = 0;
AllocationCounts counts;

void count_call(const void* caller) {
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < range_count; ++i) {
        if (address >= ranges[i].begin && address < ranges[i].end) {
            ++counts.in_modules;
            return;
        }
    }
    ++counts.elsewhere;
}

struct Search {
    const char* path;
    bool found;
};

int add_code_ranges(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    char wanted[PATH_MAX];
    char loaded[PATH_MAX];
    // Both paths are resolved first, so a relative path or a symbolic link still matches the
    // loaded object.
    if (info->dlpi_name == nullptr || realpath(info->dlpi_name, loaded) == nullptr ||
        realpath(search->path, wanted) == nullptr || std::string(wanted) != loaded) {
        // Zero lets dl_iterate_phdr go on to the next object; the 1 returned after a match ends
        // the walk.
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum && range_count < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        // Segment addresses are relative to where the object was loaded: base 0x70000 with p_vaddr
        // 0x1000 and size 0x2000 covers 0x71000 up to, but not including, 0x73000.
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        ranges[range_count++] = CodeRange{begin, begin + segment.p_memsz};
    }
    search->found = true;
    return 1;
}

}  // namespace

bool watch_module_code(const std::string& path) {
    Search search{path.c_str(), false};
    dl_iterate_phdr(add_code_ranges, &search);
    return search.found;
}

void forget_watched_modules() {
    // Only the ranges go; the counts run on, and later calls from that code count as elsewhere.
    range_count = 0;
}

AllocationCounts allocation_counts() {
    return counts;
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    bench::count_call(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    bench::count_call(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
    bench::count_call(__builtin_return_address(0));
    return __libc_realloc(block, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    bench::count_call(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    bench::count_call(__builtin_return_address(0));
    *block = __libc_memalign(alignment, size);
    return *block != nullptr ? 0 : ENOMEM;
}

void free(void* block) {
    __libc_free(block);
}

}  // extern "C"

namespace {

// The caller is passed in because this function's own return address would lie in operator new.
// Going straight to glibc keeps one new from being counted a second time as a malloc.
void* allocate(std::size_t size, const void* caller) {
    bench::count_call(caller);
    // A new of zero bytes must still give a non-null pointer, so it asks for one byte.
    if (void* block = __libc_malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}
void operator delete(void* block) noexcept {
    __libc_free(block);
}
void operator delete[](void* block) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    __libc_free(block);
}
