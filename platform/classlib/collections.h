// The class library's collections: lists, arrays and maps with their POSITION walks.
#pragma once

#include "platform/classlib/array.h"
#include "platform/classlib/list.h"
#include "platform/classlib/map.h"
