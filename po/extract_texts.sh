#!/usr/bin/env bash
# Writes the catalogues' template: every text written inside Translate(...) or N_(...) in the
# programs' sources, with the comments beginning "TRANSLATORS:" before it.
# Arguments: the source folder, the template to write.
set -euo pipefail
cd "$1"
find app editions platform controls tools/gallery tests/e2e/demo -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
  xgettext --files-from=- --output="$2" --language=C++ --from-code=UTF-8 \
    --keyword=Translate --keyword=N_ --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
    --package-name=Pipsnip --msgid-bugs-address=packages@pipsnip.example.org
