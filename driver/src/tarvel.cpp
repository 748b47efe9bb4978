#include "driver/Tarvel.h"

#include "driver/src/default_ir_port.h"
#include "driver/src/processor_detection.h"
#include "driver/src/pxa_ir_port.h"
#include "driver/src/s3c24xx_ir_port.h"

const wchar_t* const Tarvel::Auto = nullptr;

namespace {

// The class's virtual table is part of the library's interface, yet every member that refers
// to it is inline, and an optimiser folds the base constructor into the derived ones, so nothing
// here would keep the table. Constructing a probe without optimisation calls the inline base
// constructor out of line, which emits the table (and the constructor) in this library.
#if defined(__clang__)
#define TARVEL_UNOPTIMISED [[clang::optnone]] [[gnu::noinline]]
#else
#define TARVEL_UNOPTIMISED [[gnu::optimize("O0")]] [[gnu::noinline]]
#endif

class VirtualTableProbe final : public Tarvel {
  public:
    TARVEL_UNOPTIMISED VirtualTableProbe();
    const wchar_t* GetPortName() override { return L""; }
    void SetPortName(const wchar_t*) override {}
    void Send(IrCodeBuffer*, DoneCallback) override {}
    void Learn(IrCodeBuffer*, bool) override {}
};

TARVEL_UNOPTIMISED VirtualTableProbe::VirtualTableProbe() : Tarvel() {}

TARVEL_UNOPTIMISED [[gnu::used]] void KeepVirtualTable() {
    VirtualTableProbe probe;
}

} // namespace

Tarvel& Tarvel::GetInstance() {
    // Chosen once per process; each driver is built on first use and destroyed at exit.
    static const int kind = DetectProcessorKind();
    switch (kind) {
    case kS3C24xxProcessor: {
        static S3C24xxIrPort driver;
        return driver;
    }
    case kPxaProcessor: {
        static PxaIrPort driver;
        return driver;
    }
    case kDefaultPort: {
        static DefaultIrPort driver;
        return driver;
    }
    default: {
        static SerialIrPort driver;
        return driver;
    }
    }
}
