// Pictures and sound of the handheld in one include.
#pragma once

#include "platform/media/image_decode.h"
#include "platform/media/play_sound.h"
#include "platform/media/wave_audio.h"
