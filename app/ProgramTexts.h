#pragma once
// The program's own texts, the same in every edition (the edition's own are in Edition.h).

inline constexpr const char* SApplicationTitle = "ピップスニップ×４";
inline constexpr const char* SDropNotice = "アイコン（実行ファイル）上に画像ファイルをドロップしてください。";
inline constexpr const char* SInformationQuestion = "インフォメーションを参照しますか？";
inline constexpr const char* SPictureNotFound = "ファイル %s が見つかりません";
inline constexpr const char* SNotAPicture = "%s は BMP または JPEG の画像ではありません";
inline constexpr const char* SCannotWrite = "ファイル %s に書き込めません";
// Joins the width and the height in the save report.
inline constexpr const char* SSizeSeparator = " x ";
inline constexpr const char* SOutputExt = ".jpg";
