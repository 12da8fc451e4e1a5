// The footprint of every Windows module: what the host's loader and the
// system see of it before any of its code runs. Each module is a PE32 i386
// DLL exporting exactly Linkage and ImportTable, importing exactly the
// functions its code calls (none for the fourteen silent modules; DSOUND,
// KERNEL32 and USER32 for the two sound modules), with file and product
// version 1.0.0.0, and at most 4 KiB (silent) or 8 KiB (sound) of code and
// data besides its resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tests/footprint/pe_image.h"
#include "tests/support/deliverables.h"

namespace footprint {
namespace {

constexpr std::uint32_t kKiB = 1024;
constexpr std::uint32_t kSilentModuleLimit = 4 * kKiB;
constexpr std::uint32_t kSoundModuleLimit = 8 * kKiB;

using Imports = std::map<std::string, std::set<std::string>>;

// What the sound library calls: DirectSound's one export, resource lookup and
// the local heap, and the active window for the cooperative level.
const Imports kSoundImports = {
    {"DSOUND.DLL", {"DirectSoundCreate"}},
    {"KERNEL32.DLL",
     {"FindResourceA", "LoadResource", "LockResource", "SizeofResource", "LocalAlloc",
      "LocalFree"}},
    {"USER32.DLL", {"GetActiveWindow"}},
};

struct Needs {
    Imports imports;
    std::uint32_t size_limit;
};

Needs needs_of(const std::string& deliverable) {
    const gauge_tests::Deliverable* found = gauge_tests::find_deliverable(deliverable);
    if (found != nullptr && found->plays_sound) return {kSoundImports, kSoundModuleLimit};
    return {{}, kSilentModuleLimit};
}

std::vector<std::string> deliverables() {
    std::vector<std::string> names;
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        names.push_back(deliverable.name);
    }
    return names;
}

std::string module_file(const std::string& deliverable) {
    return gauge_tests::windows_module_path(deliverable);
}

// DLL names compare without regard to case, as the loader compares them.
Imports with_upper_case_dlls(const Imports& imports) {
    Imports upper;
    for (const auto& [dll, functions] : imports) {
        std::string name = dll;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        upper[name].insert(functions.begin(), functions.end());
    }
    return upper;
}

std::string describe(const Imports& imports) {
    std::string text;
    for (const auto& [dll, functions] : imports) {
        text += dll + ":";
        for (const std::string& function : functions) text += " " + function;
        text += "; ";
    }
    return text.empty() ? "nothing" : text;
}

class ModuleFootprint : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        const auto file = read_file(module_file(GetParam()));
        ASSERT_TRUE(file.has_value())
            << module_file(GetParam()) << " is missing: build the Windows modules first (make)";
        std::string error;
        image_ = read_pe_image(*file, &error);
        ASSERT_TRUE(image_.has_value()) << module_file(GetParam()) << ": " << error;
    }

    std::optional<PeImage> image_;
};

TEST_P(ModuleFootprint, IsA32BitWindowsDll) {
    EXPECT_EQ(image_->machine, kMachineI386);
    EXPECT_EQ(image_->optional_magic, kOptionalMagicPe32);
    EXPECT_NE(image_->characteristics & kFileIsDll, 0) << "not marked as a DLL";
}

TEST_P(ModuleFootprint, ExportsExactlyLinkageAndImportTable) {
    EXPECT_EQ(image_->exports, (std::set<std::string>{"ImportTable", "Linkage"}));
    EXPECT_EQ(image_->exported_functions, 2u);
}

TEST_P(ModuleFootprint, ImportsExactlyWhatItsCodeCalls) {
    const Imports expected = needs_of(GetParam()).imports;
    const Imports imported = with_upper_case_dlls(image_->imports);
    EXPECT_EQ(imported, expected) << "imports " << describe(imported) << "; expected "
                                  << describe(expected);
}

TEST_P(ModuleFootprint, CarriesVersionOneZeroZeroZero) {
    ASSERT_TRUE(image_->version.has_value()) << "no version resource";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image_->version->file[i], i == 0 ? 1 : 0) << "file version part " << i;
        EXPECT_EQ(image_->version->product[i], i == 0 ? 1 : 0) << "product version part " << i;
    }
}

TEST_P(ModuleFootprint, CodeAndDataBesidesResourcesStayWithinItsLimit) {
    const std::uint32_t bytes = image_->code_and_data_bytes();
    const std::uint32_t limit = needs_of(GetParam()).size_limit;
    std::printf("footprint: %-18s %5u bytes of code and data besides %7u of resources (limit %u)\n",
                GetParam().c_str(), bytes, image_->resource_size, limit);
    RecordProperty("code_and_data_bytes", static_cast<int>(bytes));
    EXPECT_LE(bytes, limit);
    EXPECT_GT(bytes, 0u) << "no sections read";
}

INSTANTIATE_TEST_SUITE_P(EveryModule, ModuleFootprint, ::testing::ValuesIn(deliverables()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The reader itself: a module cut anywhere before the end of its export and
// import tables is refused with a reason; whole, it is read. (The import
// section's last byte may be the pad that keeps a name's entry even.)
TEST(PeReader, RefusesAModuleCutBeforeTheEndOfItsTables) {
    const auto file = read_file(module_file("cabin_sound"));
    ASSERT_TRUE(file.has_value()) << "build the Windows modules first (make)";
    std::string error;
    const auto whole = read_pe_image(*file, &error);
    ASSERT_TRUE(whole.has_value()) << error;
    constexpr std::size_t kNamePad = 1;
    const std::size_t needed =
        std::max(whole->file_end_of(whole->export_rva), whole->file_end_of(whole->import_rva)) -
        kNamePad;
    ASSERT_GT(needed, 0u);
    ASSERT_LE(needed, file->size());
    for (std::size_t length = 0; length < needed; ++length) {
        const std::vector<std::uint8_t> cut(file->begin(), file->begin() + length);
        error.clear();
        EXPECT_FALSE(read_pe_image(cut, &error).has_value()) << "cut at " << length;
        EXPECT_FALSE(error.empty()) << "cut at " << length;
    }
}

}  // namespace
}  // namespace footprint
