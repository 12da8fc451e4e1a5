// The element tree as the host walks it: an element, then the elements of
// its next-element list in array order, each with its own list before the
// next sibling. That order is the drawing order: later elements lie over
// earlier ones.
#pragma once

#include <string>
#include <vector>

#include "frame/abi.h"

namespace host {

// A tree larger than this is taken for a broken one.
inline constexpr std::size_t kMaxElements = 1024;

// Every element reachable from the face, in drawing order. An element met a
// second time (a list that leads back into the tree), or a tree over
// kMaxElements, is noted in *problems and not followed.
std::vector<ELEMENT_HEADER*> drawing_order(ELEMENT_HEADER* face,
                                           std::vector<std::string>* problems);

// "static image", "needle", "icon", "sprite", or "unknown kind N".
std::string kind_name(std::uint32_t kind);

bool is_known_kind(std::uint32_t kind);

}  // namespace host
