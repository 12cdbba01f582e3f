// The spade edition's texts; the build takes the caption into the window definition.
#include "app/Edition.h"

const TEditionTexts EditionTexts{
    TResourceString(N_("ソルナでカット！")),
    // The same in every language: stored files and users' scripts rely on the names.
    "ソルナ ～ ",
    // TRANSLATORS: the report after a save: the saved picture's width and height, and the
    // edition's name (Solna).
    TResourceString(N_("%1$d x %2$d のソルナ形式で保存しました。")),
};
