#!/usr/bin/env python3
"""Writes the ISO 639 language table (a C++ include) from Debian's iso-codes.

Usage: language_table.py ISO_639-2.json ISO_639-3.json OUTPUT [LOCALEDIR]

One row per language: its ISO 639-2/T or 639-3 code, its 639-2/B code where
that differs, its 639-1 code, its English name, and its Simplified Chinese
name from iso-codes' translations (LOCALEDIR/zh_CN/LC_MESSAGES/iso_639-2.mo,
then iso_639-3.mo; empty where neither has one), and its Traditional Chinese
name likewise from zh_TW, sorted by the first.
"""
import gettext
import json
import sys


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def chinese_names(locale_dir, language='zh_CN'):
    """A function giving the `language` name of an English one, or ''."""
    catalogs = []
    for domain in ('iso_639-2', 'iso_639-3'):
        try:
            catalogs.append(gettext.translation(domain, localedir=locale_dir,
                                                languages=[language]))
        except OSError:
            pass

    def lookup(english):
        for catalog in catalogs:
            translated = catalog.gettext(english)
            if translated != english:
                return translated
        return ''
    return lookup


def main(part2_path, part3_path, output_path, locale_dir='/usr/share/locale'):
    chinese = chinese_names(locale_dir)
    traditional = chinese_names(locale_dir, 'zh_TW')
    rows = {}
    with open(part2_path, encoding='utf-8') as f:
        for entry in json.load(f)['639-2']:
            code = entry['alpha_3']
            if '-' in code:  # the range qaa-qtz, which the program knows by itself
                continue
            rows[code] = [code, entry.get('bibliographic', ''), entry.get('alpha_2', ''),
                          entry.get('name', '')]
    with open(part3_path, encoding='utf-8') as f:
        for entry in json.load(f)['639-3']:
            code = entry['alpha_3']
            if code in rows:
                if not rows[code][2]:
                    rows[code][2] = entry.get('alpha_2', '')
                continue
            rows[code] = [code, '', entry.get('alpha_2', ''), entry.get('name', '')]
    lines = ['// Generated from iso-codes by model/report/tools/language_table.py; do not edit.']
    for code in sorted(rows):
        rows[code].append(chinese(rows[code][3]) if rows[code][3] else '')
        rows[code].append(traditional(rows[code][3]) if rows[code][3] else '')
        lines.append('{' + ', '.join(quoted(v) for v in rows[code]) + '},')
    with open(output_path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(*sys.argv[1:5])
