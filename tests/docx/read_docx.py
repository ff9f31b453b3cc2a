#!/usr/bin/env python3
"""Checks that a .docx is a sound package and prints what it holds, read independently of the
library with zipfile and xml.etree:

    read_docx.py FILE  ->  {"content_type": ..., "bookmarks": {name: text}, "tables": [...],
                            "protection": edit or null, "blocks": ["p", "tbl", ...]}

Every part must be well-formed XML (except binary parts), have a content type, and every internal
relationship must point at a part that exists; otherwise it prints the fault and exits 1.
"""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
OFFICE_DOCUMENT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
SETTINGS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings"


def fail(message):
    print(message)
    sys.exit(1)


def rels_of(source):
    folder, name = posixpath.split(source)
    return posixpath.join(folder, "_rels", name + ".rels") if source else "_rels/.rels"


def main(path):
    archive = zipfile.ZipFile(path)
    names = set(archive.namelist())
    parts = {}
    for name in names:
        data = archive.read(name)
        if name.endswith(".xml") or name.endswith(".rels"):
            try:
                parts[name] = ET.fromstring(data)
            except ET.ParseError as error:
                fail("%s is not well-formed: %s" % (name, error))
    if "[Content_Types].xml" not in parts:
        fail("no [Content_Types].xml")
    types = parts["[Content_Types].xml"]
    defaults = {d.get("Extension").lower(): d.get("ContentType") for d in types.iter(CT + "Default")}
    overrides = {o.get("PartName").lstrip("/").lower(): o.get("ContentType") for o in types.iter(CT + "Override")}
    for name in overrides:
        if name not in {n.lower() for n in names}:
            fail("content type for a missing part " + name)
    for name in names:
        if name == "[Content_Types].xml":
            continue
        if name.lower() not in overrides and name.rsplit(".", 1)[-1].lower() not in defaults:
            fail("no content type for " + name)
    targets = {}
    for name in names:
        if not name.endswith(".rels"):
            continue
        folder = posixpath.dirname(posixpath.dirname(name))
        source_name = posixpath.basename(name)[:-len(".rels")]
        source = posixpath.join(folder, source_name) if source_name else ""
        for r in parts[name].iter(REL + "Relationship"):
            if r.get("TargetMode") == "External":
                continue
            target = r.get("Target")
            resolved = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
            if resolved not in names:
                fail("%s points at a missing part %s" % (name, resolved))
            targets[(source, r.get("Type"))] = resolved
    main_part = targets.get(("", OFFICE_DOCUMENT))
    if not main_part:
        fail("no officeDocument relationship")
    document = parts[main_part]
    body = document.find(W + "body")

    def text(node):
        out = []
        for e in node.iter():
            if e.tag == W + "t":
                out.append(e.text or "")
            elif e.tag in (W + "br", W + "cr"):
                out.append("\n")
            elif e.tag == W + "tab":
                out.append("\t")
        return "".join(out)

    bookmarks, open_marks = {}, {}
    ids = {}
    for e in body.iter():
        if e.tag == W + "bookmarkStart":
            ids[e.get(W + "id")] = e.get(W + "name")
            open_marks[e.get(W + "name")] = []
        elif e.tag == W + "bookmarkEnd":
            name = ids.get(e.get(W + "id"))
            if name in open_marks:
                bookmarks[name] = "".join(open_marks.pop(name))
        elif e.tag == W + "p":
            for pieces in open_marks.values():
                if pieces:
                    pieces.append("\n")
        elif e.tag == W + "t":
            for pieces in open_marks.values():
                pieces.append(e.text or "")
        elif e.tag in (W + "br", W + "cr"):
            for pieces in open_marks.values():
                pieces.append("\n")

    def bold(run):
        b = run.find(W + "rPr/" + W + "b")
        return b is not None and b.get(W + "val") not in ("0", "false", "off")

    tables = []
    for table in body.iter(W + "tbl"):
        rows = []
        for tr in table.findall(W + "tr"):
            cells = []
            for tc in tr.findall(W + "tc"):
                runs = [r for r in tc.iter(W + "r") if r.find(W + "t") is not None]
                cells.append([text(tc), bool(runs) and all(bold(r) for r in runs)])
            rows.append(cells)
        pr = table.find(W + "tblPr")
        style = pr.find(W + "tblStyle") if pr is not None else None
        look = pr.find(W + "tblLook") if pr is not None else None
        tables.append({"rows": rows, "style": style.get(W + "val") if style is not None else "",
                       "look": {k: look.get(W + k) for k in ("firstRow", "lastRow", "firstColumn", "lastColumn")}
                       if look is not None else {}})
    protection = None
    settings = targets.get((main_part, SETTINGS))
    if settings:
        p = parts[settings].find(W + "documentProtection")
        if p is not None and p.get(W + "enforcement") in ("1", "true", "on"):
            protection = p.get(W + "edit")
    blocks = [e.tag[len(W):] for e in body if e.tag in (W + "p", W + "tbl")]
    print(json.dumps({"content_type": overrides.get(main_part.lower(), defaults.get("xml")), "bookmarks": bookmarks,
                      "tables": tables, "protection": protection, "blocks": blocks}))


if __name__ == "__main__":
    main(sys.argv[1])
