#pragma once
// The picture formats the program takes, by extension: the one list that the program's check,
// its refusal text and the MIME package (packaging/pipsnip.xml) follow.
#include <string>

struct TAcceptedFormat {
  const char* Extension;  // lower case, with its dot
  const char* MimeType;
};

inline constexpr TAcceptedFormat kAcceptedFormats[] = {
    {".bmp", "image/bmp"},   {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"}, {".png", "image/png"},
    {".webp", "image/webp"}, {".heic", "image/heic"}, {".heif", "image/heif"}, {".avif", "image/avif"},
    {".gif", "image/gif"},   {".tif", "image/tiff"},  {".tiff", "image/tiff"},
};

// Whether `ext` (as ExtractFileExt gives it from a path the program holds, so followed by one
// blank) is one of the accepted extensions, in any case.
bool IsAcceptedExtension(const std::string& ext);
