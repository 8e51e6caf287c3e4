#!/usr/bin/env python3
"""An ASAR reader of its own, written from the archive layout alone, that opens a replay file.

Usage: asar_reader.py REPLAY_TESTS_BINARY

Runs the replay tests' case that writes replay.asar and its three members as separate files into
a fresh temporary folder, then reads the archive: a 4-byte size pickle (payload size 4, then the header
pickle's size), the header pickle (payload size, JSON length, JSON padded to 4 bytes), the file
data after it; every entry of "files" has an integer "size" and a decimal-string "offset" into
that data. Each member read must equal the file written beside it.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile


def read_archive(data):
    if len(data) < 16:
        raise ValueError("archive shorter than its headers")
    size_payload, header_size = struct.unpack_from("<II", data, 0)
    if size_payload != 4:
        raise ValueError(f"size pickle payload {size_payload}, expected 4")
    header_payload, json_size = struct.unpack_from("<II", data, 8)
    if header_payload != header_size - 4:
        raise ValueError("header pickle payload does not match its size")
    if header_size != 8 + ((json_size + 3) & ~3):
        raise ValueError("header JSON is not padded to 4 bytes")
    header = json.loads(data[16:16 + json_size].decode("utf-8"))
    base = 8 + header_size
    members = {}
    for name, entry in header["files"].items():
        if not isinstance(entry["offset"], str) or not entry["offset"].isdigit():
            raise ValueError(f"{name}: offset is not a decimal string")
        if not isinstance(entry["size"], int):
            raise ValueError(f"{name}: size is not an integer")
        start = base + int(entry["offset"])
        end = start + entry["size"]
        if end > len(data):
            raise ValueError(f"{name}: runs past the end of the archive")
        members[name] = data[start:end]
    return list(header["files"].keys()), members


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="asar-reader-") as folder:
        subprocess.run([binary, "--gtest_filter=AsarArchive.WritesASampleForOtherReaders"], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, ORVANE_ASAR_SAMPLE_DIR=folder))
        check(folder)


def check(folder):
    with open(os.path.join(folder, "replay.asar"), "rb") as f:
        names, members = read_archive(f.read())
    expected = ["input-trace", "hit-objects", "meta"]
    if names != expected:
        sys.exit(f"members {names}, expected {expected}")
    for name in expected:
        with open(os.path.join(folder, name), "rb") as f:
            if members[name] != f.read():
                sys.exit(f"member {name} differs from the file written beside the archive")
    meta = json.loads(members["meta"].decode("utf-8"))
    if meta.get("score") != 1004321:
        sys.exit(f"meta score {meta.get('score')}, expected 1004321")
    print("the archive opens with an independent reader: " + ", ".join(names))


if __name__ == "__main__":
    main()
