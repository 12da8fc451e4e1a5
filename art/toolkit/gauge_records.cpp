/*
 * Walks a gauge's linked records and hands back references into them, so results last only as long
 * as the records do. The tree walk starts from the head element, and the lookups by bitmap id are
 * built on that walk. Missing records end the program through fail; only find_element reports an
 * unmatched id as null, and even it fails on a gauge without a face.
 */
#include "art/toolkit/gauge_records.h"

#include "art/toolkit/fail.h"
#include "host/drawing/needle_geometry.h"

namespace art {
namespace {

void visit_tree(const ELEMENT_HEADER& element,
                const std::function<void(const ELEMENT_HEADER&)>& visit) {
    visit(element);
    // A null list marks a leaf; otherwise the array of children ends at a null entry.
    if (element.next_element == nullptr) return;
    for (ELEMENT_HEADER* const* child = element.next_element; *child != nullptr; ++child) {
        visit_tree(**child, visit);
    }
}

}  // namespace

const GAUGEHDR& gauge_of(const LINKAGE& linkage) {
    if (linkage.gauge_headers[0] == nullptr) fail("the module has no gauge header");
    return *linkage.gauge_headers[0];
}

const ELEMENT_HEADER& face_of(const GAUGEHDR& gauge) {
    if (gauge.element_list == nullptr || *gauge.element_list == nullptr) {
        fail("gauge %s has no face", gauge.gauge_name);
    }
    return **gauge.element_list;
}

void for_each_element(const GAUGEHDR& gauge,
                      const std::function<void(const ELEMENT_HEADER&)>& visit) {
    visit_tree(face_of(gauge), visit);
}

const ELEMENT_HEADER* find_element(const GAUGEHDR& gauge, std::uint32_t bitmap_id) {
    const ELEMENT_HEADER* found = nullptr;
    for_each_element(gauge, [&](const ELEMENT_HEADER& element) {
        // The walk cannot stop early, so the null test keeps the first match in drawing order when
        // elements share an id.
        if (found == nullptr && element.bitmap_id == bitmap_id) found = &element;
    });
    return found;
}

const ELEMENT_HEADER& element(const GAUGEHDR& gauge, std::uint32_t bitmap_id) {
    const ELEMENT_HEADER* found = find_element(gauge, bitmap_id);
    if (found == nullptr)
        fail("gauge %s has no element with bitmap %u", gauge.gauge_name, bitmap_id);
    return *found;
}

const ELEMENT_NEEDLE& needle(const GAUGEHDR& gauge, std::uint32_t bitmap_id) {
    const ELEMENT_HEADER& found = element(gauge, bitmap_id);
    // The cast below holds only for this kind, so the check must come first.
    if (found.kind != ELEMENT_NEEDLE_KIND) {
        fail("element with bitmap %u of gauge %s is not a needle", bitmap_id, gauge.gauge_name);
    }
    // The header is the needle's first member.
    return reinterpret_cast<const ELEMENT_NEEDLE&>(found);
}

std::span<const NONLINEARITY> table_of(const ELEMENT_NEEDLE& needle) {
    const std::span<const NONLINEARITY> rows = host::needle_rows(needle);
    if (rows.empty()) {
        fail("needle with bitmap %u has no nonlinearity table", needle.header.bitmap_id);
    }
    return rows;
}

}  // namespace art
