#pragma once
// The toolkit's own user-facing texts, in their Japanese originals; each reads in the user's
// language where it is used.
#include "platform/base/Translate.h"

inline constexpr TResourceString SFCreateError{N_("ファイル %s を作成できません")};
inline constexpr TResourceString SFOpenError{N_("ファイル %s は開けません")};
inline constexpr TResourceString SInvalidBitmap{N_("ビットマップイメージが不正です")};
inline constexpr TResourceString SInvalidIcon{N_("アイコンイメージが不正です")};
inline constexpr TResourceString SJPEGError{N_("JPEG エラー #%d")};
// TRANSLATORS: damaged picture data: the format's name (JPEG, PNG...), then what its library found.
inline constexpr TResourceString SDamagedPicture{N_("%1$s イメージが不正です (%2$s)")};
// TRANSLATORS: a sound picture of a kind the program does not read: the format's name (TIFF...),
// then what its library said of it.
inline constexpr TResourceString SUnsupportedPicture{N_("この種類の %1$s イメージには対応していません (%2$s)")};
// TRANSLATORS: the names of two kinds of object: "cannot assign a <first> to a <second>".
inline constexpr TResourceString SAssignError{N_("%s を %s に代入できません")};
inline constexpr TResourceString SInvalidInteger{N_("'%s' は整数ではありません")};
inline constexpr TResourceString SInvalidFormat{N_("書式 '%s' が不正か、引数と合いません")};
inline constexpr TResourceString SReadError{N_("ストリーム読み込みエラー")};
inline constexpr TResourceString SWriteError{N_("ストリーム書き込みエラー")};
inline constexpr TResourceString SSeekError{N_("ストリームの位置が不正です")};
inline constexpr TResourceString SImageCanvasNeedsBitmap{N_("ビットマップを含むイメージだけが変更できます")};
