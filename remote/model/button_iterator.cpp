/*
 * Walks a button list it does not own, keeping only the list pointer and a position, so the list
 * must outlive it. The position starts null, and First has to succeed before the other calls find
 * a button. Moving past the last button makes it null again.
 */
#include "remote/model/button_iterator.h"

CButtonModel* CButtonIterator::Current() const {
    if (!m_buttons || !m_current)
        return nullptr;
    return &m_buttons->GetAt(m_current);
}

BOOL CButtonIterator::First() {
    m_current = m_buttons ? m_buttons->GetHeadPosition() : nullptr;
    return m_current != nullptr;
}

BOOL CButtonIterator::Next() {
    if (!Current())
        return FALSE;
    // GetNext advances `pos`, which becomes null after the tail.
    POSITION pos = m_current;
    m_buttons->GetNext(pos);
    m_current = pos;
    return m_current != nullptr;
}

CString CButtonIterator::GetKeyName() const {
    CButtonModel* button = Current();
    return button ? button->GetKeyName() : CString();
}

CString CButtonIterator::GetCommandName() const {
    CButtonModel* button = Current();
    return button ? button->GetCommandName() : CString();
}

BOOL CButtonIterator::Send() {
    CButtonModel* button = Current();
    if (!button)
        return FALSE;
    button->Send();
    return TRUE;
}

BOOL CButtonIterator::HasCodes() const {
    CButtonModel* button = Current();
    return button && button->GetCodeCount() > 0;
}
