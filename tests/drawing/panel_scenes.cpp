/*
 * Turns the first window of a panel file into a scene and lists the steps that fly it. panel_scene
 * opens the gauges and pairs each with its placement. twin_panel_steps reads that scene for names,
 * click areas and home placements, and returns closures that act later on whatever scene they are
 * handed. A Flight notes the values in the shared variable store when it is made, and its ticks
 * write values worked out from those. The scene is therefore built first, then the steps, and the
 * steps run in order, since moves and scales build on the state left before them.
 */
#include "tests/drawing/panel_scenes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "host/drawing/trigonometry.h"
#include "host/host_error.h"
#include "host/panels/panel_config.h"
#include "host/variables/variable_store.h"
#include "tests/support/deliverables.h"

namespace frame_tests {
namespace {

// Each wandering variable moves this share of its value either way, about a
// tenth of a percent from one tick to the next.
constexpr double kWander = 0.003;
// A full swing takes 2 pi / 0.37, about 17 ticks. The steepest change is 0.003 * 0.37, about
// 0.0011 of the value a tick.
constexpr double kWanderPerTick = 0.37;  // radians of the wander's phase a tick
// The tanks drain by this share of full every tick.
constexpr double kDrainPerTick = 2e-5;
// At 2e-5 of this a tick, a tank loses about 168 units each tick, whatever level it started from.
constexpr double kFullTank = 8388608.0;  // 2^23
// 3 degrees a second at 18 updates a second.
constexpr double kTurnDegreesPerTick = 3.0 / 18.0;
// The heading is kept in radians and the bearings in degrees, so only the heading is multiplied by
// this.
constexpr double kDegree = std::numbers::pi / 180.0;

// Each engine's speed (tachometer and rpm), manifold pressure, oil pressure,
// oil temperature and cylinder heads; the second engine's are the first's + 35.
constexpr std::uint32_t kEngineTokens[] = {135, 136, 152, 148, 147, 146};
constexpr std::uint32_t kSecondEngine = 35;
constexpr std::uint32_t kTankTokens[] = {289, 291, 293, 297, 299};
constexpr std::uint32_t kHeadingToken = 81;
constexpr std::uint32_t kBearingTokens[] = {39, 59, 86};

// The gauge of that name, or the panel's count when there is none.
std::size_t gauge_named(const Scene& scene, const std::string& name) {
    for (std::size_t i = 0; i < scene.gauges.size(); ++i) {
        if (scene.gauges[i]->name() == name) return i;
    }
    // The count means not found, so a caller must compare against it before indexing.
    return scene.gauges.size();
}

}  // namespace

std::string twin_panel_config() {
    return TWIN_PANEL_CONFIG;
}

std::string module_folder() {
    return std::filesystem::path(gauge_tests::module_path("tachometer")).parent_path().string();
}

Scene panel_scene(const std::string& config_path) {
    const host::PanelConfig config = host::read_panel_config(config_path);
    // front() on an empty list is undefined, so a file without a window is refused here.
    if (config.windows.empty()) throw host::Error(config_path + ": no panel window");
    const host::PanelWindow& window = config.windows.front();
    Scene scene;
    scene.name = "twin panel";
    host::Size reach;
    for (const host::PanelGauge& entry : window.gauges) {
        auto gauge = host::Gauge::open(gauge_tests::module_path(entry.module), entry.gauge_name);
        gauge->install();
        gauge->initialize();
        // Without a height the gauge keeps its face's proportions, as a panel draws it.
        const host::Size face = gauge->face_size();
        // An entry 200 wide with no height, over a face of 300 by 150, gets 200 * 150 / 300 = 100.
        // A face without width would divide by zero, so the box is then as high as it is wide.
        const int height = entry.height.value_or(
            face.width > 0 ? static_cast<int>(std::lround(static_cast<double>(entry.width) *
                                                          face.height / face.width))
                           : entry.width);
        gauge->settle();
        // The raw pointer is taken before the unique_ptr is moved below. The gauge itself stays
        // put on the heap, so the pointer holds for as long as scene.gauges owns it. Both lists
        // grow together, which keeps placed[i] on gauges[i].
        scene.placed.push_back(host::PlacedGauge{
            .gauge = gauge.get(),
            .placement = gauge->placement_for(entry.x, entry.y, host::Size{entry.width, height})});
        scene.gauges.push_back(std::move(gauge));
        reach.width = std::max(reach.width, entry.x + entry.width);
        reach.height = std::max(reach.height, entry.y + height);
    }
    // Without a size of its own the window reaches to the furthest right and bottom edges of its
    // gauges.
    scene.size = window.size.value_or(reach);
    if (window.background) {
        scene.background =
            host::make_pixel(window.background->r, window.background->g, window.background->b);
    }
    return scene;
}

Flight::Flight() {
    const host::VariableStore& store = host::variables();
    double phase = 0.0;
    for (std::uint32_t engine : {0u, kSecondEngine}) {
        for (std::uint32_t token : kEngineTokens) {
            // Each variable starts 1.1 radians after the one before it, so the needles do not
            // swing in step.
            wanders_.push_back(
                {.token = token + engine, .steady = store.value(token + engine), .phase = phase});
            phase += 1.1;
        }
    }
    for (std::uint32_t token : kTankTokens) {
        tanks_.push_back({.token = token, .steady = store.value(token), .phase = 0.0});
    }
    heading_ = store.value(kHeadingToken);
    for (std::uint32_t token : kBearingTokens) {
        bearings_.push_back({.token = token, .steady = store.value(token), .phase = 0.0});
    }
}

// Works from the steady values and the tick, not from what the store holds now, so rounding does
// not pile up and a tick gives the same values whichever ran before it. The heading and bearings
// are not written: after a turn they stay where it left them.
void Flight::cruise(int tick) const {
    host::VariableStore& store = host::variables();
    for (const Wander& w : wanders_) {
        store.set(w.token,
                  w.steady * (1.0 + kWander * host::plain_sin(tick * kWanderPerTick + w.phase)));
    }
    for (const Wander& tank : tanks_) {
        store.set(tank.token, std::max(0.0, tank.steady - tick * kDrainPerTick * kFullTank));
    }
}

void Flight::turn(int tick) const {
    cruise(tick);
    host::VariableStore& store = host::variables();
    const double turned = tick * kTurnDegreesPerTick;
    store.set(kHeadingToken, std::fmod(heading_ + turned * kDegree, 2.0 * std::numbers::pi));
    for (const Wander& bearing : bearings_) {
        // fmod keeps the sign of its first operand, so eight whole turns are added to keep the
        // result from going negative. A bearing of 10 at tick 120 has turned 20 degrees: 10 - 20 +
        // 2880 = 2870, which leaves 350.
        store.set(bearing.token, std::fmod(bearing.steady - turned + 360.0 * 8, 360.0));
    }
}

std::vector<Step> twin_panel_steps(const Scene& scene) {
    // The steps outlive this function, so each holds a share of the flight. Its steady values are
    // those in the store now, when the list is made, not when the steps run.
    auto flight = std::make_shared<Flight>();
    std::vector<Step> steps{{"started", [](Scene&) {}}, still_step()};
    int tick = 0;
    const auto cruise = [&](const std::string& what) {
        // One counter serves cruise and turn alike, and each step keeps its own copy. The first
        // turn is thus tick 13, with the heading 13 / 6, about 2.2 degrees, from its start.
        const int at = ++tick;
        steps.push_back({what + ", cruise tick " + std::to_string(at), [=](Scene& s) {
                             flight->cruise(at);
                             update_all(s);
                         }});
    };
    const auto turn = [&](const std::string& what) {
        const int at = ++tick;
        steps.push_back({what + ", turn tick " + std::to_string(at), [=](Scene& s) {
                             flight->turn(at);
                             update_all(s);
                         }});
    };
    for (int i = 0; i < 12; ++i) cruise("cruise");
    for (int i = 0; i < 12; ++i) turn("turn");

    for (std::size_t g = 0; g < scene.gauges.size(); ++g) {
        const MOUSERECT* list = scene.gauges[g]->mouse_list();
        if (list == nullptr) continue;
        for (std::size_t i = 0; list[i].type != MOUSE_RECT_EOL; ++i) {
            // Skipped entries still count in i, so the number in a step's name is the position in
            // the gauge's own list.
            if (list[i].type != MOUSE_RECT_CHILD || list[i].callback == nullptr) continue;
            const double fx = list[i].x + list[i].width / 2.0;
            const double fy = list[i].y + list[i].height / 2.0;
            steps.push_back(
                {scene.gauges[g]->name() + ": click area " + std::to_string(i), [=](Scene& s) {
                     host::Gauge& gauge = *s.gauges[g];
                     // Placement and faces are looked up when the step runs, so the click lands
                     // where the gauge is then.
                     const host::Placement& p = s.placed[g].placement;
                     const host::Size face = gauge.face_size();
                     const host::Size list_face = gauge.state().mouse.face_size;
                     // The centre goes from the mouse list's face to the gauge's face, then to the
                     // canvas. A centre at 20 on a list face 100 wide is 40 on a face 200 wide; at
                     // scale 0.5 and x 300 the click is at 320.
                     gauge.click(
                         static_cast<int>(p.x + fx * face.width / list_face.width * p.scale_x),
                         static_cast<int>(p.y + fy * face.height / list_face.height * p.scale_y),
                         p);
                     update_all(s);
                 }});
        }
    }

    steps.push_back(lighting_step("night", host::Lighting::night));
    cruise("by night");
    turn("by night");
    steps.push_back(lighting_step("day", host::Lighting::day));

    // The suction gauge laid over the pilot director and the cabin switch.
    const std::size_t suction = gauge_named(scene, "Suction_Pressure_Gauge");
    const std::size_t pdi = gauge_named(scene, "PDI_Gauge");
    // A panel lacking either gauge goes without these steps, and the ticks after them are numbered
    // lower.
    if (suction < scene.gauges.size() && pdi < scene.gauges.size()) {
        const host::Placement home = scene.placed[suction].placement;
        host::Placement over = home;
        // Only the position changes; the suction gauge keeps its own scale.
        over.x = scene.placed[pdi].placement.x + 60.0;
        over.y = scene.placed[pdi].placement.y + 25.0;
        steps.push_back({"suction gauge moved over the pilot director", [=](Scene& s) {
                             s.placed[suction].placement = over;
                             update_all(s);
                         }});
        cruise("moved");
        turn("moved");
        steps.push_back({"suction gauge put back", [=](Scene& s) {
                             s.placed[suction].placement = home;
                             update_all(s);
                         }});
    }

    // The whole panel at three quarters of its size, then as it was.
    constexpr double kSmaller = 0.75;
    steps.push_back({"panel at three quarters", [=](Scene& s) {
                         for (host::PlacedGauge& placed : s.placed) {
                             placed.placement.x *= kSmaller, placed.placement.y *= kSmaller;
                             placed.placement.scale_x *= kSmaller,
                                 placed.placement.scale_y *= kSmaller;
                         }
                         // The cast drops the fraction: a width of 1001 becomes 750.
                         s.size = host::Size{static_cast<int>(s.size.width * kSmaller),
                                             static_cast<int>(s.size.height * kSmaller)};
                         update_all(s);
                     }});
    cruise("at three quarters");
    // Size and placements are saved from the scene as it stands before any step has run. Dividing
    // by 0.75 would not undo the cast: 750 / 0.75 is 1000, not 1001.
    const host::Size size = scene.size;
    std::vector<host::Placement> placements;
    for (const host::PlacedGauge& placed : scene.placed) placements.push_back(placed.placement);
    steps.push_back({"panel as it was", [=](Scene& s) {
                         for (std::size_t g = 0; g < s.placed.size(); ++g) {
                             s.placed[g].placement = placements[g];
                         }
                         s.size = size;
                         update_all(s);
                     }});
    steps.push_back(still_step());
    return steps;
}

}  // namespace frame_tests
