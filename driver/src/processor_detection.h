// Which processor the handheld has, from the kernel's processor information.
#pragma once

enum ProcessorKind {
    kUnsupportedProcessor = 0,
    kDefaultPort = 1, // never detected; a DefaultIrPort
    kPxaProcessor = 2,
    kS3C24xxProcessor = 3,
};

// "<core> <name>" of the processor, cached once known; empty while the kernel query fails.
const wchar_t* GetProcessorText();
// Tests: the next GetProcessorText asks the kernel again.
void ForgetProcessorText();

// 3 for a Samsung S3C24xx, 2 for an Intel PXA; otherwise shows the unsupported-processor box
// and gives 0.
int DetectProcessorKind();
