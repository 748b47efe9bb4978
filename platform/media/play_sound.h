// Playing sound files: PCM RIFF/WAVE files named by handheld paths. A new sound replaces the one
// playing; a null name stops it. A file that is missing or not a PCM wave file is refused with
// FALSE (no default sound is played in its place).
#pragma once

#include "platform/kernel/types.h"

constexpr DWORD SND_SYNC = 0x00000000;  // return when the sound has ended
constexpr DWORD SND_ASYNC = 0x00000001; // return at once
constexpr DWORD SND_NODEFAULT = 0x00000002;
constexpr DWORD SND_MEMORY = 0x00000004; // not offered: refused
constexpr DWORD SND_NOWAIT = 0x00002000; // do not play (FALSE) while another sound plays
constexpr DWORD SND_ALIAS = 0x00010000;  // not offered: refused
constexpr DWORD SND_FILENAME = 0x00020000;

// The name is a file name (with or without SND_FILENAME); the module is not used.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
BOOL sndPlaySoundW(LPCWSTR sound, UINT flags);
