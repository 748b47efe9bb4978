// The class library's window classes for the program: application and threads, windows with
// message maps, frames, documents and views, dialogs and property sheets, control and drawing
// wrappers, module states — with the data classes of classlib.h.
#pragma once

#include "platform/classlib/app.h"
#include "platform/classlib/classlib.h"
#include "platform/classlib/ctrl_wrappers.h"
#include "platform/classlib/dc.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/frame.h"
#include "platform/classlib/gdi_objects.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/message_map.h"
#include "platform/classlib/module_state.h"
#include "platform/classlib/property_sheet.h"
#include "platform/classlib/view.h"
#include "platform/classlib/wnd.h"
