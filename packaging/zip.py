#!/usr/bin/env python3
"""Packs a folder into a zip that depends on nothing but the files' contents and names:
every file in the order of its path (byte order), with the given time (as UTC) and mode
644; no entries for folders, no owner, no extra fields. The same folder gives the same
bytes on any machine, in any time zone, locale or umask.
    zip.py <output.zip> <seconds since 1970> <folder>"""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out, epoch, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    # A zip keeps times from 1980 on, to two seconds, without a time zone: UTC here.
    stamp = time.gmtime(max(epoch, 315532800))
    date_time = (
        stamp.tm_year,
        stamp.tm_mon,
        stamp.tm_mday,
        stamp.tm_hour,
        stamp.tm_min,
        stamp.tm_sec,
    )
    names = []
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    names.sort(key=lambda name: name.encode("utf-8"))
    if os.path.exists(out):
        os.remove(out)
    with zipfile.ZipFile(out, "w") as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, date_time)
            entry.create_system = 3  # Unix, so that the mode below is read
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
