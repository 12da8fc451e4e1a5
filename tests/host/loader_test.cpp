// The loader: one tiny broken module per rule it checks, each refused with
// the sentence naming the file and the fault and left unloaded; a good
// module gets the services pointer before its init routine runs and its
// deinit routine before it is unloaded.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "host/gauge/gauge.h"
#include "host/gauge/panel_services.h"
#include "host/host_error.h"
#include "host/loading/module.h"
#include "host/loading/module_checks.h"
#include "host_test_support.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using host_test::test_module;

bool still_loaded(const std::string& path) {
#if defined(_WIN32)
    return GetModuleHandleA(std::filesystem::path(path).filename().string().c_str()) != nullptr;
#else
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
#endif
}

std::string refusal(const std::string& path) {
    try {
        host::Module::load(path, host::panel_services());
    } catch (const host::Error& error) {
        return error.what();
    }
    return "(loaded)";
}

struct BrokenCase {
    const char* check;  // the named check the module fails
    const char* module;
    const char* reason;
    friend std::ostream& operator<<(std::ostream& out, const BrokenCase& c) {
        return out << c.module;
    }
};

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
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(refusal(path), path + ": " + GetParam().reason);
    EXPECT_FALSE(still_loaded(path));
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenModule, ::testing::ValuesIn(kBrokenModules),
                         [](const auto& info) { return std::string(info.param.module); });

// Every check the loader makes has a broken module that fails it, and every
// broken module names a check the loader makes.
TEST(BrokenModules, FailEveryNamedCheck) {
    std::set<std::string> named;
    for (const host::ModuleCheck& check : host::module_checks()) {
        named.insert(check.name);
        bool probed = false;
        for (const BrokenCase& broken : kBrokenModules)
            probed = probed || check.name == std::string(broken.check);
        EXPECT_TRUE(probed) << "no broken module fails the check \"" << check.name << "\"";
    }
    for (const BrokenCase& broken : kBrokenModules) {
        EXPECT_TRUE(named.count(broken.check))
            << broken.module << " names no check the loader makes";
    }
}

TEST(Loader, RefusesAMissingFileAndAFileThatIsNoLibrary) {
    const std::string missing = test_module("no_such_module");
    EXPECT_EQ(refusal(missing), missing + ": file not found");

    const std::string text = test_module("not_a_library");
    std::ofstream(text) << "a panel is not a library\n";
    const std::string message = refusal(text);
    EXPECT_EQ(message.rfind(text + ": not a loadable module: ", 0), 0u) << message;
    std::filesystem::remove(text);
}

TEST(Loader, StoresTheServicesBeforeInitAndCallsDeinitBeforeUnloading) {
    const std::string path = test_module("probe_none");
    std::int32_t deinit_calls = 0;
    {
        auto module = host::Module::load(path, host::panel_services());
        auto* imports = static_cast<IMPORT_TABLE*>(module->symbol("ImportTable"));
        ASSERT_NE(imports, nullptr);
        EXPECT_EQ(imports->services.pointer, &host::panel_services());
        EXPECT_EQ(*static_cast<std::int32_t*>(module->symbol("probe_init_calls")), 1);
        EXPECT_EQ(*static_cast<std::int32_t*>(module->symbol("probe_init_saw_services")), 1);
        *static_cast<std::int32_t**>(module->symbol("probe_deinit_counter")) = &deinit_calls;
        EXPECT_EQ(deinit_calls, 0);
        EXPECT_TRUE(still_loaded(path));
    }
    EXPECT_EQ(deinit_calls, 1);
    EXPECT_FALSE(still_loaded(path));
}

TEST(Loader, FindsAGaugeByItsNameOnly) {
    const std::string path = test_module("probe_none");
    EXPECT_EQ(host::Gauge::open(path, "Probe_Gauge")->name(), "Probe_Gauge");
    try {
        host::Gauge::open(path, "Tachometer_Gauge");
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
    auto first = host::Gauge::open(path);
    try {
        host::Gauge::open(path);
        ADD_FAILURE() << "the same gauge was opened twice";
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  path + ": gauge \"Fixture_Elements_Gauge\" is already in use");
    }
    first.reset();
    EXPECT_NO_THROW(host::Gauge::open(path));
}

}  // namespace
