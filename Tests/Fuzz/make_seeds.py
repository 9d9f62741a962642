"""make_seeds.py TARGET FOLDER [PROGRAM [FINDINGS]]: writes the inputs from which a fuzzer starts. With PROGRAM, a target
built to replay, it then runs them and the findings of that folder, as a test."""

import io
import json
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.append(str(pathlib.Path(__file__).resolve().parents[2] / "Samples"))

import make_sample
from pptx_writer import write_presentation

UNREAD_PARTS = ("ppt/theme/", "ppt/notesMasters/", "ppt/slideLayouts/slideLayout1")


def list_entries(archive):
    """The form that Entries.h describes, without the parts that nothing reads."""
    with zipfile.ZipFile(io.BytesIO(archive)) as entries:
        names = [name for name in entries.namelist() if not name.startswith(UNREAD_PARTS)]
        return b"".join(name.encode() + b"\n" + entries.read(name) + b"\f" for name in names)


def content_seeds():
    for method in zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED:
        archive = io.BytesIO()
        with zipfile.ZipFile(archive, "w", method) as entries:
            for name, text in ("contents_name.txt", "key"), ("SE/", ""), ("SE/鈴.wav", "RIFF" * 9), ("BGM\\.\\a", "b"):
                entries.writestr(zipfile.ZipInfo(name), text, method)
        yield archive.getvalue()
    yield list_entries(archive.getvalue())
    yield b"SE/../../a\nx\f/b\nx\fC:c\nx\f"
    # Good entries around one that is refused, which leaves nothing of them.
    yield b"SE/a.wav\nx\fSE/a.wav/b.wav\nx\fBGM/c.wav\nx\f"


def with_alternatives(entries):
    """Offers the transition and the timing in two variants, as a narrated copy does."""
    variants = rb'<mc:AlternateContent><mc:Choice Requires="a16">\g<0></mc:Choice><mc:Fallback>\g<0></mc:Fallback>'
    return re.sub(rb"<p:(transition|timing)\b.*?</p:\1>", variants + b"</mc:AlternateContent>", entries, flags=re.S)


def deck_seeds():
    for slide in make_sample.features_slide(), make_sample.steps_slide(), make_sample.outputs_slide():
        with tempfile.NamedTemporaryFile() as file:
            write_presentation(file.name, [slide])
            archive = file.read()
        yield list_entries(archive)
        yield with_alternatives(list_entries(archive))
    yield archive


def image_seeds():
    layouts = {
        "png": "rgba rgb48be pal8 gray ya8 monob",
        "bmp": "bgra bgr24 rgb565le pal8 monob",
        "targa": "bgra bgr24 gray",
        "targa -rle 0": "bgra bgr24",
        "mjpeg": "yuvj420p yuvj444p",
    }
    for encoder, names in layouts.items():
        for name in names.split():
            command = f"ffmpeg -v error -f lavfi -i testsrc=10x6 -frames 1 -pix_fmt {name} -c {encoder} -f image2pipe -"
            yield subprocess.check_output(command.split(), stdin=subprocess.DEVNULL)


def project_with_script(text):
    types = ["List<QlnScript>", "List<QlnSlide>", "QlnProject", "QlnScript", "QlnSlide", "String"]
    objects = {
        "1": {"m": {"Slides": 2}, "t": 2},
        "2": {"arr": [3], "t": 1},
        "3": {"m": {"Scripts": 4}, "t": 4},
        "4": {"arr": [5], "t": 0},
        "5": {"m": {"Text": 6}, "t": 3},
        "6": {"t": 5, "v": text},
    }
    return json.dumps({"obj": 1, "objects": objects, "types": types}, ensure_ascii=False).encode()


def project_seeds():
    # The fuzzer has the model write the first one.
    yield b"{}"
    # More script on one slide than the editor could show in proportionate memory.
    yield project_with_script("あ" * (1 << 20))


def speech_seeds():
    syllables = [
        {"s": "ア", "a": 8193, "u": True, "i": 1.0, "p": [{"s": "a", "t": 0.0, "d": 1.5}]},
        {"s": "メ", "a": 8192, "i": 0.0, "p": [{"s": "m", "t": 0.1, "d": 1.0}, {"s": "e", "t": 0.2, "d": 0.5}]},
    ]
    token = {"s": "雨", "r8": [0, 3], "r32": [0, 1], "pos": 1, "lang": 0, "pe": False, "syl": syllables}
    tokens = [token | {"pe": True}, token]
    params = {"speed": 2.0, "pitch": 0.5, "pause": 1.0, "volume": 1.0}
    for payload in (
        {"text": "雨、雨", "narrator": "SLT", "params": params, "emotions": {"sad": 0.5}, "edit": tokens},
        {"text": "雨", "params": params, "edit": tokens[:1], "start-time": 0.1},
        {"text": "3月1日に1,200.5円"},
        {"text": "第8回 CPU、ｶﾞｯ？"},
        {"text": "雨雨", "tokens": tokens, "itokens": tokens, "adur": 0.8, "samples": "AACAPw=="},
    ):
        text = json.dumps(payload, ensure_ascii=False).encode()
        yield text
    yield struct.pack("<QIIII", 0, 3, 0, len(text), 0) + text


def toml_seeds():
    yield b'EditorFontSize = 12.5\nIsShowGuideAtStart = true\nInstalledResourceKeys = [ "a", "b" ]\n\n' \
        b'[FullCaptureSettings]\nSaveDir = "C:\\\\\xe8\xb3\x87\xe6\x96\x99"\nVideoSize = [ 1920.0, 1080.0 ]\n'
    # Deeper than the reader allows, in each form that would otherwise take the parser off the stack.
    deep_key = b"a." * 60000 + b"a"
    yield b"[" + deep_key + b"]\n"
    yield b"x = [{" + deep_key + b" = 1}]\n"
    yield b'"it\'s" = 1\n"a\\tb" = "\\u0001\\u007F"\n\'lit\' = \'x\'\n"" = {}\n[[rows]]\nx = nan\n[[rows]]\n[t."a.b"]\nd = 1979-05-27\n'
    # Every form of string before a header, too deep and just deep enough: each holds what would end another form
    # early, or the quotes that a multi-line form may end with.
    for form in TOML_STRING_FORMS:
        comment = b"# " + form.replace(b"\n", b"\n# ")
        for parts in 60000, TOML_MAX_DEPTH:
            yield b"x = " + form + b"\ny = [" + form + b", {z = " + form + b"}]\n" + comment + b"\n" + toml_header(parts)
    # Keys of inline tables whose parts add up, and arrays of tables each in the last element of the one before.
    yield b"x = " + b"{a.a = " * 200 + b"1" + b"}" * 200 + b"\n"
    yield b"".join(b"[" + toml_header(parts)[:-1] + b"]\n" for parts in range(1, TOML_MAX_DEPTH // 2 + 2))
    # Texts that leave the grammar before a header, which the scan then counts bracket by bracket.
    for broken in b"x = 'a", b'x = """a\\"""', b"x = '''a''''''", b"[a", b"x = 1, y = 2":
        yield broken + b"\n" + toml_header(TOML_MAX_DEPTH // 2 + 1)


TOML_MAX_DEPTH = 512
TOML_STRING_FORMS = [rb'"a\"b\\"', rb"'a\'", b'""', b"''", rb'""" \""" """', rb'"""a"b""c"""""', rb'"""a\""""',
                     b'"""\n\'\'\'[[\\\n   ]]""""', b"'''a''''", b"'''a'b''c'''''", b"'''\n\"\"\"[[\\'''"]


def toml_header(parts):
    return b"[" + b".".join([b"a"] * parts) + b"]\n"


if __name__ == "__main__":
    target, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    for number, seed in enumerate(globals()[f"{target}_seeds"]()):
        (folder / f"seed-{number}").write_bytes(seed)
    if len(sys.argv) > 3:
        findings = [sys.argv[4]] if len(sys.argv) > 4 and pathlib.Path(sys.argv[4]).is_dir() else []
        sys.exit(subprocess.run([sys.argv[3], str(folder), *findings], check=False).returncode)
