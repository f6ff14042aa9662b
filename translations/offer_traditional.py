#!/usr/bin/env python3
"""Offers Traditional Chinese texts made from the Simplified ones.

    offer_traditional.py SIMPLIFIED.ts TRADITIONAL.ts

Every message of TRADITIONAL.ts that has no text yet, and whose Simplified
text is finished, gets that text through `opencc -c s2twp.json` and our TERMS, still
marked unfinished: a person reads it before it counts.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def finished(path):
    texts = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is not None and not translation.get("type") and translation.text:
                texts[(name, message.findtext("source", ""))] = translation.text
    return texts


# Our own choices where s2twp's word is not the one meant here: an item
# (项目) is no project, a track's type no data type; Taiwan's words for
# permission, access, template, list and a selection; its corner quotes.
TERMS = [
    ("專案", "項目"), ("型別", "類型"), ("許可權", "權限"), ("程式碼", "代碼"), ("訪問", "存取"),
    ("模板", "範本"), ("列表", "清單"), ("選中", "選取"), ("雙擊", "按兩下"),
    ("批處理檔案", "批次檔"), ("命令提示符", "命令提示字元"), ("當前", "目前"),
    ("\u201c", "\u300c"), ("\u201d", "\u300d"),
]


def our_terms(text):
    for simplified_reading, ours in TERMS:
        text = text.replace(simplified_reading, ours)
    return text


def to_traditional(texts):
    # One call for all: OpenCC converts line by line, so each text's line
    # breaks are kept as escapes meanwhile.
    joined = "\n".join(t.replace("\\", "\\\\").replace("\n", "\\n") for t in texts)
    out = subprocess.run(["opencc", "-c", "s2twp.json"], input=joined, capture_output=True,
                         text=True, check=True).stdout
    lines = out.split("\n")[: len(texts)]
    return [our_terms(re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), line))
            for line in lines]


def main():
    simplified = finished(sys.argv[1])
    path = sys.argv[2]
    tree = ET.parse(path)
    wanted = []
    for context in tree.getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            key = (name, message.findtext("source", ""))
            if translation is not None and not translation.text and key in simplified:
                wanted.append((translation, simplified[key]))
    if not wanted:
        return
    for (translation, _), text in zip(wanted, to_traditional([s for _, s in wanted])):
        translation.text = text
        translation.set("type", "unfinished")
    tree.write(path, encoding="utf-8", xml_declaration=True)
    print("%d texts offered in %s; read them and remove type=\"unfinished\"" % (len(wanted), path))


main()
