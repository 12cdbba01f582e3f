#pragma once
// Where a button puts its glyph relative to its caption.

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
