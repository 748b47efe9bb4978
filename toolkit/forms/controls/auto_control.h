// The controls a skin section lists as its automatic children.
#pragma once

#include <string>

#include "toolkit/forms/core/container.h"

// "Auto.Button" and "Auto.Frame"; null for any other kind.
Control* create_auto_control(const std::wstring& kind, Container* container, const std::wstring& id,
                             SkinScope scope);
