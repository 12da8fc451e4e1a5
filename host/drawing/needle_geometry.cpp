#include "host/drawing/needle_geometry.h"

#include <cmath>
#include <numbers>

#include "host/drawing/trigonometry.h"

namespace host {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
// Differences of more turns than this are first brought near by whole turns.
constexpr double kManyTurns = 64.0 * kFullTurn;

}  // namespace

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
    if (table.empty() || std::isnan(value)) return std::nullopt;

    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const NONLINEARITY& a = table[i];
        const NONLINEARITY& b = table[i + 1];
        const bool bracketed =
            (a.value <= value && value <= b.value) || (b.value <= value && value <= a.value);
        if (!bracketed) continue;
        const double from = direction_to(position, a.face_point);
        if (a.value == b.value) return from;
        const double share = (value - a.value) / (b.value - a.value);
        return from + share * shortest_turn(from, direction_to(position, b.face_point));
    }

    std::size_t nearest = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (std::fabs(table[i].value - value) < std::fabs(table[nearest].value - value)) {
            nearest = i;
        }
    }
    return direction_to(position, table[nearest].face_point);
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
    if (table.empty() || std::isnan(value) || travel.angle.size() != table.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const NONLINEARITY& a = table[i];
        const NONLINEARITY& b = table[i + 1];
        const bool bracketed =
            (a.value <= value && value <= b.value) || (b.value <= value && value <= a.value);
        if (!bracketed) continue;
        if (a.value == b.value) return travel.angle[i];
        const double share = (value - a.value) / (b.value - a.value);
        return travel.angle[i] + share * travel.turn[i];
    }
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (std::fabs(table[i].value - value) < std::fabs(table[nearest].value - value)) {
            nearest = i;
        }
    }
    return travel.angle[nearest];
}

std::optional<double> needle_travel_angle(PIXPOINT position, std::span<const NONLINEARITY> table,
                                          double value) {
    return travel_angle(needle_travel(position, table), table, value);
}

}  // namespace host
