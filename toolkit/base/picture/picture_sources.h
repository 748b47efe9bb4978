// Where a picture's bitmap comes from: entries of the skin's zip archive, and files in the
// skin's folder, through the toolkit's own BMP and PNG readers or the platform's image
// decompression library.
#pragma once

#include <string>

#include "platform/gdi/types.h"

class OctetStreamIn;
class ZipReader;

// Tries the sources of `name` in order: archive entries name.gif and name.bmp (platform library,
// then name.bmp by the toolkit's BMP reader), then files name.png, name.bmp, name.gif and
// name.jpg in the folder. True at once when `out` already holds a bitmap; false only when an
// archive entry exists that the platform library cannot decode. Files are decoded at the
// screen's depth whatever `depth` says.
bool load_image_any(const std::wstring& name, const std::wstring& folder, ZipReader& archive,
                    int depth, HBITMAP& out);

// The toolkit's BMP reader over an archive entry; a missing entry is success without bitmap.
bool load_zipped_image(ZipReader& archive, const std::wstring& entry, HBITMAP& out);
// The toolkit's PNG reader over a file in the folder; always true (an unreadable file leaves
// `out` empty).
bool load_png_file(const std::wstring& file, const std::wstring& folder, HBITMAP& out);
// The platform library over an archive entry: a missing entry is success without bitmap; an
// entry the library cannot decode is failure.
bool decode_zip_entry(ZipReader& archive, const std::wstring& entry, int depth, HBITMAP& out);
// The platform library over a file; null when it does not open or cannot be decoded.
HBITMAP decode_file(const std::wstring& path, int depth);
// The platform library over any stream standing at the picture's first byte.
HBITMAP decode_stream(OctetStreamIn& in, int depth, bool& decoded);
