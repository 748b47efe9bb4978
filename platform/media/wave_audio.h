// Wave audio input of the handheld: the wave mapper records PCM into the caller's buffers and
// tells their completion through an event. One input device exists (the microphone); while it is
// open, a second open is refused with MMSYSERR_ALLOCATED.
//
// Timing: capture runs on the one clock. Once started, a buffer of N frames is complete when
// N / rate seconds have passed since capture started or since the previous buffer completed, so
// under the virtual clock a test decides exactly when buffers finish by advancing time. Audio
// that arrives while no buffer is queued is lost, as from a real microphone.
//
// The event given with CALLBACK_EVENT is set each time a buffer is marked done (by completion,
// by waveInStop for a partly filled buffer, and by waveInReset); it is not set when the device
// opens or closes, so every signal stands for a buffer that is done.
#pragma once

#include "platform/kernel/types.h"

using MMRESULT = UINT;
using LPHWAVEIN = HWAVEIN*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr UINT WAVE_MAPPER = 0xFFFFFFFFu;
constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr DWORD WAVE_FORMAT_QUERY = 0x00000001;

constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_EVENT = 0x00050000;

constexpr DWORD WHDR_DONE = 0x00000001;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr DWORD WHDR_INQUEUE = 0x00000010;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded; // whole frames, valid once WHDR_DONE is set
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

// PCM only: 1 or 2 channels, 8 or 16 bits, 1000 to 192000 frames a second, with the block
// alignment and byte rate those imply. Device 0 and WAVE_MAPPER name the microphone.
MMRESULT waveInOpen(LPHWAVEIN handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR instance, DWORD flags);
// WAVERR_STILLPLAYING while buffers are queued (waveInReset returns them first).
MMRESULT waveInClose(HWAVEIN handle);
MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT header_size);
MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT header_size);
MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT header_size);
MMRESULT waveInStart(HWAVEIN handle);
// Stops capture; a partly filled buffer is returned done with what it holds, the others stay.
MMRESULT waveInStop(HWAVEIN handle);
// Stops capture and returns every queued buffer marked done.
MMRESULT waveInReset(HWAVEIN handle);
