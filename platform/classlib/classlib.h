// The class library's data classes: objects and run-time classes, strings, files, archives,
// collections, exceptions and diagnostics. The window classes have headers of their own.
#pragma once

#include "platform/classlib/archive.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/debug.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"
#include "platform/classlib/object.h"
