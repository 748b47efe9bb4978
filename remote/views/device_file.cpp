/*
 * Picks the device class for a path and manages the life of the view that shows the device.
 * Creating the object, loading it through Serialize and calling CreateView are separate steps; the
 * path given to Create only selects the class and is not kept.
 */
#include "remote/views/device_file.h"

#include "ccf/pandel.h"
#include "platform/classlib/file.h"
#include "remote/app/module_paths.h"
#include "remote/app/quil_app.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_ccf_view.h"
#include "remote/views/quil_remote_view.h"

IMPLEMENT_DYNAMIC(CDeviceFile, CPersistentObject)
IMPLEMENT_DYNAMIC(CRemoteDeviceFile, CDeviceFile)

CDeviceFile::~CDeviceFile() {
    // A remote device has already destroyed its view in its own destructor, so this finds null; a
    // CCF device loses its view here.
    DestroyView();
}

CDeviceFile* CDeviceFile::Create(const CString& path) {
    switch (GetDeviceFileType(path)) {
    case kReceiverDevice:
    case kPlayerDevice:
    case kCustomDevice:
        return new CRemoteDeviceFile;
    case kCcfFileType:
        return CreateCcfDeviceFile();
    default:
        return nullptr;
    }
}

void CDeviceFile::DestroyView() {
    // The member is cleared first, so code that runs while the window is destroyed gets null from
    // GetView and cannot delete the view twice.
    CQuilView* view = m_view;
    m_view = nullptr;
    if (!view)
        return;
    if (view->GetSafeHwnd())
        view->DestroyWindow();
    delete view;
}

void CDeviceFile::CreateView() {
    // The old view goes first, so a failure below leaves the device without a view.
    DestroyView();
    CQuilView* view = CreateViewObject();
    CMainFrame* frame = GetMainFrame();
    if (!view || !frame) {
        delete view;
        return;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame,
                      AFX_IDW_PANE_FIRST, nullptr)) {
        delete view;
        return;
    }
    view->ShowWindow(SW_SHOW);
    m_view = view;
}

CRemoteDeviceFile::CRemoteDeviceFile() : m_layout(CString(), -1, CString(), FALSE) {}

CRemoteDeviceFile::~CRemoteDeviceFile() {
    DestroyView();
}

void CRemoteDeviceFile::Serialize(CArchive& ar) {
    CDeviceFile::Serialize(ar);
    m_layout.Serialize(ar);
}

CQuilView* CRemoteDeviceFile::CreateViewObject() {
    return new CQuilRemoteView(m_layout);
}

IMPLEMENT_DYNAMIC(CCcfDeviceFile, CDeviceFile)

void CCcfDeviceFile::Serialize(CArchive& ar) {
    if (!ar.IsLoading())
        return;
    CFile* file = ar.GetFile();
    // The length is tested before the library is asked: a file of 67 bytes is refused without that
    // call.
    m_showable = file && file->GetLength() >= kHeaderSize && CCFCanShowFile(file->GetFilePath());
}

CQuilView* CCcfDeviceFile::CreateViewObject() {
    return new CQuilccfView;
}

CDeviceFile* CreateCcfDeviceFile() {
    return new CCcfDeviceFile;
}
