#!/usr/bin/env python3
"""Writes the example stages of the editor project in the form the editor saves them.

Usage: make_stages.py
  client/Assets/Data/stages/{ID}.CSV   one row per block, outline masks and checkerboard kinds as
                                       the editor computes them before it saves, so that loading
                                       and saving a stage unchanged gives the same file
  client/Assets/Data/20_stages.CSV     the stage table, a row per stage
  client/Assets/Data/20_stages_template.CSV  the head lines of stage files
Stage 200003 is laid out on an earlier lattice: its rows carry positions no cell has, and land
by their XIndex and YIndex.
"""
import os

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(HERE, "client", "Assets", "Data")

STAGE_KEYS = ["ID", "X", "Y", "BlockID", "BlockGroup", "BlockState", "BlockHP", "PlantID", "BlockEdge",
              "Lock", "Plus", "PlusItem", "XIndex", "YIndex", "BoxID"]
STAGE_TYPES = ["int", "float", "float", "int", "int", "int", "int", "int", "int", "int", "string",
               "string", "int", "int", "int"]
TABLE_KEYS = ["ID", "TempName", "Type", "Star", "Unlock", "Size", "Section", "Reward", "Cost", "CameraX",
              "CameraY", "CameraS", "MapLimit", "Name", "Guide", "Next", "Blocks", "Pre"]
TABLE_TYPES = ["int", "string", "int", "int", "int", "int", "int", "int", "int", "float", "float",
               "float", "string", "string", "int", "int", "string", "int"]

# Block kinds: GouBian and the checkerboard variants (A, B), as in 30_blocks.CSV.
GOUBIAN = {300000: 0, 300001: 0, 300002: 0, 300100: 1, 300200: 0, 300300: 0}
VARIANTS = {300000: (300001, 300002), 300001: (300001, 300002), 300002: (300001, 300002),
            300200: (300200, 300200), 300300: (300300, 300300)}
BIT_EDGE = {300000: 4369, 300001: 4369, 300002: 4369, 300100: 0, 300200: 4369, 300300: 4369}
FILLING = 4


def number(value):
    """Plain decimal, seven significant digits, no trailing zeros (the editor's number text)."""
    if value == 0:
        return "0"
    mantissa, exponent = ("%.6e" % abs(value)).split("e")
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    point = int(exponent) + 1
    if point <= 0:
        text = "0." + "0" * -point + digits
    elif point >= len(digits):
        text = digits + "0" * (point - len(digits))
    else:
        text = digits[:point] + "." + digits[point:]
    return ("-" if value < 0 else "") + text


def trunc_div(a, b):
    return -((-a) // b) if (a < 0) != (b < 0) else a // b


def cell_point(size, row, column):
    x = 97 * row + 238 * column + 335 // 2 - trunc_div(size * 335, 2)
    y = 52 - 118 * row + 52 * column + trunc_div(size * 66, 2) - 170 // 2
    return x, y


def mask(blocks, size, row, column):
    """The outline mask: a side is open unless a filled, non-Filling neighbour of GouBian 0 is there."""
    total = 0
    for (dr, dc), side in (((0, -1), 0xF000), ((-1, 0), 0x0F00), ((0, 1), 0x00F0), ((1, 0), 0x000F)):
        r, c = row + dr, column + dc
        n = blocks.get((r, c)) if 0 <= r < size and 0 <= c < size else None
        closed = n is not None and n["state"] != FILLING and GOUBIAN[n["kind"]] <= 0
        if not closed:
            total += side
    return total


def stage_rows(size, blocks, figures, offset=(0, 0)):
    rows = []
    for index, (row, column) in enumerate(sorted(blocks), start=1):
        b = blocks[(row, column)]
        kind = b["kind"]
        edge = 0
        if GOUBIAN[kind] <= 0:
            edge = mask(blocks, size, row, column) if BIT_EDGE[kind] else 0
            a, bb = VARIANTS[kind]
            kind = bb if row % 2 == column % 2 else a
        x, y = cell_point(size, row, column)
        plant, box = figures.get((row, column), (0, 0))
        rows.append([index, number((x + offset[0]) / 100), number((y + offset[1]) / 100), kind,
                     b.get("group", 0), b["state"], b.get("hp", 0), plant, edge, b.get("lock", 0),
                     b.get("plus", ""), b.get("plusItem", ""), row, column, box])
    return rows


def counts(blocks):
    active = sum(1 for b in blocks.values() if b["state"] == 1 and b.get("group", 0) == 0)
    valid = sum(1 for b in blocks.values() if b["state"] in (1, 2, 3))
    paid = sum(1 for b in blocks.values() if 500 <= b.get("group", 0) <= 599)
    return f"{active}|{valid}|{paid}"


def head(comment, keys, types):
    return comment + "\n\n\n" + ",".join(keys) + "\n" + ",".join(types) + "\n"


def write(path, text):
    with open(path, "w", encoding="utf-8-sig", newline="") as f:
        f.write(text)


def fill(size, shape, kind=300000):
    """Blocks of one kind on the cells where shape(row, column) holds."""
    return {(r, c): {"kind": kind, "state": 1} for r in range(size) for c in range(size) if shape(r, c)}


def main_map():
    size = 12
    blocks = fill(size, lambda r, c: 1 <= r <= 10 and 1 <= c <= 10 and abs(r - 5.5) + abs(c - 5.5) <= 7)
    for cell in ((3, 3), (3, 8), (8, 3), (8, 8)):
        blocks[cell] = {"kind": 300100, "state": 1}
    for cell in ((5, 5), (5, 6), (6, 5), (6, 6)):
        blocks[cell] = {"kind": 300200, "state": 1}
    figures = {(2, 5): (120100, 0), (4, 2): (120012, 0), (9, 6): (120200, 0), (7, 9): (120011, 0)}
    return size, blocks, figures


def stage_one():
    size = 10
    blocks = fill(size, lambda r, c: 1 <= r <= 8 and 1 <= c <= 8 and abs(r - 4.5) + abs(c - 4.5) <= 6)
    blocks[(4, 4)] = {"kind": 300200, "state": 1}
    blocks[(4, 5)] = {"kind": 300200, "state": 1}
    blocks[(2, 6)] = {"kind": 300100, "state": 1}
    blocks[(3, 3)].update(state=2, hp=3)
    blocks[(6, 6)].update(state=2, hp=5, lock=1)
    blocks[(2, 3)].update(state=3)
    blocks[(5, 2)].update(state=4)
    blocks[(7, 4)].update(state=5)
    blocks[(6, 3)].update(state=6, group=1)
    blocks[(3, 7)].update(state=8)
    for cell in ((1, 4), (1, 5), (2, 4), (2, 5)):
        blocks[cell].update(group=2)
    for cell in ((7, 6), (7, 7), (8, 5)):
        blocks[cell].update(group=500, lock=2)
    blocks[(5, 5)].update(plus="1#move|2;3#shake", plusItem="12000#drop|120011")
    blocks[(6, 4)].update(plus="2#glow")
    figures = {(3, 4): (120100, 0), (5, 6): (130501, 139301), (2, 2): (120012, 0),
               (6, 7): (120200, 139302), (7, 3): (120011, 0)}
    return size, blocks, figures


def stage_two():
    size = 8
    blocks = fill(size, lambda r, c: 1 <= r <= 6 and 1 <= c <= 6, 300300)
    for cell in ((2, 2), (2, 3), (3, 2), (3, 3), (4, 4), (4, 5), (5, 4), (5, 5)):
        blocks[cell] = {"kind": 300000, "state": 1}
    blocks[(1, 6)].update(state=3)
    blocks[(6, 1)].update(state=2, hp=2)
    figures = {(2, 5): (130502, 0), (5, 2): (120012, 0)}
    return size, blocks, figures


def stage_old():
    size = 10
    blocks = fill(size, lambda r, c: 2 <= r <= 7 and 2 <= c <= 7)
    blocks[(4, 4)].update(state=2, hp=4)
    figures = {(3, 3): (120100, 0), (6, 5): (120200, 139301)}
    return size, blocks, figures


def limit(size):
    """The map's border as a closed polyline of world points."""
    x0, y0 = -trunc_div(size * 335, 2), trunc_div(size * 66, 2)
    corners = [(x0, y0), (x0 + size * 238, y0 + size * 52), (x0 + size * 335, y0 + size * -66),
               (x0 + size * 97, y0 + size * -118), (x0, y0)]
    return ";".join(f"{number(x / 100)}|{number(y / 100)}|0" for x, y in corners)


def main():
    os.makedirs(os.path.join(DATA, "stages"), exist_ok=True)
    # A saved stage file starts with the template's lines.
    stage_head = head("关卡文件模板,stage file", STAGE_KEYS, STAGE_TYPES)
    write(os.path.join(DATA, "20_stages_template.CSV"), stage_head)
    stages = [(200000, "主城", 0, main_map(), (0, 0)), (200001, "第一关", 1, stage_one(), (0, 0)),
              (200002, "第二关", 1, stage_two(), (0, 0)), (200003, "旧关卡", 2, stage_old(), (31, -17))]
    table = head("关卡表,stages", TABLE_KEYS, TABLE_TYPES)
    for stage_id, name, section, (size, blocks, figures), offset in stages:
        text = stage_head
        for row in stage_rows(size, blocks, figures, offset):
            text += "".join(f"{cell}," for cell in row) + "\n"
        write(os.path.join(DATA, "stages", f"{stage_id}.CSV"), text)
        cells = [stage_id, name, 1, 0, 0, size, section, 0, 0, 0, 0, number(size * 0.8),
                 limit(size) if stage_id != 200000 else "", f"stage_{stage_id}", 0,
                 stage_id + 1 if stage_id < 200002 else -1, counts(blocks), -1]
        table += "".join(f"{cell}," for cell in cells) + "\n"
    write(os.path.join(DATA, "20_stages.CSV"), table)


if __name__ == "__main__":
    main()
