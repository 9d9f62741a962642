#!/usr/bin/env python3
"""Plants each kind of wrong include, link and call in a copy of the tree, and sees the layer check refuse it."""

import json
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("SPREVIK_SOURCE", Path(__file__).resolve().parents[2]))

MODEL = "QuillonLib/Model/AutoCaptureOperation.cpp"
KANTELO = "Kantelo/Reading/Counters.cpp"
UTILITY = "Ostrel/Utility/ChaCha8.cpp"
WIDGETS = "Zorlin/ZorlinGUI/Native/NativeWindow.cpp"
PLATFORM = "Zorlin/ZorlinGUI/Native/Gtk/Clipboard.cpp"
CAPTURE = "QuillonLib/Capture/CaptureReport.cpp"
EDITOR = "QuillonLib/Editor/FailureText.cpp"
MAIN = "Quillon/Linux/Main.cpp"

# (file, header, what the check says): each is refused written with quotes and with angle brackets.
OUR_FAULTS = [
    (MODEL, "QuillonLib/Views/MainWindow/CurrentProject.h", "lies in a higher layer"),
    (UTILITY, "Ostrel/Sound/Mixer.h", "lies in a higher layer"),
    (MODEL, "Ostrel/Sound/Mixer.h", "does not link"),
    (MODEL, "ZorlinGUI/Native/NativeWindow.h", "does not link"),
    (KANTELO, "Ostrel/Speech/KanteloAPI.h", "does not link"),
    (KANTELO, "ZorlinGUI/Native/NativeWindow.h", "does not link"),
    # Libraries that link a few of Ostrel's parts, and a library that the one they link passes on privately.
    (CAPTURE, "Ostrel/Web/WebFrameImpl.h", "does not link"),
    (EDITOR, "QuillonLib/Style/MessageBox.h", "does not link"),
    (MAIN, "QuillonLib/Views/MainWindow/CurrentProject.h", "does not link"),
    (WIDGETS, "ZorlinGUI/Native/Gtk/Conversions.h", "is a platform header"),
]
OUTSIDE_FAULTS = ["gdk-pixbuf/gdk-pixbuf.h", "uno/any2.h", "cairo.h", "signal.h", "csignal", "unistd.h", "gtk/gtk.h"]


class CheckLayers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.copy = Path(cls.folder.name)
        listed = subprocess.run(["git", "ls-files", "*.h", "*.cpp", "Scripts/check-layers"], cwd=SOURCE, check=True,
            capture_output=True, text=True).stdout.split()
        for name in listed:
            (cls.copy / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(SOURCE / name, cls.copy / name)
        cls.sources = [name for name in listed if name.endswith((".h", ".cpp"))]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check(self, planted_file=None, include=None):
        """Runs the check over the whole copy, with `include` as the first line of `planted_file`."""
        path = self.copy / planted_file if planted_file else None
        original = path.read_text(encoding="utf-8") if path else None
        if path:
            path.write_text(include + "\n" + original, encoding="utf-8")
        try:
            return subprocess.run([self.copy / "Scripts/check-layers", *self.sources], cwd=self.copy,
                capture_output=True, text=True)
        finally:
            if path:
                path.write_text(original, encoding="utf-8")

    def assertRefused(self, planted_file, include, reason):
        result = self.check(planted_file, include)
        self.assertEqual(result.returncode, 1, include)
        self.assertIn(f"{planted_file}:1: ", result.stdout)
        self.assertIn(reason, result.stdout)

    def test_the_tree_itself_passes(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_refuses_our_headers_where_they_do_not_belong_with_either_brackets(self):
        for planted_file, header, reason in OUR_FAULTS:
            for include in (f'#include "{header}"', f"#include <{header}>"):
                with self.subTest(include=include, file=planted_file):
                    self.assertRefused(planted_file, include, reason)

    def test_refuses_outside_headers_outside_platform_folders(self):
        for header in OUTSIDE_FAULTS:
            with self.subTest(header=header):
                self.assertRefused(MODEL, f"#include <{header}>", "only a platform folder")
                self.assertRefused(MODEL, f'#include "{header}"', "by its path from the top of the tree")
                self.assertEqual(self.check(PLATFORM, f"#include <{header}>").returncode, 0)

    def test_refuses_a_path_that_the_build_does_not_know(self):
        self.assertRefused(MODEL, '#include "ModelEnvironment.h"', "by its path from the top of the tree")
        self.assertRefused(MODEL, '#include "Zorlin/ZorlinCore/Text/String.h"', 'without "Zorlin/"')

    def test_lets_a_library_use_what_it_links(self):
        for planted_file, include in [
            (KANTELO, '#include "Ostrel/Speech/Link/Protocol.h"'),
            (MODEL, "#include <ZorlinCore/Text/String.h>"),
            (MODEL, "#include <fmt/format.h>"),
            ("Tests/Zorlin/ZorlinCore/Property/ValueTest.cpp", '#include "QuillonLib/Views/MainWindow/CurrentProject.h"'),
        ]:
            with self.subTest(include=include, file=planted_file):
                result = self.check(planted_file, include)
                self.assertEqual(result.returncode, 0, result.stdout)


# A file of the framework, and a higher library's header and function that it must not reach.
CORE_FILE = "Zorlin/ZorlinCore/Text/Unicode.cpp"
CORE_PLATFORM_FILE = "Zorlin/ZorlinCore/Linux/DateTime.cpp"
CORE_LISTS = "Zorlin/ZorlinCore/CMakeLists.txt"
HIGHER = "QuillonLib/App/Version.h"
HIGHER_SOURCE = "QuillonLib/App/Planted.cpp"
PLANTED_HEADER = "QuillonLib/App/Planted.h"
BUILT = ["ZorlinCore", "OstrelUtility"]


class CheckBuild(unittest.TestCase):
    """Ways around the include rule that compile, each refused by what the build really opened, linked and called."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.copy = Path(cls.folder.name)
        listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"], cwd=SOURCE,
            check=True, capture_output=True, text=True).stdout.splitlines()
        for name in listed:
            if (SOURCE / name).is_file():
                (cls.copy / name).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(SOURCE / name, cls.copy / name)
        cls.build = cls.copy / "build"
        # A library that a plant links is built before the framework unless only links that need it are followed,
        # which would build most of the tree for that one plant.
        subprocess.run(["cmake", "-S", cls.copy, "--preset", "default", "-DCMAKE_OPTIMIZE_DEPENDENCIES=ON"],
            cwd=cls.copy, check=True, capture_output=True)
        cls.ninja(*BUILT)
        # The sources that the last check planted in, whose objects the next check builds again without the plants.
        cls.planted = set()

    @classmethod
    def ninja(cls, *targets):
        """Builds with as many jobs as the test has processors; the first fault fails the test."""
        built = subprocess.run(["ninja", "-C", cls.build, "-j", "4", *targets], capture_output=True, text=True)
        if built.returncode != 0:
            raise AssertionError(built.stdout)

    def objects_of(self, sources):
        """The object files that the build compiles from the sources, after it has taken in its changed lists."""
        self.ninja("build.ninja")
        paths = {os.path.realpath(self.copy / name) for name in sources}
        objects = []
        for entry in json.loads((self.build / "compile_commands.json").read_text(encoding="utf-8")):
            arguments = shlex.split(entry["command"])
            if os.path.realpath(Path(entry["directory"], entry["file"])) in paths and "-o" in arguments:
                objects.append(os.path.relpath(Path(entry["directory"], arguments[arguments.index("-o") + 1]),
                    self.build))
        return objects

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check(self, plants=None, also_built=()):
        """Builds the objects of the sources in `plants` ({file: text put before its own, or after it in a
        CMakeLists.txt, or (text, what takes its place)}) and `also_built` over the build of the framework and a
        library above it, and runs the layer check on the build."""
        plants = plants or {}
        originals = {name: (self.copy / name).read_text(encoding="utf-8") if (self.copy / name).exists() else None
            for name in plants}
        try:
            for name, text in plants.items():
                if isinstance(text, tuple):
                    self.assertIn(text[0], originals[name])
                    planted = originals[name].replace(text[0], text[1], 1)
                elif name.endswith("CMakeLists.txt"):
                    planted = "\n".join([originals[name] or "", text])
                else:
                    planted = "\n".join([text, originals[name] or ""])
                (self.copy / name).write_text(planted, encoding="utf-8")
            # The rest of the build was finished at the start, and is as it was then.
            sources = [name for name in {*plants, *type(self).planted} if name.endswith(".cpp")]
            self.ninja("build.ninja", *self.objects_of(sources), *also_built)
            return subprocess.run([self.copy / "Scripts/check-layers", "--build", self.build], capture_output=True,
                text=True)
        finally:
            for name, original in originals.items():
                if original is None:
                    (self.copy / name).unlink()
                else:
                    (self.copy / name).write_text(original, encoding="utf-8")
            type(self).planted = set(plants)

    def test_the_build_itself_passes(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_refuses_what_the_build_reaches_however_it_is_written(self):
        absolute = self.copy / HIGHER
        opened = f"the compiler opened {HIGHER}, which belongs to QuillonLib/App/, which ZorlinCore/ may not use"
        for plants, fault in [
            ({CORE_FILE: '#include "ZorlinCore/../../QuillonLib/App/Version.h"'}, f"{CORE_FILE}: {opened}"),
            ({CORE_FILE: "#include <ZorlinCore/../../QuillonLib/App/Version.h>"}, f"{CORE_FILE}: {opened}"),
            ({CORE_FILE: '#define H "../../../QuillonLib/App/Version.h"\n#include H'}, f"{CORE_FILE}: {opened}"),
            ({CORE_FILE: '/* Ours. */ #include "../../../QuillonLib/App/Version.h"'}, f"{CORE_FILE}: {opened}"),
            # A header that the build writes, which names the higher one by its absolute path.
            ({CORE_LISTS: f'file(WRITE "${{PROJECT_BINARY_DIR}}/Includes/ZorlinCore/Planted.h"'
                f' "#include \\"{absolute}\\"\\n")', CORE_PLATFORM_FILE: "#include <Planted.h>"},
                f"{CORE_PLATFORM_FILE}: {opened}"),
            # A copy that the build makes of the higher header, which names nothing higher.
            ({CORE_LISTS: f'configure_file("${{PROJECT_SOURCE_DIR}}/{HIGHER}"'
                ' "${PROJECT_BINARY_DIR}/Includes/ZorlinCore/Copied.h" COPYONLY)',
                CORE_PLATFORM_FILE: "#include <Copied.h>"},
                f"{CORE_PLATFORM_FILE}: the compiler opened Includes/ZorlinCore/Copied.h of the build, a copy of {HIGHER},"
                " which belongs to QuillonLib/App/, which ZorlinCore/ may not use"),
            ({"Zorlin/ZorlinCore/Text/Planted.cpp": "#include <cstdint>\n"
                "namespace Zorlin { class Path; }\n"
                "namespace Ostrel { std::int64_t GetFileLastWriteTime(const Zorlin::Path& file); }\n"
                "std::int64_t (*planted)(const Zorlin::Path&) = Ostrel::GetFileLastWriteTime;"},
                "Zorlin/ZorlinCore/Text/Planted.cpp: uses Ostrel::GetFileLastWriteTime(Zorlin::Path const&) of "
                "Ostrel/Utility/, which ZorlinCore/ may not use"),
            # After which the include by the path from the top compiles too.
            ({CORE_LISTS: "target_link_libraries(ZorlinCore PRIVATE QuillonApp)", CORE_FILE: f'#include "{HIGHER}"'},
                "ZorlinCore links QuillonApp, of QuillonLib/App/, which ZorlinCore/ may not use"),
            ({CORE_LISTS: "target_link_libraries(ZorlinCore PRIVATE $<$<BOOL:1>:QuillonApp>)"},
                "ZorlinCore links QuillonApp, of QuillonLib/App/, which ZorlinCore/ may not use"),
            ({CORE_LISTS: "add_library(Planted INTERFACE)\ntarget_link_libraries(Planted INTERFACE QuillonApp)\n"
                "target_link_libraries(ZorlinCore PRIVATE Planted)"},
                "ZorlinCore links QuillonApp through Planted, of QuillonLib/App/, which ZorlinCore/ may not use"),
            # A source of a higher folder, compiled into the framework itself or into a library that it links.
            ({HIGHER_SOURCE: "int Planted() { return 1; }",
                CORE_LISTS: f"target_sources(ZorlinCore PRIVATE ${{PROJECT_SOURCE_DIR}}/{HIGHER_SOURCE})"},
                f"{HIGHER_SOURCE}: is compiled into ZorlinCore, of ZorlinCore/, which may not use QuillonLib/App/"),
            ({HIGHER_SOURCE: "int Planted() { return 1; }",
                CORE_LISTS: f"add_library(Planted OBJECT ${{PROJECT_SOURCE_DIR}}/{HIGHER_SOURCE})\n"
                "target_link_libraries(ZorlinCore PRIVATE Planted)"},
                "ZorlinCore links Planted, of QuillonLib/App/, which ZorlinCore/ may not use"),
        ]:
            with self.subTest(plants=plants):
                result = self.check(plants)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(fault, result.stdout.splitlines())

    def test_refuses_what_reaches_the_build_beside_the_sources(self):
        absolute = self.copy / HIGHER
        opened = "which belongs to QuillonLib/App/, which ZorlinCore/ may not use"
        version = "QuillonLib/App/CMakeFiles/QuillonApp.dir/Version.cpp.o"
        for plants, also_built, faults in [
            # A higher header among the precompiled ones, which the framework uses without naming it.
            ({PLANTED_HEADER: "#pragma once\nnamespace Quillon { inline int Planted() { return 1; } }",
                "CMake/Targets.cmake":
                    ("<fmt/format.h>)", f'<fmt/format.h> "${{PROJECT_SOURCE_DIR}}/{PLANTED_HEADER}")'),
                CORE_FILE: "int planted = Quillon::Planted();"},
                (), [f"{CORE_FILE}: the compiler opened {PLANTED_HEADER}, {opened}"]),
            # A source in the build's folder, which names the higher header by its absolute path and calls into it.
            ({"build/Planted.cpp":
                f'#include "{absolute}"\nZorlin::String Planted() {{ return Quillon::FormatVersion(1); }}',
                CORE_LISTS: 'target_sources(ZorlinCore PRIVATE "${PROJECT_BINARY_DIR}/Planted.cpp")'},
                (version,), [f"build/Planted.cpp: the compiler opened {HIGHER}, {opened}",
                    "build/Planted.cpp: uses Quillon::FormatVersion(long) of QuillonLib/App/, which ZorlinCore/ may not "
                    "use"]),
            # A weak definition of a higher function, which the higher one takes the place of at link time.
            ({"Zorlin/ZorlinCore/Text/Planted.cpp": '#include "ZorlinCore/Text/String.h"\n#include <cstdint>\n'
                "namespace Quillon { __attribute__((weak)) Zorlin::String FormatVersion(std::int64_t) { return {}; } }\n"
                "Zorlin::String PlantedVersion() { return Quillon::FormatVersion(1); }"},
                (version,), ["Zorlin/ZorlinCore/Text/Planted.cpp: defines Quillon::FormatVersion(long) weakly, and "
                    "QuillonLib/App/ defines it, which ZorlinCore/ may not use and the linker takes"]),
        ]:
            with self.subTest(plants=plants):
                result = self.check(plants, also_built)
                self.assertEqual(result.returncode, 1, result.stdout)
                for fault in faults:
                    self.assertIn(fault, result.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
