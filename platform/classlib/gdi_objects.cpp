/*
 * Ties GDI handles to wrapper objects through one handle map and builds the brushes, fonts and
 * bitmaps whose creation needs more than a single call. A newly created or loaded handle goes
 * through Attach, which stores it and registers the object as permanent. Destruction runs
 * DeleteObject, which detaches first and then frees the handle. FromHandle looks for a permanent
 * wrapper, then for one of the thread's temporaries, and otherwise makes a temporary that borrows
 * the handle.
 */
#include "platform/classlib/gdi_objects.h"

#include <memory>

#include "platform/classlib/dc.h"
#include "platform/classlib/handle_map.h"
#include "platform/classlib/module_state.h"
#include "platform/user/resources/resources.h"

using GdiMap = handheld::classlib::HandleMap<HGDIOBJ, CGdiObject>;

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Chooses the class from the kind GDI reports, because CPen::FromHandle and its siblings
// static_cast the result without checking it.
std::unique_ptr<CGdiObject> object_for(HGDIOBJ handle) {
    switch (::GetObjectType(handle)) {
    case OBJ_PEN:
        return std::make_unique<CPen>();
    case OBJ_BRUSH:
        return std::make_unique<CBrush>();
    case OBJ_FONT:
        return std::make_unique<CFont>();
    case OBJ_BITMAP:
        return std::make_unique<CBitmap>();
    case OBJ_REGION:
        return std::make_unique<CRgn>();
    default:
        return std::make_unique<CGdiObject>();
    }
}

} // namespace

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    if (CGdiObject* object = GdiMap::permanent(handle))
        return object;
    if (CGdiObject* object = GdiMap::temporary(handle))
        return object;
    auto object = object_for(handle);
    // Set directly, since Attach would register this borrowing wrapper as permanent.
    object->m_hObject = handle;
    // The callback clears the handle before the wrapper is destroyed; otherwise ~CGdiObject would
    // delete a handle it only borrowed.
    return GdiMap::add_temporary(handle, std::move(object),
                                 [](CGdiObject* o) { o->m_hObject = nullptr; });
}

void CGdiObject::DeleteTempMap() {
    GdiMap::delete_temporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    // An object that already holds a handle refuses another, so Detach or DeleteObject has to come
    // first.
    if (!handle || m_hObject)
        return FALSE;
    // Destroys this thread's temporary wrapper, if there is one, so a pointer FromHandle gave out
    // earlier for this handle is no longer valid.
    GdiMap::remove_temporary(handle);
    m_hObject = handle;
    GdiMap::set_permanent(handle, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle)
        GdiMap::remove_permanent(handle, this);
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    // The map entry goes before the handle does, so a reused handle value cannot lead back to this
    // object.
    HGDIOBJ handle = Detach();
    return handle ? ::DeleteObject(handle) : FALSE;
}

int CGdiObject::GetObject(int count, LPVOID buffer) const {
    return ::GetObjectW(m_hObject, count, buffer);
}

UINT CGdiObject::GetObjectType() const {
    return m_hObject ? ::GetObjectType(m_hObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int index) {
    // Stock objects are shared: the object borrows the handle without owning it.
    HGDIOBJ stock = ::GetStockObject(index);
    if (!stock || m_hObject)
        return FALSE;
    // No map entry is made, so FromHandle on the stock handle does not lead back to this object.
    m_hObject = stock;
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strike_out, BYTE char_set,
                       BYTE out_precision, BYTE clip_precision, BYTE quality, BYTE pitch_and_family,
                       LPCTSTR face_name) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strike_out;
    font.lfCharSet = char_set;
    font.lfOutPrecision = out_precision;
    font.lfClipPrecision = clip_precision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitch_and_family;
    if (face_name) {
        // Stops at 31 characters; the zero-filled record supplies the terminator in the last
        // place.
        for (int i = 0; i < 31 && face_name[i]; ++i)
            font.lfFaceName[i] = face_name[i];
    }
    return CreateFontIndirect(&font);
}

BOOL CFont::CreatePointFont(int point_size_tenths, LPCTSTR face_name, CDC* dc) {
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // A point is 1/72 inch, so tenths of a point divide by 720, and adding 360 rounds to nearest.
    // 120 tenths at 96 dpi gives (11520 + 360) / 720 = 16, passed as -16 because a negative height
    // means character height, not cell height.
    int height = -((point_size_tenths * dpi + 360) / 720);
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face_name);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return LoadBitmap(MAKEINTRESOURCEW(id));
}

BOOL CBitmap::LoadBitmap(LPCTSTR name) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), name));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap)
        return FALSE;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
