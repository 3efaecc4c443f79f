// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/cover_jpeg.h"

#include "library/artwork_db.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace quillet {

namespace {

/// libjpeg's error manager with a way back: its default ends the process on any error.
struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void leave(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorExit*>(cinfo->err)->back, 1);
}

void quiet(j_common_ptr, int) {}

/// The encoder proper. Only plain C objects live here, so that a jump back from libjpeg skips no
/// destructor; the caller owns and frees the output buffer.
bool compress(const CoverImage& image, int quality, unsigned char** out, unsigned long* outSize)
{
    jpeg_compress_struct cinfo;
    ErrorExit error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leave;
    error.manager.emit_message = quiet;
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    // Covers are small: full-resolution colour keeps their edges and lettering clean.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    const auto stride = static_cast<size_t>(image.width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes rows through a non-const pointer but only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

QByteArray encodeCoverJpeg(const CoverImage& image, int quality)
{
    if (image.isNull() || image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION
        || image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = compress(image, std::clamp(quality, 1, 100), &buffer, &size);
    QByteArray jpeg;
    if (ok && buffer)
        jpeg = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return jpeg;
}

}  // namespace quillet
