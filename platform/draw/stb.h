#pragma once
// The stb declarations the drawing layer uses (implementations are in stb_impl.cpp).
// They are read as system headers so project warnings do not apply to them.
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
