// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace quillet::test {
namespace {

struct DecodeError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void decodeFailed(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<DecodeError*>(cinfo->err)->back, 1);
}

void quiet(j_common_ptr, int) {}

/// Only plain C objects and a vector filled before any jump back live here.
bool decodeInto(const QByteArray& jpeg, int& width, int& height, JpegLayout& layout, std::vector<quint8>& pixels)
{
    jpeg_decompress_struct cinfo;
    DecodeError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = decodeFailed;
    error.manager.emit_message = quiet;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    layout.components = cinfo.num_components;
    layout.progressive = cinfo.progressive_mode;
    layout.subsampled = false;
    for (int i = 0; i < cinfo.num_components; ++i)
        layout.subsampled =
            layout.subsampled || cinfo.comp_info[i].h_samp_factor != 1 || cinfo.comp_info[i].v_samp_factor != 1;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    pixels.resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::optional<CoverImage> decodeJpeg(const QByteArray& jpeg, JpegLayout* layout)
{
    if (jpeg.isEmpty())
        return std::nullopt;
    CoverImage image;
    JpegLayout found;
    std::vector<quint8> pixels;
    const bool ok = decodeInto(jpeg, image.width, image.height, found, pixels);
    if (layout)
        *layout = found;
    if (!ok)
        return std::nullopt;
    image.rgb = std::move(pixels);
    return image;
}

}  // namespace quillet::test
