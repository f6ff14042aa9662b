#!/usr/bin/python3
"""`vessora-cli list --json` over every test file at once: the document must
validate against cli/list_schema.json, hold one entry per file that `list`
opens (in the order given), and list exactly the keys `list` prints for it.

Usage: list_json_test.py VESSORA_CLI SCHEMA MEDIA_DIR
"""
import json
import pathlib
import subprocess
import sys

import jsonschema


def main(cli, schema_path, media):
    folders = [pathlib.Path(media), pathlib.Path(media) / 'library']
    files = sorted(str(p) for folder in folders for p in folder.iterdir()
                   if p.is_file() and p.suffix in ('.mkv', '.mka', '.mks', '.mk3d', '.webm'))
    if not files:
        sys.exit('no test media in ' + media)
    expected = []
    for path in files:
        plain = subprocess.run([cli, 'list', path], capture_output=True, text=True)
        if plain.returncode in (0, 1):
            keys = [line.split('\t', 1)[0] for line in plain.stdout.splitlines()]
            expected.append((path, keys))
    run = subprocess.run([cli, 'list', '--json', *files], capture_output=True, text=True)
    document = json.loads(run.stdout)
    with open(schema_path, encoding='utf-8') as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    jsonschema.validate(document, schema, cls=jsonschema.Draft202012Validator)
    got = [(entry['path'], [item['list'] for item in entry['items']]) for entry in document]
    if got != expected:
        sys.exit('list --json and list disagree:\n%r\n%r' % (got, expected))
    if len(expected) < len(files) and run.returncode != 2:
        sys.exit('a file that cannot be opened must fail the run, status %d' % run.returncode)
    print('%d files, %d items validated' % (len(got), sum(len(k) for _, k in got)))


if __name__ == '__main__':
    main(*sys.argv[1:4])
