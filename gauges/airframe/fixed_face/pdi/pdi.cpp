// Pilot director indicator: the bezelled indicator with its pointer painted
// in, and its dial drawn luminous over the face.
#include "gauges/airframe/fixed_face/fixed_face.h"

namespace {

constinit fixed_face::FaceWithDial records = fixed_face::face_with_dial(records);

}  // namespace

const char fixed_face::gauge_name[] = "PDI_Gauge";
constinit ELEMENT_HEADER* fixed_face::head_element = &records.face.header;
