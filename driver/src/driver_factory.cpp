/*
 * Makes a new driver object, owned by the caller, for a processor kind; 0 and any number without a
 * case of its own give a plain SerialIrPort, never null.
 */
#include "driver/src/driver_factory.h"

#include "driver/src/default_ir_port.h"
#include "driver/src/processor_detection.h"
#include "driver/src/pxa_ir_port.h"
#include "driver/src/s3c24xx_ir_port.h"

std::unique_ptr<Tarvel> CreateDriver(int kind) {
    switch (kind) {
    case kS3C24xxProcessor:
        return std::make_unique<S3C24xxIrPort>();
    case kPxaProcessor:
        return std::make_unique<PxaIrPort>();
    case kDefaultPort:
        return std::make_unique<DefaultIrPort>();
    default:
        return std::make_unique<SerialIrPort>();
    }
}
