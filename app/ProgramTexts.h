#pragma once
// The program's own texts, the same in every edition (the edition's own are in Edition.h).

inline constexpr const char* SApplicationTitle = "ピップスニップ×４";
inline constexpr const char* SDropNotice = "アイコン（実行ファイル）上に画像ファイルをドロップしてください。";
inline constexpr const char* SInformationQuestion = "インフォメーションを参照しますか？";
inline constexpr const char* SPictureNotFound = "ファイル %s が見つかりません";
// A file whose extension is none of the accepted ones; the text lists them.
inline constexpr const char* SNotAPicture =
    "%s は読み込める画像ではありません (読み込めるのは .bmp .jpg .jpeg .png .webp .heic .heif .avif .gif .tif "
    ".tiff の画像です)";
// An accepted extension on a file that holds none of the formats the program reads.
inline constexpr const char* SUnreadablePicture = "%s の中身は、このプログラムが読める形式の画像ではありません";
inline constexpr const char* SCannotWrite = "ファイル %s に書き込めません";
// Joins the width and the height in the save report.
inline constexpr const char* SSizeSeparator = " x ";
inline constexpr const char* SOutputExt = ".jpg";
// Between a picture's file name and what became of it, in the report of a run of several.
inline constexpr const char* SReportLineSeparator = ": ";
