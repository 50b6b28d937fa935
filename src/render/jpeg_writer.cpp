/*
 * Encodes a QImage as a JPEG held in memory through libjpeg and returns its bytes as a string. The
 * image is first converted to 24-bit RGB, so each scan line can go straight to the compressor. A
 * libjpeg error goes to on_jpeg_error, which formats the message and jumps back into encode_jpeg;
 * there the encoder and output buffer are released and a std::runtime_error is thrown.
 */
#include "render/jpeg_writer.h"

#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace hydrales {

namespace {
// libjpeg ends the process on an error unless error_exit leaves through a jump.
struct ErrorManager {
    // pub must stay the first member: libjpeg keeps only a pointer to it, and on_jpeg_error casts
    // that pointer back to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void on_jpeg_error(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}
}  // namespace

std::string encode_jpeg(const QImage& source, int quality) {
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        throw std::runtime_error("cannot encode an empty picture as JPEG");
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = on_jpeg_error;
    // Returns again, nonzero, when on_jpeg_error jumps back from any libjpeg call below.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw std::runtime_error(std::string("JPEG encoding failed: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates buffer and sets size itself, hence the std::free calls.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace hydrales
