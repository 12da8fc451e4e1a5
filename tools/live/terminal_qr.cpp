/*
 * Asks libqrencode for the smallest symbol that holds the text, then walks it and its border in
 * pairs of rows, picking the one character that shows both modules of a pair.
 */
#include "tools/live/terminal_qr.h"

#include <qrencode.h>

#include <memory>

namespace live {
namespace {

// Modules of light around the code; scanners want some.
constexpr int kQuietZone = 2;
constexpr const char* kDarkOnLight = "\x1b[30;107m";
constexpr const char* kPlain = "\x1b[0m";
constexpr const char* kUpperHalf = "\u2580";
constexpr const char* kLowerHalf = "\u2584";
constexpr const char* kFullBlock = "\u2588";

}  // namespace

std::string terminal_qr(std::string_view text) {
    // The library reads a C string, and a view need not end in a zero.
    const std::string copy(text);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(copy.c_str(), 0, QR_ECLEVEL_L), &QRcode_free);
    if (!code) return {};
    const int size = code->width;
    // Coordinates count from the border's corner, so (2, 2) is the code's first module. The lowest
    // bit of a module's byte is its colour.
    const auto dark = [&](int x, int y) {
        x -= kQuietZone;
        y -= kQuietZone;
        if (x < 0 || y < 0 || x >= size || y >= size) return false;
        return (code->data[y * size + x] & 1) != 0;
    };
    const int across = size + 2 * kQuietZone;
    std::string drawn;
    // A code of 21 modules is 25 rows with its border, so 13 lines, the last with a light lower
    // half.
    for (int y = 0; y < across; y += 2) {
        drawn += kDarkOnLight;
        for (int x = 0; x < across; ++x) {
            const bool top = dark(x, y);
            const bool bottom = y + 1 < across && dark(x, y + 1);
            drawn += top && bottom ? kFullBlock : top ? kUpperHalf : bottom ? kLowerHalf : " ";
        }
        drawn += kPlain;
        drawn += '\n';
    }
    return drawn;
}

}  // namespace live
