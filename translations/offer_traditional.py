#!/usr/bin/env python3
"""Offers Traditional Chinese texts made from the Simplified ones.

    offer_traditional.py SIMPLIFIED.ts TRADITIONAL.ts

Every message of TRADITIONAL.ts that has no text yet, and whose Simplified
text is finished, gets that text through `opencc -c s2twp.json`, still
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


def to_traditional(texts):
    # One call for all: OpenCC converts line by line, so each text's line
    # breaks are kept as escapes meanwhile.
    joined = "\n".join(t.replace("\\", "\\\\").replace("\n", "\\n") for t in texts)
    out = subprocess.run(["opencc", "-c", "s2twp.json"], input=joined, capture_output=True,
                         text=True, check=True).stdout
    lines = out.split("\n")[: len(texts)]
    return [re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), line)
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
