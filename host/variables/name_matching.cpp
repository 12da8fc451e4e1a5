/*
 * Compares typed names with known ones, exactly but for case or by counting edits, and words the
 * suggestions that follow from it. nearest_names runs edit_distance over the known names and ranks
 * the hits as indices; the caller turns these back into names for suggestion_ending.
 */
#include "host/variables/name_matching.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace host {
namespace {

char folded(char c) {
    // tolower is undefined for negative values, which a plain char may hold for bytes above 127.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool same_without_case(std::string_view a, std::string_view b) {
    // The sizes go first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t beyond = limit + 1;
    // Each edit changes the length by at most one, so a greater difference already exceeds the
    // limit.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return beyond;
    // Three rows of the table: two back (for a swap), the last, and this one.
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> two_back(width), last(width), row(width);
    // Making an empty text into the first j characters of b takes j insertions.
    for (std::size_t j = 0; j < width; ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        std::size_t best = row[0];
        for (std::size_t j = 1; j < width; ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1])) {
                row[j] = std::min(row[j], two_back[j - 2] + 1);
            }
            best = std::min(best, row[j]);
        }
        // Later rows cannot fall below this row's best. A swap reaches back two rows but costs
        // one, and the row between already holds no more than that.
        if (best > limit) return beyond;
        // Rotates the rows; the oldest becomes scratch space to overwrite.
        std::swap(two_back, last);
        std::swap(last, row);
    }
    return std::min(last[b.size()], beyond);
}

std::string one_of(std::span<const std::string_view> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

std::vector<std::size_t> nearest_names(std::string_view name,
                                       std::span<const std::string_view> known) {
    std::vector<std::pair<std::size_t, std::size_t>> near;  // edits, where
    for (std::size_t i = 0; i < known.size(); ++i) {
        const std::size_t edits = edit_distance(name, known[i], kSuggestionEdits);
        if (edits <= kSuggestionEdits) near.emplace_back(edits, i);
    }
    // Stable, so that equally near names keep the order of `known`.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> nearest;
    for (std::size_t i = 0; i < near.size() && i < kMostSuggestions; ++i) {
        nearest.push_back(near[i].second);
    }
    return nearest;
}

std::string suggestion_ending(std::span<const std::string_view> names) {
    return names.empty() ? "" : " (did you mean " + one_of(names) + "?)";
}

}  // namespace host
