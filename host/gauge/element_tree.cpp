/*
 * Turns a tree of elements into a flat list in drawing order and puts names to element kinds. The
 * walk goes depth first with each parent ahead of its children, so children are drawn over it. It
 * copes with shared elements, loops and oversized trees by leaving elements out and noting why.
 */
#include "host/gauge/element_tree.h"

#include <set>

namespace host {
namespace {

struct Walk {
    std::vector<ELEMENT_HEADER*> order;
    std::set<const ELEMENT_HEADER*> seen;
    std::vector<std::string>* problems;

    void note(const std::string& problem) {
        if (problems != nullptr) problems->push_back(problem);
    }

    void visit(ELEMENT_HEADER* element) {
        // Marking an element before going into its children is what ends a loop in the tree.
        if (!seen.insert(element).second) {
            note("the element tree reaches the element with bitmap " +
                 std::to_string(element->bitmap_id) + " twice; it is drawn once");
            return;
        }
        if (order.size() == kMaxElements) {
            note("the element tree holds more than " + std::to_string(kMaxElements) +
                 " elements; the rest are left out");
            return;
        }
        order.push_back(element);
        if (element->next_element == nullptr) return;
        // The child list ends at a null pointer; the bound limits the reading when none turns up.
        for (std::size_t i = 0; i < kMaxElements && element->next_element[i] != nullptr; ++i) {
            if (order.size() == kMaxElements) {
                note("the element tree holds more than " + std::to_string(kMaxElements) +
                     " elements; the rest are left out");
                return;
            }
            visit(element->next_element[i]);
        }
    }
};

}  // namespace

// A face listing a needle and an icon, the needle listing a sprite, gives face, needle, sprite,
// icon. A null face gives an empty list.
std::vector<ELEMENT_HEADER*> drawing_order(ELEMENT_HEADER* face,
                                           std::vector<std::string>* problems) {
    Walk walk{.order = {}, .seen = {}, .problems = problems};
    if (face != nullptr) walk.visit(face);
    return walk.order;
}

bool is_known_kind(std::uint32_t kind) {
    return kind == ELEMENT_STATIC_IMAGE_KIND || kind == ELEMENT_NEEDLE_KIND ||
           kind == ELEMENT_ICON_KIND || kind == ELEMENT_SPRITE_KIND;
}

std::string kind_name(std::uint32_t kind) {
    switch (kind) {
        case ELEMENT_STATIC_IMAGE_KIND:
            return "static image";
        case ELEMENT_NEEDLE_KIND:
            return "needle";
        case ELEMENT_ICON_KIND:
            return "icon";
        case ELEMENT_SPRITE_KIND:
            return "sprite";
        default:
            return "unknown kind " + std::to_string(kind);
    }
}

}  // namespace host
