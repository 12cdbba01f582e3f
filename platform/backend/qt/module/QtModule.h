#pragma once
// What the backend selector and the Qt backend module agree on: the module's file, relative to
// the folder of the running program (the same in the build tree and below an install prefix),
// and its one entry point, which returns a new Qt backend the caller owns, or null when the
// display cannot be opened.
#define PIPSNIP_QT_MODULE_PATH "../lib/pipsnip/modules/pipsnip-qt.so"
#define PIPSNIP_QT_MODULE_ENTRY PipsnipOpenQtBackend
#define PIPSNIP_QT_MODULE_ENTRY_NAME "PipsnipOpenQtBackend"
