// What the class library's collections share: positions, element comparison and key hashing.
#pragma once

#include <cstdint>
#include <cwchar>
#include <type_traits>

#include "platform/classlib/cstring.h"
#include "platform/classlib/debug.h"
#include "platform/kernel/types.h"

// A place in a list or map: opaque to the program, null past the end.
struct PositionTag;
using POSITION = PositionTag*;

// Element equality used by CList::Find; a program may specialise it for its own element types.
template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* element1, const ARG_TYPE* element2) {
    return *element1 == *element2;
}

// Hash of a map key; specialised below for strings. Integral and pointer keys hash by value.
template <class ARG_KEY> UINT HashKey(ARG_KEY key) {
    if constexpr (std::is_pointer_v<ARG_KEY>)
        return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<uintptr_t>(key) >> 4);
}

inline UINT HashText(LPCTSTR key) {
    UINT hash = 0;
    for (; key && *key; ++key)
        hash = (hash << 5) + hash + static_cast<UINT>(*key);
    return hash;
}

template <> inline UINT HashKey<LPCTSTR>(LPCTSTR key) {
    return HashText(key);
}
template <> inline UINT HashKey<const CString&>(const CString& key) {
    return HashText(key);
}
template <> inline UINT HashKey<CString>(CString key) {
    return HashText(key);
}
