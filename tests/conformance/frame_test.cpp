// What every module shares: the exports, the gauge header, and the service
// calls of the seven routines, per module as its rows give them. Every
// deliverable the build made is tested.
#include <cstring>
#include <string>
#include <vector>

#include "host/gauge/panel_services.h"
#include "tests/conformance/conformance.h"
#include "tests/support/deliverables.h"

namespace {

using conformance::calls_of;
using conformance::services_of;
using host::Service;

using gauge_tests::Deliverable;

// Runs the same checks of exports, header and routines on each deliverable the build made. SetUp
// loads the module named by the parameter, and variant() gives the row that says what differs:
// name, size, tokens bound and whether there is a mouse list. Most tests record the service calls
// of one routine with calls_of and compare their order first, then their arguments. Routines that
// need an earlier one get it run outside the recording, so its calls are not counted.
class FrameTest : public testing::TestWithParam<Deliverable> {
  protected:
    void SetUp() override {
        gauge_ = conformance::open_gauge(GetParam().name);
        ASSERT_NE(gauge_, nullptr);
    }

    // What the deliverable's rows say of its frame.
    const gauge_rows::FrameRow& variant() const { return GetParam().rows().frame; }

    GAUGEHDR& header() { return gauge_->header(); }
    // Dereferences the element list, so it needs a loaded gauge and a list that is not null.
    ELEMENT_HEADER* face() { return *header().element_list; }
    const MOUSERECT* mouse_list() { return gauge_->mouse_list(); }

    // The tokens bound by the initialize_var calls among `calls`, in order.
    static std::vector<std::uint32_t> bound_tokens(const std::vector<host::ServiceCall>& calls) {
        std::vector<std::uint32_t> tokens;
        for (const host::ServiceCall& call : calls) {
            // Only for this service is subject known to be a MODULE_VAR, so the test has to come
            // before the cast.
            if (call.service == Service::initialize_var) {
                tokens.push_back(static_cast<const MODULE_VAR*>(call.subject)->token);
            }
        }
        return tokens;
    }

    std::unique_ptr<host::Gauge> gauge_;
};

TEST_P(FrameTest, ExportsAndHeader) {
    // The local reference hides the member function of the same name even within its own
    // initializer, so the call needs this->.
    const gauge_rows::FrameRow& variant = this->variant();
    const LINKAGE& linkage = gauge_->module().linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_NE(linkage.module_init, nullptr);
    EXPECT_EQ(linkage.module_init, linkage.module_deinit) << "one empty routine fills both slots";
    EXPECT_EQ(linkage.reserved[0], 0u);
    EXPECT_EQ(linkage.reserved[1], 0u);
    EXPECT_EQ(linkage.reserved[2], 0u);
    // Compares addresses, so header() has to be the module's own record and not a copy. The null
    // in the next slot ends the list after one gauge.
    EXPECT_EQ(linkage.gauge_headers[0], &header());
    EXPECT_EQ(linkage.gauge_headers[1], nullptr);

    EXPECT_EQ(header().version, 610u);
    EXPECT_STREQ(header().gauge_name, variant.gauge_name);
    EXPECT_EQ(header().default_size_mm, variant.default_size_mm);
    EXPECT_EQ(header().reserved, 0u);
    ASSERT_NE(header().element_list, nullptr);
    ASSERT_NE(face(), nullptr);
    EXPECT_EQ(face()->kind, ELEMENT_STATIC_IMAGE_KIND) << "the head element is the face";
    EXPECT_EQ(face()->image_flags, IMAGE_USE_TRANSPARENCY);
    EXPECT_EQ(reinterpret_cast<ELEMENT_STATIC_IMAGE*>(face())->image, nullptr)
        << "the image field is the host's, null until install";
    // Casting each routine to const void* lets one array and one loop cover them all, whatever
    // their signatures.
    const void* routines[] = {
        reinterpret_cast<const void*>(header().query_routine),
        reinterpret_cast<const void*>(header().install_routine),
        reinterpret_cast<const void*>(header().initialize_routine),
        reinterpret_cast<const void*>(header().update_routine),
        reinterpret_cast<const void*>(header().generate_routine),
        reinterpret_cast<const void*>(header().draw_routine),
        reinterpret_cast<const void*>(header().kill_routine),
    };
    for (const void* routine : routines) EXPECT_NE(routine, nullptr);
}

TEST_P(FrameTest, ImportTableHoldsTheServicesBeforeAnyRoutine) {
    // Read the export back from the module as the system loaded it.
    const IMPORT_TABLE* table = conformance::loaded_import_table(gauge_->module().path());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->services.id, 0x0Fu);
    EXPECT_EQ(table->services.pointer, &host::panel_services());
    EXPECT_EQ(table->end.id, 0u);
    EXPECT_EQ(table->end.pointer, nullptr);
}

TEST_P(FrameTest, QueryNeedsNothingBeforeIt) {
    const auto calls = calls_of([&] { gauge_->query(); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].service, Service::element_list_query);
    EXPECT_EQ(calls[0].subject, face());
}

TEST_P(FrameTest, InstallCallsInOrder) {
    const gauge_rows::FrameRow& variant = this->variant();
    const auto calls = calls_of([&] { gauge_->install(); });

    // The expected list is built from the row: the element list first, then one initialize_var for
    // each token, then the mouse list's two calls. Two tokens and a mouse list make 1 + 2 + 2 = 5
    // calls.
    std::vector<Service> expected{Service::element_list_install};
    for (std::size_t i = 0; i < variant.bound_at_install.size(); ++i) {
        expected.push_back(Service::initialize_var);
    }
    if (variant.mouse_list) {
        expected.push_back(Service::mouse_list_install);
        expected.push_back(Service::mouse_list_register);
    }
    // This has to be an ASSERT, since the indexing below relies on the number and order of calls.
    // The service list shows only how many variables were bound; the next check shows which ones,
    // in order.
    ASSERT_EQ(services_of(calls), expected);
    EXPECT_EQ(bound_tokens(calls), variant.bound_at_install);

    EXPECT_EQ(calls[0].subject, face());
    EXPECT_EQ(calls[0].second, gauge_->module().resources());
    if (variant.mouse_list) {
        // With a mouse list the last two calls are its install and its registration, however many
        // variables were bound before them.
        const host::ServiceCall& install = calls[calls.size() - 2];
        const host::ServiceCall& enrol = calls.back();
        ASSERT_NE(mouse_list(), nullptr);
        EXPECT_EQ(install.subject, mouse_list());
        EXPECT_EQ(install.second, &header());
        const auto* image =
            static_cast<const char*>(reinterpret_cast<ELEMENT_STATIC_IMAGE*>(face())->image);
        ASSERT_NE(image, nullptr) << "element_list_install set the face's image field";
        // Compares pointers, not sizes: the gauge must pass an address inside the image record
        // itself, 4 bytes past its start, rather than a copy of the two words.
        EXPECT_EQ(install.face_size, image + sizeof(std::uint32_t))
            << "the face size is the image record's second and third words";
        EXPECT_EQ(enrol.subject, mouse_list());
        EXPECT_EQ(enrol.second, &header());
    }
}

TEST_P(FrameTest, InitializeCallsInOrder) {
    const gauge_rows::FrameRow& variant = this->variant();
    // Install runs outside the recording, so variables bound there cannot be mistaken for those
    // that initialize binds.
    gauge_->install();
    const auto calls = calls_of([&] { gauge_->initialize(); });
    std::vector<Service> expected{Service::element_list_initialize};
    for (std::size_t i = 0; i < variant.bound_at_initialize.size(); ++i) {
        expected.push_back(Service::initialize_var);
    }
    ASSERT_EQ(services_of(calls), expected);
    EXPECT_EQ(calls[0].subject, face());
    EXPECT_EQ(bound_tokens(calls), variant.bound_at_initialize);
}

TEST_P(FrameTest, UpdateAndDrawForwardToTheirService) {
    gauge_->install();
    gauge_->initialize();
    const auto update = calls_of([&] { gauge_->update(); });
    // An empty log would make update[0] invalid, so this check has to stop the test.
    ASSERT_FALSE(update.empty());
    EXPECT_EQ(update[0].service, Service::element_list_update);
    EXPECT_EQ(update[0].subject, face());
    for (const host::ServiceCall& call : update) {
        // Value callbacks may refresh standalone variables, and nothing else.
        if (&call != &update[0]) {
            EXPECT_EQ(call.service, Service::lookup_var);
        }
    }

    // The canvas takes its size from the face, so it is made after install, which sets the face's
    // image field.
    host::Canvas canvas(gauge_->face_size().width, gauge_->face_size().height);
    const auto draw = calls_of([&] { gauge_->draw(canvas); });
    ASSERT_FALSE(draw.empty());
    EXPECT_EQ(draw[0].service, Service::element_list_plot);
    EXPECT_EQ(draw[0].subject, face());
}

TEST_P(FrameTest, GeneratePassesAnyPhaseUnchanged) {
    gauge_->install();
    // The values include both sides of the signed limit and the largest 32-bit number, so a phase
    // that is clamped, masked or narrowed on the way shows up as a difference.
    for (const std::uint32_t phase : {0u, 1u, 2u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        const auto calls = calls_of([&] { gauge_->generate(phase); });
        ASSERT_EQ(calls.size(), 1u) << "phase " << phase;
        EXPECT_EQ(calls[0].service, Service::element_list_generate);
        EXPECT_EQ(calls[0].subject, face());
        EXPECT_EQ(calls[0].phase, phase);
    }
}

TEST_P(FrameTest, KillUndoesInstallInReverse) {
    const gauge_rows::FrameRow& variant = this->variant();
    gauge_->install();
    gauge_->initialize();
    // The list's address is taken before kill, so the unregister call is compared with what was
    // there while the gauge was running.
    const MOUSERECT* list = mouse_list();
    const auto calls = calls_of([&] { gauge_->kill(); });
    // The mouse list goes before the elements, the reverse of install. Bound variables have no
    // undoing call, so kill makes two calls with a mouse list and one without.
    std::vector<Service> expected;
    if (variant.mouse_list) expected.push_back(Service::mouse_list_unregister);
    expected.push_back(Service::element_list_kill);
    ASSERT_EQ(services_of(calls), expected);
    if (variant.mouse_list) {
        EXPECT_EQ(calls[0].subject, list);
        EXPECT_EQ(calls[0].second, &header());
    }
    EXPECT_EQ(calls.back().subject, face());
}

TEST_P(FrameTest, ModuleInitAndDeinitDoNothing) {
    LINKAGE& linkage = gauge_->module().linkage();
    // Copies taken before the calls. The byte comparison covers the two records themselves,
    // including the pointers in them, but not what those pointers lead to.
    LINKAGE linkage_before = linkage;
    GAUGEHDR header_before = header();
    // Init is called again after deinit, so an effect that shows only on a second round would also
    // be seen.
    const auto calls = calls_of([&] {
        linkage.module_init();
        linkage.module_deinit();
        linkage.module_init();
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(std::memcmp(&linkage, &linkage_before, sizeof(LINKAGE)), 0);
    EXPECT_EQ(std::memcmp(&header(), &header_before, sizeof(GAUGEHDR)), 0);
}

// The range is formed from two calls to built_deliverables(), so both must return the same
// container for the iterators to belong together.
INSTANTIATE_TEST_SUITE_P(EveryModule, FrameTest,
                         testing::ValuesIn(gauge_tests::built_deliverables().begin(),
                                           gauge_tests::built_deliverables().end()),
                         [](const testing::TestParamInfo<Deliverable>& info) {
                             // The deliverable's name becomes part of the test's name, so it must
                             // be unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
