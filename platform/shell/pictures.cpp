/*
 * Refuses a null path itself and leaves reading the file to the media decoder, asking for 24 bits
 * per pixel.
 */
#include "platform/shell/pictures.h"

#include "platform/kernel/last_error.h"
#include "platform/media/image_decode.h"

HBITMAP SHLoadDIBitmap(LPCWSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return handheld::media::decode_picture_file(path, 24);
}
