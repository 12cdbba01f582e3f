#include "platform/graphics/Graphic.h"

#include <sys/stat.h>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

void TGraphic::SetModified(bool value) {
  if (value) {
    Changed();
  } else {
    FModified = false;
  }
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  // Only a regular file holds a picture; a FIFO would keep the open or the read waiting.
  struct stat info {};
  if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw EFOpenError::ForFile(fileName);
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream);
}

void TGraphic::Changed() {
  FModified = true;
  OnChange(this);
}
