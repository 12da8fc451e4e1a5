// Everything a gauge's art program draws with.
#pragma once

#include "art/toolkit/art_program.h"
#include "art/toolkit/canvas.h"
#include "art/toolkit/colour.h"
#include "art/toolkit/controls.h"
#include "art/toolkit/dial.h"
#include "art/toolkit/gauge_records.h"
#include "art/toolkit/geometry.h"
#include "art/toolkit/instrument_case.h"
#include "art/toolkit/lamp.h"
#include "art/toolkit/needle.h"
#include "art/toolkit/placard.h"
#include "art/toolkit/scale.h"
#include "art/toolkit/scale_marks.h"
#include "art/toolkit/text.h"
