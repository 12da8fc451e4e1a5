/*
 * Drives one loaded gauge module through the routines in its header and answers questions from the
 * state the host keeps for it. Each routine runs inside a RoutineScope, so that the services the
 * module calls back can find the gauge at work; they fill in the state that the methods here read.
 * Install must come first: the element list is empty before it, and the services that initialize,
 * update and draw refuse a tree that is not installed. Mouse questions are turned from canvas
 * pixels into face pixels, then looked up in the module's mouse list.
 */
#include "host/gauge/gauge.h"

#include <cmath>
#include <cstring>

#include "host/drawing/element_drawing.h"
#include "host/gauge/element_lifecycle.h"
#include "host/gauge/panel_services.h"
#include "host/host_error.h"
#include "host/mouse/tooltips.h"

namespace host {
namespace {

// The longest gauge name the host reads.
constexpr std::size_t kMaxGaugeName = 256;

// Two sizes of the face (the bitmap's, the one the mouse list was installed
// with) one over the other; 1 while either is unknown.
double ratio_of(int over, int under) {
    return over > 0 && under > 0 ? static_cast<double>(over) / under : 1.0;
}

}  // namespace

std::unique_ptr<Gauge> Gauge::open(const std::string& path) {
    return std::make_unique<Gauge>(Module::load(path, panel_services()));
}

// On a mismatch the gauge just opened is destroyed as the error leaves, which forgets its state
// and unloads the module.
std::unique_ptr<Gauge> Gauge::open(const std::string& path, const std::string& gauge_name) {
    auto gauge = open(path);
    if (gauge->name() != gauge_name) {
        throw Error(path + ": no gauge named \"" + gauge_name + "\" in the module (it holds \"" +
                    gauge->name() + "\")");
    }
    return gauge;
}

// The state is found by the header's address, so a second Gauge on the same header is refused. The
// throw comes before state_ is set, and the destructor does not run for an unfinished object, so
// the first owner's state stays. A state without an owner, made by an earlier service call, is
// taken over.
Gauge::Gauge(std::unique_ptr<Module> module) : module_(std::move(module)) {
    if (GaugeState* existing = find_gauge_state(&header());
        existing != nullptr && existing->owner) {
        throw Error(module_->path() + ": gauge \"" + name() + "\" is already in use");
    }
    state_ = &gauge_state_for(&header());
    state_->owner = this;
}

// Both steps need the module's header, and module_ is released only after this body has run.
Gauge::~Gauge() {
    if (state_->installed) kill();
    forget_gauge_state(&header());
}

// The element's kind tells which record its header belongs to, and so which cast is valid. A
// sprite has three variables, the other two kinds one each; a token read by several elements
// appears once.
std::set<std::uint32_t> Gauge::tokens_read() const {
    std::set<std::uint32_t> tokens;
    const auto add = [&tokens](const MODULE_VAR& variable) {
        if (variable.token != 0) tokens.insert(variable.token);
    };
    for (const ELEMENT_HEADER* element : state_->elements) {
        switch (element->kind) {
            case ELEMENT_ICON_KIND:
                add(reinterpret_cast<const ELEMENT_ICON*>(element)->source_var);
                break;
            case ELEMENT_NEEDLE_KIND:
                add(reinterpret_cast<const ELEMENT_NEEDLE*>(element)->source_var);
                break;
            case ELEMENT_SPRITE_KIND: {
                const auto* sprite = reinterpret_cast<const ELEMENT_SPRITE*>(element);
                add(sprite->source_var_x);
                add(sprite->source_var_y);
                add(sprite->source_var_rotation);
                break;
            }
            default:
                break;
        }
    }
    for (const MODULE_VAR* variable : state_->bound_variables) add(*variable);
    return tokens;
}

// A name with no end within kMaxGaugeName characters is cut there instead of being read further.
std::string Gauge::name() const {
    const char* text = header().gauge_name;
    return std::string(text, strnlen(text, kMaxGaugeName));
}

void Gauge::query() {
    RoutineScope scope(*state_);
    header().query_routine();
}

void Gauge::install() {
    RoutineScope scope(*state_);
    header().install_routine(module_->resources());
}

void Gauge::initialize() {
    RoutineScope scope(*state_);
    header().initialize_routine();
}

void Gauge::update() {
    RoutineScope scope(*state_);
    header().update_routine();
}

void Gauge::generate(std::uint32_t phase) {
    RoutineScope scope(*state_);
    header().generate_routine(phase);
}

void Gauge::draw(Canvas& canvas, const Placement& placement, Lighting lighting) {
    draw(DrawTarget{
        .canvas = &canvas, .placement = placement, .lighting = lighting, .only = nullptr});
}

// The target goes to element_list_plot through the state, since the draw routine takes no
// arguments. It is cleared afterwards because the pointer holds only for this call; a plot outside
// draw() then finds no target and draws nothing.
void Gauge::draw(const DrawTarget& target) {
    RoutineScope scope(*state_);
    state_->draw_target = &target;
    header().draw_routine();
    state_->draw_target = nullptr;
}

void Gauge::kill() {
    RoutineScope scope(*state_);
    header().kill_routine();
}

void Gauge::start() {
    install();
    initialize();
    settle();
}

// The first update comes before the needles are looked at, so the elements take up current values
// even if all are at rest. A result equal to max_updates does not tell whether they came to rest;
// settled() does.
int Gauge::settle(int max_updates) {
    int updates = 0;
    do {
        update();
        ++updates;
    } while (!settled() && updates < max_updates);
    return updates;
}

bool Gauge::settled() const {
    return needles_settled(*state_);
}

Size Gauge::face_size() const {
    return Size{state_->face_record.width, state_->face_record.height};
}

// Each axis is scaled by itself, so the face's proportions are not kept: a 200 x 100 face put into
// 300 x 300 gets scales 1.5 and 3. With no face size known yet the scale is 1.
Placement Gauge::placement_for(double x, double y, Size size) const {
    const Size face = face_size();
    return Placement{
        .x = x,
        .y = y,
        .scale_x = face.width > 0 ? static_cast<double>(size.width) / face.width : 1.0,
        .scale_y = face.height > 0 ? static_cast<double>(size.height) / face.height : 1.0};
}

const ElementState* Gauge::element_state(const ELEMENT_HEADER* element) const {
    return state_->state_of(element);
}

// An element outside the installed tree gives 0, the same as one that really shows 0;
// element_state() tells them apart.
double Gauge::shown_value(const ELEMENT_HEADER* element) const {
    const ElementState* state = element_state(element);
    return state != nullptr ? state->shown : 0.0;
}

int Gauge::icon_frame(const ELEMENT_HEADER* element) const {
    const ElementState* state = element_state(element);
    return state != nullptr ? state->frame : 0;
}

std::optional<double> Gauge::needle_angle(const ELEMENT_HEADER* element) const {
    const ElementState* state = element_state(element);
    return state != nullptr ? state->needle_angle : std::nullopt;
}

// Has no effect on an element outside the installed tree, so pinning before install is lost.
void Gauge::pin_value(const ELEMENT_HEADER* element, double value) {
    if (ElementState* state = state_->state_of(element)) state->pinned = value;
}

void Gauge::unpin_value(const ELEMENT_HEADER* element) {
    if (ElementState* state = state_->state_of(element)) state->pinned.reset();
}

// Goes straight to the drawing code and past element_list_plot, so the state's plots count does
// not rise.
void Gauge::draw_element(Canvas& canvas, const ELEMENT_HEADER* element, const Placement& placement,
                         Lighting lighting) {
    const DrawTarget target{
        .canvas = &canvas, .placement = placement, .lighting = lighting, .only = element};
    draw_elements(state_->elements, state_->states, target);
}

// Undoes the placement, then scales to the mouse list's size. With placement.x 0, scale 2, a
// bitmap 200 wide and a list face 300 wide, pixel 10 gives 10.5 / 2 * 1.5 = 7.875. The scales must
// not be 0.
Gauge::FacePoint Gauge::to_face(int x, int y, const Placement& placement) const {
    // The mouse list's face size may differ from the face bitmap's; boxes are
    // read against the former.
    const Size face = face_size();
    const Size list_face = state_->mouse.face_size;
    const double kx = ratio_of(list_face.width, face.width);
    const double ky = ratio_of(list_face.height, face.height);
    return FacePoint{.x = (x + 0.5 - placement.x) / placement.scale_x * kx,
                     .y = (y + 0.5 - placement.y) / placement.scale_y * ky};
}

// The way back from to_face, so the ratios are turned over. For the same sizes and scale with
// placement.x 5, a box at 30 lands at 5 + 30 * 2/3 * 2 = 45.
MouseBox Gauge::box_on_canvas(const MOUSERECT& area, const Placement& placement) const {
    const Size face = face_size();
    const Size list_face = state_->mouse.face_size;
    const double kx = ratio_of(face.width, list_face.width);
    const double ky = ratio_of(face.height, list_face.height);
    const MouseBox box = mouse_box(area, list_face);
    return MouseBox{.x = placement.x + box.x * kx * placement.scale_x,
                    .y = placement.y + box.y * ky * placement.scale_y,
                    .width = box.width * kx * placement.scale_x,
                    .height = box.height * ky * placement.scale_y};
}

// A list that is installed but not yet registered gives the default spot.
MouseSpot Gauge::mouse_at(int x, int y, const Placement& placement) const {
    if (!state_->mouse.registered) return MouseSpot{};
    const FacePoint face = to_face(x, y, placement);
    return mouse_spot(state_->mouse.list, state_->mouse.face_size, face.x, face.y);
}

std::optional<std::string> Gauge::tooltip_at(int x, int y, const Placement& placement) const {
    const MouseSpot spot = mouse_at(x, y, placement);
    if (!spot.on_gauge) return std::nullopt;
    if (auto text = tooltip_text(spot.help_id)) return std::string(*text);
    return std::nullopt;
}

std::optional<std::int32_t> Gauge::click(int x, int y, const Placement& placement) {
    const MouseSpot spot = mouse_at(x, y, placement);
    if (spot.click_area == nullptr) return std::nullopt;
    const FacePoint face = to_face(x, y, placement);
    // Rounded down, not toward zero: 7.875 becomes 7, and -0.3 becomes -1 and not a point inside
    // the face.
    PIXPOINT point{static_cast<std::int32_t>(std::floor(face.x)),
                   static_cast<std::int32_t>(std::floor(face.y))};
    // The callback is module code and may call services such as lookup_var, which look for the
    // running gauge.
    RoutineScope scope(*state_);
    return spot.click_area->callback(&point, MOUSE_LEFTSINGLE);
}

}  // namespace host
