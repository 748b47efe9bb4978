/*
 * Builds a dialog template in memory: a header, the title, then one record per control.
 * TemplateWriter gathers the bytes, and Take hands them out as DWORDs, which gives the template
 * the alignment it needs.
 */
#include "remote/dialogs/dialog_item_template.h"

#include <cstring>

namespace {

// Collects 16-bit units and pads items to 4 bytes from the start of the template.
class TemplateWriter {
  public:
    void Units(const void* data, size_t bytes) {
        const auto* p = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), p, p + bytes);
    }
    void Word(WORD value) { Units(&value, sizeof value); }
    // Written as 16-bit units with a closing zero, so an empty text is a single zero.
    void Text(const CString& text) {
        for (int i = 0; i < text.GetLength(); ++i)
            Word(static_cast<WORD>(text[i]));
        Word(0);
    }
    void AlignToDword() {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<DWORD> Take() {
        // Without this padding the division below would round down and the copy would run past the
        // end of the vector.
        AlignToDword();
        std::vector<DWORD> out(m_bytes.size() / 4);
        std::memcpy(out.data(), m_bytes.data(), m_bytes.size());
        return out;
    }

  private:
    std::vector<BYTE> m_bytes;
};

} // namespace

std::vector<DWORD> BuildDialogTemplate(DWORD style, short cx, short cy, const CString& title,
                                       const std::vector<CDialogItemTemplate>& items) {
    TemplateWriter out;
    DLGTEMPLATE header{};
    // The style must not include DS_SETFONT, since no font data follows the title.
    header.style = style;
    header.cdit = static_cast<WORD>(items.size());
    header.cx = cx;
    header.cy = cy;
    out.Units(&header, sizeof header);
    out.Word(0); // no menu
    out.Word(0); // the default class
    out.Text(title);
    for (const auto& item : items) {
        // Each control record must start on a 4-byte boundary: after 26 bytes, two zeros are
        // added.
        out.AlignToDword();
        DLGITEMTEMPLATE t{};
        t.style = item.style;
        t.x = static_cast<short>(item.rect.left);
        t.y = static_cast<short>(item.rect.top);
        // Templates hold width and height, not the right and bottom edges.
        t.cx = static_cast<short>(item.rect.right - item.rect.left);
        t.cy = static_cast<short>(item.rect.bottom - item.rect.top);
        t.id = item.id;
        out.Units(&t, sizeof t);
        out.Text(item.windowClass);
        out.Text(item.title);
        out.Word(0); // no creation data
    }
    return out.Take();
}
