// The watch's own check: a shared object whose one function allocates once
// with malloc and once with new, so the benchmark can show that it counts
// what module code allocates before it reports zeros. The blocks pass
// through a volatile pointer so that the compiler keeps both allocations.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void allocate_twice();

namespace {
void* volatile kept = nullptr;
}

void allocate_twice() {
    kept = std::malloc(16);
    std::free(kept);
    kept = new int(1);
    delete static_cast<int*>(kept);
}
