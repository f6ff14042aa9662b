#!/usr/bin/env python3
"""Writes the ISO 639 language table (a C++ include) from Debian's iso-codes.

Usage: language_table.py ISO_639-2.json ISO_639-3.json OUTPUT

One row per language: its ISO 639-2/T or 639-3 code, its 639-2/B code where
that differs, its 639-1 code, and its English name, sorted by the first.
"""
import json
import sys


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main(part2_path, part3_path, output_path):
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
        lines.append('{' + ', '.join(quoted(v) for v in rows[code]) + '},')
    with open(output_path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(*sys.argv[1:4])
