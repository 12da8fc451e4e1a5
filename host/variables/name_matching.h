// How names a person types are matched to the names the host knows
// (variables, units, modules): without regard to the case of ASCII letters,
// and, for a suggestion, by how few edits make one the other. Portable C++.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

bool same_without_case(std::string_view a, std::string_view b);

// The fewest single-character insertions, deletions, substitutions and
// swaps of two neighbours that make `a` into `b`, letters compared without
// case ("engine1_rmp" to "engine1_rpm" is 1); any count above `limit` is
// given as limit + 1.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit);

// Names as a sentence lists choices: "a", "a or b", "a, b or c".
std::string one_of(std::span<const std::string_view> names);

// How near a name must be to be suggested, and how many are.
inline constexpr std::size_t kSuggestionEdits = 2;
inline constexpr std::size_t kMostSuggestions = 3;

// Where, among the `known` names, are those within kSuggestionEdits of
// `name`: at most kMostSuggestions, the closest first, then in the order known.
std::vector<std::size_t> nearest_names(std::string_view name,
                                       std::span<const std::string_view> known);

// The names as an error's ending, " (did you mean a or b?)"; empty for none.
std::string suggestion_ending(std::span<const std::string_view> names);

}  // namespace host
