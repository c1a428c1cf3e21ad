#!/usr/bin/env python3
"""Prints an .xls workbook as JSON, read by xlrd (an independent reader): a list of
sheets, each {"name", "rows": [[[type, value], ...], ...], "widths": [...]} with type
one of "text", "number", "bool", "date", "empty"; a date cell's value is "dd.mm.yyyy",
or "hh:mm:ss" for a time of day. "widths" holds each column's width in widths of the
digit "0" as its COLINFO record sets it, or null for a column without one."""
import json
import sys

import xlrd

KINDS = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_DATE: "date",
         xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_BLANK: "empty"}

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = []
for sheet in book.sheets():
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            kind = KINDS.get(cell.ctype, "other")
            value = cell.value
            if kind == "bool":
                value = bool(value)
            elif kind == "date":
                y, mo, d, h, mi, s = xlrd.xldate_as_tuple(value, book.datemode)
                value = "%02d:%02d:%02d" % (h, mi, s) if y == 0 else "%02d.%02d.%04d" % (d, mo, y)
            row.append([kind, value])
        rows.append(row)
    widths = [sheet.colinfo_map[c].width / 256 if c in sheet.colinfo_map else None for c in range(sheet.ncols)]
    out.append({"name": sheet.name, "rows": rows, "widths": widths})
json.dump(out, sys.stdout, ensure_ascii=False)
