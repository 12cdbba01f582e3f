#pragma once
// The exception family. Every failure the toolkit reports is an Exception with a message
// meant for the user, in the user's language; the named classes carry the toolkit's own texts.
#include <exception>
#include <string>

#include "platform/base/Translate.h"

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = {}) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class EConvertError : public Exception { using Exception::Exception; };
class EInvalidOperation : public Exception { using Exception::Exception; };
class EOutOfResources : public Exception { using Exception::Exception; };
class EStreamError : public Exception { using Exception::Exception; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };

// "ファイル %s を作成できません"
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  static EFCreateError ForFile(const std::string& fileName);
};

// "ファイル %s は開けません"
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  static EFOpenError ForFile(const std::string& fileName);
};

// "ビットマップイメージが不正です" unless a message is given.
class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic();
  explicit EInvalidGraphic(std::string message) : Exception(std::move(message)) {}
  // Damaged picture data: "<format> イメージが不正です (<what>)".
  static EInvalidGraphic Damaged(const std::string& format, const std::string& what);
  // A sound picture of a kind that is not read: "この種類の <format> イメージには対応していません (<what>)".
  static EInvalidGraphic Unsupported(const std::string& format, const std::string& what);
};

// "JPEG エラー #%d" with libjpeg's message number.
class EJPEG : public EInvalidGraphic {
 public:
  explicit EJPEG(int messageNumber);
  int MessageNumber() const { return number_; }

 private:
  int number_;
};
