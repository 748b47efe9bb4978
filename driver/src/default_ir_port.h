// The driver of processor kind 1: the same as SerialIrPort (the port without pin support).
#pragma once

#include "driver/src/serial_ir_port.h"

class DefaultIrPort : public SerialIrPort {};
