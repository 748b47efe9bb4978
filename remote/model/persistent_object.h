// The base of every class the program stores in its files. Serialize hands a loading archive to
// Load and a storing archive to Save; the stored classes override the two (the base ones store
// nothing).
#pragma once

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CPersistentObject : public CObject {
    DECLARE_DYNAMIC(CPersistentObject)
  public:
    ~CPersistentObject() override = default;

    void Serialize(CArchive& ar) override;
    // Each reports whether every read or write it needed was complete.
    virtual BOOL Load(CArchive& ar);
    virtual BOOL Save(CArchive& ar);

  protected:
    CPersistentObject() = default;
    CPersistentObject(const CPersistentObject&) = default;
    CPersistentObject& operator=(const CPersistentObject&) = default;
};
