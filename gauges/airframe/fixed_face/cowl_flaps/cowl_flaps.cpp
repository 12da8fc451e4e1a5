// Cowl flaps: the cowl flap and oil cooler flap position dial above its
// placard; the dial, the face's upper square, is drawn luminous over it.
#include "gauges/airframe/fixed_face/fixed_face.h"

namespace {

constinit fixed_face::FaceWithDial records = fixed_face::face_with_dial(records);

}  // namespace

const char fixed_face::gauge_name[] = "Cowl_Flaps_Gauge";
constinit ELEMENT_HEADER* fixed_face::head_element = &records.face.header;
