/*
 * Turns canvases into 8-bit RGBA PNG data and back through libpng. Canvas pixels are premultiplied
 * and those of a PNG are straight, so each row is converted on its way through a single row
 * buffer. encode and decode do the libpng work and answer with a bool; write_png and read_png own
 * the buffer and turn a false into an Error naming the file. The write_png that takes a path
 * commits the output only after the picture has been encoded.
 */
#include "host/panels/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/host_error.h"

namespace host {
namespace {

// PNG stores straight (not premultiplied) alpha.
void unpremultiply_row(const Pixel* in, int width, std::vector<png_byte>& out) {
    out.resize(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        const Pixel p = in[x];
        const std::uint32_t a = alpha_of(p);
        png_byte* o = &out[static_cast<std::size_t>(x) * 4];
        // Zero alpha has no colour to recover and would divide by zero below.
        if (a == 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        // Adding a / 2 rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
        // channel must not exceed its alpha, or the result can pass 255 and the cast wraps it.
        o[0] = static_cast<png_byte>((red_of(p) * 255 + a / 2) / a);
        o[1] = static_cast<png_byte>((green_of(p) * 255 + a / 2) / a);
        o[2] = static_cast<png_byte>((blue_of(p) * 255 + a / 2) / a);
        o[3] = static_cast<png_byte>(a);
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The row buffer lives outside this frame, which setjmp returns into.
bool encode(const Canvas& canvas, std::FILE* file, std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports an error by jumping back to here, which skips the destructors of the frames
    // it leaves. png and info are set before this line and stay unchanged while a jump can still
    // come, so their values hold when it arrives.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width),
                 static_cast<png_uint_32>(canvas.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.height; ++y) {
        unpremultiply_row(&canvas.pixels[static_cast<std::size_t>(y) * canvas.width], canvas.width,
                          row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The alpha the written pixel had, and its colour multiplied by it again as
// drawing does (rounding to nearest), which gives back the pixel written
// from a premultiplied one.
Pixel premultiplied(const png_byte* in) {
    const std::uint32_t a = in[3];
    // Undoes the division in unpremultiply_row: 128 at alpha 128 gives (16384 + 127) / 255 = 64,
    // the value it started from.
    auto times_alpha = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return make_pixel(times_alpha(in[0]), times_alpha(in[1]), times_alpha(in[2]), a);
}

bool decode(std::FILE* file, Canvas& canvas, std::vector<png_byte>& row) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Whatever the file holds, read as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Pictures without alpha get an opaque 255 after the blue, so that four bytes make up a pixel,
    // as premultiplied and the row buffer expect.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the transformations and come before the rows are read, as it settles the row
    // layout they produce.
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    canvas = Canvas(width, height);
    row.resize(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < width; ++x) {
            canvas.at(x, y) = premultiplied(&row[static_cast<std::size_t>(x) * 4]);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Canvas read_png(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw Error(path + ": cannot be read");
    Canvas canvas;
    std::vector<png_byte> row;
    if (!decode(file.get(), canvas, row)) throw Error(path + ": not a PNG picture");
    return canvas;
}

void write_png(const Canvas& canvas, OutputFile& output) {
    if (canvas.width <= 0 || canvas.height <= 0) {
        throw Error(output.path() + ": the picture is empty");
    }
    std::vector<png_byte> row;
    if (!encode(canvas, output.stream(), row)) {
        // Saved first, before building the message can change errno.
        const int error = errno;
        throw Error(output.path() + ": cannot be written: " +
                    (std::ferror(output.stream()) ? file_error_text(error)
                                                  : "the picture could not be encoded"));
    }
}

void write_png(const Canvas& canvas, const std::string& path) {
    OutputFile output(path);
    write_png(canvas, output);
    output.commit();
}

}  // namespace host
