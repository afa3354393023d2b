#pragma once
// Image files through gdk-pixbuf (BMP, PNG, JPEG, GIF, ICO): it decodes every
// format; this file pair only converts its pixels into the surfaces' form and
// is the only one that includes it.

#include "platform/core/ErrorOr.h"
#include "platform/gdi/Dib.h"

#include <string>
#include <string_view>

namespace dzt::gdi {

enum class ImageFailure { None, InvalidName, FileNotFound, UnknownFormat, OutOfMemory };

// The decoded first image of the bytes; the depth is the one the format stores
// (a BMP's bit count, a PNG's bits per pixel, else 24, or 32 with alpha).
[[nodiscard]] ErrorOr<DecodedImage> tryDecodeImageBytes(
    std::string_view bytes, const std::string& origin, ImageFailure* why = nullptr);
// The file found whatever the case of its path's parts; `why` says what failed.
[[nodiscard]] ErrorOr<DecodedImage> tryLoadImageFile(std::u16string_view path, ImageFailure* why = nullptr);

} // namespace dzt::gdi
