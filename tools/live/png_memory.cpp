/*
 * Encodes a canvas as PNG with libpng, straight into a byte vector. png_bytes owns the output and
 * the row buffer; encode feeds libpng one RGB row at a time, and libpng hands the finished bytes
 * to append. A libpng error jumps back into encode, which frees the libpng structs and returns
 * false.
 */
#include "png_memory.h"

#include <png.h>

namespace live {
namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A null flush would make libpng fall back to its stdio one, which takes the io pointer for a
// FILE*.
void flush(png_structp) {}

// The row buffer and the output live outside this frame, which setjmp returns into.
bool encode(const host::Canvas& canvas, std::vector<std::uint8_t>& out,
            std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a later libpng call returns here with a nonzero value. png and info are not
    // reassigned in between, so both are still valid to free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width),
                 static_cast<png_uint_32>(canvas.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    row.resize(static_cast<std::size_t>(canvas.width) * 3);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const host::Pixel p = canvas.at(x, y);
            // Three bytes a pixel without padding: x = 2 fills bytes 6, 7 and 8.
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(host::red_of(p));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(host::green_of(p));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(host::blue_of(p));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> png_bytes(const host::Canvas& canvas) {
    std::vector<std::uint8_t> out;
    std::vector<png_byte> row;
    // A failure midway can leave part of a PNG in out, so that is dropped for an empty vector.
    if (!encode(canvas, out, row)) return {};
    return out;
}

}  // namespace live
