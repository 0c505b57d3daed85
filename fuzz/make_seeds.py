#!/usr/bin/env python3
"""Writes the small seed corpus of the fuzz targets (fuzz/corpus/<target>/).

The seeds are MPEG-2 code lists in the builders' form (part of the tables of
the standard, below), a few lists the builders refuse, and random streams and
blocks from a fixed seed. Run from anywhere: python3 fuzz/make_seeds.py
"""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# MPEG-2 DC size codes (Table B.12) and the first rows of Table B.14 with the
# end-of-block and escape codes: enough structure for the fuzzer to start from.
DC_LUMA = ["100", "00", "01", "101", "110", "1110", "11110", "111110", "1111110", "11111110", "111111110",
           "111111111"]
B14 = [(0, 1, "11"), (0, 2, "0100"), (0, 3, "00101"), (0, 4, "0000110"), (0, 5, "00100110"),
       (1, 1, "011"), (1, 2, "000110"), (1, 3, "00100101"), (2, 1, "0101"), (2, 2, "0000100"),
       (3, 1, "00111"), (3, 2, "00100100"), (4, 1, "00110"), (5, 1, "000111"), (6, 1, "000101"),
       (7, 1, "000100"), (8, 1, "0000111"), (9, 1, "0000101"), (10, 1, "00100111"), (11, 1, "00100011"),
       (31, 1, "0000000000011011")]
EOB, ESCAPE = "10", "000001"


def code_list(widths, entries, run_level):
    """entries: (bits, value[, level]); grouped by length, ended by -1."""
    words = [0, len(widths)] + list(widths)
    longest = max((len(e[0]) for e in entries), default=0)
    for length in range(1, longest + 1):
        group = [e for e in entries if len(e[0]) == length]
        words.append(len(group))
        for e in group:
            words.append(int(e[0], 2))
            words.extend(e[1:3] if run_level else e[1:2])
    words.append(-1)
    return words


def b14_entries():
    e = []
    for run, level, bits in B14:
        e.append((bits + "0", run, level))
        e.append((bits + "1", run, -level))
    e.append((EOB, 254, 0))
    e.append((ESCAPE, 255, 0))
    return e


def pack(words):
    return b"".join(struct.pack("<i", w) for w in words)


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    rng = random.Random(2026)
    dc_list = code_list([4, 5], [(b, s) for s, b in enumerate(DC_LUMA)], False)
    rl_list = code_list([5, 6, 6], b14_entries(), True)
    small = code_list([2, 2], [("1", 9), ("010", 4), ("0111", -2)], False)

    write("vlc_table_build", "dc-size", b"\x00" + pack(dc_list))
    write("vlc_table_build", "run-level", b"\x01" + pack(rl_list))
    write("vlc_table_build", "two-levels", b"\x00" + pack(small))
    write("vlc_table_build", "no-levels", b"\x00" + pack([0, 0, 1, 0, 1, -1]))
    write("vlc_table_build", "wide-level", b"\x00" + pack([0, 2, 1, 25, 0, 1, 2, 7, -1]))
    write("vlc_table_build", "prefix-conflict", b"\x00" + pack(code_list([1, 2], [("0", 1), ("1", 2), ("010", 3)], False)))

    for which in range(3):
        for start in (0, 13, 31):
            stream = bytes(rng.randrange(256) for _ in range(96))
            write("vlc_decode", f"table{which}-bit{start}", bytes([which, start]) + stream)
    for run_level, lst in ((0, small), (4, rl_list)):
        write("vlc_decode", f"built-{run_level}", bytes([3 + run_level, 7, len(lst)]) + pack(lst) +
              bytes(rng.randrange(256) for _ in range(64)))

    write("rl_encode_table", "mpeg2-b14", pack(rl_list))
    write("rl_encode_table", "empty", pack([0, 1, 4, -1]))
    write("rl_encode_table", "missing-level", pack(code_list([4], [("10", 0, 1), ("11", 0, -1), ("010", 0, 3),
                                                                  ("011", 0, -3)], True)))

    for i, mode in enumerate((0, 1, 2, 3, 1 | 4, 16, 1 | 8 | 16)):
        head = bytes([mode, rng.randrange(1, 33), 2]) + struct.pack("<iB", 2, rng.randrange(0, 64))
        rest = bytes(rng.randrange(256) for _ in range(8 + 33 + 128 + 64))
        write("mpeg2_block_writer", f"block{i}", head + rest)

    # MPEG-4 coefficients: mode (decoder, DC coded apart), offset, scan, then
    # sparse bits (long codes and escapes) or a few valid blocks.
    for mode in range(8):
        sparse = bytes(rng.randrange(256) & rng.randrange(256) & rng.randrange(256) for _ in range(48))
        write("mpeg4_decode_coeffs", f"sparse-mode{mode}", bytes([mode | 8, mode, mode % 4]) + sparse)
    write("mpeg4_decode_coeffs", "inter-last-code", bytes([0, 0, 0]) + bytes([0b01111000]))
    write("mpeg4_decode_coeffs", "inter-third-escape", bytes([0, 0, 0]) + bytes([0x07, 0x80, 0x7F, 0xFC, 0]))


if __name__ == "__main__":
    main()
