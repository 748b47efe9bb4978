/*
 * Each text is built on first use and then shared by reference.
 */
#include "remote/model/model_strings.h"

const CString& VoiceCommandName() {
    static const CString text(L"<Voice>");
    return text;
}

const CString& EmptyCommandName() {
    static const CString text(L"<Empty>");
    return text;
}
