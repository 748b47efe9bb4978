// Finding a button of a device by the file offset of its record, for button aliases.
#pragma once

#include <cstdint>

#include "ccf/ccf_device.h"

// The first button at file offset `button` in the device's panels in order, each panel's items
// in order, in each item first its frame (through the frame's items, depth first), then its
// button. Null when there is none, or when the search runs out of the press's budget (frames
// shared many times over can make a search of a damaged file very long).
const CCFButton* FindCCFButton(const CCFDevice* device, uint32_t button);
