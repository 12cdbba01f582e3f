#pragma once
// The program's own texts, the same in every edition (the edition's own are in
// editions/<suit>/EditionTexts.cpp), in their Japanese originals; the shown ones read in the
// user's language where they are used.
#include "platform/base/Translate.h"

inline constexpr TResourceString SApplicationTitle{N_("ピップスニップ×４")};
inline constexpr TResourceString SDropNotice{N_("アイコン（実行ファイル）上に画像ファイルをドロップしてください。")};
inline constexpr TResourceString SInformationQuestion{N_("インフォメーションを参照しますか？")};
inline constexpr TResourceString SPictureNotFound{N_("ファイル %s が見つかりません")};
// A file whose extension is none of the accepted ones; the text lists them.
inline constexpr TResourceString SNotAPicture{
    N_("%s は読み込める画像ではありません (読み込めるのは .bmp .jpg .jpeg .png .webp .heic .heif .avif .gif "
       ".tif .tiff の画像です)")};
// An accepted extension on a file that holds none of the formats the program reads.
inline constexpr TResourceString SUnreadablePicture{
    N_("%s の中身は、このプログラムが読める形式の画像ではありません")};
inline constexpr TResourceString SCannotWrite{N_("ファイル %s に書き込めません")};
// TRANSLATORS: a line of the report of a run of several pictures: the picture's file name, then
// what became of it (the sentence a run of that picture alone shows).
inline constexpr TResourceString SReportLine{N_("%1$s: %2$s")};
// Not translated: the saved file's extension.
inline constexpr const char* SOutputExt = ".jpg";
