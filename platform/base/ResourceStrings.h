#pragma once
// The toolkit's own user-facing texts.

inline constexpr const char* SFCreateError = "ファイル %s を作成できません";
inline constexpr const char* SFOpenError = "ファイル %s は開けません";
inline constexpr const char* SInvalidBitmap = "ビットマップイメージが不正です";
inline constexpr const char* SInvalidIcon = "アイコンイメージが不正です";
inline constexpr const char* SJPEGError = "JPEG エラー #%d";
inline constexpr const char* SAssignError = "%s を %s に代入できません";
inline constexpr const char* SInvalidInteger = "'%s' は整数ではありません";
inline constexpr const char* SInvalidFormat = "書式 '%s' が不正か、引数と合いません";
