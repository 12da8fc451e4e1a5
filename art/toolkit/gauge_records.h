// Reading a gauge's own records, so its art is drawn from the numbers the
// host will use: the gauge header behind `Linkage`, its element tree, its
// needles and their nonlinearity tables.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "frame/abi.h"

namespace art {

// The module's one gauge header.
const GAUGEHDR& gauge_of(const LINKAGE& linkage);

// The head element, always the face.
const ELEMENT_HEADER& face_of(const GAUGEHDR& gauge);

// Every element of the tree in drawing order: an element, then the entries of
// its next-element list in array order, each with its own children.
void for_each_element(const GAUGEHDR& gauge,
                      const std::function<void(const ELEMENT_HEADER&)>& visit);

// The element that names a bitmap id; null when none does.
const ELEMENT_HEADER* find_element(const GAUGEHDR& gauge, std::uint32_t bitmap_id);

// The element, or the needle, that names a bitmap id; the program fails when
// there is none.
const ELEMENT_HEADER& element(const GAUGEHDR& gauge, std::uint32_t bitmap_id);
const ELEMENT_NEEDLE& needle(const GAUGEHDR& gauge, std::uint32_t bitmap_id);

// The rows of a needle's nonlinearity table the host reads
// (host::needle_rows), in table order; the program fails when there are none.
std::span<const NONLINEARITY> table_of(const ELEMENT_NEEDLE& needle);

}  // namespace art
