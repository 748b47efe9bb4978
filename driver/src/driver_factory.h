// The driver object for a processor kind. GetInstance keeps one per process; tests make fresh
// ones here.
#pragma once

#include <memory>

#include "driver/Tarvel.h"

std::unique_ptr<Tarvel> CreateDriver(int kind);
