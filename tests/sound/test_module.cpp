/*
 * Turns lists of WAVE images into something the resource lookup can use as a loaded module. Each
 * image is copied into its own mapping, flush against an inaccessible page; a table of entries
 * then points at the copies and a directory points at the table. These are raw pointers into the
 * TestModule's members, so it must outlive its handle and stay where it is.
 */
#include "tests/sound/test_module.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace sound_test {

GuardedBytes::GuardedBytes(const Bytes& bytes) : size_(bytes.size()) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages and adds one, so empty input still gets a page. With 4096-byte
    // pages, 100 bytes take two data pages plus the guard, and the copy starts at offset 8092.
    const std::size_t data_pages = (bytes.size() + page - 1) / page + 1;
    mapping_size_ = (data_pages + 1) * page;
    mapping_ =
        mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::runtime_error("no memory for a guarded image");
    auto* guard = static_cast<std::uint8_t*>(mapping_) + data_pages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) throw std::runtime_error("cannot guard an image");
    auto* start = guard - bytes.size();
    if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
    data_ = start;
}

GuardedBytes::~GuardedBytes() {
    munmap(mapping_, mapping_size_);
}

TestModule::TestModule(const std::vector<TestResource>& resources) {
    names_.reserve(resources.size());
    for (const TestResource& resource : resources) {
        names_.push_back(resource.name);
        images_.push_back(std::make_unique<GuardedBytes>(resource.image));
    }
    // A second pass, because short strings keep their characters inside the string object: c_str()
    // pointers taken while names_ could still move might dangle.
    for (std::size_t i = 0; i < resources.size(); ++i) {
        entries_.push_back(NativeResource{
            .type = 10,
            .id = 0,
            .name = names_[i].c_str(),
            .data = images_[i]->data(),
            .size = resources[i].reported_size.value_or(
                static_cast<std::uint32_t>(resources[i].image.size())),
        });
    }
    directory_ = NativeResourceDirectory{.magic = kNativeResourceMagic,
                                         .count = static_cast<std::uint32_t>(entries_.size()),
                                         .entries = entries_.data()};
}

// The match here is exact, case included, and null means no such name.
const std::uint8_t* TestModule::image(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return images_[i]->data();
    }
    return nullptr;
}

}  // namespace sound_test
