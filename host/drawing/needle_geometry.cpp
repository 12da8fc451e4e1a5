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

std::optional<double> needle_travel_angle(PIXPOINT position, std::span<const NONLINEARITY> table,
                                          double value) {
    if (table.empty() || std::isnan(value)) return std::nullopt;

    // Row i points at travel[i]: its direction, unwound from row 0 on.
    double previous_direction = direction_to(position, table[0].face_point);
    double travel = previous_direction;
    double travel_a = travel;
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const NONLINEARITY& a = table[i];
        const NONLINEARITY& b = table[i + 1];
        const double direction_b = direction_to(position, b.face_point);
        const double turn = shortest_turn(previous_direction, direction_b);
        const bool bracketed =
            (a.value <= value && value <= b.value) || (b.value <= value && value <= a.value);
        if (bracketed) {
            if (a.value == b.value) return travel_a;
            const double share = (value - a.value) / (b.value - a.value);
            return travel_a + share * turn;
        }
        previous_direction = direction_b;
        travel_a += turn;
    }

    std::size_t nearest = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (std::fabs(table[i].value - value) < std::fabs(table[nearest].value - value)) {
            nearest = i;
        }
    }
    double angle = travel;
    double direction = travel;
    for (std::size_t i = 1; i <= nearest; ++i) {
        const double next = direction_to(position, table[i].face_point);
        angle += shortest_turn(direction, next);
        direction = next;
    }
    return angle;
}

}  // namespace host
