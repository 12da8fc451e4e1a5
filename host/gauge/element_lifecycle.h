// What the element services do to a gauge's tree: install loads every
// bitmap the tree names and hands the face its image record; initialize
// puts the needles at rest; update refreshes every element's variables,
// calls its value callback and moves its needle; kill lets it all go.
#pragma once

#include "frame/abi.h"
#include "host/gauge/gauge_state.h"
#include "host/variables/variable_store.h"

namespace host {

// Further frames of an icon, and a sprite's window disc, follow the
// element's bitmap id at this step.
inline constexpr std::uint32_t kBitmapIdStep = 3;
// An icon claiming more frames than this is taken to have this many.
inline constexpr std::uint32_t kMaxIconFrames = 64;

void install_elements(GaugeState& state, ELEMENT_HEADER* face, ModuleHandle resources);
void initialize_elements(GaugeState& state);
void update_elements(GaugeState& state, const VariableStore& store);
void kill_elements(GaugeState& state);

// True when every needle rests on the direction its value asks for.
bool needles_settled(const GaugeState& state);

// The element's variable with its value brought up to date from its token;
// a variable without a token (0) keeps its value.
void refresh_variable(MODULE_VAR& variable, const VariableStore& store);

// The frame an icon of `frame_count` frames shows for a value: the value
// held within the frames, its fraction dropped.
int icon_frame_for(double value, std::uint32_t frame_count, int current_frame);

}  // namespace host
