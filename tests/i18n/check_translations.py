#!/usr/bin/env python3
"""Checks translations/*.ts against the sources.

    check_translations.py LUPDATE SOURCE_ROOT

First lupdate reads the sources into copies of the files, so a text added
to the code or a window design without a translation shows up as an
unfinished message, and a text gone from the sources as a vanished one.
Then every message of every file must be finished and not empty, keep the
source's placeholders (%1, %n, {name}) and, where the source has one, a
keyboard accelerator (an "&"), and both files must hold the same messages.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

LANGUAGES = ["zh_CN", "zh_TW"]
SOURCES = ["app", "desktop", "cli", "i18n"]
PLACEHOLDER = re.compile(r"%L?\d+|%n|\{[a-z0-9]+\}")


def accelerators(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def messages(path, problems):
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            source = message.findtext("source", "")
            where = "%s: %s: %r" % (os.path.basename(path), name, source)
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            forms = [translation] if translation is not None else []
            if message.get("numerus") == "yes" and translation is not None:
                forms = translation.findall("numerusform")
            texts = [f.text or "" for f in forms]
            if kind:
                problems.append("%s is %s" % (where, kind))
            elif not texts or any(not t.strip() for t in texts):
                problems.append("%s has an empty translation" % where)
            else:
                for text in texts:
                    if sorted(PLACEHOLDER.findall(text)) != sorted(PLACEHOLDER.findall(source)):
                        problems.append("%s: placeholders differ in %r" % (where, text))
                    if accelerators(source) and not accelerators(text):
                        problems.append("%s: the accelerator is lost in %r" % (where, text))
            found[(name, source)] = texts
    return found


def main():
    lupdate, root = sys.argv[1], sys.argv[2]
    problems = []
    sets = {}
    with tempfile.TemporaryDirectory() as work:
        for language in LANGUAGES:
            original = os.path.join(root, "translations", "vessora_%s.ts" % language)
            copy = os.path.join(work, os.path.basename(original))
            shutil.copy(original, copy)
            # Without -no-obsolete: texts gone from the sources stay as
            # vanished messages, which count as faults below.
            subprocess.run([lupdate, "-silent", "-locations", "none", "-source-language", "en",
                            "-target-language", language]
                           + [os.path.join(root, s) for s in SOURCES] + ["-ts", copy],
                           check=True, cwd=root)
            sets[language] = messages(copy, problems)
    keys = [set(found) for found in sets.values()]
    for key in sorted(keys[0] ^ keys[1]):
        problems.append("only in one file: %s: %r" % key)
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        print("(scripts/update-translations.sh brings the files up to date)")
        sys.exit(1)
    print("%d messages, all translated" % len(keys[0]))


main()
