#!/usr/bin/env python3
"""Tables of the benchmark results of the i686 and x86-64 builds, from Google
Benchmark's JSON (scripts/bench-json.sh): the README's representative table
(--readme) or the full table of every row (default).

A row "<kernel>/<variant>" pairs with its baseline "<kernel>/ref" (the scalar
model) or "/memcpy"; each measured variant shows its time, the speedup over the
baseline and its cycles per call where the benchmark reports them (for an
export measured beside its kernel, the difference in brackets)."""
import glob
import json
import os
import sys

PRESETS = ["i686", "x86-64"]
BASELINES = {"ref", "memcpy"}
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The README rows: the exports a caller runs per block most often, and the
# export's cost over its kernel per family.
README_ROWS = [
    "Copy16x16HP full", "Copy16x16HP H0", "Copy16x16HP V0", "Copy16x16HP HV0", "Copy8x8HP full", "Copy8x8HP HV0",
    "Average16x16 in place", "Average8x8 in place", "SAD16x16 full", "SAD16x16 vertical", "SAD8x8 full",
    "SAD8x8 horizontal", "TransformLuma8x8InvAddPred_H264", "DequantTransformResidualAndAdd_H264",
    "TransformDequantLumaDC_H264",
]
README_SPEEDUP_ROWS = [
    "CopyBlock16x16HV0_8u", "CopyBlock8x8HV0_8u", "AverageBlock16x16_8u", "SADBlock16x16_8u", "SADBlock8x8V_8u",
    "SSDBlock8x8HV_8u", "DiffBlock16x16HV_8u16s", "SqrDiffBlock16x16HV_8u", "DCT8x8InvAANT_16s8u",
    "ScanInvZigzag", "InvTransformAdd8x8_H264_16s8u", "DequantTransformAdd4x4", "TransformDequantLumaDC4x4",
    "DecodeCAVLCCoeffs_H264_1u16s",
]
# The export's cost over its kernel, per family: the "direct" counter of "<row>/export".
README_OVERHEAD_ROWS = [
    "CopyBlock8x8HV0_8u", "CopyBlock16x16V0_8u", "AverageBlock8x8_8u", "AddBlock8x8H0_16s8u", "DiffBlock8x8HV_8u16s",
    "SadBlock8x8H_8u", "SqrDiffBlock16x16H_8u", "ScanInv_16s", "InvTransformAdd8x8_H264_16s8u",
    "DequantTransformAdd4x4_H264_16s8u",
]


def load(preset):
    rows = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "build", preset, "bench-json", "*.json"))):
        with open(path) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            name = b["name"]
            if "/iterations:" in name:
                name = name[: name.index("/iterations:")]
            if "/" not in name:
                continue
            key, variant = name.rsplit("/", 1)
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            timed = b.get("iterations", 0) != 1
            rows.setdefault(key, {})[variant] = {
                "ns": b["real_time"] * scale if timed else None,
                "cycles": b.get("cycles"),
                "direct": b.get("direct"),
            }
    return rows


def cells(entry):
    """(variant, time ns, speedup, cycles) of each measured variant of one key:
    the speedup over the scalar model (or memcpy), and for an export the
    difference of its cycles from its kernel called directly."""
    base = entry.get("ref") or entry.get("memcpy")
    out = []
    for variant, m in entry.items():
        if variant in BASELINES:
            continue
        speed = f"{base['ns'] / m['ns']:.2f}x" if base and base["ns"] and m["ns"] else "-"
        cyc = f"{m['cycles']:.1f}" if m["cycles"] else "-"
        if m.get("direct") and m["cycles"]:
            cyc += f" ({m['cycles'] - m['direct']:+.1f})"
        out.append((variant, f"{m['ns']:.1f}" if m["ns"] else "-", speed, cyc))
    return out


def main():
    readme = "--readme" in sys.argv
    data = {p: load(p) for p in PRESETS}
    keys = []
    for p in PRESETS:
        for k in data[p]:
            if k not in keys:
                keys.append(k)
    if readme:
        print("| export (one call through a function pointer) | i686 cycles/call | x86-64 cycles/call |")
        print("|---|---|---|")
        for k in README_ROWS:
            vals = [next((c[3] for c in cells(data[p].get(k, {}))), "-") for p in PRESETS]
            print(f"| {k} | {vals[0]} | {vals[1]} |")
        print()
        print("| kernel | i686 speedup | x86-64 speedup |")
        print("|---|---|---|")
        for k in README_SPEEDUP_ROWS:
            c = [next((x for x in cells(data[p].get(k, {})) if x[2] != "-"), (None, "-", "-", "-")) for p in PRESETS]
            print(f"| {k} | {c[0][2]} | {c[1][2]} |")
        print()
        print("| export over its kernel (cycles/call) | i686 kernel | i686 export | x86-64 kernel | x86-64 export |")
        print("|---|---|---|---|---|")
        for k in README_OVERHEAD_ROWS:
            row = []
            for p in PRESETS:
                e = data[p].get(k, {})
                d = e.get("export", {}).get("direct")
                x = next((c[3] for c in cells(e) if c[0] == "export"), "-")
                row += [f"{d:.1f}" if d else "-", x]
            print(f"| {k} | " + " | ".join(row) + " |")
        return
    print("| row | variant | i686 ns | i686 speedup | i686 cycles/call | x86-64 ns | x86-64 speedup | x86-64 cycles/call |")
    print("|---|---|---|---|---|---|---|---|")
    for k in keys:
        per = [dict((c[0], c) for c in cells(data[p].get(k, {}))) for p in PRESETS]
        for variant in sorted(set(per[0]) | set(per[1])):
            a = per[0].get(variant, (variant, "-", "-", "-"))
            b = per[1].get(variant, (variant, "-", "-", "-"))
            print(f"| {k} | {variant} | {a[1]} | {a[2]} | {a[3]} | {b[1]} | {b[2]} | {b[3]} |")


if __name__ == "__main__":
    main()
