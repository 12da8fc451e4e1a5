// A module's resources for tests: WAVE images under names, in a native
// resource directory whose address is the module handle. Each image ends
// right before an unmapped page, so reading one byte past it crashes the test.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_resources.h"
#include "platform/win32.h"
#include "tests/sound/wave_image.h"

namespace sound_test {

// Bytes placed so that the byte after the last is not readable.
class GuardedBytes {
  public:
    explicit GuardedBytes(const Bytes& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    void* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

struct TestResource {
    std::string name;  // stored as given; lookups ignore case
    Bytes image;
    std::optional<std::uint32_t>
        reported_size;  // what SizeofResource says, if not the image's size
};

class TestModule {
  public:
    explicit TestModule(const std::vector<TestResource>& resources);

    HMODULE handle() { return &directory_; }
    const std::uint8_t* image(const std::string& name) const;

  private:
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<GuardedBytes>> images_;
    std::vector<NativeResource> entries_;
    NativeResourceDirectory directory_{};
};

}  // namespace sound_test
