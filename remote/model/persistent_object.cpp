/*
 * Dispatches on the archive's direction and drops the BOOL result; the defaults succeed without
 * touching the archive.
 */
#include "remote/model/persistent_object.h"

IMPLEMENT_DYNAMIC(CPersistentObject, CObject)

void CPersistentObject::Serialize(CArchive& ar) {
    if (ar.IsLoading())
        Load(ar);
    else
        Save(ar);
}

BOOL CPersistentObject::Load(CArchive&) {
    return TRUE;
}

BOOL CPersistentObject::Save(CArchive&) {
    return TRUE;
}
