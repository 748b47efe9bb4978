// The device shown in the document: a remote-device file or a CCF file. Each kind makes the view
// that shows it and owns that view: destroying the device file destroys the view's window (its
// WM_DESTROY runs) and then the view object.
#pragma once

#include "platform/classlib/cstring.h"
#include "remote/model/button_layout.h"
#include "remote/model/persistent_object.h"

class CQuilView;

class CDeviceFile : public CPersistentObject {
    DECLARE_DYNAMIC(CDeviceFile)
  public:
    ~CDeviceFile() override;
    CDeviceFile(const CDeviceFile&) = delete;
    CDeviceFile& operator=(const CDeviceFile&) = delete;

    // The device file for a path by its type: a remote device for kinds 0, 1 and 100, a CCF
    // file for type 2, nothing for anything else.
    static CDeviceFile* Create(const CString& path);

    virtual BOOL IsModified() const { return FALSE; }
    // Whether the file held more than could be read: it is damaged.
    virtual BOOL IsReadInPart() const { return FALSE; }
    // Whether what was read can be shown; a device that cannot leaves the previous one shown.
    virtual BOOL IsShowable() const { return TRUE; }
    // Whether the document writes this device back when it is left (CCF files never are).
    virtual BOOL IsWritable() const { return FALSE; }
    // Replaces the view by a new one, created as the main frame's first pane and shown; without
    // a main frame there is no view.
    void CreateView();
    CQuilView* GetView() const { return m_view; }

  protected:
    CDeviceFile() = default;
    virtual CQuilView* CreateViewObject() = 0;
    // A device file whose view uses its members destroys the view before they go.
    void DestroyView();

  private:
    CQuilView* m_view = nullptr;
};

class CRemoteDeviceFile : public CDeviceFile {
    DECLARE_DYNAMIC(CRemoteDeviceFile)
  public:
    CRemoteDeviceFile();
    // The view's panel still reads the layout while its window is destroyed.
    ~CRemoteDeviceFile() override;
    void Serialize(CArchive& ar) override;
    BOOL IsModified() const override { return m_layout.IsModified(); }
    BOOL IsReadInPart() const override { return m_layout.IsReadInPart(); }
    BOOL IsWritable() const override { return TRUE; }
    CButtonLayout& GetLayout() { return m_layout; }

  protected:
    CQuilView* CreateViewObject() override;

  private:
    CButtonLayout m_layout;
};

// A CCF file: the panel library opens and shows it in the CCF view; nothing is read or written
// here.
class CCcfDeviceFile : public CDeviceFile {
    DECLARE_DYNAMIC(CCcfDeviceFile)
  public:
    // The panel library shows no file shorter than a CCF header.
    static constexpr DWORD kHeaderSize = 68;

    CCcfDeviceFile() = default;
    // Loading asks the panel library whether the file can be shown; nothing is ever written.
    void Serialize(CArchive& ar) override;
    BOOL IsShowable() const override { return m_showable; }

  protected:
    CQuilView* CreateViewObject() override;

  private:
    BOOL m_showable = FALSE;
};

CDeviceFile* CreateCcfDeviceFile();
