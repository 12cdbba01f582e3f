#pragma once
// File-name parts. '/' is the only separator; each function scans from the end. No byte of
// a multibyte UTF-8 character equals '/' or '.', so names in any script split correctly.
#include <string>
#include <string_view>

// Up to and including the last '/'; empty when there is none.
std::string ExtractFilePath(std::string_view fileName);
// After the last '/'; all of fileName when there is none.
std::string ExtractFileName(std::string_view fileName);
// From the last '.' to the end when that '.' follows the last '/'; else empty.
std::string ExtractFileExt(std::string_view fileName);
// fileName without the extension ExtractFileExt finds, followed by extension.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);
