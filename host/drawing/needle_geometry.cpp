#include "host/drawing/needle_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/drawing/trigonometry.h"

namespace host {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
// Differences of more turns than this are first brought near by whole turns.
constexpr double kManyTurns = 64.0 * kFullTurn;

// Where a value lies in a table: `row`, or `share` of the way from it to the
// next row.
struct TablePlace {
    std::size_t row;
    bool between;  // between row and row + 1
    double share;  // when between: 0 at the row, 1 at the next
};

// The first pair of consecutive rows, in table order, whose values bracket
// the value, and how far between them it lies (a pair of equal values: its
// first row); outside every pair, the row with the nearest value, the first
// of equally near ones. Not-a-number and an empty table lie nowhere.
std::optional<TablePlace> place_in_table(std::span<const NONLINEARITY> table, double value) {
    if (table.empty() || std::isnan(value)) return std::nullopt;
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const NONLINEARITY& a = table[i];
        const NONLINEARITY& b = table[i + 1];
        const bool bracketed =
            (a.value <= value && value <= b.value) || (b.value <= value && value <= a.value);
        if (!bracketed) continue;
        if (a.value == b.value) return TablePlace{.row = i, .between = false, .share = 0.0};
        return TablePlace{
            .row = i, .between = true, .share = (value - a.value) / (b.value - a.value)};
    }
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (std::fabs(table[i].value - value) < std::fabs(table[nearest].value - value)) {
            nearest = i;
        }
    }
    return TablePlace{.row = nearest, .between = false, .share = 0.0};
}

}  // namespace

std::span<const NONLINEARITY> needle_rows(const ELEMENT_NEEDLE& needle) {
    if (needle.nonlinearity_table == nullptr) return {};
    return {needle.nonlinearity_table, std::min(needle.row_count, kMaxTableRows)};
}

double direction_to(PIXPOINT from, PIXPOINT to) {
    return plain_atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x));
}

double shortest_turn(double from, double to) {
    double turn = to - from;
    if (!std::isfinite(turn)) return turn - turn;  // not a number
    if (std::fabs(turn) > kManyTurns) turn -= kFullTurn * std::floor(turn / kFullTurn);
    // Between two directions of at most half a turn each, one step brings the
    // turn within half a turn, and that subtraction is exact: the same as the
    // remainder by a full turn.
    while (turn > std::numbers::pi) turn -= kFullTurn;
    while (turn <= -std::numbers::pi) turn += kFullTurn;
    return turn;
}

std::optional<double> needle_direction(PIXPOINT position, std::span<const NONLINEARITY> table,
                                       double value) {
    const std::optional<TablePlace> place = place_in_table(table, value);
    if (!place) return std::nullopt;
    const double from = direction_to(position, table[place->row].face_point);
    if (!place->between) return from;
    return from + place->share *
                      shortest_turn(from, direction_to(position, table[place->row + 1].face_point));
}

NeedleTravel needle_travel(PIXPOINT position, std::span<const NONLINEARITY> table) {
    NeedleTravel travel;
    if (table.empty()) return travel;
    travel.angle.reserve(table.size());
    travel.turn.reserve(table.size() - 1);
    double direction = direction_to(position, table[0].face_point);
    travel.angle.push_back(direction);
    for (std::size_t i = 1; i < table.size(); ++i) {
        const double next = direction_to(position, table[i].face_point);
        travel.turn.push_back(shortest_turn(direction, next));
        travel.angle.push_back(travel.angle.back() + travel.turn.back());
        direction = next;
    }
    return travel;
}

std::optional<double> travel_angle(const NeedleTravel& travel, std::span<const NONLINEARITY> table,
                                   double value) {
    if (travel.angle.size() != table.size()) return std::nullopt;
    const std::optional<TablePlace> place = place_in_table(table, value);
    if (!place) return std::nullopt;
    if (!place->between) return travel.angle[place->row];
    return travel.angle[place->row] + place->share * travel.turn[place->row];
}

}  // namespace host
