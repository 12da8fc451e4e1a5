// Propeller check placard between two lamps: a face alone.
#include "gauges/airframe/fixed_face/fixed_face.h"

namespace {

constinit ELEMENT_STATIC_IMAGE face = fixed_face::face_alone();

}  // namespace

const char fixed_face::gauge_name[] = "Prop_Check_Gauge";
constinit ELEMENT_HEADER* fixed_face::head_element = &face.header;
