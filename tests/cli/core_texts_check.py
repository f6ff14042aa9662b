#!/usr/bin/env python3
"""Fails when a C++ source under the given folders holds a Han character
outside its comments: the core returns codes, and only the front ends word
them. Strings and character literals count; // and /* */ comments do not."""

import pathlib
import re
import sys

HAN = re.compile(r"[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\U00020000-\U0002fa1f]")


def code_only(text):
    """The text with its comments blanked (line breaks kept, so that line
    numbers stay), strings and character literals kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = ")" + text[i + 2:open_paren] + '"'
            end = text.find(delimiter, open_paren)
            end = n if end < 0 else end + len(delimiter)
            out.append(text[i:end])
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main(folders):
    found = []
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".inc") or not path.is_file():
                continue
            code = code_only(path.read_text(encoding="utf-8"))
            for number, line in enumerate(code.split("\n"), 1):
                if HAN.search(line):
                    found.append(f"{path}:{number}: {line.strip()}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} line(s) of the core produce text for users; "
              "return a code and word it in the front ends' text tables")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
