#!/usr/bin/env python3
"""Every text the programs show is in the catalogues.

Extracts the marked texts from the sources as po/extract_texts.sh does, then fails when
- a string literal holding a non-ASCII character (the shown texts are Japanese) is not among
  them and is not one of the few that are never shown translated (below), or
- po/pipsnip.pot, po/ja.po or po/en.po do not hold exactly the extracted texts (run the build's
  pipsnip-pot target).
Arguments: the source folder, po/extract_texts.sh.
"""
import os
import re
import subprocess
import sys
import tempfile

# Literals that hold Japanese but are no shown text, by file: the saved files' name prefixes
# (the same in every language) and font family names.
NOT_SHOWN = {
    "editions/heart/EditionTexts.cpp": {"ルビナ ～ "},
    "editions/clover/EditionTexts.cpp": {"ミドナ ～ "},
    "editions/spade/EditionTexts.cpp": {"ソルナ ～ "},
}
FONT_NAME = re.compile(r"^ＭＳ (Ｐ)?ゴシック$")
FONT_CONFIGURATION = "<?xml"  # fontconfig's rules for those names
FOLDERS = ["app", "editions", "platform", "controls", "tools/gallery", "tests/e2e/demo"]


def unescape(body):
    """The bytes of a C string literal's body, as text."""
    out = bytearray()
    i = 0
    raw = body.encode("utf-8")
    simple = {ord("n"): 10, ord("t"): 9, ord("r"): 13, ord("0"): 0, ord("\\"): 92, ord('"'): 34, ord("'"): 39}
    while i < len(raw):
        c = raw[i]
        if c == 92 and i + 1 < len(raw):
            e = raw[i + 1]
            if e in simple:
                out.append(simple[e])
                i += 2
                continue
            if e in (ord("u"), ord("U")):
                n = 4 if e == ord("u") else 8
                out += chr(int(raw[i + 2:i + 2 + n], 16)).encode("utf-8")
                i += 2 + n
                continue
            out.append(e)
            i += 2
            continue
        out.append(c)
        i += 1
    return out.decode("utf-8", "replace")


def literals(text):
    """(line, value) of each string literal, adjacent literals joined; comments skipped."""
    found = []
    i, line, n = 0, 1, len(text)
    last_end = None  # index after the previous literal, for joining adjacent ones
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"' or (c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum())):
            start_line = line
            if c == "R":
                open_paren = text.find("(", i + 2)
                delim = text[i + 2:open_paren]
                close = text.find(")" + delim + '"', open_paren)
                value = text[open_paren + 1:close]
                end = close + len(delim) + 2
            else:
                j = i + 1
                while j < n and text[j] != '"':
                    j += 2 if text[j] == "\\" else 1
                value = unescape(text[i + 1:j])
                end = j + 1
            line += text.count("\n", i, end)
            if last_end is not None and found and text[last_end:i].strip() == "":
                found[-1] = (found[-1][0], found[-1][1] + value)
            else:
                found.append((start_line, value))
            last_end = end
            i = end
            continue
        else:
            if not c.isspace():
                last_end = None
            i += 1
    return found


def msgids(po_file):
    """The msgids of a catalogue, but the header's."""
    out = subprocess.run(["msgcat", "--no-wrap", "--no-location", "--sort-output", po_file],
                         check=True, capture_output=True, text=True).stdout
    ids = set()
    for m in re.finditer(r'^msgid "(.*)"$', out, re.M):
        if m.group(1):
            ids.add(unescape(m.group(1)))
    return ids


def main():
    source, extract = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        pot = os.path.join(tmp, "pipsnip.pot")
        subprocess.run(["bash", extract, source, pot], check=True)
        marked = msgids(pot)
    for folder in FOLDERS:
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, source)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for line, value in literals(text):
                    if value.isascii() or value in marked or FONT_NAME.match(value) or value.startswith(FONT_CONFIGURATION):
                        continue
                    if value in NOT_SHOWN.get(rel, set()):
                        continue
                    problems.append(f"{rel}:{line}: shown but not marked for translation: {value!r}")
    for catalogue in ["pipsnip.pot", "ja.po", "en.po"]:
        ids = msgids(os.path.join(source, "po", catalogue))
        for missing in sorted(marked - ids):
            problems.append(f"po/{catalogue}: lacks {missing!r}")
        for stale in sorted(ids - marked):
            problems.append(f"po/{catalogue}: holds {stale!r}, which no source marks")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problems; after marking texts, build the target pipsnip-pot and translate")
        return 1
    print(f"{len(marked)} texts marked, all in the template and both catalogues")
    return 0


if __name__ == "__main__":
    sys.exit(main())
