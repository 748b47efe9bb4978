// Turning a CCF raw code into the driver's code record and sending it once.
#pragma once

#include "ccf/ccf_ir_code.h"

struct IrCodeBuffer;

// Fills `record` from the raw code: the carrier period in microseconds, then each (on, off) pair
// as a mark and a space of cycles × period, the once pairs first, `repeatStart` at the first
// repeat pair (0 without), and the longest space appended when the code ends in a space shorter
// than half of it. A code with more pairs than the record holds is cut after the last frame that
// fits (a frame ends at a space ten times the code's median space or longer), `repeatStart` then
// kept only when repeat pairs made it in. False (the record then holds no code) when the code
// cannot be sent: no frequency, a carrier period outside 1 to 255 microseconds, no pairs, or too
// many pairs and no frame end among the first 100. The appended space is left out when the pairs
// fill the record.
bool ConvertCCFRawCode(const CCFRawCode& raw, IrCodeBuffer* record);

// Converts the code and sends it once through the driver: 1 when sent, 0 when there is no code,
// no raw code or nothing that can be sent.
int SendCCFIRCode(const CCFIRCode* code);
