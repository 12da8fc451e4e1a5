// Entry point of the Windows library. The module needs no runtime start-up:
// it accepts every reason it is called with and does nothing else.
#include <cstdint>

extern "C" std::int32_t __stdcall gauge_dll_entry(void* /*instance*/, std::uint32_t /*reason*/,
                                                  void* /*reserved*/) {
    return 1;
}
