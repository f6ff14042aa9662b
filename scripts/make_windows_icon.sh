#!/usr/bin/env bash
# Packs the application icon's PNG sizes into resources/windows/vessora.ico
# (an ICO whose entries are PNG images, as Windows Vista and later read
# them). The output is committed; run this again only when the PNGs change.
# Needs python3 (not a build dependency).
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import struct
sizes = [16, 32, 48, 64, 128, 256]
images = [open(f"resources/icons/{s}x{s}/vessora.png", "rb").read() for s in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b""
for size, data in zip(sizes, images):
    edge = 0 if size == 256 else size  # 0 means 256 in an ICO entry
    entries += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
open("resources/windows/vessora.ico", "wb").write(header + entries + b"".join(images))
PY
