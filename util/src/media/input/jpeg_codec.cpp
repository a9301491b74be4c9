// JPEG pictures through libjpeg-turbo, decoded straight to blue, green, red,
// alpha. libjpeg reports fatal errors by a jump back to the decoding
// function, so that function keeps only plain locals.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "media/input/byte_view.h"
#include "media/input/image_codecs.h"

namespace qel::media::input {

namespace {

// manager must stay the first member: libjpeg hands back only the jpeg_error_mgr pointer, and
// onFatal and onMessage cast it to the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool endedEarly;
    char message[JMSG_LENGTH_MAX];
};

// Formats libjpeg's reason into message and jumps back to the setjmp in decodeInto; it never
// returns to libjpeg.
void onFatal(j_common_ptr info) {
    auto *errors = reinterpret_cast<JpegErrors *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed; data that ends early fails the picture.
void onMessage(j_common_ptr info, int level) {
    auto *errors = reinterpret_cast<JpegErrors *>(info->err);
    // A negative level is a warning. Only the end-of-data warning is recorded, so that a truncated
    // picture is failed after decoding instead of being accepted with filler data.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) errors->endedEarly = true;
}

bool isFrameHeader(uint32_t marker) {
    // The SOF markers 0xC0 to 0xCF, excluding DHT (0xC4), JPG (0xC8) and DAC (0xCC), which share
    // that range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Returns 0 when done, else a reason in message (a static text or errors->message).
const char *decodeInto(const uint8_t *data, size_t size, Picture *picture, JpegErrors *errors,
                       std::string *sizeError) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = onFatal;
    errors->manager.emit_message = onMessage;
    errors->endedEarly = false;
    // setjmp answers nonzero only after onFatal's longjmp; destroying the decompressor then frees
    // what libjpeg had allocated.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return errors->message;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // CMYK and YCCK pictures are refused before any decompression starts.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return "CMYK JPEG pictures are not supported";
    }
    // The size is checked from the header before the picture is resized. The reason is kept in the
    // caller's sizeError so the returned pointer stays valid.
    if (!pictureSizeAllowed(info.image_width, info.image_height, *sizeError)) {
        jpeg_destroy_decompress(&info);
        return sizeError->c_str();
    }
    // The libjpeg-turbo BGRA output writes the same byte order as the other readers' pictures,
    // with alpha 255.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    picture->resize(info.output_width, info.output_height);
    // Decodes one scanline at a time straight into the picture's rows, with no extra buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture->row(info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Truncation is known only at the end, from the warning that onMessage records.
    return errors->endedEarly ? "the JPEG data ends early" : nullptr;
}

}  // namespace

ProbeResult probeJpeg(const uint8_t *data, size_t size, uint32_t &width, uint32_t &height,
                      std::string &error) {
    // Walk the marker segments up to the frame header.
    const ByteView bytes(data, size);
    // Starts after the two-byte start marker that detectImageFormat has already matched.
    size_t at = 2;
    for (;;) {
        if (!bytes.has(at, 2)) return ProbeResult::NeedMore;
        if (data[at] != 0xFF) {
            error = "JPEG picture with a damaged header";
            return ProbeResult::Failed;
        }
        const uint32_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            at++;
            continue;
        }
        // TEM, RST0 to RST7 and SOI stand alone and have no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        // Reaching the end of the picture or the scan data means no frame header came first.
        if (marker == 0xD9 || marker == 0xDA) {
            error = "JPEG picture without a frame header";
            return ProbeResult::Failed;
        }
        uint32_t length = 0;
        // The length counts its own two bytes, so the next marker lies at at + 2 + length. For
        // example, a length of 16 at offset 2 puts the next marker at 20.
        if (!bytes.be16(at + 2, length)) return ProbeResult::NeedMore;
        if (length < 2) {
            error = "JPEG picture with a damaged header";
            return ProbeResult::Failed;
        }
        if (isFrameHeader(marker)) {
            // After the length comes one precision byte, then the height and then the width.
            if (!bytes.be16(at + 5, height) || !bytes.be16(at + 7, width))
                return ProbeResult::NeedMore;
            return ProbeResult::Ok;
        }
        at += 2 + length;
    }
}

bool decodeJpeg(const uint8_t *data, size_t size, Picture &picture, std::string &error) {
    // errors and sizeError live here, in the caller's frame, so the reason decodeInto returns is
    // still valid when it is copied.
    JpegErrors errors;
    std::string sizeError;
    if (const char *reason = decodeInto(data, size, &picture, &errors, &sizeError)) {
        error = std::string("JPEG picture: ") + reason;
        return false;
    }
    return true;
}

}  // namespace qel::media::input
