/*
 * Routes commands and notifications to handler functions through static tables, and applies
 * handlers' updates to menu items. OnCmdMsg splits its code into a message and an entry code,
 * find_entry searches the target's own table and then those of its bases, and the entry's
 * signature decides how the stored function is called. CCmdTarget's own table holds just the
 * terminator and has no base, which ends the search.
 */
#include "platform/classlib/message_map.h"

#include "platform/user/menus/menus.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace handheld::classlib {

// The first match wins, so a derived class's entry hides its base's, and an earlier entry hides a
// later one in the same table. The ID range includes both ends.
const AFX_MSGMAP_ENTRY* find_entry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

} // namespace handheld::classlib

namespace {

// The stored pointer has lost its real type, so R and A must match the handler's actual signature;
// the compiler cannot check this.
template <class R, class... A> R call(CCmdTarget* target, AFX_PMSG pfn, A... args) {
    return (target->*handheld::classlib::handler_as<R, A...>(pfn))(args...);
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    UINT message = WM_COMMAND;
    UINT entry_code = 0;
    if (code == CN_UPDATE_COMMAND_UI) {
        entry_code = static_cast<WORD>(CN_UPDATE_COMMAND_UI);
    } else {
        UINT packed = static_cast<UINT>(code);
        // A zero high word means a plain command. A code of 0x004E0005 instead looks for message
        // 0x004E, WM_NOTIFY, with entry code 5.
        message = HIWORD(packed) ? HIWORD(packed) : WM_COMMAND;
        entry_code = LOWORD(packed);
    }
    const AFX_MSGMAP_ENTRY* e =
        handheld::classlib::find_entry(GetMessageMap(), message, entry_code, id);
    if (!e)
        return FALSE;
    // The caller is asking who would handle the command, so the handler is reported and not run.
    if (handler_info) {
        handler_info->pTarget = this;
        handler_info->pmf = e->pfn;
        return TRUE;
    }
    auto* notify = static_cast<AFX_NOTIFY*>(extra);
    // Gives the handler somewhere to write its result when the sender supplied no result pointer.
    LRESULT unused = 0;
    switch (e->nSig) {
    case AfxSig_vv:
        call<void>(this, e->pfn);
        return TRUE;
    case AfxSig_bw:
        // The handler's own answer is returned, so its FALSE looks the same to the caller as
        // finding no entry.
        return call<BOOL, UINT>(this, e->pfn, id);
    case AfxSig_vw:
        call<void, UINT>(this, e->pfn, id);
        return TRUE;
    case AfxSig_cmdui:
        call<void, CCmdUI*>(this, e->pfn, static_cast<CCmdUI*>(extra));
        return TRUE;
    case AfxSig_vNMHDRpl:
        if (!notify)
            return FALSE;
        call<void, NMHDR*, LRESULT*>(this, e->pfn, notify->pNMHDR,
                                     notify->pResult ? notify->pResult : &unused);
        return TRUE;
    case AfxSig_vwNMHDRpl:
        if (!notify)
            return FALSE;
        call<void, UINT, NMHDR*, LRESULT*>(this, e->pfn, id, notify->pNMHDR,
                                           notify->pResult ? notify->pResult : &unused);
        return TRUE;
    case AfxSig_bwNMHDRpl:
        if (!notify)
            return FALSE;
        return call<BOOL, UINT, NMHDR*, LRESULT*>(this, e->pfn, id, notify->pNMHDR,
                                                  notify->pResult ? notify->pResult : &unused);
    default:
        return FALSE;
    }
}

void CCmdUI::Enable(BOOL on) {
    if (m_hMenu)
        EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    // Recorded with or without a menu, and for disabling as well as enabling.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    if (m_hMenu)
        CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCTSTR text) {
    // Passing m_nID again keeps the item's command ID, which ModifyMenuW would otherwise replace.
    if (m_hMenu)
        ModifyMenuW(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, text);
}
