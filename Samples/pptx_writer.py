"""Just enough of the presentation format to write the sample. Boxes are (left, top, width, height) in points."""

import contextlib
import itertools
import pathlib
import posixpath
import zipfile

TEMPLATE = pathlib.Path(__file__).parent / "Template"
SCHEMAS = "http://schemas.openxmlformats.org"
NAMESPACES = (
    f'xmlns:a="{SCHEMAS}/drawingml/2006/main" xmlns:p="{SCHEMAS}/presentationml/2006/main" '
    f'xmlns:r="{SCHEMAS}/officeDocument/2006/relationships"'
)
EMUS_PER_POINT = 12700
FIRST_SLIDE_ID = 256


def emus(points):
    return round(points * EMUS_PER_POINT)


def position(box, offset="off", extent="ext"):
    left, top, width, height = map(emus, box)
    return f'<a:{offset} x="{left}" y="{top}"/><a:{extent} cx="{width}" cy="{height}"/>'


def fill(colour):
    return f'<a:solidFill><a:schemeClr val="{colour}"/></a:solidFill>'


def plain_paragraphs(texts):
    return "".join(f'<a:p><a:r><a:rPr lang="ja-JP"/><a:t>{text}</a:t></a:r></a:p>' for text in texts)


def label(text, colour, is_bold):
    style = f'<a:rPr lang="ja-JP" sz="2800" b="{int(is_bold)}">{fill(colour)}</a:rPr>'
    return f'<a:p><a:pPr algn="ctr"/><a:r>{style}<a:t>{text}</a:t></a:r></a:p>'


def placeholder(identity, role, paragraphs):
    return f"""<p:sp><p:nvSpPr>{identity}<p:cNvSpPr/><p:nvPr><p:ph {role}/></p:nvPr></p:nvSpPr><p:spPr/>
        <p:txBody><a:bodyPr/>{paragraphs}</p:txBody></p:sp>"""


def shape_tree(shapes):
    return f"""<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>
        <p:grpSpPr/>{"".join(shapes)}</p:spTree></p:cSld>"""


def table_cell(text, is_heading):
    borders = "".join(f'<a:{side} w="38100">{fill("bg1")}</a:{side}>' for side in ("lnL", "lnR", "lnT", "lnB"))
    return f"""<a:tc><a:txBody><a:bodyPr/>{label(text, "bg1" if is_heading else "tx1", is_heading)}</a:txBody>
        <a:tcPr anchor="ctr">{borders}{fill("tx2" if is_heading else "bg2")}</a:tcPr></a:tc>"""


def fade_in_on_click(node_ids, shape_id, paragraph):
    target = f"""<p:tgtEl><p:spTgt spid="{shape_id}">
        <p:txEl><p:pRg st="{paragraph}" end="{paragraph}"/></p:txEl></p:spTgt></p:tgtEl>"""
    at_once = '<p:stCondLst><p:cond delay="0"/></p:stCondLst>'
    return f"""
    <p:par><p:cTn id="{next(node_ids)}" fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst>
    <p:childTnLst>
      <p:par><p:cTn id="{next(node_ids)}" fill="hold">{at_once}<p:childTnLst>
        <p:par><p:cTn id="{next(node_ids)}" presetID="10" presetClass="entr" presetSubtype="0" fill="hold" grpId="0"
            nodeType="clickEffect">{at_once}<p:childTnLst>
          <p:set>
            <p:cBhvr><p:cTn id="{next(node_ids)}" dur="1" fill="hold">{at_once}</p:cTn>{target}
              <p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>
            <p:to><p:strVal val="visible"/></p:to>
          </p:set>
          <p:animEffect transition="in" filter="fade">
            <p:cBhvr><p:cTn id="{next(node_ids)}" dur="500"/>{target}</p:cBhvr>
          </p:animEffect>
        </p:childTnLst></p:cTn></p:par>
      </p:childTnLst></p:cTn></p:par>
    </p:childTnLst></p:cTn></p:par>"""


class Slide:
    def __init__(self, layout, notes, transition=None, is_hidden=False):
        self.layout = layout
        self._notes = notes
        self._transition = f'<p:transition spd="med">{transition}</p:transition>' if transition else ""
        self._is_hidden = is_hidden
        self._timing = ""
        self._shapes = []
        self._last_id = 1

    def _identity(self, name):
        self._last_id += 1
        return f'<p:cNvPr id="{self._last_id}" name="{name}"/>'

    def add_placeholder(self, role, name, texts):
        """Answers the shape's id."""
        self._shapes.append(placeholder(self._identity(name), role, plain_paragraphs(texts)))
        return self._last_id

    def add_slide_number(self):
        field = '<a:p><a:fld id="{5B1E2C40-7A31-4D58-9E06-3F8A41C2D7B9}" type="slidenum"><a:t>#</a:t></a:fld></a:p>'
        self._shapes.append(placeholder(self._identity("スライド番号"), 'type="sldNum" idx="2"', field))

    def add_shape(self, name, outline, box, colour, text):
        self._shapes.append(f"""<p:sp><p:nvSpPr>{self._identity(name)}<p:cNvSpPr/><p:nvPr/></p:nvSpPr>
            <p:spPr><a:xfrm>{position(box)}</a:xfrm>
              <a:prstGeom prst="{outline}"><a:avLst><a:gd name="adj" fmla="val 25000"/></a:avLst></a:prstGeom>
              {fill(colour)}<a:ln><a:noFill/></a:ln></p:spPr>
            <p:txBody><a:bodyPr anchor="ctr"/>{label(text, "bg1", True)}</p:txBody></p:sp>""")

    @contextlib.contextmanager
    def group(self, name, box):
        self._shapes.append(f"""<p:grpSp><p:nvGrpSpPr>{self._identity(name)}<p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>
            <p:grpSpPr><a:xfrm>{position(box)}{position(box, "chOff", "chExt")}</a:xfrm></p:grpSpPr>""")
        yield
        self._shapes.append("</p:grpSp>")

    def add_table(self, name, box, rows):
        _, _, width, height = box
        columns = f'<a:gridCol w="{emus(width / len(rows[0]))}"/>' * len(rows[0])
        body = "".join(
            f'<a:tr h="{emus(height / len(rows))}">{"".join(table_cell(text, index == 0) for text in row)}</a:tr>'
            for index, row in enumerate(rows)
        )
        self._shapes.append(f"""<p:graphicFrame>
            <p:nvGraphicFramePr>{self._identity(name)}<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>
            <p:xfrm>{position(box)}</p:xfrm>
            <a:graphic><a:graphicData uri="{SCHEMAS}/drawingml/2006/table">
              <a:tbl><a:tblPr firstRow="1"/><a:tblGrid>{columns}</a:tblGrid>{body}</a:tbl>
            </a:graphicData></a:graphic></p:graphicFrame>""")

    def fade_in_by_paragraph(self, shape_id, paragraph_count):
        node_ids = itertools.count(3)
        clicks = "".join(fade_in_on_click(node_ids, shape_id, paragraph) for paragraph in range(paragraph_count))
        self._timing = f"""<p:timing>
            <p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot"><p:childTnLst>
              <p:seq concurrent="1" nextAc="seek">
                <p:cTn id="2" dur="indefinite" nodeType="mainSeq"><p:childTnLst>{clicks}</p:childTnLst></p:cTn>
                <p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst>
                <p:nextCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst>
              </p:seq>
            </p:childTnLst></p:cTn></p:par></p:tnLst>
            <p:bldLst><p:bldP spid="{shape_id}" grpId="0" build="p"/></p:bldLst></p:timing>"""

    def to_xml(self):
        hidden = ' show="0"' if self._is_hidden else ""
        return f"<p:sld {NAMESPACES}{hidden}>{shape_tree(self._shapes)}{self._transition}{self._timing}</p:sld>"

    def notes_to_xml(self):
        body = placeholder('<p:cNvPr id="2" name="ノート"/>', 'type="body" idx="1"', plain_paragraphs([self._notes]))
        return f"<p:notes {NAMESPACES}>{shape_tree([body])}</p:notes>"


class Package:
    def __init__(self, archive):
        self._archive = archive
        self._overrides = []

    def add(self, part, content_type, xml, links=()):
        """The links are pairs of a kind and a part, and get the ids rId1, rId2 and so on."""
        self._write(part, xml)
        full_type = f"application/vnd.openxmlformats-officedocument.{content_type}+xml"
        self._overrides.append(f'<Override PartName="/{part}" ContentType="{full_type}"/>')
        if links:
            self.link(part, links)

    def link(self, part, links):
        folder, name = posixpath.split(part)
        entries = "".join(
            f'<Relationship Id="rId{number}" Type="{SCHEMAS}/officeDocument/2006/relationships/{kind}" '
            f'Target="{posixpath.relpath("/" + target, "/" + folder)}"/>'
            for number, (kind, target) in enumerate(links, 1)
        )
        xml = f'<Relationships xmlns="{SCHEMAS}/package/2006/relationships">{entries}</Relationships>'
        self._write(posixpath.join(folder, "_rels", name + ".rels"), xml)

    def finish(self):
        self._write("[Content_Types].xml", f"""<Types xmlns="{SCHEMAS}/package/2006/content-types">
            <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
            <Default Extension="xml" ContentType="application/xml"/>{"".join(self._overrides)}</Types>""")

    def _write(self, part, xml):
        # Without a date, every build gives the same bytes.
        text = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' + xml
        self._archive.writestr(zipfile.ZipInfo(part), text, zipfile.ZIP_DEFLATED)


MASTER = "ppt/slideMasters/slideMaster1.xml"
NOTES_MASTER = "ppt/notesMasters/notesMaster1.xml"
THEME, NOTES_THEME = "ppt/theme/theme1.xml", "ppt/theme/theme2.xml"
LAYOUTS = {"TitleLayout": "ppt/slideLayouts/slideLayout1.xml", "ContentLayout": "ppt/slideLayouts/slideLayout2.xml"}


def add_template(package):
    def read(name):
        return (TEMPLATE / f"{name}.xml").read_text(encoding="utf-8")

    for part in THEME, NOTES_THEME:
        package.add(part, "theme", read("Theme"))
    for name, part in LAYOUTS.items():
        package.add(part, "presentationml.slideLayout", read(name), [("slideMaster", MASTER)])
    layout_links = [("slideLayout", part) for part in LAYOUTS.values()]
    package.add(MASTER, "presentationml.slideMaster", read("Master"), layout_links + [("theme", THEME)])
    package.add(NOTES_MASTER, "presentationml.notesMaster", read("NotesMaster"), [("theme", NOTES_THEME)])


def add_slide(package, slide, number):
    part, notes = f"ppt/slides/slide{number}.xml", f"ppt/notesSlides/notesSlide{number}.xml"
    slide_links = [("slideLayout", LAYOUTS[slide.layout]), ("notesSlide", notes)]
    notes_links = [("notesMaster", NOTES_MASTER), ("slide", part)]
    package.add(part, "presentationml.slide", slide.to_xml(), slide_links)
    package.add(notes, "presentationml.notesSlide", slide.notes_to_xml(), notes_links)
    return part


def add_main_part(package, slide_parts):
    links = [("slideMaster", MASTER), ("notesMaster", NOTES_MASTER), ("theme", THEME)]
    slide_ids = "".join(
        f'<p:sldId id="{FIRST_SLIDE_ID + index}" r:id="rId{len(links) + 1 + index}"/>'
        for index in range(len(slide_parts))
    )
    xml = f"""<p:presentation {NAMESPACES}>
        <p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>
        <p:notesMasterIdLst><p:notesMasterId r:id="rId2"/></p:notesMasterIdLst>
        <p:sldIdLst>{slide_ids}</p:sldIdLst>
        <p:sldSz cx="{emus(960)}" cy="{emus(540)}"/><p:notesSz cx="{emus(540)}" cy="{emus(720)}"/></p:presentation>"""
    links += [("slide", part) for part in slide_parts]
    package.add("ppt/presentation.xml", "presentationml.presentation.main", xml, links)
    package.link("", [("officeDocument", "ppt/presentation.xml")])


def write_presentation(file, slides):
    pathlib.Path(file).parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(file, "w") as archive:
        package = Package(archive)
        add_template(package)
        add_main_part(package, [add_slide(package, slide, number) for number, slide in enumerate(slides, 1)])
        package.finish()
