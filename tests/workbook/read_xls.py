#!/usr/bin/env python3
"""Prints an .xls workbook as JSON, read by xlrd (an independent reader): a list of
sheets, each {"name", "rows": [[[type, value], ...], ...]} with type one of
"text", "number", "bool", "date", "empty"; a date cell's value is "dd.mm.yyyy", or
"hh:mm:ss" for a time of day."""
import json
import sys

import xlrd

KINDS = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_DATE: "date",
         xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_BLANK: "empty"}

book = xlrd.open_workbook(sys.argv[1])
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
    out.append({"name": sheet.name, "rows": rows})
json.dump(out, sys.stdout, ensure_ascii=False)
