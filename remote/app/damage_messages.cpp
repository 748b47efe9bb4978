/*
 * Puts a damage message together line by line from language texts, each looked up with a fallback.
 */
#include "remote/app/damage_messages.h"

#include "remote/app/language_table.h"

CString DamagedFileMessage(LPCTSTR key, LPCTSTR fallback, const CString& name,
                           const CString& kept) {
    const CLanguageTable& texts = CLanguageTable::GetInstance();
    CString text = CString(texts.Lookup(key, fallback)) + L"\n" + name + L"\n";
    if (kept.IsEmpty())
        return text + texts.Lookup(L"WAR_28", L"No copy of its file could be made: the file is "
                                              L"left as it was, and changes are not saved.");
    // Only the file name is shown: "\a\b.bak" gives "b.bak". Without a backslash ReverseFind gives
    // -1, so Mid(0) keeps it all.
    return text + texts.Lookup(L"WAR_27", L"Its file is kept as it was under the name:") + L"\n" +
           kept.Mid(kept.ReverseFind(L'\\') + 1);
}
