/*
 * Draws the file-type icons from letter grids, packs them into two image lists and picks a file's
 * kind from its name. The FileKind value ties the parts together: it is the index into kArt, the
 * position in the drawn strip and the image's index in both lists. make_list turns each letter
 * into a colour through icon_palette, and '.' into a set mask bit. system_image_list builds both
 * lists under a lock at the first call and hands out the same handles afterwards.
 */
#include "platform/shell/system_icons.h"

#include <mutex>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/lock_probe.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/unicode.h"

namespace handheld::shell {
namespace {

// A generic file: a page with a folded corner.
constexpr const char* kFileArt[kIconGrid] = {
    "..KKKKKKKK......", "..KWWWWWWKK.....", "..KWWWWWWKGK....", "..KWWWWWWKKKK...",
    "..KWWWWWWWWWK...", "..KWGGGGGGWWK...", "..KWWWWWWWWWK...", "..KWGGGGGGGWK...",
    "..KWWWWWWWWWK...", "..KWGGGGGWWWK...", "..KWWWWWWWWWK...", "..KWGGGGGGGWK...",
    "..KWWWWWWWWWK...", "..KWWWWWWWWWK...", "..KKKKKKKKKKK...", "................",
};
// A folder with its tab.
constexpr const char* kFolderArt[kIconGrid] = {
    "................", "................", ".KKKKK..........", "KYYYYYK.........",
    "KYYYYYYKKKKKKKK.", "KYYYYYYYYYYYYYYK", "KyyyyyyyyyyyyyyK", "KYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYK", "KYYYYYYYYYYYYYYK", "KYYYYYYYYYYYYYYK", "KYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYK", "KyyyyyyyyyyyyyyK", "KKKKKKKKKKKKKKKK", "................",
};
// A remote-device file: a hand-held remote with its red power button and keys.
constexpr const char* kRemoteArt[kIconGrid] = {
    "......RR........", ".....KKKKKK.....", "....KDDRRDDK....", "....KDDDDDDK....",
    "....KDWDWDWK....", "....KDDDDDDK....", "....KDWDWDWK....", "....KDDDDDDK....",
    "....KDWDWDWK....", "....KDDDDDDK....", "....KDBDDgDK....", "....KDDDDDDK....",
    "....KDDDDDDK....", ".....KKKKKK.....", "................", "................",
};
// A CCF file: a touch panel with a screen and coloured buttons.
constexpr const char* kCcfArt[kIconGrid] = {
    "................", ".KKKKKKKKKKKKKK.", ".KGGGGGGGGGGGGK.", ".KGbbbbbbbbbbGK.",
    ".KGbbbbbbbbbbGK.", ".KGbbbbbbbbbbGK.", ".KGGGGGGGGGGGGK.", ".KGRRGggGBBGSSK.",
    ".KGRRGggGBBGSSK.", ".KGGGGGGGGGGGGK.", ".KGDDGDDGDDGDDK.", ".KGDDGDDGDDGDDK.",
    ".KGGGGGGGGGGGGK.", ".KKKKKKKKKKKKKK.", "................", "................",
};
// A picture: a framed landscape with the sun.
constexpr const char* kPictureArt[kIconGrid] = {
    "................", "KKKKKKKKKKKKKKKK", "KbbbbbbbbbbbSSbK", "KbbbbbbbbbbSSSSK",
    "KbbbbbbbbbbbSSbK", "KbbbbbbbbbbbbbbK", "KbbbbgbbbbbbbbbK", "KbbbgggbbbbbbbbK",
    "KbbgggggbbbgbbbK", "KbgggggggbgggbbK", "KggggggggggggggK", "KggggggggggggggK",
    "KggggggggggggggK", "KggggggggggggggK", "KKKKKKKKKKKKKKKK", "................",
};
// A sound: a note.
constexpr const char* kSoundArt[kIconGrid] = {
    "................", "........KK......", "........KKKK....", "........K.KKK...",
    "........K...KK..", "........K....K..", "........K.......", "........K.......",
    "........K.......", "....KKKKK.......", "...KKKKKK.......", "...KKKKKK.......",
    "....KKKK........", "................", "................", "................",
};

// The order must match FileKind, from file at 0 to sound at 5. make_list runs up to
// FileKind::count, so a kind added to the enum without a grid at the same position here would make
// it read past the end.
constexpr const char* const* kArt[] = {kFileArt, kFolderArt,  kRemoteArt,
                                       kCcfArt,  kPictureArt, kSoundArt};

// Draws every kind side by side at `size` pixels: the colour strip and its mask (1 where the
// background shows through).
HIMAGELIST make_list(int size) {
    int kinds = static_cast<int>(FileKind::count);
    // Each letter becomes a square of scale by scale pixels: 1 at size 16, 2 at size 32. The size
    // has to be a multiple of kIconGrid; 24 would also give scale 1, and y / scale would then run
    // past row 15.
    int scale = size / kIconGrid;
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kinds, 1);
    if (!list)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size * kinds;
    // A negative height makes the bitmap top-down, so row y in memory is row y of the art and of
    // the mask.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // CreateBitmap takes rows padded to 16-bit words. Six icons of 16 pixels are 96 bits, so 6
    // words or 12 bytes a row; at 32 pixels a row has 24 bytes.
    int stride = ((size * kinds + 15) / 16) * 2;
    std::vector<BYTE> mask_bits(static_cast<size_t>(stride) * size, 0);
    if (!color || !bits) {
        ImageList_Destroy(list);
        return nullptr;
    }
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int k = 0; k < kinds; ++k)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                char letter = kArt[k][y / scale][x / scale];
                int column = k * size + x;
                COLORREF c = icon_palette(letter);
                bool clear = letter == '.';
                // A COLORREF holds red in its low byte, while a 32-bit DIB pixel holds blue there,
                // so the channels are put together anew: 'Y', RGB(255, 208, 64), is stored as
                // 0xFFD040. Clear pixels stay black and leave the background to the mask.
                pixels[static_cast<size_t>(y) * size * kinds + column] =
                    clear ? 0 : (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
                // The leftmost pixel is the highest bit of its byte. Pixel 3 of the second icon at
                // size 16 is column 19, so byte 2 of the row gets 0x80 >> 3 = 0x10.
                if (clear)
                    mask_bits[static_cast<size_t>(y) * stride + column / 8] |=
                        static_cast<BYTE>(0x80 >> (column % 8));
            }
    HBITMAP mask = CreateBitmap(size * kinds, size, 1, 1, mask_bits.data());
    ImageList_Add(list, color, mask);
    // The list keeps its own copy of the images, so both source bitmaps are released here.
    DeleteObject(color);
    if (mask)
        DeleteObject(mask);
    return list;
}

// The length is compared first because the subtraction would wrap for a text shorter than the
// suffix.
bool ends_with(const std::u16string& text, std::u16string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// Case matters: 'G' is grey and 'g' green, 'B' is dark blue and 'b' light blue. A letter without a
// case of its own gives black, and so does '.', whose colour make_list ignores.
COLORREF icon_palette(char letter) {
    switch (letter) {
    case 'K':
        return RGB(0, 0, 0);
    case 'W':
        return RGB(255, 255, 255);
    case 'G':
        return RGB(192, 192, 192);
    case 'D':
        return RGB(96, 96, 96);
    case 'Y':
        return RGB(255, 208, 64);
    case 'y':
        return RGB(200, 152, 0);
    case 'R':
        return RGB(224, 0, 0);
    case 'B':
        return RGB(0, 64, 224);
    case 'b':
        return RGB(128, 192, 255);
    case 'g':
        return RGB(0, 160, 0);
    case 'S':
        return RGB(255, 240, 0);
    default:
        return RGB(0, 0, 0);
    }
}

// The kind is used as an index without a range check, so FileKind::count must not be passed. The
// rows are constants and need no freeing.
const char* const* icon_art(FileKind kind) {
    return kArt[static_cast<int>(kind)];
}

// The folder flag wins over the name, so a folder called "a.bmp" is still a folder. Otherwise the
// whole path is upper-cased and its end compared: "photo.Jpeg" ends in ".JPEG" and is a picture. A
// name that matches no suffix is a plain file.
FileKind kind_of(std::wstring_view path, bool is_folder) {
    if (is_folder)
        return FileKind::folder;
    std::u16string name = upper_case(to_u16(path));
    if (ends_with(name, u".QDV"))
        return FileKind::remote_device;
    if (ends_with(name, u".CCF"))
        return FileKind::ccf_file;
    for (auto ext : {u".BMP", u".JPG", u".JPEG", u".GIF", u".PNG", u".2BP"})
        if (ends_with(name, ext))
            return FileKind::picture;
    for (auto ext : {u".WAV", u".MID", u".MP3", u".WMA"})
        if (ends_with(name, ext))
            return FileKind::sound;
    return FileKind::file;
}

namespace {

// Made at the first call under a kernel lock, not a once-guard: a thread suspended while it makes
// them stops only once it lets go, so no other caller waits for its resume.
struct SystemLists {
    handheld::KernelMutex lock;
    bool made = false;
    // Index 0 holds the 16-pixel list and index 1 the 32-pixel one.
    HIMAGELIST lists[2] = {nullptr, nullptr};
};
// constinit has the lock ready before dynamic initialisation starts, so a call from another static
// object's constructor can already take it.
constinit SystemLists system_lists;

} // namespace

HIMAGELIST system_image_list(bool small) {
    std::lock_guard guard(system_lists.lock);
    // The flag is read and set with the lock held, so of two first callers one builds the lists
    // and the other waits, then gets the same handles.
    if (!system_lists.made) {
        system_lists.lists[0] = make_list(16);
        system_lists.lists[1] = make_list(32);
        lock_probe::inside(lock_probe::Table::system_image_list);
        system_lists.made = true;
    }
    return system_lists.lists[small ? 0 : 1];
}

} // namespace handheld::shell
