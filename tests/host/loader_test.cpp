// The loader: one tiny broken module per rule it checks, each refused with
// the sentence naming the file and the fault and left unloaded; a good
// module gets the services pointer before its init routine runs and its
// deinit routine before it is unloaded; a module file cut short or damaged
// is refused before the system loads it.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/gauge/gauge.h"
#include "host/gauge/panel_services.h"
#include "host/host_error.h"
#include "host/loading/module.h"
#include "host/loading/module_checks.h"
#include "tests/host/host_test_support.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#endif

namespace {

using host_test::test_module;

// Asks the system whether the module is resident without loading it, so the question itself cannot
// make the answer true.
bool still_loaded(const std::string& path) {
#if defined(_WIN32)
    // Looks the module up by file name alone, without its directory, and takes no reference, so
    // nothing has to be released.
    return GetModuleHandleA(std::filesystem::path(path).filename().string().c_str()) != nullptr;
#else
    // With RTLD_NOLOAD, dlopen gives a handle only if the library is already resident, but that
    // handle counts as a new reference. Without the dlclose below, the check itself would keep the
    // module loaded and later checks would fail.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
#endif
}

// Turns the outcome of a load into text that a test can compare. The result of a successful load
// is dropped at once, and "(loaded)" then differs from every expected sentence. Only host::Error
// is caught; another exception type leaves the function and fails the test.
std::string refusal(const std::string& path) {
    try {
        host::Module::load(path, host::panel_services());
    } catch (const host::Error& error) {
        return error.what();
    }
    return "(loaded)";
}

// The module string serves both as the file to load and as the test's name suffix, so it must be
// unique in the table and hold only letters, digits and underscores.
struct BrokenCase {
    const char* check;  // the named check the module fails
    const char* module;
    const char* reason;
    // GoogleTest prints a failing parameter through this operator; without it the report would
    // show the struct's raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const BrokenCase& c) {
        return out << c.module;
    }
};

// Reasons are compared whole, so a change to a loader sentence must be repeated here. Two rows may
// share a check, as the empty and the two-entry header lists do. The resource row exists only off
// Windows, where the probe module exports GaugeResources.
const BrokenCase kBrokenModules[] = {
    {.check = "exports Linkage",
     .module = "probe_no_linkage",
     .reason = "not a gauge module: no Linkage export"},
    {.check = "exports ImportTable",
     .module = "probe_no_import_table",
     .reason = "not a gauge module: no ImportTable export"},
#if !defined(_WIN32)
    {.check = "exports its resource directory",
     .module = "probe_no_resources",
     .reason = "not a gauge module: no GaugeResources export"},
#endif
    {.check = "module id",
     .module = "probe_module_id",
     .reason = "module id is 0x12, expected 0x13"},
    {.check = "services entry",
     .module = "probe_services_id",
     .reason = "ImportTable's first entry has id 0xE, expected the services entry 0xF"},
    {.check = "one gauge header",
     .module = "probe_empty_header_list",
     .reason = "the gauge header list is empty"},
    {.check = "one gauge header",
     .module = "probe_two_headers",
     .reason = "the gauge header list holds more than one gauge header"},
    {.check = "gauge header version",
     .module = "probe_version",
     .reason = "gauge header version is 600, expected 610"},
    {.check = "gauge name",
     .module = "probe_no_gauge_name",
     .reason = "the gauge header has no gauge name"},
    {.check = "seven routines",
     .module = "probe_no_install_routine",
     .reason = "the gauge header has no install routine"},
    {.check = "element list",
     .module = "probe_no_face",
     .reason = "the gauge header's element list names no face"},
};

class BrokenModule : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenModule, IsRefusedByNameAndUnloaded) {
    const std::string path = test_module(GetParam().module);
    // Checked first because a module that was never built would also be refused, but as a missing
    // file, which would hide the real cause.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(refusal(path), path + ": " + GetParam().reason);
    // A refusal found after the system has loaded the library must also release it again.
    EXPECT_FALSE(still_loaded(path));
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenModule, ::testing::ValuesIn(kBrokenModules),
                         [](const auto& info) { return std::string(info.param.module); });

// Every check the loader makes has a broken module that fails it, and every
// broken module names a check the loader makes.
TEST(BrokenModules, FailEveryNamedCheck) {
    // Filled by the first loop and read by the second, so the loops must stay in this order.
    std::set<std::string> named;
    for (const host::ModuleCheck& check : host::module_checks()) {
        named.insert(check.name);
        bool probed = false;
        for (const BrokenCase& broken : kBrokenModules)
            probed = probed || check.name == std::string(broken.check);
        // EXPECT rather than ASSERT lets one run report every check that lacks a broken module.
        EXPECT_TRUE(probed) << "no broken module fails the check \"" << check.name << "\"";
    }
    for (const BrokenCase& broken : kBrokenModules) {
        // The opposite direction catches a misspelt or outdated check name in the table, which the
        // first loop would report only if no other row covered that check.
        EXPECT_TRUE(named.count(broken.check))
            << broken.module << " names no check the loader makes";
    }
}

// Covers two failures that come before any export can be looked up: no file at all, and a file
// whose content is plain text.
TEST(Loader, RefusesAMissingFileAndAFileThatIsNoLibrary) {
    const std::string missing = test_module("no_such_module");
    EXPECT_EQ(refusal(missing), missing + ": file not found");

    const std::string text = test_module("not_a_library");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the load below.
    std::ofstream(text) << "a panel is not a library\n";
    const std::string message = refusal(text);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the sentence is left open.
    EXPECT_EQ(message.rfind(text + ": not a loadable module: ", 0), 0u) << message;
    std::filesystem::remove(text);
}

// A copy of a good module, cut to `size` bytes (or damaged by `damage`).
std::string cut_copy(const std::string& name, std::size_t size,
                     void (*damage)(std::string&) = nullptr) {
    // Binary mode keeps Windows from translating line endings, which would alter the copied bytes.
    std::ifstream in(test_module("fixture_elements"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The minimum keeps resize from padding the copy with zero bytes: a size past the end gives
    // the whole file.
    bytes.resize(std::min(size, bytes.size()));
    // Damage is applied after the cut, so a function that writes at a fixed offset needs a size
    // that still includes that offset.
    if (damage != nullptr) damage(bytes);
    // A second call with the same name overwrites the first copy, and the caller removes the file.
    const std::string path = ::testing::TempDir() + name + HOST_TEST_MODULE_SUFFIX;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A module file cut short is refused before the system loads it (the
// system's loader would map its segments past the file's end and fault),
// in one sentence, and nothing of it stays loaded.
TEST(Loader, RefusesAModuleFileCutShort) {
    // The sizes step from an empty file through part of the magic number to 64 bytes, which is
    // exactly a 64-bit ELF header with nothing after it. The fixture must stay larger than 4096
    // bytes, or the last copy would be complete.
    for (const std::size_t size : {0, 2, 64, 1024, 4096}) {
        const std::string path = cut_copy("cut_module", size);
        const std::string message = refusal(path);
        // Only the common start is compared, because the reason that follows depends on where the
        // cut falls.
        EXPECT_EQ(message.rfind(path + ": not a loadable module: ", 0), 0u)
            << size << " bytes: " << message;
        EXPECT_FALSE(still_loaded(path));
        std::filesystem::remove(path);
    }
}

#if !defined(_WIN32)
// The checks natively, each with its sentence: the ELF header, the program
// headers and every segment the loader maps lie inside the file.
struct ElfLayout {
    // ElfW picks the 32-bit or 64-bit structure to match the build, so the layout read here is
    // that of a native module.
    ElfW(Ehdr) header;
    // Kept in file order, since the loader's sentence names a segment by its index.
    std::vector<ElfW(Phdr)> segments;
    std::uint64_t loaded_end = 0;  // where the last segment mapped from the file ends
};

// Passed to cut_copy as the size when only the damage should differ from the good module.
std::size_t module_file_size() {
    return static_cast<std::size_t>(std::filesystem::file_size(test_module("fixture_elements")));
}

// Reads the header, then follows e_phoff to the e_phnum program headers. It takes those fields at
// their word, so the path must name a complete native ELF file.
ElfLayout layout_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    ElfLayout layout = {};
    in.read(reinterpret_cast<char*>(&layout.header), sizeof(layout.header));
    // The vector needs its full size before the read below writes into its storage.
    layout.segments.resize(layout.header.e_phnum);
    in.seekg(static_cast<std::streamoff>(layout.header.e_phoff));
    in.read(reinterpret_cast<char*>(layout.segments.data()),
            static_cast<std::streamsize>(layout.segments.size() * sizeof(ElfW(Phdr))));
    for (const ElfW(Phdr) & segment : layout.segments) {
        if (segment.p_type == PT_LOAD) {
            // Uses p_filesz, not p_memsz, because the zero-filled tail of a segment takes no bytes
            // in the file. A segment at offset 8192 with 768 file bytes ends at 8960.
            layout.loaded_end =
                std::max<std::uint64_t>(layout.loaded_end, segment.p_offset + segment.p_filesz);
        }
    }
    return layout;
}

// The expected numbers are computed from the built fixture, as its layout changes with compiler
// and linker.
TEST(Loader, NamesWhatIsWrongWithAModuleFile) {
    const ElfLayout layout = layout_of(test_module("fixture_elements"));
    // With 64-bit structures, 9 program headers starting at byte 64 end at 64 + 9 * 56 = 568.
    const std::uint64_t headers_end =
        layout.header.e_phoff + std::uint64_t{layout.header.e_phnum} * sizeof(ElfW(Phdr));
    // Finds the segment the sentence will name: the one whose file bytes end at loaded_end, the
    // later one on a tie. Cutting a single byte from there leaves it incomplete.
    std::size_t last_load = 0;
    for (std::size_t i = 0; i < layout.segments.size(); ++i) {
        if (layout.segments[i].p_type == PT_LOAD &&
            layout.segments[i].p_offset + layout.segments[i].p_filesz == layout.loaded_end) {
            last_load = i;
        }
    }
    // The size is part of the name because all the copies exist together before the first one is
    // loaded.
    const auto cut = [](std::size_t size) { return cut_copy("cut_" + std::to_string(size), size); };
    // Each row gets past the checks before its own: 10 bytes keep the ELF magic but not the
    // header, and a bare header lacks the program headers. The last two rows keep the full length
    // and change only the machine number or the first two bytes. The copy's name "windows"
    // reappears in its expected sentence.
    const struct {
        std::string path;
        std::string reason;
    } refused[] = {
        {cut(0), "not a loadable module: not an ELF shared object"},
        {cut(10), "not a loadable module: cut short: 10 bytes, less than its ELF header"},
        {cut(sizeof(ElfW(Ehdr))),
         "not a loadable module: cut short: its program headers end at "
         "byte " +
             std::to_string(headers_end) + ", the file has " + std::to_string(sizeof(ElfW(Ehdr))) +
             " bytes"},
        {cut(layout.loaded_end - 1), "not a loadable module: cut short or damaged: segment " +
                                         std::to_string(last_load) + " reaches byte " +
                                         std::to_string(layout.loaded_end) + ", the file has " +
                                         std::to_string(layout.loaded_end - 1) + " bytes"},
        {cut_copy("machine", module_file_size(),
                  [](std::string& bytes) { bytes[offsetof(ElfW(Ehdr), e_machine)] = 40; }),
         "not a loadable module: an ELF file for another processor (machine 40)"},
        {cut_copy("windows", module_file_size(),
                  [](std::string& bytes) { bytes.replace(0, 2, "MZ"); }),
         "not a loadable module: a Windows module; this host loads the native build of it "
         "(windows.so)"},
    };
    for (const auto& row : refused) {
        EXPECT_EQ(refusal(row.path), row.path + ": " + row.reason);
        std::filesystem::remove(row.path);
    }
    // What lies after the last mapped segment (the section headers, the
    // debugging sections) the loader does not map: a file cut there loads.
    const std::string whole_segments = cut(layout.loaded_end);
    // The loaded module is a temporary, so it is gone again before the file is removed.
    EXPECT_NO_THROW(host::Module::load(whole_segments, host::panel_services()));
    std::filesystem::remove(whole_segments);
}
#endif

TEST(Loader, StoresTheServicesBeforeInitAndCallsDeinitBeforeUnloading) {
    const std::string path = test_module("probe_none");
    // Declared outside the block because the module writes to it while being torn down, after the
    // block's own variables are out of reach.
    std::int32_t deinit_calls = 0;
    {
        auto module = host::Module::load(path, host::panel_services());
        auto* imports = static_cast<IMPORT_TABLE*>(module->symbol("ImportTable"));
        ASSERT_NE(imports, nullptr);
        // Shows only that the pointer is stored by now; that it was there before init ran is shown
        // by probe_init_saw_services below.
        EXPECT_EQ(imports->services.pointer, &host::panel_services());
        EXPECT_EQ(*static_cast<std::int32_t*>(module->symbol("probe_init_calls")), 1);
        // The init routine sets this to 1 only if it finds the services pointer already filled in,
        // so storing it later would leave 0.
        EXPECT_EQ(*static_cast<std::int32_t*>(module->symbol("probe_init_saw_services")), 1);
        *static_cast<std::int32_t**>(module->symbol("probe_deinit_counter")) = &deinit_calls;
        EXPECT_EQ(deinit_calls, 0);
        // Also proves that still_loaded can answer true for this path, which gives the false after
        // the block its meaning.
        EXPECT_TRUE(still_loaded(path));
    }
    // Exactly one call: 0 would mean an unload without deinit, 2 a repeated one.
    EXPECT_EQ(deinit_calls, 1);
    EXPECT_FALSE(still_loaded(path));
}

TEST(Loader, FindsAGaugeByItsNameOnly) {
    const std::string path = test_module("probe_none");
    // The opened gauge lives until the end of the whole expression, so its name is still valid
    // while it is compared.
    EXPECT_EQ(host::Gauge::open(path, "Probe_Gauge")->name(), "Probe_Gauge");
    try {
        host::Gauge::open(path, "Tachometer_Gauge");
        // Reached only if open returns normally. ADD_FAILURE records the failure without throwing,
        // so the catch below cannot swallow it.
        ADD_FAILURE() << "a gauge of another name was accepted";
    } catch (const host::Error& error) {
        EXPECT_EQ(
            std::string(error.what()),
            path +
                ": no gauge named \"Tachometer_Gauge\" in the module (it holds \"Probe_Gauge\")");
    }
}

TEST(Loader, DrivesOneGaugeFromOneModuleAtATime) {
    const std::string path = test_module("fixture_elements");
    // Holding this pointer is what keeps the gauge in use during the second open.
    auto first = host::Gauge::open(path);
    try {
        host::Gauge::open(path);
        ADD_FAILURE() << "the same gauge was opened twice";
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  path + ": gauge \"Fixture_Elements_Gauge\" is already in use");
    }
    // Destroying the first gauge must give up its claim, or the open below would be refused as
    // well.
    first.reset();
    EXPECT_NO_THROW(host::Gauge::open(path));
}

}  // namespace
