/*
 * Checks the run-time class records that the DECLARE and IMPLEMENT macros give to CObject classes,
 * and how exception objects are freed and filled from system errors. Each record points to its
 * base's record, so IsKindOf and IsDerivedFrom climb from a class towards CObject, while
 * CreateObject works where the creatable macro pair was used. A small hierarchy defined here
 * supplies both kinds of class.
 */
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "platform/classlib/classlib.h"

namespace {

// A small hierarchy like the program's: a stored base, a creatable document and view.
class CStored : public CObject {
    DECLARE_DYNAMIC(CStored)
  public:
    // Changed by a derived constructor, so a test can tell that CreateObject constructed the
    // object and did not just allocate it.
    int loaded = 0;
};

class CDeviceDoc : public CStored {
    DECLARE_DYNCREATE(CDeviceDoc)
  protected:
    // Protected, so outside code gets a plain CDeviceDoc through its class record; the macro's
    // creating function is a member and may call this.
    CDeviceDoc() { loaded = 7; }
};

class CSpecialDoc : public CDeviceDoc {
    DECLARE_DYNCREATE(CSpecialDoc)
  public:
    CSpecialDoc() = default;
};

class CUnrelated : public CObject {
    DECLARE_DYNAMIC(CUnrelated)
};

// The second argument becomes the link that IsKindOf follows, so it must name the real C++ base.
// From CSpecialDoc the chain is CDeviceDoc, CStored, CObject.
IMPLEMENT_DYNAMIC(CStored, CObject)
IMPLEMENT_DYNCREATE(CDeviceDoc, CStored)
IMPLEMENT_DYNCREATE(CSpecialDoc, CDeviceDoc)
IMPLEMENT_DYNAMIC(CUnrelated, CObject)

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain) {
    CSpecialDoc special;
    CStored stored;
    CUnrelated unrelated;
    // An object is of its own class and of the bases above it, but not of classes derived from it:
    // a CStored is no CDeviceDoc. A null class gives false.
    struct Case {
        const CObject* object;
        CRuntimeClass* cls;
        bool expected;
    } cases[] = {
        {&special, RUNTIME_CLASS(CSpecialDoc), true}, {&special, RUNTIME_CLASS(CDeviceDoc), true},
        {&special, RUNTIME_CLASS(CStored), true},     {&special, RUNTIME_CLASS(CObject), true},
        {&special, RUNTIME_CLASS(CUnrelated), false}, {&stored, RUNTIME_CLASS(CDeviceDoc), false},
        {&stored, RUNTIME_CLASS(CStored), true},      {&stored, nullptr, false},
        {&unrelated, RUNTIME_CLASS(CStored), false},  {&unrelated, RUNTIME_CLASS(CObject), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.object->IsKindOf(c.cls) != 0, c.expected)
            << c.object->GetRuntimeClass()->m_lpszClassName << " of "
            << (c.cls ? c.cls->m_lpszClassName : "null");
}

TEST(RuntimeClass, RecordsNameSizeAndBase) {
    const CRuntimeClass* cls = RUNTIME_CLASS(CSpecialDoc);
    EXPECT_STREQ(cls->m_lpszClassName, "CSpecialDoc");
    EXPECT_EQ(cls->m_nObjectSize, static_cast<int>(sizeof(CSpecialDoc)));
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CDeviceDoc));
    // CObject has no base record, which is what ends the climb.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_TRUE(cls->IsDerivedFrom(RUNTIME_CLASS(CStored)));
    EXPECT_FALSE(RUNTIME_CLASS(CStored)->IsDerivedFrom(cls));
    // Through a base pointer the object reports its most derived class.
    std::unique_ptr<CObject> object(RUNTIME_CLASS(CSpecialDoc)->CreateObject());
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(CSpecialDoc));
}

TEST(RuntimeClass, CreateObjectOnlyForCreatableClasses) {
    std::unique_ptr<CObject> doc(RUNTIME_CLASS(CDeviceDoc)->CreateObject());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CDeviceDoc)));
    EXPECT_EQ(static_cast<CStored*>(doc.get())->loaded, 7); // the constructor ran
    // Classes with just the dynamic macros have no creating function in their record, so the
    // result is null and callers have to test for it.
    EXPECT_EQ(RUNTIME_CLASS(CStored)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, LibraryClassesCarryTheirRecords) {
    CPtrList list;
    CFileException file_error;
    CMapPtrToPtr map;
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CPtrList)));
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(file_error.IsKindOf(RUNTIME_CLASS(CException)));
    // Both are exceptions, but they are siblings: sharing CException as a base does not make one a
    // kind of the other.
    EXPECT_FALSE(file_error.IsKindOf(RUNTIME_CLASS(CArchiveException)));
    EXPECT_STREQ(map.GetRuntimeClass()->m_lpszClassName, "CMapPtrToPtr");
}

// A handler calls Delete without knowing where the exception lives, so the call has to free the
// heap object and leave the local one alone.
TEST(Exceptions, DeleteFreesOnlyAutoDeletingObjects) {
    auto* thrown =
        new CMemoryException; // auto-deleting: Delete frees it (ASan would report a leak)
    thrown->Delete();
    CFileException on_stack;
    on_stack.Delete(); // not auto-deleting: stays usable
    EXPECT_EQ(on_stack.m_cause, CFileException::none);
}

TEST(Exceptions, OsErrorsMapToCauses) {
    // An error without a cause of its own ends up as genericException, as ERROR_NOT_SUPPORTED does
    // here, while success stays apart as none.
    struct Case {
        DWORD os_error;
        int cause;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_SUCCESS, CFileException::none},
        {ERROR_NOT_SUPPORTED, CFileException::genericException},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(static_cast<LONG>(c.os_error)), c.cause);
}

} // namespace
