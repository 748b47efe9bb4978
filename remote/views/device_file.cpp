#include "remote/views/device_file.h"

#include "remote/app/module_paths.h"
#include "remote/app/quil_app.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_remote_view.h"

IMPLEMENT_DYNAMIC(CDeviceFile, CPersistentObject)
IMPLEMENT_DYNAMIC(CRemoteDeviceFile, CDeviceFile)

CDeviceFile::~CDeviceFile() {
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
    CQuilView* view = m_view;
    m_view = nullptr;
    if (!view)
        return;
    if (view->GetSafeHwnd())
        view->DestroyWindow();
    delete view;
}

void CDeviceFile::CreateView() {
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

void CRemoteDeviceFile::Serialize(CArchive& ar) {
    CDeviceFile::Serialize(ar);
    m_layout.Serialize(ar);
}

CQuilView* CRemoteDeviceFile::CreateViewObject() {
    return new CQuilRemoteView(m_layout);
}

CDeviceFile* CreateCcfDeviceFile() {
    return nullptr;
}
