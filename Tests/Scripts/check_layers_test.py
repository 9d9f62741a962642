#!/usr/bin/env python3
"""Plants each kind of wrong include in a copy of the sources, and sees the layer check refuse it."""

import os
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

# (file, header, what the check says): each is refused written with quotes and with angle brackets.
OUR_FAULTS = [
    (MODEL, "QuillonLib/Views/MainWindow/CurrentProject.h", "lies in a higher layer"),
    (UTILITY, "Ostrel/Sound/Mixer.h", "lies in a higher layer"),
    (MODEL, "Ostrel/Sound/Mixer.h", "does not link"),
    (MODEL, "ZorlinGUI/Native/NativeWindow.h", "does not link"),
    (KANTELO, "Ostrel/Speech/KanteloAPI.h", "does not link"),
    (KANTELO, "ZorlinGUI/Native/NativeWindow.h", "does not link"),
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


if __name__ == "__main__":
    unittest.main()
