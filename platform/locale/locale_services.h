// The text services of the handheld's locale in one include.
#pragma once

#include "platform/kernel/locale.h"
#include "platform/locale/code_pages.h"
#include "platform/locale/compare_string.h"
#include "platform/locale/input_method.h"
